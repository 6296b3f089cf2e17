#pragma once

#include "tests/ui/editors/ChannelPanelFixture.h"
#include "ui/editors/InputStripPanel.h"

namespace qr::test {

// The input panel as the window has it after start-up and a click on the
// Filter In tab, linked over a fake serial port that records every packet.
class InputPanelFixture : public ChannelPanelFixture<InputStripPanel> {
protected:
    InputPanelFixture() {
        refreshAll();
        panel->ImgGEQNum1_Click(panel->CurInput());
    }

    // What the window's full refresh does for this panel.
    void refreshAll() {
        session.holdSends();
        panel->RefreshInputStrip(0);
        panel->RefreshCompKnobs();
        session.resumeSends();
    }
};

} // namespace qr::test
