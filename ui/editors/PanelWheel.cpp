/*
 * Turns one wheel notch into one step of the knob holding a channel panel's focus highlight. The
 * bounds are checked against the stored value, not against the dial's position.
 */
#include "ui/editors/PanelWheel.h"

#include "ui/editors/ChannelStripPanel.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/widgets/msDial.h"

namespace qr {

std::optional<WheelKnob> wheelKnob(const ChannelStripPanel& panel) {
    const ChannelStripPanel::KnobBinding* k = panel.focusedKnob();
    if (!k)
        return std::nullopt;
    const ParamOwner::Binding& b = *k->binding;
    return WheelKnob{k->knob->dial(),
                     ParamOwner::element(b.cmd, b.channel ? b.channel() : 0, b.index ? b.index() : 0),
                     commandInfo(b.cmd).hi};
}

void channelPanelWheel(ChannelStripPanel& panel, WheelNotch notch) {
    const std::optional<WheelKnob> knob = wheelKnob(panel);
    if (!knob)
        return;
    const int stored = panel.owner().image().get(knob->stored);
    const ParamOwner::Binding& binding = *panel.focusedKnob()->binding;
    if (notch == WheelNotch::Towards) {
        // Example: with hi 100 and a stored 100, a notch towards the user does nothing. At 99 the
        // dial nudges one position up and the owner turns it.
        if (stored >= knob->bound)
            return;
        panel.owner().turn(binding, knob->dial->nudge(1));
    } else {
        if (stored == 0)
            return;
        panel.owner().turn(binding, knob->dial->nudge(-1));
    }
}

} // namespace qr
