#pragma once

#include "tests/ui/editors/ChannelPanelFixture.h"
#include "ui/editors/OutputStripPanel.h"

namespace qr::test {

// The output panel as the window has it after start-up and a click on the
// Filter Out tab, linked over a fake serial port that records every packet.
class OutputPanelFixture : public ChannelPanelFixture<OutputStripPanel> {
protected:
    OutputPanelFixture() {
        refreshAll();
        panel->ImgPEQNum_Click(panel->CurOutput());
    }

    // What the window's full refresh does for this panel.
    void refreshAll() {
        session.holdSends();
        panel->RefreshOutputStrip(0);
        panel->RefreshLimiterKnobs();
        session.resumeSends();
    }
};

} // namespace qr::test
