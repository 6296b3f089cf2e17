/*
 * Tests the mouse-wheel path in two layers. WheelAccumulator turns raw vertical deltas into whole
 * notches of 120, carrying any remainder and discarding it when the direction flips, a key or
 * button is held, or the scroll is horizontal. With the main window online and shown, wheel events
 * sent to each panel move fader levels, matrix knobs and the focused knob of the output and input
 * strip panels. The tests check the parameter image and the payloads sent. A notch away from the
 * user (positive delta) raises a fader, while a notch towards the user (negative delta) raises a
 * knob.
 */
#include "core/protocol/Catalogue.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/app/WheelDispatcher.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/LimiterEditor.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/editors/PanelWheel.h"
#include "ui/panels/InputFaderPanel.h"
#include "ui/panels/MatrixPanel.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/widgets/msDial.h"

#include <QApplication>
#include <QLabel>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <vector>

namespace qr {
namespace {

TEST(WheelAccumulatorTest, WholeNotchesWithNothingHeld) {
    struct Case {
        QPoint delta;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        int notches;
    };
    // Each case uses a fresh accumulator, so any single delta that is not a whole notch yields 0,
    // and a held key or button gives 0 even for a full notch.
    const std::vector<Case> cases{
        {{0, 120}, Qt::NoButton, Qt::NoModifier, 1},
        {{0, -120}, Qt::NoButton, Qt::NoModifier, -1},
        {{0, 240}, Qt::NoButton, Qt::NoModifier, 2},    // a fast wheel: two notches
        {{0, -360}, Qt::NoButton, Qt::NoModifier, -3},
        {{0, 120}, Qt::NoButton, Qt::ControlModifier, 0},
        {{0, -120}, Qt::NoButton, Qt::ShiftModifier, 0},
        {{0, 120}, Qt::LeftButton, Qt::NoModifier, 0},
        {{120, 0}, Qt::NoButton, Qt::NoModifier, 0},    // horizontal
        {{0, 0}, Qt::NoButton, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        WheelAccumulator acc;
        EXPECT_EQ(acc.take(c.delta, c.buttons, c.modifiers), c.notches)
            << c.delta.x() << "," << c.delta.y() << " modifiers " << c.modifiers.toInt();
    }
}

// Worked through: 40+40+60 = 140 gives one notch with 20 left, and 20+100 gives another with 0
// left. The -60 starts over, then -120 gives -1. The 90 is replaced by -30 when the direction
// flips, so -30-90 = -120 gives -1. Finally 80 is dropped by the Ctrl event, so the last 80 stays
// below a notch.
TEST(WheelAccumulatorTest, SmallDeltasAddUpAndADirectionChangeStartsAgain) {
    WheelAccumulator acc;
    const auto take = [&acc](int dy) { return acc.take({0, dy}, Qt::NoButton, Qt::NoModifier); };
    EXPECT_EQ(take(40), 0);
    EXPECT_EQ(take(40), 0);
    EXPECT_EQ(take(60), 1); // 140: one notch, 20 left
    EXPECT_EQ(take(100), 1);
    EXPECT_EQ(take(-60), 0); // the other way: the 0 left over is dropped
    EXPECT_EQ(take(-60), -1);
    EXPECT_EQ(take(90), 0);
    EXPECT_EQ(take(-30), 0); // back again: starts from nothing
    EXPECT_EQ(take(-90), -1);
    EXPECT_EQ(take(80), 0);
    // A key held drops what was gathered.
    EXPECT_EQ(acc.take({0, 80}, Qt::NoButton, Qt::ControlModifier), 0);
    EXPECT_EQ(take(80), 0);
}

class Wheel : public ::testing::Test, protected test::WindowRig {
protected:
    // Showing the window at a fixed size gives every panel a real geometry, so turn can aim at its
    // centre.
    Wheel() {
        open();
        goOnline();
        w->resize(1000, 660);
        w->show();
    }

    // One wheel event delivered to target; returns whether it was taken.
    static bool turn(QWidget* target, int dy, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     Qt::MouseButtons buttons = Qt::NoButton, int dx = 0) {
        // Aims at the centre so that the target widget itself receives the event.
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        // Only the angle delta is set, so the pixel delta is empty and the handlers see 120 per
        // notch as Qt reports for a wheel.
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(dx, dy), buttons, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    }
};

// Starting both levels at 80 and refreshing puts the faders at a known position before the first
// notch.
TEST_F(Wheel, FadersRiseAwayFromTheUserWhicheverPanelGetsTheEvent) {
    poke().set(field::inLevel(0), 80);
    poke().set(field::outLevel(0), 80);
    w->RefreshLevelsAndMutes();
    w->ImgMasterI_Click();
    turn(w->PicIN(), 120);
    EXPECT_EQ(image.get(field::inLevel(0)), 81);
    EXPECT_EQ(sent(), (std::vector<Payload>{{7, 1, 0, 81, 0}}));

    // The output panel is visible: a notch that reached a hidden panel
    // still goes to the output faders.
    w->ImgMasterO_Click();
    // The event is sent to the hidden input panel, yet the output level drops from 80 to 79 and
    // the input level stays at 81.
    turn(w->PicIN(), -120);
    EXPECT_EQ(image.get(field::outLevel(0)), 79);
    EXPECT_EQ(image.get(field::inLevel(0)), 81);
    EXPECT_EQ(sent(), (std::vector<Payload>{{13, 1, 0, 79, 0}}));
}

TEST_F(Wheel, NotchesWithAKeyOrButtonHeldOrSidewaysDoNothing) {
    w->ImgMasterI_Click();
    const int before = image.get(field::inLevel(0));
    turn(w->PicIN(), 120, Qt::ControlModifier);
    turn(w->PicIN(), 120, Qt::ShiftModifier);
    turn(w->PicIN(), 120, Qt::NoModifier, Qt::RightButton);
    turn(w->PicIN(), 0, Qt::NoModifier, Qt::NoButton, 120);
    EXPECT_EQ(image.get(field::inLevel(0)), before);
    EXPECT_TRUE(sent().empty());
}

TEST_F(Wheel, FineAndFastWheelsStepByWholeNotches) {
    poke().set(field::inLevel(0), 40);
    w->RefreshLevelsAndMutes();
    w->ImgMasterI_Click();
    // Six deltas of 40 add up to two notches (80 to 82 would be wrong because the level started at
    // 40), so the level goes from 40 to 42. The single 240 below gives two more, reaching 44, and
    // each notch sends its own payload: four in all.
    for (int n = 0; n < 6; ++n)
        turn(w->PicIN(), 40); // 240 in all
    EXPECT_EQ(image.get(field::inLevel(0)), 42);
    turn(w->PicIN(), 240);
    EXPECT_EQ(image.get(field::inLevel(0)), 44);
    EXPECT_EQ(sent().size(), 4U);
}

TEST_F(Wheel, MatrixRisesTowardsTheUserOverAnyOfItsKnobs) {
    w->ImgMatrix_Click();
    // With no matrix knob focused yet, the notch has no target.
    turn(w->PicMixer(), -120); // no knob focused yet
    EXPECT_TRUE(sent().empty());
    // Focusing knob 1 makes it the one that later notches on the panel turn.
    emit w->PicMixer()->msDial_Mix(1)->GotFocus();
    // Over a knob the event reaches the knob first, which leaves it to its
    // parents, so the windowing system passes it on to the panel.
    EXPECT_FALSE(turn(w->PicMixer()->msDial_Mix(12), -120));
    EXPECT_TRUE(sent().empty());
    // Two notches towards the user bring knob 1 to 2 and its stored element to 1, with one payload
    // sent.
    for (int n = 0; n < 2; ++n)
        EXPECT_TRUE(turn(w->PicMixer(), -120));
    EXPECT_EQ(w->PicMixer()->msDial_Mix(1)->Value(), 2);
    EXPECT_EQ(image.get(w->PicMixer()->element(1)), 1);
    EXPECT_EQ(sent(), (std::vector<Payload>{{8, 1, 0, 1, 1}}));
    turn(w->PicMixer(), 120);
    turn(w->PicMixer(), 120);
    EXPECT_EQ(image.get(w->PicMixer()->element(1)), 0);
    // Step 0 with the knob still at 1: the knob stays.
    EXPECT_EQ(w->PicMixer()->msDial_Mix(1)->Value(), 1);
    // Already at its lowest, the knob does not move for a further notch away.
    turn(w->PicMixer(), 120);
    EXPECT_EQ(w->PicMixer()->msDial_Mix(1)->Value(), 1);
    turn(w->PicMixer(), -120, Qt::ControlModifier);
    EXPECT_EQ(w->PicMixer()->msDial_Mix(1)->Value(), 1);
}

// Notches on the overview and utilities panels send nothing.
TEST_F(Wheel, OverviewAndUtilitiesTakeNoNotches) {
    turn(w->PicConfigure(), 120);
    w->ImgUtilities_Click();
    turn(w->PicUtilities(), 120);
    EXPECT_TRUE(sent().empty());
}

class OutputPanelWheel : public Wheel {
protected:
    // Every test of this fixture starts with the output strip panel shown.
    OutputPanelWheel() { w->ImgPEQ_Click(); }
    OutputStripPanel& panel() { return *w->PicPEQ(); }
};

// Stored gain 30 is the top and shows as 100 on the dial. So the notch up changes nothing, and the
// notch down moves the dial to 99, stores 29 and sends that one value. The focus code stays on
// gain.
TEST_F(OutputPanelWheel, GainAtItsTopOnlyGoesDownAndSendsWhenTheScaleMoves) {
    poke().set(field::outEqGain(0, 3), 30);
    panel().ImgBandO_Click(3);
    panel().GotFocus(u"msDialPEQGain");
    ASSERT_EQ(panel().msDialPEQGain()->Value(), 100);
    turn(&panel(), -120); // towards the user: up, but 30 is the top
    EXPECT_EQ(panel().msDialPEQGain()->Value(), 100);
    EXPECT_TRUE(sent().empty());
    turn(&panel(), 120);
    EXPECT_EQ(panel().msDialPEQGain()->Value(), 99);
    EXPECT_EQ(image.get(field::outEqGain(0, 3)), 29);
    EXPECT_EQ(sent(), (std::vector<Payload>{makePayload(Cmd::OutEqGain, 0, 3, 29)}));
    EXPECT_EQ(panel().OutFocusCode(), OutputStripPanel::kFocusGain);
}

TEST_F(OutputPanelWheel, NothingHighlightedDoesNothing) {
    ASSERT_EQ(panel().OutFocusCode(), OutputStripPanel::kNoFocus);
    EXPECT_FALSE(wheelKnob(panel()).has_value());
    turn(&panel(), -120);
    turn(&panel(), 120);
    EXPECT_TRUE(sent().empty());
}

// For the output picked by ImgPEQNum_Click(5), each focus name must map to its dial, its stored
// field and its upper bound. The loop pokes the stored value to the bound, to 0 and to 1, and
// turns once each time. The dial position read at the bound is used as the reference throughout. A
// notch past either end leaves it there, and from stored 1 a notch up moves it one position,
// capped at 100.
TEST_F(OutputPanelWheel, EveryFocusCodeTurnsItsKnobWithinItsBounds) {
    struct Case {
        std::function<void()> focus;
        Field stored;
        int bound;
        std::function<msDial*()> dial;
    };
    OutputStripPanel& p = panel();
    poke().set(field::limThreshold(0), 100);
    p.ImgPEQNum_Click(5);
    const std::vector<Case> cases{
        {[&p] { p.GotFocus(u"msDialPEQFreq"); }, field::outEqFreq(5, 0), 70, [&p] { return p.msDialPEQFreq(); }},
        {[&p] { p.GotFocus(u"msDialPEQQ"); }, field::outEqQ(5, 0), 4, [&p] { return p.msDialPEQQ(); }},
        {[&p] { p.GotFocus(u"msDialHPFFreqO"); }, field::outHpfFreq(5), 70,
         [&p] { return p.hpf()->freqKnob()->dial(); }},
        {[&p] { p.GotFocus(u"msDialHPFGainO"); }, field::outHpfGain(5), 80,
         [&p] { return p.hpf()->gainKnob()->dial(); }},
        {[&p] { p.GotFocus(u"msDialLPFFreqO"); }, field::outLpfFreq(5), 70,
         [&p] { return p.lpf()->freqKnob()->dial(); }},
        {[&p] { p.GotFocus(u"msDialLPFGainO"); }, field::outLpfGain(5), 80,
         [&p] { return p.lpf()->gainKnob()->dial(); }},
        {[&p] { p.GotFocus(QStringLiteral("msDial_Limit%1").arg(0)); }, field::limThreshold(5), 106,
         [&p] { return p.limiter()->knob(0)->dial(); }},
        {[&p] { p.GotFocus(QStringLiteral("msDial_Limit%1").arg(1)); }, field::limKnee(5), 100, [&p] { return p.limiter()->knob(1)->dial(); }},
        {[&p] { p.GotFocus(QStringLiteral("msDial_Limit%1").arg(2)); }, field::limAttack(5), 35, [&p] { return p.limiter()->knob(2)->dial(); }},
        {[&p] { p.GotFocus(QStringLiteral("msDial_Limit%1").arg(3)); }, field::limRelease(5), 56, [&p] { return p.limiter()->knob(3)->dial(); }},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        c.focus();
        const std::optional<WheelKnob> knob = wheelKnob(p);
        ASSERT_TRUE(knob.has_value()) << n;
        EXPECT_EQ(knob->dial, c.dial()) << n;
        EXPECT_EQ(knob->stored, c.stored) << n;
        EXPECT_EQ(knob->bound, c.bound) << n;
        // At the bound a notch towards the user does nothing; at 0 one away.
        poke().set(c.stored, static_cast<std::uint8_t>(c.bound));
        const int at = c.dial()->Value();
        turn(&p, -120);
        EXPECT_EQ(c.dial()->Value(), at) << n;
        poke().set(c.stored, 0);
        turn(&p, 120);
        EXPECT_EQ(c.dial()->Value(), at) << n;
        // In between the knob moves one position each way.
        poke().set(c.stored, 1);
        turn(&p, -120);
        EXPECT_EQ(c.dial()->Value(), std::min(at + 1, 100)) << n;
        // sent() returns what went out since its last call, so this drains the case's packets
        // before the next case.
        sent();
    }
}

class InputPanelWheel : public Wheel {
protected:
    // Channel indices are zero-based: output index 5 on the output panel, and input index 2 with
    // band index 1 on the input panel.
    InputPanelWheel() {
        // The output panel last showed output 6; the input panel shows input 3.
        w->ImgPEQ_Click();
        w->PicPEQ()->ImgPEQNum_Click(5);
        w->ImgFilterin_Click();
        panel().ImgGEQNum1_Click(2);
        panel().ImgBandI_Click(1);
    }
    InputStripPanel& panel() { return *w->PicPEQIn(); }
};

// Every expected field uses input index 2 and band index 1, the ones picked in the fixture. The
// dial is compared with whatever the panel reports as its focused knob.
TEST_F(InputPanelWheel, FocusCodesNameTheShownInputsValuesAndTheirBounds) {
    InputStripPanel& p = panel();
    struct Case {
        std::function<void()> focus;
        Field stored;
        int bound;
    };
    const std::vector<Case> cases{
        {[&p] { p.GotFocus(u"msDialPEQGainI"); }, field::inEqGain(2, 1), 30},
        {[&p] { p.GotFocus(u"msDialPEQFreqI"); }, field::inEqFreq(2, 1), 70},
        {[&p] { p.GotFocus(u"msDialPEQQI"); }, field::inEqQ(2, 1), 4},
        {[&p] { p.GotFocus(u"msDialHPFFreqI"); }, field::inHpfFreq(2), 70},
        {[&p] { p.GotFocus(u"msDialHPFGainI"); }, field::inHpfGain(2), 80},
        {[&p] { p.GotFocus(u"msDialLPFFreqI"); }, field::inLpfFreq(2), 70},
        {[&p] { p.GotFocus(u"msDialLPFGainI"); }, field::inLpfGain(2), 80},
        {[&p] { p.GotFocus(u"msDialGateThresI"); }, field::gateThreshold(2), 100},
        {[&p] { p.GotFocus(u"msDialGateHoldI"); }, field::gateHold(2), 102},
        {[&p] { p.GotFocus(QStringLiteral("msDial_Comp%1").arg(0)); }, field::compThreshold(2), 112},
        {[&p] { p.GotFocus(QStringLiteral("msDial_Comp%1").arg(1)); }, field::compHold(2), 102},
        {[&p] { p.GotFocus(QStringLiteral("msDial_Comp%1").arg(2)); }, field::compDepth(2), 100},
        {[&p] { p.GotFocus(QStringLiteral("msDial_Comp%1").arg(3)); }, field::compAttack(2), 35},
        {[&p] { p.GotFocus(QStringLiteral("msDial_Comp%1").arg(4)); }, field::compRelease(2), 56},
        {[&p] { p.GotFocus(QStringLiteral("msDial_Comp%1").arg(5)); }, field::compSideChain(2), 8},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        cases[n].focus();
        const std::optional<WheelKnob> knob = wheelKnob(p);
        ASSERT_TRUE(knob.has_value()) << n;
        EXPECT_EQ(knob->dial, p.focusedKnob()->knob->dial()) << n;
        EXPECT_EQ(knob->stored, cases[n].stored) << n;
        EXPECT_EQ(knob->bound, cases[n].bound) << n;
    }
}

// Stored side chain 8 is its bound, so a notch up neither moves the dial nor changes the image,
// and nothing is sent.
TEST_F(InputPanelWheel, SideChainAtEightTakesNoStepUp) {
    poke().set(field::compSideChain(2), 8);
    panel().RefreshCompKnobs();
    panel().GotFocus(QStringLiteral("msDial_Comp%1").arg(5));
    msDial* dial = panel().focusedKnob()->knob->dial();
    const int at = dial->Value();
    // Clears earlier writes so that only this notch's traffic is checked.
    serial.written.clear();
    turn(&panel(), -120);
    EXPECT_EQ(dial->Value(), at);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(image.get(field::compSideChain(2)), 8);
}

TEST_F(InputPanelWheel, NotchesTurnTheFocusedKnobOfTheShownInput) {
    panel().ResetInHighlight();
    turn(&panel(), -120); // nothing highlighted: code 25
    EXPECT_TRUE(sent().empty());

    // Input index 5 gets the same starting value so the end of the test can show it stays
    // untouched.
    poke().set(field::gateThreshold(2), 50);
    poke().set(field::gateThreshold(5), 50);
    panel().RefreshInputStrip(2);
    panel().GotFocus(u"msDialGateThresI");
    msDial* dial = panel().focusedKnob()->knob->dial();
    const int before = image.get(field::gateThreshold(2));
    const int at = dial->Value();
    serial.written.clear();
    turn(&panel(), -120); // towards the user: up
    EXPECT_EQ(dial->Value(), at + 1);
    EXPECT_EQ(image.get(field::gateThreshold(2)), before + 1);
    EXPECT_EQ(sent(), (std::vector<Payload>{makePayload(Cmd::GateThreshold, 2, before + 1)}));
    // The held Ctrl key makes this notch change nothing.
    turn(&panel(), 120, Qt::ControlModifier);
    EXPECT_EQ(dial->Value(), at + 1);
    // The output panel's output is not looked at.
    EXPECT_EQ(image.get(field::gateThreshold(5)), before);
}

} // namespace
} // namespace qr
