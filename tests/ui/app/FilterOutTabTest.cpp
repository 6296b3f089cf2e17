/*
 * Drives the output strip panel behind the Filter Out tab of the main window on a fake serial
 * link. It covers the tab click and its picture swaps, which output and band survive reopening the
 * tab and which a full refresh resets, the reset and hide operations, and where the panel's bypass
 * flags live. The last test builds a window by hand, without WindowRig, to show that a window
 * given no shared flags keeps its own.
 */
#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/RecordingNotifier.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/editing/ParamOwner.h"
#include "ui/services/Pictures.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/LimiterEditor.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/widgets/EqGraph.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QFrame>
#include <gtest/gtest.h>

namespace qr {
namespace {

using namespace pictures;

// The Filter Out tab of the main window and the window-wide operations
// that reach the output panel.
class FilterOutTab : public ::testing::Test, protected test::WindowRig {
protected:
    FilterOutTab() {
        open();
        // linked, so that anything sent would reach the fake port
        goOnline();
    }
    OutputStripPanel& panel() { return *w->PicPEQ(); }
};

TEST_F(FilterOutTab, StartsHiddenWithButtonsReset) {
    EXPECT_TRUE(panel().isHidden());
    EXPECT_TRUE(w->ImgPEQ()->showsPictureOf(ImgPEQN));
    EXPECT_TRUE(panel().outputButtons()->isLit(0));
    EXPECT_TRUE(panel().ImgPEQbyPass()->showsPictureOf(ImgEQON));
    EXPECT_EQ(panel().CurOutput(), 0);
    // the refresh at start-up showed output 0 from the image
    EXPECT_EQ(panel().limiter()->knob(0)->valueText(), QStringLiteral("20db"));
    EXPECT_EQ(panel().gainKnob()->valueText(), QStringLiteral("0dB"));
}

// The Q knob takes the focus before the click, and the click must set the focus code back to
// kNoFocus.
TEST_F(FilterOutTab, ClickShowsThePanelSelectedAndDrawsTheCurrentOutput) {
    w->PicConfigure()->ToggleStore(); // an open mode frame closes
    poke().set(field::outEqGain(0, 4), 30);
    emit panel().qKnob()->dial()->GotFocus();

    w->ImgPEQ()->click();
    EXPECT_FALSE(panel().isHidden());
    EXPECT_TRUE(w->PicConfigure()->isHidden());
    EXPECT_TRUE(w->PicConfigure()->FrmMode()->isHidden());
    EXPECT_TRUE(w->ImgPEQ()->showsPictureOf(ImgPEQS));
    EXPECT_TRUE(w->ImgOver()->showsPictureOf(ImgOverN));
    EXPECT_EQ(panel().OutFocusCode(), OutputStripPanel::kNoFocus);
    EXPECT_TRUE(panel().Picture10()->hasCurve());
    // The planted gain of band 4 of output 0 shows as a lift in the drawn curve.
    EXPECT_GT(panel().curve().sums()[170], 5.0f);
    EXPECT_TRUE(serial.written.isEmpty());

    // Clicking the overview tab hides the panel and returns the Filter Out picture to unselected.
    w->ImgOver_Click();
    EXPECT_TRUE(panel().isHidden());
    EXPECT_TRUE(w->ImgPEQ()->showsPictureOf(ImgPEQN));
}

// Leaving and reopening the tab keeps output 5 and band 3; only a full refresh goes back to 0.
TEST_F(FilterOutTab, ReopeningKeepsTheOutputAndBandShown) {
    w->ImgPEQ_Click();
    panel().ImgPEQNum_Click(5);
    panel().ImgBandO_Click(3);
    w->ImgOver_Click();
    w->ImgPEQ_Click();
    EXPECT_EQ(panel().CurOutput(), 5);
    EXPECT_EQ(panel().CurOutBand(), 3);
    EXPECT_TRUE(panel().outputButtons()->isLit(5));
}

// Output 3's limiter threshold is changed but never shown, because the refresh returns to output
// 0, whose threshold of 95 reads -5db.
TEST_F(FilterOutTab, FullRefreshShowsOutputZeroWithoutSending) {
    w->ImgPEQ_Click();
    panel().ImgPEQNum_Click(3);
    panel().ImgBandO_Click(9);
    poke().set(field::outEqGain(0, 0), 0);
    poke().set(field::limThreshold(3), 100);
    poke().set(field::limThreshold(0), 95);
    poke().set(field::outHpfBypass(0), 0);

    w->RefreshAllEditors();
    EXPECT_EQ(panel().CurOutput(), 0);
    EXPECT_EQ(panel().CurOutBand(), 0);
    EXPECT_TRUE(panel().bandButtons()->isLit(0));
    EXPECT_EQ(panel().gainKnob()->valueText(), QStringLiteral("-18dB"));
    EXPECT_EQ(panel().limiter()->knob(0)->valueText(), QStringLiteral("-5db"));
    EXPECT_TRUE(panel().ImgHPO()->showsPictureOf(Imghpoff));
    EXPECT_TRUE(panel().isHidden());
    // The refresh leaves sending enabled while having sent nothing.
    EXPECT_TRUE(session.SendEnabled());
    EXPECT_TRUE(serial.written.isEmpty());
}

// The limiter and high-pass switches are each toggled twice, back to where they began, before the
// reset is checked.
TEST_F(FilterOutTab, ResetButtonImagesPutsThePanelsSwitchesBack) {
    panel().ImgPEQNum_Click(6);
    panel().ImgPEQbyPass_Click();
    panel().ImgLimitByPass_Click();
    panel().ImgLimitByPass_Click(); // back to on
    panel().ImgHPO_Click();
    panel().ImgHPO_Click();
    w->ImgPEQ_Click();

    w->ResetButtonImages();
    EXPECT_TRUE(panel().outputButtons()->isLit(0));
    EXPECT_FALSE(panel().outputButtons()->isLit(6));
    EXPECT_TRUE(panel().ImgPEQbyPass()->showsPictureOf(ImgEQON));
    EXPECT_TRUE(panel().ImgLimitByPass()->showsPictureOf(Imglpoff));
    EXPECT_TRUE(panel().ImgHPO()->showsPictureOf(Imghpoff));
    EXPECT_TRUE(panel().ImgLPO()->showsPictureOf(Imglpoff));
    EXPECT_TRUE(w->ImgPEQ()->showsPictureOf(ImgPEQN));
}

TEST_F(FilterOutTab, HideAllPanelsHidesTheOutputPanel) {
    w->ImgPEQ_Click();
    w->HideAllPanels();
    EXPECT_TRUE(panel().isHidden());
}

// The click lands in the rig's own bypass record, which the test reads directly.
TEST_F(FilterOutTab, TheWindowSharesTheApplicationsBypassFlags) {
    w->ImgPEQ_Click();
    panel().ImgPEQbyPass_Click();
    EXPECT_TRUE(bypass.OutEqBypass[0]);
}

// A window built directly, with only a do-nothing exit handler, gets no shared bypass flags. Its
// own flags must still hold the switch when output 0 is selected again.
TEST(FilterOutTabOwnFlags, AWindowWithoutFlagsKeepsItsOwn) {
    LinkSession session;
    ParamOwner owner(session);
    test::RecordingNotifier notifier;
    FrmMain::Options options;
    options.exit = [] {};
    FrmMain w(owner, session, notifier, options);
    w.ImgPEQ_Click();
    w.PicPEQ()->ImgPEQbyPass_Click();
    EXPECT_TRUE(w.PicPEQ()->ImgPEQbyPass()->showsPictureOf(ImgEqOFF));
    w.PicPEQ()->ImgPEQNum_Click(0);
    EXPECT_TRUE(w.PicPEQ()->ImgPEQbyPass()->showsPictureOf(ImgEqOFF));
}

} // namespace
} // namespace qr
