#pragma once

#include "ui/editors/EditorGroup.h"
#include "ui/editors/ParamCommand.h"

#include <array>
#include <functional>

namespace qr {

class LabelledKnob;
class LinkSession;
class ParameterImage;
class PictureButton;

// The limiter of the output shown on the output panel: its bypass switch
// and the threshold, soft knee, attack and release knobs.
class LimiterEditor : public EditorGroup {
    Q_OBJECT
public:
    static constexpr int kKnobs = 4;
    // The command that sets each knob's parameter, in knob order.
    static constexpr std::array<ParamCommand, kKnobs> kKnobParams{
        {{Cmd::LimThreshold}, {Cmd::LimKnee}, {Cmd::LimAttack}, {Cmd::LimRelease}}};

    // channel() names the output the panel shows whenever an edit happens.
    LimiterEditor(ParameterImage& image, LinkSession& session, std::function<int()> channel,
                  QWidget* parent = nullptr);

    // Handlers.
    void ImgLimitByPass_Click();
    // Knob n (0..3) moved to nValue.
    void msDial_Limit_DialChange(int index, int nValue);
    // Shows the limiter of the current output without sending. Each label
    // reads the stored step, not the knob: a stored threshold above the
    // knob's range keeps its own label while the knob stands at 100.
    void RefreshLimiterKnobs();

    PictureButton* ImgLimitByPass() const { return switch_; }
    // Knob n with its labels (Lbl_Limit(n), Lbl_Limit1(n)), or nullptr.
    LabelledKnob* knob(int n) const;

private:
    void switchClick(int c);
    // The one edit path of a knob: compare, send, label, store.
    bool setStep(int index, int c, int step);
    ParameterImage& image_;
    LinkSession& session_;
    std::function<int()> channel_;
    PictureButton* switch_;
    std::array<LabelledKnob*, kKnobs> knobs_{};
};

} // namespace qr
