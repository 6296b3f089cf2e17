/*
 * Exercises the output strip panel: band knobs, band and output selection, the paced bypass sweep,
 * focus highlight, tooltips and keyboard order. Stored steps are poked into the image, the panel
 * is driven through its handlers, dials or simulated keys, and sent() returns the packets since
 * its previous call. Equaliser packets are group 10 with subcommand 2 for frequency, 3 for gain
 * and 4 for Q, then output, band and step. Gain step 18 is 0 dB; bypassing sends it for each
 * non-flat band, one at the click and one per Timer2 tick, and releasing resends the stored gains
 * the same way.
 */
#include "tests/ui/editors/OutputPanelFixture.h"

#include "core/curves/ImageBands.h"
#include "ui/services/Pictures.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/LimiterEditor.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/widgets/EqGraph.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <functional>

namespace qr {
namespace {

using namespace pictures;
using field::outEqFreq;
using field::outEqGain;
using field::outEqQ;

class OutputStrip : public test::OutputPanelFixture {
protected:
    // Writes a gain step into the image without a packet, as the tests that check sent() after it
    // show.
    void setGain(int out, int band, int step) {
        poke().set(outEqGain(out, band), static_cast<std::uint8_t>(step));
    }
    // Returned as std::string so it compares directly with the literals below.
    std::string gainLabel() const { return panel->gainKnob()->valueText().toStdString(); }
    void turnGain(int position) {
        turnTo(panel->msDialPEQGain(), [this](int v) { panel->DialChange(u"msDialPEQGain", v); },
               position);
    }
    // The curve the stored bands of an output sum to.
    curves::PointArray storedCurve(int out) const {
        curves::EqCurve c(kOutEqBands);
        c.recompute(curves::outEqBands(image, out));
        return c.sums();
    }
    // Gain packet for an output band: group 10, subcommand 3.
    static Payload eqGain(int out, int band, int step) {
        return {10, 3, static_cast<std::uint8_t>(out), static_cast<std::uint8_t>(band),
                static_cast<std::uint8_t>(step)};
    }
};

// ---- band knobs ----------------------------------------------------------------

TEST_F(OutputStrip, GainKnobWithinTheSameStepSendsStoresAndDrawsNothing) {
    // Gain 0 is stored and refreshed in, so the dial starts at 0.
    setGain(0, 0, 0);
    refreshAll();
    panel->ImgPEQNum_Click(0);
    ASSERT_EQ(panel->msDialPEQGain()->Value(), 0);
    const auto before = sums();

    // Position 3 still reads step 0: no packet, no store, no redraw, and the refresh's -18dB
    // spelling stays.
    turnGain(3);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(image.get(outEqGain(0, 0)), 0);
    EXPECT_EQ(sums(), before);
    EXPECT_EQ(gainLabel(), "-18dB");

    // Position 4 is step 1, shown as -17db in the turned spelling, and the curve is redrawn from
    // the stored bands.
    turnGain(4);
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 0, 1)});
    EXPECT_EQ(gainLabel(), "-17db");
    EXPECT_EQ(image.get(outEqGain(0, 0)), 1);
    EXPECT_NE(sums(), before);
    EXPECT_EQ(sums(), storedCurve(0));
}

TEST_F(OutputStrip, KeyboardStepsReachTheGainHandler) {
    setGain(0, 0, 0);
    refreshAll();
    panel->ImgPEQNum_Click(0);
    // Every press is the next dB: one packet, a new label.
    pressKey(panel->msDialPEQGain(), Qt::Key_Up);
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 0, 1)});
    EXPECT_EQ(gainLabel(), "-17db");
    // Two presses send two packets, steps 2 and 3.
    pressKey(panel->msDialPEQGain(), Qt::Key_Up, 2);
    EXPECT_EQ(sent(), (std::vector<Payload>{eqGain(0, 0, 2), eqGain(0, 0, 3)}));
    EXPECT_EQ(gainLabel(), "-15db");
    pressKey(panel->msDialPEQGain(), Qt::Key_Down);
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 0, 2)});
}

TEST_F(OutputStrip, PageHomeAndEndSendOnePacketAPress) {
    setGain(0, 0, 0);
    refreshAll();
    panel->ImgPEQNum_Click(0);
    // Page Up, End, Page Down and Home each send exactly one packet, however far they move the
    // dial.
    for (const Qt::Key key : {Qt::Key_PageUp, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Home}) {
        pressKey(panel->msDialPEQGain(), key);
        EXPECT_EQ(sent().size(), 1u) << key;
    }
    // End after Home jumps straight to step 30 in one packet.
    pressKey(panel->msDialPEQGain(), Qt::Key_End);
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 0, 30)});
}

TEST_F(OutputStrip, ArrowKeysAfterAClickOnBypassChangeNoKnob) {
    // The panel is shown and made active so mouse clicks move focus and key presses reach the
    // focused widget.
    panel->show();
    QApplication::setActiveWindow(panel.get());
    for (PictureButton* button : {panel->ImgHPO(), panel->ImgLPO(), panel->ImgLimitByPass()}) {
        SCOPED_TRACE(button->objectName().toStdString());
        // A click leaves focus on the picture button; the arrow keys then must neither move focus
        // nor turn a dial, so no packet goes out and no byte of the device image changes.
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(button->hasFocus());
        const std::vector<std::uint8_t> before(image.deviceImage().begin(), image.deviceImage().end());
        sent();
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_EQ(QApplication::focusWidget(), button) << key;
        }
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(std::vector<std::uint8_t>(image.deviceImage().begin(), image.deviceImage().end()), before);
    }
}

struct KnobCase {
    const char* name;
    int position;
    Payload packet; // output 0, band 0
    const char* label;
    // Field the step is stored in.
    Field stored;
    int step;
};

class BandKnob : public OutputStrip, public ::testing::WithParamInterface<KnobCase> {
protected:
    // Routes a case name to its dial: freq, gain, and anything else to the Q dial.
    void change(const std::string& name, int v) {
        if (name == "freq")
            turnTo(panel->msDialPEQFreq(), [this](int x) { panel->DialChange(u"msDialPEQFreq", x); }, v);
        else if (name == "gain")
            turnGain(v);
        else
            turnTo(panel->msDialPEQQ(), [this](int x) { panel->DialChange(u"msDialPEQQ", x); }, v);
    }
    QString labelOf(const std::string& name) const {
        if (name == "freq")
            return panel->freqKnob()->valueText();
        if (name == "gain")
            return panel->gainKnob()->valueText();
        return panel->qKnob()->valueText();
    }
};

TEST_P(BandKnob, SendsLabelsStoresAndRedraws) {
    const KnobCase& c = GetParam();
    const auto before = sums();
    change(c.name, c.position);
    EXPECT_EQ(sent(), std::vector<Payload>{c.packet});
    EXPECT_EQ(labelOf(c.name), QString::fromLatin1(c.label));
    EXPECT_EQ(image.get(c.stored), c.step);
    EXPECT_EQ(sums(), storedCurve(0));
    // a frequency or Q change of a flat band leaves the flat curve flat
    if (std::string(c.name) == "gain") {
        EXPECT_NE(sums(), before);
    }
}

// Frequency positions 100 and 51 give steps 70 and 35; Q positions 0 and 100 give steps 0 and 4,
// read 0.707 and 2.828.
INSTANTIATE_TEST_SUITE_P(
    OutputStrip, BandKnob,
    ::testing::Values(KnobCase{"freq", 100, {10, 2, 0, 0, 70}, "  20k", outEqFreq(0, 0), 70},
                      KnobCase{"freq", 51, {10, 2, 0, 0, 35}, " 800 ", outEqFreq(0, 0), 35},
                      KnobCase{"gain", 100, {10, 3, 0, 0, 30}, "12db", outEqGain(0, 0), 30},
                      KnobCase{"gain", 0, {10, 3, 0, 0, 0}, "-18db", outEqGain(0, 0), 0},
                      KnobCase{"q", 100, {10, 4, 0, 0, 4}, "2.828", outEqQ(0, 0), 4},
                      KnobCase{"q", 0, {10, 4, 0, 0, 0}, "0.707", outEqQ(0, 0), 0}),
    [](const auto& row) {
        // Names repeat across cases, so the position is added to keep each test name distinct.
        return std::string(row.param.name) + "At" + std::to_string(row.param.position);
    });

struct GainShown {
    int step;
    const char* refreshed;
};

class GainLabel : public OutputStrip, public ::testing::WithParamInterface<GainShown> {};

TEST_P(GainLabel, ShowsUpperCaseDbAfterARefreshAndABandSelection) {
    setGain(0, 0, GetParam().step);
    setGain(0, 4, GetParam().step);
    refreshAll();
    // Refreshed and band-selected labels use dB: step 25 reads 25 - 18 = 7dB.
    EXPECT_EQ(gainLabel(), GetParam().refreshed);
    panel->ImgBandO_Click(4);
    EXPECT_EQ(gainLabel(), GetParam().refreshed);
    EXPECT_TRUE(sent().empty());
}

INSTANTIATE_TEST_SUITE_P(OutputStrip, GainLabel,
                         ::testing::Values(GainShown{0, "-18dB"}, GainShown{18, "0dB"},
                                           GainShown{30, "12dB"}, GainShown{25, "7dB"}));

TEST_F(OutputStrip, RefreshSetsKnobsFromStoredStepsWithoutWritingBack) {
    setGain(0, 0, 1); // knob 3, which reads back as step 0
    poke().set(outEqFreq(0, 0), 1);
    poke().set(outEqQ(0, 0), 3);
    refreshAll();
    // Q step 3 stands at 75 and frequency step 1 at 1; the refresh writes nothing back, so gain 1
    // stays stored though position 3 reads step 0.
    EXPECT_EQ(panel->msDialPEQGain()->Value(), 3);
    EXPECT_EQ(panel->msDialPEQFreq()->Value(), 1);
    EXPECT_EQ(panel->msDialPEQQ()->Value(), 75);
    EXPECT_EQ(panel->freqKnob()->valueText(), QStringLiteral("  20 "));
    EXPECT_EQ(panel->qKnob()->valueText(), QStringLiteral("2.000"));
    EXPECT_EQ(image.get(outEqGain(0, 0)), 1);
    EXPECT_EQ(image.get(outEqFreq(0, 0)), 1);
}

TEST_F(OutputStrip, StepsBeyondTheirScaleFromAReceivedImageAreShownWithoutHarm) {
    // Steps past their scales: the gain dial pins at 100 and reads 200 - 18 = 182dB, while
    // frequency and Q show ? before the raw step.
    setGain(0, 0, 200);
    poke().set(outEqFreq(0, 0), 250);
    poke().set(outEqQ(0, 0), 9);
    refreshAll();
    panel->ImgPEQNum_Click(0);
    EXPECT_EQ(panel->msDialPEQGain()->Value(), 100);
    EXPECT_EQ(gainLabel(), "182dB");
    EXPECT_EQ(panel->freqKnob()->valueText(), QStringLiteral("?250"));
    EXPECT_EQ(panel->qKnob()->valueText(), QStringLiteral("?9"));
    EXPECT_TRUE(sent().empty());
}

// ---- selection -------------------------------------------------------------------

TEST_F(OutputStrip, SelectingAnotherOutputShowsItsBandZero) {
    // Band 7 of output 1 is edited so the later switch to output 3 can be shown to reset the band
    // to 0 and leave this edit stored.
    panel->ImgPEQNum_Click(1);
    panel->ImgBandO_Click(7);
    turnGain(100);
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(1, 7, 30)});

    setGain(3, 0, 24);
    panel->ImgPEQNum_Click(3);
    EXPECT_EQ(panel->CurOutput(), 3);
    EXPECT_EQ(panel->CurOutBand(), 0);
    EXPECT_TRUE(panel->bandButtons()->isLit(0));
    EXPECT_FALSE(panel->bandButtons()->isLit(7));
    EXPECT_TRUE(panel->outputButtons()->isLit(3));
    EXPECT_FALSE(panel->outputButtons()->isLit(1));
    EXPECT_EQ(gainLabel(), "6dB");
    EXPECT_EQ(panel->msDialPEQGain()->Value(), 80);
    EXPECT_EQ(sums(), storedCurve(3));

    turnGain(0);
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(3, 0, 0)});
    EXPECT_EQ(image.get(outEqGain(1, 7)), 30);
}

TEST_F(OutputStrip, SelectingTheSameOutputKeepsTheBandAndRedrawsTheStoredResponse) {
    // Band 2 is non-flat and then bypassed, which draws output 0 flat.
    setGain(0, 2, 30);
    panel->ImgPEQNum_Click(0);
    panel->ImgBandO_Click(9);
    panel->ImgPEQbyPass_Click();
    ASSERT_TRUE(isFlat(sums()));
    sent();

    // Reselecting the current output keeps band 9 and redraws the stored, non-flat response while
    // the bypass picture still shows off.
    panel->ImgPEQNum_Click(0);
    EXPECT_EQ(panel->CurOutBand(), 9);
    EXPECT_TRUE(panel->bandButtons()->isLit(9));
    EXPECT_EQ(sums(), storedCurve(0));
    EXPECT_FALSE(isFlat(sums()));
    EXPECT_TRUE(panel->ImgPEQbyPass()->showsPictureOf(ImgEqOFF));
    EXPECT_TRUE(panel->Picture10()->hasCurve());
    EXPECT_TRUE(sent().empty());
}

TEST_F(OutputStrip, BandSelectionSendsNothingAndDrawsNothing) {
    setGain(0, 5, 22);
    panel->ImgPEQNum_Click(0);
    const auto before = sums();
    poke().set(outEqGain(0, 6), 2); // not drawn until a recompute or a store
    // Band selection moves only the knobs: the label reads 2 - 18 = -16dB but the curve keeps its
    // old sums.
    panel->ImgBandO_Click(6);
    EXPECT_EQ(panel->CurOutBand(), 6);
    EXPECT_EQ(gainLabel(), "-16dB");
    EXPECT_EQ(sums(), before);
    EXPECT_TRUE(sent().empty());
}

TEST_F(OutputStrip, SelectorsIgnoreIndexesOutsideTheirRows) {
    // Outputs run 0 to 7 and bands 0 to 14; indexes outside them, and a refresh of output 99,
    // leave the selection and lit buttons as they were.
    panel->ImgPEQNum_Click(8);
    panel->ImgPEQNum_Click(-1);
    panel->ImgBandO_Click(15);
    panel->RefreshOutputStrip(99);
    EXPECT_EQ(panel->CurOutput(), 0);
    EXPECT_EQ(panel->CurOutBand(), 0);
    EXPECT_TRUE(panel->outputButtons()->isLit(0));
}

TEST_F(OutputStrip, OutputButtonsSelectOnClick) {
    // A real click() on the buttons selects as the handlers do.
    panel->ImgPEQNum(5)->click();
    EXPECT_EQ(panel->CurOutput(), 5);
    panel->ImgBandO(12)->click();
    EXPECT_EQ(panel->CurOutBand(), 12);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(panel->outputButtons()->isLit(i), i == 5) << i;
}

// ---- equaliser bypass ------------------------------------------------------------

TEST_F(OutputStrip, BypassWithEveryBandFlatOnlySwapsThePictureAndRedraws) {
    panel->ImgPEQbyPass_Click();
    EXPECT_TRUE(panel->ImgPEQbyPass()->showsPictureOf(ImgEqOFF));
    // Even with nothing to send, the bypass flag is set, the picture swapped and the flat curve
    // drawn; the sweep ends at once, its step at the band count.
    EXPECT_TRUE(bypass.OutEqBypass[0]);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(job().Timer2()->isActive());
    EXPECT_EQ(job().JobState(), PacedJob::kOutputEqSweep);
    EXPECT_EQ(job().JobStep(), kOutEqBands);
    EXPECT_TRUE(isFlat(sums()));
}

TEST_F(OutputStrip, BypassSweepSendsOneBandPerTickThenEndsTwoTicksLater) {
    // Three non-flat bands: 2, 5 and 11.
    setGain(0, 2, 24);
    setGain(0, 5, 3);
    setGain(0, 11, 30);
    panel->ImgPEQNum_Click(0);
    const auto stored = sums();
    const ParameterImage before = image;

    // The click sends band 2 at flat step 18 and draws flat; each tick sends the next non-flat
    // band.
    panel->ImgPEQbyPass_Click();
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 2, 18)});
    EXPECT_TRUE(job().Timer2()->isActive());
    EXPECT_TRUE(isFlat(sums()));
    job().Timer2_Timer();
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 5, 18)});
    job().Timer2_Timer();
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 11, 18)});
    // After the last band one tick leaves the job in the sweep state, and the next sets it idle
    // and stops the timer.
    job().Timer2_Timer();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(job().JobState(), PacedJob::kOutputEqSweep);
    job().Timer2_Timer();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(job().JobState(), PacedJob::kIdle);
    EXPECT_FALSE(job().Timer2()->isActive());

    // releasing sends the stored gains, and the stored response returns
    panel->ImgPEQbyPass_Click();
    EXPECT_TRUE(panel->ImgPEQbyPass()->showsPictureOf(ImgEQON));
    EXPECT_FALSE(bypass.OutEqBypass[0]);
    // The click sends band 2 and two ticks send 5 and 11; neither sweep changes the image.
    job().Timer2_Timer();
    job().Timer2_Timer();
    EXPECT_EQ(sent(), (std::vector<Payload>{eqGain(0, 2, 24), eqGain(0, 5, 3), eqGain(0, 11, 30)}));
    EXPECT_EQ(sums(), stored);
    EXPECT_TRUE(image == before);
}

TEST_F(OutputStrip, GainEditsWhileBypassedAreStoredAndDrawnButNotSent) {
    // Band 3 is non-flat; its bypass sweep is run to the end and drained so only the edits below
    // are compared.
    setGain(0, 3, 10);
    panel->ImgPEQNum_Click(0);
    panel->ImgPEQbyPass_Click();
    job().Timer2_Timer();
    job().Timer2_Timer();
    sent();

    panel->ImgBandO_Click(6);
    turnGain(100);
    // Frequency position 40 is step 28.
    turnTo(panel->msDialPEQFreq(), [this](int v) { panel->DialChange(u"msDialPEQFreq", v); }, 40);
    // the frequency goes out at once (the band is flat on the unit), the gain waits
    EXPECT_EQ(sent(), std::vector<Payload>{makePayload(Cmd::OutEqFreq, 0, 6, 28)});
    EXPECT_EQ(gainLabel(), "12db");
    EXPECT_EQ(image.get(outEqGain(0, 6)), 30);
    EXPECT_EQ(image.get(outEqFreq(0, 6)), 28);
    // the edited band replaces its flat section; the others stay flat
    curves::EqCurve expected(kOutEqBands);
    expected.recomputeFlat(curves::outEqBands(image, 0));
    expected.store(6, {28, 30, 2});
    EXPECT_EQ(sums(), expected.sums());

    // the release resends the gains; the frequency is already on the unit
    panel->ImgPEQbyPass_Click();
    // The click sends band 3 and a tick sends band 6; the remaining ticks end the sweep.
    for (int i = 0; i < 4; ++i)
        job().Timer2_Timer();
    EXPECT_EQ(sent(), (std::vector<Payload>{eqGain(0, 3, 10), eqGain(0, 6, 30)}));
    EXPECT_EQ(sums(), storedCurve(0));
}

TEST_F(OutputStrip, BypassBelongsToEachOutput) {
    // Output 0 is bypassed; output 2 still shows EQ on and sends its gain edit at once.
    panel->ImgPEQbyPass_Click();
    panel->ImgPEQNum_Click(2);
    EXPECT_TRUE(panel->ImgPEQbyPass()->showsPictureOf(ImgEQON));
    turnGain(100);
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(2, 0, 30)});
    panel->ImgPEQNum_Click(0);
    EXPECT_TRUE(panel->ImgPEQbyPass()->showsPictureOf(ImgEqOFF));
    EXPECT_TRUE(bypass.OutEqBypass[0]);
    EXPECT_FALSE(bypass.OutEqBypass[2]);
}

TEST_F(OutputStrip, ASecondBypassClickDuringTheSweepRestartsFromBandZero) {
    setGain(0, 1, 20);
    setGain(0, 8, 5);
    panel->ImgPEQNum_Click(0);
    panel->ImgPEQbyPass_Click();
    job().Timer2_Timer();
    // The click sends band 1 and one tick sends band 8, both at the flat step.
    EXPECT_EQ(sent(), (std::vector<Payload>{eqGain(0, 1, 18), eqGain(0, 8, 18)}));
    // A second click mid-sweep releases it, starting again from band 0: band 1's stored 20 goes
    // out at once and the step stands at 1, the band just sent.
    panel->ImgPEQbyPass_Click();
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 1, 20)});
    EXPECT_EQ(job().JobStep(), 1);
}

// The sweep is the owner's: a panel going away neither stops it nor is
// called by it.
TEST_F(OutputStrip, TheJobNoLongerCallsADestroyedPanel) {
    // Bands 0 and 1 at step 0 are non-flat; the bypass click sends band 0 and is drained before
    // the panel is destroyed.
    setGain(0, 0, 0);
    setGain(0, 1, 0);
    panel->ImgPEQNum_Click(0);
    panel->ImgPEQbyPass_Click();
    sent();
    panel.reset();
    // The job lives in the fixture, so its ticks still send band 1 at the flat gain and end idle
    // with no panel left.
    job().Timer2_Timer();
    job().Timer2_Timer();
    job().Timer2_Timer();
    EXPECT_EQ(sent(), std::vector<Payload>{makePayload(Cmd::OutEqGain, 0, 1, kFlatEqGain)});
    EXPECT_EQ(job().JobState(), PacedJob::kIdle);
}

// ---- focus highlight -----------------------------------------------------------------

struct FocusCase {
    const char* name;
    std::function<LabelledKnob*(OutputStripPanel&)> knob;
    int code;
};

class FocusHighlight : public OutputStrip, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusHighlight, TheFocusedKnobsLabelsLightUpAndSetTheCode) {
    // Each case names a knob and the focus code its GotFocus must set.
    LabelledKnob* focused = GetParam().knob(*panel);
    emit focused->dial()->GotFocus();
    EXPECT_EQ(panel->OutFocusCode(), GetParam().code);
    const auto colour = [](QLabel* l) { return l->palette().color(QPalette::WindowText); };
    EXPECT_EQ(colour(focused->valueLabel()), QColor(192, 255, 255));
    EXPECT_EQ(colour(focused->captionLabel()), QColor(255, 255, 0));
    int lit = 0;
    for (LabelledKnob* k : panel->findChildren<LabelledKnob*>()) {
        if (k == focused)
            continue;
        lit += k->highlighted();
        EXPECT_EQ(colour(k->valueLabel()), LabelledKnob::kValueColour) << k->dial()->objectName().toStdString();
        EXPECT_EQ(colour(k->captionLabel()), LabelledKnob::kCaptionColour);
    }
    // No other knob may stay highlighted.
    EXPECT_EQ(lit, 0);

    // ResetOutHighlight clears the code and gives the focused knob its default colours back.
    panel->ResetOutHighlight();
    EXPECT_EQ(panel->OutFocusCode(), OutputStripPanel::kNoFocus);
    EXPECT_EQ(colour(focused->valueLabel()), LabelledKnob::kValueColour);
    EXPECT_EQ(colour(focused->captionLabel()), LabelledKnob::kCaptionColour);
}

INSTANTIATE_TEST_SUITE_P(
    OutputStrip, FocusHighlight,
    ::testing::Values(
        FocusCase{"Gain", [](OutputStripPanel& p) { return p.gainKnob(); }, 0},
        FocusCase{"Freq", [](OutputStripPanel& p) { return p.freqKnob(); }, 1},
        FocusCase{"Q", [](OutputStripPanel& p) { return p.qKnob(); }, 2},
        FocusCase{"HpfFreq", [](OutputStripPanel& p) { return p.hpf()->freqKnob(); }, 3},
        FocusCase{"HpfGain", [](OutputStripPanel& p) { return p.hpf()->gainKnob(); }, 4},
        FocusCase{"LpfFreq", [](OutputStripPanel& p) { return p.lpf()->freqKnob(); }, 5},
        FocusCase{"LpfGain", [](OutputStripPanel& p) { return p.lpf()->gainKnob(); }, 6},
        FocusCase{"Limit0", [](OutputStripPanel& p) { return p.limiter()->knob(0); }, 9},
        FocusCase{"Limit3", [](OutputStripPanel& p) { return p.limiter()->knob(3); }, 12}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(OutputStrip, SelectingAnOutputClearsTheHighlight) {
    emit panel->qKnob()->dial()->GotFocus();
    ASSERT_EQ(panel->OutFocusCode(), OutputStripPanel::kFocusQ);
    // Selecting another output clears both the code and the highlight.
    panel->ImgPEQNum_Click(4);
    EXPECT_EQ(panel->OutFocusCode(), OutputStripPanel::kNoFocus);
    EXPECT_FALSE(panel->qKnob()->highlighted());
}

TEST_F(OutputStrip, EveryKnobHasATooltipWithItsValueLabel) {
    for (LabelledKnob* k : panel->findChildren<LabelledKnob*>()) {
        // The tooltip begins with the caption and ends with the value text trimmed of its padding,
        // as in "  20k".
        const QString tip = k->dial()->toolTipText();
        EXPECT_TRUE(tip.startsWith(k->captionLabel()->text())) << tip.toStdString();
        EXPECT_TRUE(tip.endsWith(k->valueText().trimmed())) << tip.toStdString();
    }
    // Eleven knobs: three band knobs, two per filter and four limiter knobs.
    EXPECT_EQ(panel->findChildren<LabelledKnob*>().size(), 11);
}

TEST_F(OutputStrip, KeyboardReachesEveryControlInReadingOrder) {
    // The listed names are checked in order against the tab chain gathered from the first output
    // button.
    const QStringList chain = test::tabChain(panel->ImgPEQNum(0));
    const QStringList expected{
        QStringLiteral("ImgPEQNum0"), QStringLiteral("ImgPEQNum7"), QStringLiteral("ImgPEQbyPass"),
        QStringLiteral("ImgBandO0"), QStringLiteral("ImgBandO14"), QStringLiteral("msDialPEQFreq"),
        QStringLiteral("msDialPEQGain"), QStringLiteral("msDialPEQQ"), QStringLiteral("ImgHPO"),
        QStringLiteral("msDialHPFFreqO"), QStringLiteral("msDialHPFGainO"), QStringLiteral("ImgLPO"),
        QStringLiteral("msDialLPFGainO"), QStringLiteral("ImgLimitByPass"),
        QStringLiteral("msDial_Limit0"), QStringLiteral("msDial_Limit3")};
    test::expectInOrder(chain, expected);
}

} // namespace
} // namespace qr
