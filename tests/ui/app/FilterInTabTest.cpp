/*
 * Drives the input strip panel behind the Filter In tab of the main window, which is linked to a
 * fake serial port. It covers tab clicks, input and band selection, full refreshes, a received
 * parameter image, and the window's reset and hide operations. Each test checks what the panel
 * shows and what, if anything, is sent. Values are planted with poke() and pokeBypass(). sent() is
 * called both to drain and to read the recorded packets, so each check sees only what its own
 * steps sent.
 */
#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/BulkFrames.h"
#include "core/protocol/Catalogue.h"
#include "link/LinkSession.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/services/Pictures.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/DynamicsEditor.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/LabelledKnob.h"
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

// The Filter In tab of the main window and the window-wide operations that
// reach the input panel.
class FilterInTab : public ::testing::Test, protected test::WindowRig {
protected:
    // Going online means any packet a step sends is recorded by the fake port rather than only
    // displayed.
    FilterInTab() {
        open();
        goOnline();
    }
    InputStripPanel& panel() { return *w->PicPEQIn(); }
    OutputStripPanel& outputs() { return *w->PicPEQ(); }

    // Moves the dial and emits its change signal by hand, so the knob's handlers run as they would
    // after a user's turn.
    void turn(LabelledKnob* k, int position) {
        k->dial()->setValue(position);
        emit k->dial()->DialChange(k->dial()->Value());
    }
};

// Before any click the panel is hidden, yet it already shows input 0 from the start-up refresh,
// knob texts included.
TEST_F(FilterInTab, StartsHiddenWithInputZeroShown) {
    EXPECT_TRUE(panel().isHidden());
    EXPECT_TRUE(w->ImgFilterin()->showsPictureOf(ImgGeqN));
    EXPECT_TRUE(panel().inputButtons()->isLit(0));
    EXPECT_TRUE(panel().ImgGEQbyPass()->showsPictureOf(ImgEQON));
    EXPECT_EQ(panel().CurInput(), 0);
    EXPECT_EQ(panel().gainKnob()->valueText(), QStringLiteral("0dB"));
    // Knob texts are the unit's own spelling, so this knob reads "0db" while the gain knob reads
    // "0dB".
    EXPECT_EQ(panel().compressor()->knob(0)->valueText(), QStringLiteral("0db"));
}

// An open mode frame and a focused Q knob are state the tab click must clear. Band 2 of input 0 is
// raised so the drawn curve carries a lift.
TEST_F(FilterInTab, ClickShowsThePanelSelectedAndSelectsTheCurrentInputAgain) {
    w->PicConfigure()->ToggleStore();
    poke().set(field::inEqGain(0, 2), 30);
    emit panel().qKnob()->dial()->GotFocus();

    w->ImgFilterin()->click();
    EXPECT_FALSE(panel().isHidden());
    EXPECT_TRUE(w->PicConfigure()->isHidden());
    EXPECT_TRUE(w->PicConfigure()->FrmMode()->isHidden());
    EXPECT_TRUE(w->ImgFilterin()->showsPictureOf(ImgGeqS));
    EXPECT_TRUE(w->ImgPEQ()->showsPictureOf(ImgPEQN));
    EXPECT_EQ(panel().InFocusCode(), InputStripPanel::kNoFocus);
    EXPECT_TRUE(panel().Picture11()->hasCurve());
    EXPECT_GT(panel().curve().sums()[170], 5.0f);
    // Showing the panel sends nothing.
    EXPECT_TRUE(serial.written.isEmpty());

    w->ImgPEQ_Click();
    EXPECT_TRUE(panel().isHidden());
    EXPECT_TRUE(w->ImgFilterin()->showsPictureOf(ImgGeqN));
}

// Input 3 and band 4 are chosen before the refresh, which must bring both back to 0.
TEST_F(FilterInTab, FullRefreshShowsInputZeroWithoutSending) {
    w->ImgFilterin_Click();
    panel().ImgGEQNum1_Click(3);
    panel().ImgBandI_Click(4);
    poke().set(field::inEqGain(0, 0), 0);
    poke().set(field::compDepth(0), 60);
    poke().set(field::gateBypass(0), 0);

    w->RefreshAllEditors();
    EXPECT_EQ(panel().CurInput(), 0);
    EXPECT_EQ(panel().CurInBand(), 0);
    EXPECT_TRUE(panel().inputButtons()->isLit(0));
    EXPECT_TRUE(panel().bandButtons()->isLit(0));
    // Raw gain 0 reads -18dB, and raw depth 60 reads -40dB on the compressor's third knob.
    EXPECT_EQ(panel().gainKnob()->valueText(), QStringLiteral("-18dB"));
    EXPECT_EQ(panel().compressor()->knob(2)->valueText(), QStringLiteral("-40dB"));
    EXPECT_TRUE(panel().ImgGateIn()->showsPictureOf(Imglpoff));
    EXPECT_TRUE(panel().isHidden());
    EXPECT_TRUE(serial.written.isEmpty());
}

// Bypass is switched on for input 2 by a click and for input 5 directly; the loaded image must
// then clear both.
TEST_F(FilterInTab, AReceivedImageIsShownAndClearsEveryInputBypass) {
    w->ImgFilterin_Click();
    panel().ImgGEQNum1_Click(2);
    panel().ImgGEQbyPass_Click();
    ASSERT_TRUE(bypass.InEqBypass[2]);
    pokeBypass().InEqBypass[5] = true;
    sent();

    ParameterImage unit;
    unit.loadFactoryDefaults();
    unit.set(field::inEqGain(0, 0), 25);
    unit.set(field::compSideChain(0), 4);
    unit.set(field::inHpfFreq(0), 33);
    unit.set(field::gateHold(0), 20);
    const ImageFrame frame = imageFrame(unit.deviceImage());
    // The link answer makes the session request the image. That request is drained, so the final
    // check sees only replies to the image.
    serial.receive(test::kLinkAnswerBytes); // answered: the image request goes out
    sent();
    // The frame is fed to the fake port as raw bytes.
    serial.receive(QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size())));
    ASSERT_EQ(image, unit);
    for (int i = 0; i < kInputs; ++i)
        EXPECT_FALSE(bypass.InEqBypass[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(panel().CurInput(), 0);
    EXPECT_TRUE(panel().ImgGEQbyPass()->showsPictureOf(ImgEQON));
    EXPECT_EQ(panel().gainKnob()->valueText(), QStringLiteral("7dB"));
    EXPECT_EQ(panel().compressor()->knob(5)->valueText(), QStringLiteral("4"));
    // Knob texts come from the label tables at the received indices.
    EXPECT_EQ(panel().hpf()->freqKnob()->valueText(),
              QString::fromLatin1(scales::FreqLabels[33].data()));
    EXPECT_EQ(panel().gate()->knob(1)->valueText(),
              QString::fromStdString(scales::HoldLabels()[20]));
    // Showing the received image sends nothing back.
    EXPECT_TRUE(sent().empty());
}

TEST_F(FilterInTab, ResetButtonImagesPutsTheInputSwitchesBack) {
    panel().ImgGEQNum1_Click(6);
    panel().ImgBandI_Click(2);
    panel().ImgGEQbyPass_Click();
    w->ImgFilterin_Click();
    // The reset must return the lit input and band to 0 and the bypass switches to their start
    // pictures. It must also return the tab picture to unselected, even though the tab was just
    // clicked.
    w->ResetButtonImages();
    EXPECT_TRUE(panel().inputButtons()->isLit(0));
    EXPECT_FALSE(panel().inputButtons()->isLit(6));
    EXPECT_TRUE(panel().bandButtons()->isLit(0));
    EXPECT_TRUE(panel().ImgGEQbyPass()->showsPictureOf(ImgEQON));
    EXPECT_TRUE(panel().ImgCompByPass()->showsPictureOf(Imglpoff));
    EXPECT_TRUE(w->ImgFilterin()->showsPictureOf(ImgGeqN));
}

// The filter controls of each panel edit that panel's channel, whichever
// panel was used last.
TEST_F(FilterInTab, EachPanelsFiltersEditItsOwnChannelInEitherOrder) {
    // Both orders of selecting output 4 and input 6 are tried, and each pass drains the packets
    // before the two turns.
    for (const bool inputFirst : {false, true}) {
        SCOPED_TRACE(inputFirst);
        if (inputFirst) {
            w->ImgFilterin_Click();
            panel().ImgGEQNum1_Click(6);
            w->ImgPEQ_Click();
            outputs().ImgPEQNum_Click(4);
        } else {
            w->ImgPEQ_Click();
            outputs().ImgPEQNum_Click(4);
            w->ImgFilterin_Click();
            panel().ImgGEQNum1_Click(6);
        }
        sent();
        turn(outputs().hpf()->freqKnob(), inputFirst ? 50 : 60);
        turn(panel().lpf()->gainKnob(), inputFirst ? 50 : 60);
        const auto s = sent();
        // Exactly two packets must arrive in turn order: the output knob's with b3 equal to 4,
        // then the input knob's with b3 equal to 6.
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0].b1, 11);
        EXPECT_EQ(s[0].b3, 4);
        EXPECT_EQ(s[1].b1, 3);
        EXPECT_EQ(s[1].b3, 6);
        // The refresh puts both panels back to channel 0 before the next pass selects them again.
        w->RefreshAllEditors();
    }
}

TEST_F(FilterInTab, HideAllPanelsHidesTheInputPanel) {
    w->ImgFilterin_Click();
    w->HideAllPanels();
    EXPECT_TRUE(panel().isHidden());
}

} // namespace
} // namespace qr
