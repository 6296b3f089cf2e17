#pragma once

#include "tests/support/PanelRig.h"
#include "ui/editors/InputStripPanel.h"

#include <memory>

namespace qr::test {

// The input panel as the window has it after start-up and a click on the
// Filter In tab, linked over a fake serial port that records every packet.
class InputPanelFixture : public ::testing::Test, protected PanelRig {
protected:
    InputPanelFixture() {
        panel = std::make_unique<InputStripPanel>(image, bypass, session);
        refreshAll();
        panel->ImgGEQNum1_Click(panel->CurInput());
    }

    // What the window's full refresh does for this panel.
    void refreshAll() {
        session.SendEnabled = false;
        panel->RefreshInputStrip(0);
        panel->RefreshCompKnobs();
        session.SendEnabled = true;
    }

    curves::PointArray sums() const { return panel->curve().sums(); }

    std::unique_ptr<InputStripPanel> panel;
};

} // namespace qr::test
