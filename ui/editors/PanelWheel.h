#pragma once

#include "core/model/ParameterImage.h"
#include "ui/widgets/WheelNotch.h"

#include <functional>
#include <optional>

namespace qr {

class InputStripPanel;
class OutputStripPanel;
class msDial;

// The knob a wheel notch turns on a channel panel: the focused knob, the
// stored step it edits for the panel's channel (and band), the step below
// which it may go up, and its change handler.
struct WheelKnob {
    msDial* dial = nullptr;
    Field stored{};
    int bound = 0;
    std::function<void(int nValue)> change;
};

// One notch on a channel panel: towards the user turns the knob one
// position up, away one down, unless the stored step is already at its
// bound (or 0); the knob's handler then stores, sends and redraws as a
// drag would. The checks use the stored step before the notch, so the
// knob may still move at a bound its scale has not reached.
void channelPanelWheel(const ParameterImage& image, const std::optional<WheelKnob>& knob,
                       WheelNotch notch);

// The output panel's focused knob by OutFocusCode (none for 7, 8 and 25).
std::optional<WheelKnob> outPanelWheelKnob(OutputStripPanel& panel);
void OutPanelWheel(OutputStripPanel& panel, const ParameterImage& image, WheelNotch notch);

// The input panel's focused knob by InFocusCode (none for 25), for the input
// and band the input panel shows.
std::optional<WheelKnob> inPanelWheelKnob(InputStripPanel& panel);
void InPanelWheel(InputStripPanel& panel, const ParameterImage& image, WheelNotch notch);

} // namespace qr
