/*
 * Checks that the main window's overview panel stays readable and steady at a fixed window size.
 * Buttons keep their place when the mode frame opens, the wait panel keeps full contrast while the
 * window is disabled, and the mode label stays light. Before each test the fixture opens the
 * window through WindowRig, shows it at 980 by 560 and settles the layout.
 */
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/widgets/PictureButton.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QTimer>
#include <gtest/gtest.h>

namespace qr {
namespace {

// The overview shown in demonstration mode, laid out as on screen.
class OverviewReadability : public ::testing::Test, protected test::WindowRig {
protected:
    OverviewReadability() {
        open();
        w->resize(980, 560);
        w->show();
        settle();
    }
    // Activating the layout and processing events applies pending geometry changes, so the
    // rectangles and grabs taken afterwards reflect the last action.
    void settle() {
        w->PicConfigure()->layout()->activate();
        QApplication::processEvents();
    }
    OverviewPanel& overview() { return *w->PicConfigure(); }
};

TEST_F(OverviewReadability, OpeningTheModeFrameMovesNoButton) {
    // Geometries are taken before the mode frame opens and compared after, so any shift caused by
    // the frame fails.
    const QRect store = overview().ImgDnload()->geometry();
    const QRect recall = overview().ImgUpload()->geometry();
    const QRect update = overview().ImgGetData()->geometry();
    overview().ToggleStore();
    settle();
    ASSERT_FALSE(overview().FrmMode()->isHidden());
    EXPECT_EQ(overview().ImgDnload()->geometry(), store);
    EXPECT_EQ(overview().ImgUpload()->geometry(), recall);
    EXPECT_EQ(overview().ImgGetData()->geometry(), update);
}

TEST_F(OverviewReadability, WaitPanelKeepsFullContrastWhileTheWindowIsDisabled) {
    goOnline(); // a store waits only while linked
    overview().ToggleStore();
    // Choosing number 2 after Store starts the wait, which disables the whole window.
    overview().ImgNumber_Click(2);
    settle();
    ASSERT_FALSE(w->isEnabled());
    // These grabs are compared with grabs taken after the window is enabled again, so the wait
    // panel must look the same in both states.
    const QImage disabledAction = overview().ImgAction()->grab().toImage();
    const QImage disabledNumber = overview().ImgNum()->grab().toImage();
    for (QLabel* label : {overview().LblTimer(), overview().LblTimerCaption()})
        EXPECT_EQ(label->palette().color(QPalette::Disabled, QPalette::WindowText),
                  label->palette().color(QPalette::Active, QPalette::WindowText))
            << label->objectName().toStdString();
    EXPECT_EQ(overview().LblTimer()->text(), QStringLiteral("5")); // the bare number
    EXPECT_FALSE(overview().LblTimerCaption()->text().isEmpty());
    EXPECT_TRUE(overview().LblTimerCaption()->isVisibleTo(overview().PicDialog()));

    w->setEnabled(true);
    EXPECT_EQ(overview().ImgAction()->grab().toImage(), disabledAction);
    EXPECT_EQ(overview().ImgNum()->grab().toImage(), disabledNumber);
}

TEST_F(OverviewReadability, ModeLabelIsLightOnTheNavyPanel) {
    // lit after a store, greyed once a packet went out: readable both ways
    const QPalette p = overview().Label1()->palette();
    // Both groups are checked because the label is shown both lit and greyed.
    for (auto group : {QPalette::Active, QPalette::Disabled})
        EXPECT_GT(p.color(group, QPalette::WindowText).lightness(), 120) << int(group);
}

} // namespace
} // namespace qr
