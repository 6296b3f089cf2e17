#pragma once

#include "tests/support/PanelRig.h"
#include "ui/editors/OutputStripPanel.h"

#include <memory>

namespace qr::test {

// The output panel as the window has it after start-up and a click on the
// Filter Out tab, linked over a fake serial port that records every packet.
class OutputPanelFixture : public ::testing::Test, protected PanelRig {
protected:
    OutputPanelFixture() {
        panel = std::make_unique<OutputStripPanel>(image, bypass, session);
        refreshAll();
        panel->ImgPEQNum_Click(panel->CurOutput());
    }

    // What the window's full refresh does for this panel.
    void refreshAll() {
        session.SendEnabled = false;
        panel->RefreshOutputStrip(0);
        panel->RefreshLimiterKnobs();
        session.SendEnabled = true;
    }

    curves::PointArray sums() const { return panel->curve().sums(); }

    std::unique_ptr<OutputStripPanel> panel;
};

} // namespace qr::test
