#pragma once

#include "ui/editors/DynamicsEditor.h"
#include "ui/editors/ParamCommand.h"

#include <array>
#include <functional>

namespace qr {

class PictureButton;

// The limiter of the output shown on the output panel: its bypass switch
// and the threshold, soft knee, attack and release knobs. It edits like an
// input's gate or compressor; only its definition and its handler names
// are its own.
class LimiterEditor : public DynamicsEditor {
    Q_OBJECT
public:
    static constexpr int kKnobs = 4;
    // The command that sets each knob's parameter, in knob order.
    static constexpr std::array<ParamCommand, kKnobs> kKnobParams{
        {{Cmd::LimThreshold}, {Cmd::LimKnee}, {Cmd::LimAttack}, {Cmd::LimRelease}}};

    static Definition limiter();

    // channel() names the output the panel shows whenever an edit happens.
    LimiterEditor(ParamOwner& owner, std::function<int()> channel, QWidget* parent = nullptr);

    // Handlers.
    void ImgLimitByPass_Click() { Switch_Click(); }
    // Shows the limiter of the current output without sending. Each label
    // reads the stored step, not the knob: a stored threshold above the
    // knob's range keeps its own label while the knob stands at 100.
    void RefreshLimiterKnobs() { Refresh(); }

    PictureButton* ImgLimitByPass() const { return switchButton(); }
    // knob(n) has the labels Lbl_Limit(n), Lbl_Limit1(n).
};

} // namespace qr
