#pragma once

#include "core/model/ParameterImage.h"
#include "ui/widgets/WheelNotch.h"

#include <optional>

namespace qr {

class ChannelStripPanel;
class msDial;

// The knob a wheel notch turns on a channel panel, read from the binding of
// the knob holding the focus highlight: its dial, the stored step it edits
// for the channel (and band) the panel shows, and the top of its range.
struct WheelKnob {
    msDial* dial = nullptr;
    Field stored{};
    int bound = 0;
};
std::optional<WheelKnob> wheelKnob(const ChannelStripPanel& panel);

// One notch on a channel panel: towards the user turns the focused knob one
// position up, away one down, unless the stored step is already at its
// bound (or 0); the knob's edit then stores, sends and redraws as a drag
// would. The checks use the stored step before the notch, so the knob may
// still move at a bound its scale has not reached. Nothing happens while no
// knob holds the highlight. OutPanelWheel and InPanelWheel are this on the
// output and the input panel.
void channelPanelWheel(ChannelStripPanel& panel, WheelNotch notch);

} // namespace qr
