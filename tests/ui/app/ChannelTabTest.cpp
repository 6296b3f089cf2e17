/*
 * Runs one set of tests on both the Filter In and the Filter Out tab of the main window, then
 * tests what each panel has of its own. TabSide gathers, as plain function pointers and picture
 * pointers, what differs between the tabs: how to reach the panel, its tab and the tab to its
 * right, how to select channels and bands, which fields and bypass flags it edits, and what its
 * switches show after a reset. TabRig opens the window online over the fake serial port and calls
 * through the TabSide it keeps by reference. The parameterised suites feed it kFilterIn and
 * kFilterOut; FilterInTab and FilterOutTab fix one side and add panel-specific tests.
 */
#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/BulkFrames.h"
#include "core/protocol/Catalogue.h"
#include "core/scales/Scales.h"
#include "link/LinkSession.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/RecordingNotifier.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/editing/ParamOwner.h"
#include "ui/services/Pictures.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/DynamicsEditor.h"
#include "ui/editors/InputStripPanel.h"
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

#include <ostream>
#include <utility>
#include <vector>

namespace qr {
namespace {

using namespace pictures;

using PictureOf = std::pair<PictureButton*, const PictureHolder*>;

// What differs between the Filter In and the Filter Out tab of the main
// window, as the tests of their shared behaviour need it.
struct TabSide {
    const char* name;
    ChannelStripPanel* (*panel)(const FrmMain&);
    PictureButton* (*tab)(const FrmMain&);
    void (*clickTab)(FrmMain&);
    const PictureHolder* tabNormal;
    const PictureHolder* tabSelected;
    // The tab to its right, which takes the selection away from it.
    PictureButton* (*next)(const FrmMain&);
    void (*clickNext)(FrmMain&);
    const PictureHolder* nextNormal;
    int curveBand; // a band whose boost shows at point 170 of the graph
    void (*select)(FrmMain&, int);
    void (*selectBand)(FrmMain&, int);
    void (*bypassClick)(FrmMain&);
    int (*current)(const FrmMain&);
    int (*currentBand)(const FrmMain&);
    int (*focusCode)(const FrmMain&);
    SelectButtonRow* (*channelButtons)(const FrmMain&);
    PictureButton* (*bypassButton)(const FrmMain&);
    EqGraph* (*graph)(const FrmMain&);
    Field (*eqGain)(int, int);
    Field (*hpfFreq)(int);
    // Returns a reference into EqBypass so a test can both read and set one channel's flag.
    bool& (*flag)(EqBypass&, int);
    // The first knob of its dynamics editor and what it shows at start-up.
    LabelledKnob* (*firstDynamicsKnob)(const FrmMain&);
    const char* firstDynamicsText;
    // Its switches (filters, dynamics), each clicked twice to come back.
    std::vector<PictureButton*> (*switches)(const FrmMain&);
    // The pictures of the panel's switches after the window's button reset.
    std::vector<PictureOf> (*resetPictures)(const FrmMain&);
};

// Lets googletest print a side by its name in failure output instead of its raw bytes.
void PrintTo(const TabSide& s, std::ostream* os) { *os << s.name; }

// For Filter In, the tab to its right is the Filter Out tab; for Filter Out it is the overview
// tab, so each side's clickNext hides the panel under test.
const TabSide kFilterIn{
    "FilterIn",
    [](const FrmMain& w) -> ChannelStripPanel* { return w.PicPEQIn(); },
    [](const FrmMain& w) { return w.ImgFilterin(); },
    [](FrmMain& w) { w.ImgFilterin_Click(); },
    &ImgGeqN,
    &ImgGeqS,
    [](const FrmMain& w) { return w.ImgPEQ(); },
    [](FrmMain& w) { w.ImgPEQ_Click(); },
    &ImgPEQN,
    2,
    [](FrmMain& w, int c) { w.PicPEQIn()->ImgGEQNum1_Click(c); },
    [](FrmMain& w, int b) { w.PicPEQIn()->ImgBandI_Click(b); },
    [](FrmMain& w) { w.PicPEQIn()->ImgGEQbyPass_Click(); },
    [](const FrmMain& w) { return w.PicPEQIn()->CurInput(); },
    [](const FrmMain& w) { return w.PicPEQIn()->CurInBand(); },
    [](const FrmMain& w) { return w.PicPEQIn()->InFocusCode(); },
    [](const FrmMain& w) { return w.PicPEQIn()->inputButtons(); },
    [](const FrmMain& w) { return w.PicPEQIn()->ImgGEQbyPass(); },
    [](const FrmMain& w) { return w.PicPEQIn()->Picture11(); },
    field::inEqGain,
    field::inHpfFreq,
    [](EqBypass& b, int c) -> bool& { return b.InEqBypass[static_cast<std::size_t>(c)]; },
    [](const FrmMain& w) { return w.PicPEQIn()->compressor()->knob(0); },
    "0db",
    [](const FrmMain& w) {
        const InputStripPanel* p = w.PicPEQIn();
        return std::vector<PictureButton*>{p->ImgHPI(), p->ImgLPI(), p->ImgGateIn(), p->ImgCompByPass()};
    },
    [](const FrmMain& w) {
        // After the reset, only the compressor switch of the input panel is checked.
        return std::vector<PictureOf>{{w.PicPEQIn()->ImgCompByPass(), &Imglpoff}};
    },
};

const TabSide kFilterOut{
    "FilterOut",
    [](const FrmMain& w) -> ChannelStripPanel* { return w.PicPEQ(); },
    [](const FrmMain& w) { return w.ImgPEQ(); },
    [](FrmMain& w) { w.ImgPEQ_Click(); },
    &ImgPEQN,
    &ImgPEQS,
    [](const FrmMain& w) { return w.ImgOver(); },
    [](FrmMain& w) { w.ImgOver_Click(); },
    &ImgOverN,
    4,
    [](FrmMain& w, int c) { w.PicPEQ()->ImgPEQNum_Click(c); },
    [](FrmMain& w, int b) { w.PicPEQ()->ImgBandO_Click(b); },
    [](FrmMain& w) { w.PicPEQ()->ImgPEQbyPass_Click(); },
    [](const FrmMain& w) { return w.PicPEQ()->CurOutput(); },
    [](const FrmMain& w) { return w.PicPEQ()->CurOutBand(); },
    [](const FrmMain& w) { return w.PicPEQ()->OutFocusCode(); },
    [](const FrmMain& w) { return w.PicPEQ()->outputButtons(); },
    [](const FrmMain& w) { return w.PicPEQ()->ImgPEQbyPass(); },
    [](const FrmMain& w) { return w.PicPEQ()->Picture10(); },
    field::outEqGain,
    field::outHpfFreq,
    [](EqBypass& b, int c) -> bool& { return b.OutEqBypass[static_cast<std::size_t>(c)]; },
    // the refresh at start-up showed output 0 from the image
    [](const FrmMain& w) { return w.PicPEQ()->limiter()->knob(0); },
    "20db",
    [](const FrmMain& w) {
        const OutputStripPanel* p = w.PicPEQ();
        return std::vector<PictureButton*>{p->ImgHPO(), p->ImgLPO(), p->ImgLimitByPass()};
    },
    [](const FrmMain& w) {
        const OutputStripPanel* p = w.PicPEQ();
        return std::vector<PictureOf>{{p->ImgLimitByPass(), &Imglpoff}, {p->ImgHPO(), &Imghpoff}, {p->ImgLPO(), &Imglpoff}};
    },
};

// A channel tab of the main window and the window-wide operations that
// reach its panel, linked so that anything sent would reach the fake port.
class TabRig : protected test::WindowRig {
protected:
    // side is kept by reference, so whatever it is built from must outlive the rig.
    explicit TabRig(const TabSide& s) : side(s) {
        open();
        goOnline();
    }
    ChannelStripPanel& panel() { return *side.panel(*w); }
    PictureButton* tab() { return side.tab(*w); }
    void select(int c) { side.select(*w, c); }
    void selectBand(int b) { side.selectBand(*w, b); }

    // The unit answers the link with its image.
    void receive(const ParameterImage& unit) {
        const ImageFrame frame = imageFrame(unit.deviceImage());
        serial.receive(test::kLinkAnswerBytes); // answered: the image request goes out
        // Discards the image request so a test's own sent() sees only what the image causes.
        sent();
        // The frame reaches the window as raw bytes, as if read from the port.
        serial.receive(QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size())));
    }

    const TabSide& side;
};

class ChannelTab : public ::testing::TestWithParam<TabSide>, protected TabRig {
protected:
    ChannelTab() : TabRig(GetParam()) {}
};

// The name generator gives each instance the suffix FilterIn or FilterOut.
INSTANTIATE_TEST_SUITE_P(Each, ChannelTab, ::testing::Values(kFilterIn, kFilterOut),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_P(ChannelTab, StartsHiddenWithChannelZeroShown) {
    EXPECT_TRUE(panel().isHidden());
    EXPECT_TRUE(tab()->showsPictureOf(*side.tabNormal));
    EXPECT_TRUE(side.channelButtons(*w)->isLit(0));
    EXPECT_TRUE(side.bypassButton(*w)->showsPictureOf(ImgEQON));
    EXPECT_EQ(side.current(*w), 0);
    // At start-up, channel 0's gain knob shows 0dB.
    EXPECT_EQ(panel().gainKnob()->valueText(), QStringLiteral("0dB"));
    EXPECT_EQ(side.firstDynamicsKnob(*w)->valueText(), QString::fromLatin1(side.firstDynamicsText));
}

TEST_P(ChannelTab, ClickShowsThePanelSelectedAndDrawsTheCurrentChannel) {
    // Opens the mode frame so the tab click can be seen to close it.
    w->PicConfigure()->ToggleStore(); // an open mode frame closes
    poke().set(side.eqGain(0, side.curveBand), 30);
    // Gives the panel a focused knob, which the tab click must clear to kNoFocus.
    emit panel().qKnob()->dial()->GotFocus();

    tab()->click();
    EXPECT_FALSE(panel().isHidden());
    EXPECT_TRUE(w->PicConfigure()->isHidden());
    EXPECT_TRUE(w->PicConfigure()->FrmMode()->isHidden());
    EXPECT_TRUE(tab()->showsPictureOf(*side.tabSelected));
    EXPECT_TRUE(side.next(*w)->showsPictureOf(*side.nextNormal));
    EXPECT_EQ(side.focusCode(*w), ChannelStripPanel::kNoFocus);
    EXPECT_TRUE(side.graph(*w)->hasCurve());
    // A gain of 30 on curveBand of channel 0 must raise the graph's sum at point 170.
    EXPECT_GT(panel().curve().sums()[170], 5.0f);
    // Showing a panel sends nothing to the unit.
    EXPECT_TRUE(serial.written.isEmpty());

    side.clickNext(*w);
    EXPECT_TRUE(panel().isHidden());
    EXPECT_TRUE(tab()->showsPictureOf(*side.tabNormal));
}

TEST_P(ChannelTab, ReopeningKeepsTheChannelAndBandShown) {
    side.clickTab(*w);
    select(5);
    selectBand(3);
    side.clickNext(*w);
    // Leaving and reopening the tab keeps channel 5 and band 3 selected.
    side.clickTab(*w);
    EXPECT_EQ(side.current(*w), 5);
    EXPECT_EQ(side.currentBand(*w), 3);
    EXPECT_TRUE(side.channelButtons(*w)->isLit(5));
}

TEST_P(ChannelTab, FullRefreshShowsChannelZeroWithoutSending) {
    side.clickTab(*w);
    select(3);
    selectBand(4);
    // With channel 0 and band 0 back in view after the refresh, this gain of 0 must show as -18dB.
    poke().set(side.eqGain(0, 0), 0);

    w->RefreshAllEditors();
    EXPECT_EQ(side.current(*w), 0);
    EXPECT_EQ(side.currentBand(*w), 0);
    EXPECT_TRUE(panel().bandButtons()->isLit(0));
    EXPECT_EQ(panel().gainKnob()->valueText(), QStringLiteral("-18dB"));
    EXPECT_TRUE(panel().isHidden());
    // The refresh leaves sending enabled yet writes nothing.
    EXPECT_TRUE(session.SendEnabled());
    EXPECT_TRUE(serial.written.isEmpty());
}

TEST_P(ChannelTab, AReceivedImageIsShownAndClearsEveryBypass) {
    side.clickTab(*w);
    select(2);
    // Channel 2 is bypassed by a click and channel 5 by hand, so both must be cleared by the
    // received image.
    side.bypassClick(*w);
    ASSERT_TRUE(side.flag(pokeBypass(), 2));
    side.flag(pokeBypass(), 5) = true;
    sent();

    ParameterImage unit;
    unit.loadFactoryDefaults();
    unit.set(side.eqGain(0, 0), 25);
    // HPF frequency 33 must show as entry 33 of FreqLabels, and band 0's gain 25 as 7dB.
    unit.set(side.hpfFreq(0), 33);
    receive(unit);
    ASSERT_EQ(image, unit);
    // Checked for the first kInputs channels on either side.
    for (int i = 0; i < kInputs; ++i)
        EXPECT_FALSE(side.flag(pokeBypass(), i)) << i;
    EXPECT_EQ(side.current(*w), 0);
    EXPECT_TRUE(side.bypassButton(*w)->showsPictureOf(ImgEQON));
    EXPECT_EQ(panel().gainKnob()->valueText(), QStringLiteral("7dB"));
    EXPECT_EQ(panel().hpf()->freqKnob()->valueText(), QString::fromLatin1(scales::FreqLabels[33].data()));
    EXPECT_TRUE(sent().empty());
}

TEST_P(ChannelTab, ResetButtonImagesPutsThePanelsSwitchesBack) {
    select(6);
    side.bypassClick(*w);
    // The bypass on channel 6 happens with the tab hidden; each switch ends as it began but is
    // redrawn twice, so the reset has pictures to put back.
    for (PictureButton* s : side.switches(*w)) {
        s->click();
        s->click(); // back as it was
    }
    side.clickTab(*w);

    w->ResetButtonImages();
    EXPECT_TRUE(side.channelButtons(*w)->isLit(0));
    EXPECT_FALSE(side.channelButtons(*w)->isLit(6));
    EXPECT_TRUE(side.bypassButton(*w)->showsPictureOf(ImgEQON));
    for (const auto& [button, picture] : side.resetPictures(*w))
        EXPECT_TRUE(button->showsPictureOf(*picture)) << button->objectName().toStdString();
    EXPECT_TRUE(tab()->showsPictureOf(*side.tabNormal));
}

TEST_P(ChannelTab, HideAllPanelsHidesThePanel) {
    side.clickTab(*w);
    w->HideAllPanels();
    EXPECT_TRUE(panel().isHidden());
}

// A bypass click sets the flag in the EqBypass the rig shares with the window.
TEST_P(ChannelTab, TheWindowSharesTheApplicationsBypassFlags) {
    side.clickTab(*w);
    side.bypassClick(*w);
    EXPECT_TRUE(side.flag(pokeBypass(), 0));
}

// Builds its window without WindowRig, and without bypass flags in FrmMain::Options.
class ChannelTabOwnFlags : public ::testing::TestWithParam<TabSide> {};

INSTANTIATE_TEST_SUITE_P(Each, ChannelTabOwnFlags, ::testing::Values(kFilterIn, kFilterOut),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_P(ChannelTabOwnFlags, AWindowWithoutFlagsKeepsItsOwn) {
    const TabSide& side = GetParam();
    LinkSession session;
    ParamOwner owner(session);
    test::RecordingNotifier notifier;
    FrmMain::Options options;
    options.exit = [] {};
    FrmMain w(owner, session, notifier, options);
    side.clickTab(w);
    side.bypassClick(w);
    // The bypass still works on the window's own flags: the button shows EQ off, and selecting the
    // same channel again keeps it off.
    EXPECT_TRUE(side.bypassButton(w)->showsPictureOf(ImgEqOFF));
    side.select(w, 0);
    EXPECT_TRUE(side.bypassButton(w)->showsPictureOf(ImgEqOFF));
}

// ---- what one tab's panel has of its own -----------------------------------------

class FilterInTab : public ::testing::Test, protected TabRig {
protected:
    FilterInTab() : TabRig(kFilterIn) {}
    InputStripPanel& input() { return *w->PicPEQIn(); }
    OutputStripPanel& outputs() { return *w->PicPEQ(); }

    void turn(LabelledKnob* k, int position) {
        k->dial()->setValue(position);
        emit k->dial()->DialChange(k->dial()->Value());
    }
};

// The output panel's full refresh leaves its row lit as it was.
TEST_F(FilterInTab, FullRefreshShowsTheCompressorAndGateOfInputZeroLit) {
    w->ImgFilterin_Click();
    // Input 3 is selected while input 0's compressor depth and gate switch change; the refresh
    // must light input 0 and show its values.
    input().ImgGEQNum1_Click(3);
    poke().set(field::compDepth(0), 60);
    poke().set(field::gateBypass(0), 0);

    w->RefreshAllEditors();
    EXPECT_TRUE(input().inputButtons()->isLit(0));
    EXPECT_EQ(input().compressor()->knob(2)->valueText(), QStringLiteral("-40dB"));
    EXPECT_TRUE(input().ImgGateIn()->showsPictureOf(Imglpoff));
    EXPECT_TRUE(serial.written.isEmpty());
}

// The output panel's band row is left as it was by the button reset.
TEST_F(FilterInTab, ResetButtonImagesPutsTheBandButtonsBack) {
    // Band 2 and the bypass on input 6 are set before the tab is shown; the reset lights band 0
    // again.
    input().ImgGEQNum1_Click(6);
    input().ImgBandI_Click(2);
    input().ImgGEQbyPass_Click();
    w->ImgFilterin_Click();
    w->ResetButtonImages();
    EXPECT_TRUE(input().bandButtons()->isLit(0));
}

TEST_F(FilterInTab, AReceivedImageShowsTheCompressorAndGate) {
    w->ImgFilterin_Click();
    sent();
    ParameterImage unit;
    unit.loadFactoryDefaults();
    // Sidechain 4 must show as 4 and gate hold 20 as entry 20 of HoldLabels, with nothing sent
    // back.
    unit.set(field::compSideChain(0), 4);
    unit.set(field::gateHold(0), 20);
    receive(unit);
    ASSERT_EQ(image, unit);
    EXPECT_EQ(input().compressor()->knob(5)->valueText(), QStringLiteral("4"));
    EXPECT_EQ(input().gate()->knob(1)->valueText(), QString::fromStdString(scales::HoldLabels()[20]));
    EXPECT_TRUE(sent().empty());
}

// The filter controls of each panel edit that panel's channel, whichever
// panel was used last.
TEST_F(FilterInTab, EachPanelsFiltersEditItsOwnChannelInEitherOrder) {
    // Runs both selection orders; RefreshAllEditors at the end of a pass puts both panels back on
    // channel 0, so the next pass selects afresh.
    for (const bool inputFirst : {false, true}) {
        SCOPED_TRACE(inputFirst);
        if (inputFirst) {
            w->ImgFilterin_Click();
            input().ImgGEQNum1_Click(6);
            w->ImgPEQ_Click();
            outputs().ImgPEQNum_Click(4);
        } else {
            w->ImgPEQ_Click();
            outputs().ImgPEQNum_Click(4);
            w->ImgFilterin_Click();
            input().ImgGEQNum1_Click(6);
        }
        sent();
        // Positions differ per pass so the second pass moves the knobs to new values.
        turn(outputs().hpf()->freqKnob(), inputFirst ? 50 : 60);
        turn(input().lpf()->gainKnob(), inputFirst ? 50 : 60);
        const auto s = sent();
        ASSERT_EQ(s.size(), 2u);
        // The output HPF knob's payload comes first with channel 4 in b3, then the input LPF
        // knob's with channel 6, in either order of selection.
        EXPECT_EQ(s[0].b1, 11);
        EXPECT_EQ(s[0].b3, 4);
        EXPECT_EQ(s[1].b1, 3);
        EXPECT_EQ(s[1].b3, 6);
        w->RefreshAllEditors();
    }
}

class FilterOutTab : public ::testing::Test, protected TabRig {
protected:
    FilterOutTab() : TabRig(kFilterOut) {}
    OutputStripPanel& output() { return *w->PicPEQ(); }
};

TEST_F(FilterOutTab, FullRefreshShowsTheLimiterAndFiltersOfOutputZero) {
    w->ImgPEQ_Click();
    output().ImgPEQNum_Click(3);
    // Output 3 is selected and has a different threshold from output 0; the refresh must show
    // output 0's -5db and its HPF switch off, sending nothing.
    poke().set(field::limThreshold(3), 100);
    poke().set(field::limThreshold(0), 95);
    poke().set(field::outHpfBypass(0), 0);

    w->RefreshAllEditors();
    EXPECT_EQ(output().limiter()->knob(0)->valueText(), QStringLiteral("-5db"));
    EXPECT_TRUE(output().ImgHPO()->showsPictureOf(Imghpoff));
    EXPECT_TRUE(serial.written.isEmpty());
}

} // namespace
} // namespace qr
