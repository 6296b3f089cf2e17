/*
 * Runs the shared behaviour of the input and output channel panels from one parameterised suite,
 * and each panel's own controls from plain fixtures. A Side row holds counts, the equaliser's
 * packet group, field functions and function pointers. The pointers cast the common
 * ChannelStripPanel to InputStripPanel or OutputStripPanel and call that panel's own handlers, so
 * each shared test is written once. StripRig builds the panel on the rig's owner, runs the full
 * refresh with sends held, then selects the current channel. Tests then turn knobs through
 * DialChange, click buttons and tick the owner's paced job. They compare recorded packets, stored
 * steps, labels and curve sums, with expected curves rebuilt from the image by EqCurve.
 */
#include "tests/ui/editors/ChannelPanelFixture.h"

#include "core/curves/ImageBands.h"
#include "core/scales/Scales.h"
#include "ui/services/Pictures.h"
#include "ui/editors/ChannelEqualiser.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/DynamicsEditor.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/LimiterEditor.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/widgets/EqGraph.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <memory>
#include <ostream>
#include <tuple>
#include <vector>

namespace qr {
namespace {

using namespace pictures;

// What differs between the input and the output panel, as the tests of
// their shared behaviour need it.
struct Side {
    const char* name;
    int bands;
    std::uint8_t eqGroup; // first byte of the equaliser's packets
    int knobs;            // labelled knobs on the panel
    // make builds the panel on the owner. The in and out casts below are valid only because each
    // Side's make builds its own panel type.
    std::unique_ptr<ChannelStripPanel> (*make)(ParamOwner&);
    void (*refresh)(ChannelStripPanel&); // the window's full refresh of the panel
    void (*refreshChannel)(ChannelStripPanel&, int);
    void (*select)(ChannelStripPanel&, int);
    void (*selectBand)(ChannelStripPanel&, int);
    void (*bypassClick)(ChannelStripPanel&);
    void (*resetHighlight)(ChannelStripPanel&);
    int (*current)(const ChannelStripPanel&);
    int (*currentBand)(const ChannelStripPanel&);
    int (*focusCode)(const ChannelStripPanel&);
    SelectButtonRow* (*channelButtons)(const ChannelStripPanel&);
    PictureButton* (*channelButton)(const ChannelStripPanel&, int);
    PictureButton* (*bandButton)(const ChannelStripPanel&, int);
    PictureButton* (*bypassButton)(const ChannelStripPanel&);
    EqGraph* (*graph)(const ChannelStripPanel&);
    std::vector<PictureButton*> (*switches)(const ChannelStripPanel&);
    Field (*eqGain)(int, int);
    Field (*eqFreq)(int, int);
    Field (*eqQ)(int, int);
    bool (*bypassed)(const EqBypass&, int);
    int sweep; // the job state of its equaliser's bypass sweep
    curves::PointArray (*storedCurve)(const ParameterImage&, int);
    // The flat curve of a channel with one band's section stored in it.
    curves::PointArray (*flatWithBand)(const ParameterImage&, int, int, curves::EqCurve::Band);
    // Control names the Tab chain must reach in this order. Other controls may stand anywhere
    // between them.
    QStringList readingOrder;
};

// Lets gtest print a Side by its name in failure messages.
void PrintTo(const Side& s, std::ostream* os) { *os << s.name; }

// A static_cast with no check: it is only correct on a panel made by the matching Side's make.
InputStripPanel& in(ChannelStripPanel& p) { return static_cast<InputStripPanel&>(p); }
const InputStripPanel& in(const ChannelStripPanel& p) { return static_cast<const InputStripPanel&>(p); }
OutputStripPanel& out(ChannelStripPanel& p) { return static_cast<OutputStripPanel&>(p); }
const OutputStripPanel& out(const ChannelStripPanel& p) { return static_cast<const OutputStripPanel&>(p); }

// Computes the response from the given bands and returns the summed points the panel's curve is
// compared with.
template <std::size_t N>
curves::PointArray curveOf(const std::array<curves::EqCurve::Band, N>& bands) {
    curves::EqCurve c(static_cast<int>(N));
    c.recompute(bands);
    return c.sums();
}

// Starts from the flat response, then stores one band's section. This is what a bypassed channel
// draws after an edit to that band.
template <std::size_t N>
curves::PointArray flatWith(const std::array<curves::EqCurve::Band, N>& bands, int band,
                            curves::EqCurve::Band stored) {
    curves::EqCurve c(static_cast<int>(N));
    c.recomputeFlat(bands);
    c.store(band, stored);
    return c.sums();
}

// Side is filled by position, so these entries must stay in the order of its members.
const Side kInput{
    "Input",
    kInEqBands,
    4,
    15,
    [](ParamOwner& o) -> std::unique_ptr<ChannelStripPanel> { return std::make_unique<InputStripPanel>(o); },
    [](ChannelStripPanel& p) {
        // The full refresh shows channel 0 and sets the compressor knobs.
        in(p).RefreshInputStrip(0);
        in(p).RefreshCompKnobs();
    },
    [](ChannelStripPanel& p, int c) { in(p).RefreshInputStrip(c); },
    [](ChannelStripPanel& p, int c) { in(p).ImgGEQNum1_Click(c); },
    [](ChannelStripPanel& p, int b) { in(p).ImgBandI_Click(b); },
    [](ChannelStripPanel& p) { in(p).ImgGEQbyPass_Click(); },
    [](ChannelStripPanel& p) { in(p).ResetInHighlight(); },
    [](const ChannelStripPanel& p) { return in(p).CurInput(); },
    [](const ChannelStripPanel& p) { return in(p).CurInBand(); },
    [](const ChannelStripPanel& p) { return in(p).InFocusCode(); },
    [](const ChannelStripPanel& p) { return in(p).inputButtons(); },
    [](const ChannelStripPanel& p, int i) { return in(p).ImgGEQNum1(i); },
    [](const ChannelStripPanel& p, int i) { return in(p).ImgBandI(i); },
    [](const ChannelStripPanel& p) { return in(p).ImgGEQbyPass(); },
    [](const ChannelStripPanel& p) { return in(p).Picture11(); },
    [](const ChannelStripPanel& p) {
        // The switches the arrow-key test clicks.
        return std::vector<PictureButton*>{in(p).ImgHPI(), in(p).ImgLPI(), in(p).ImgGateIn(), in(p).ImgCompByPass()};
    },
    field::inEqGain,
    field::inEqFreq,
    field::inEqQ,
    [](const EqBypass& b, int c) { return b.InEqBypass[static_cast<std::size_t>(c)]; },
    PacedJob::kInputEqSweep,
    [](const ParameterImage& image, int c) { return curveOf(curves::inEqBands(image, c)); },
    [](const ParameterImage& image, int c, int band, curves::EqCurve::Band stored) {
        return flatWith(curves::inEqBands(image, c), band, stored);
    },
    {QStringLiteral("ImgGEQNum10"), QStringLiteral("ImgGEQNum17"), QStringLiteral("ImgGEQbyPass"),
     QStringLiteral("ImgBandI0"), QStringLiteral("ImgBandI4"), QStringLiteral("msDialPEQFreqI"),
     QStringLiteral("msDialPEQQI"), QStringLiteral("ImgHPI"), QStringLiteral("msDialHPFGainI"),
     QStringLiteral("ImgLPI"), QStringLiteral("msDialLPFGainI"), QStringLiteral("ImgGateIn"),
     QStringLiteral("msDialGateHoldI"), QStringLiteral("ImgCompByPass"), QStringLiteral("msDial_Comp0"),
     QStringLiteral("msDial_Comp5")},
};

// Output row: same layout as the input row, with the limiter in place of gate and compressor.
const Side kOutput{
    "Output",
    kOutEqBands,
    10,
    11,
    [](ParamOwner& o) -> std::unique_ptr<ChannelStripPanel> { return std::make_unique<OutputStripPanel>(o); },
    [](ChannelStripPanel& p) {
        out(p).RefreshOutputStrip(0);
        out(p).RefreshLimiterKnobs();
    },
    [](ChannelStripPanel& p, int c) { out(p).RefreshOutputStrip(c); },
    [](ChannelStripPanel& p, int c) { out(p).ImgPEQNum_Click(c); },
    [](ChannelStripPanel& p, int b) { out(p).ImgBandO_Click(b); },
    [](ChannelStripPanel& p) { out(p).ImgPEQbyPass_Click(); },
    [](ChannelStripPanel& p) { out(p).ResetOutHighlight(); },
    [](const ChannelStripPanel& p) { return out(p).CurOutput(); },
    [](const ChannelStripPanel& p) { return out(p).CurOutBand(); },
    [](const ChannelStripPanel& p) { return out(p).OutFocusCode(); },
    [](const ChannelStripPanel& p) { return out(p).outputButtons(); },
    [](const ChannelStripPanel& p, int i) { return out(p).ImgPEQNum(i); },
    [](const ChannelStripPanel& p, int i) { return out(p).ImgBandO(i); },
    [](const ChannelStripPanel& p) { return out(p).ImgPEQbyPass(); },
    [](const ChannelStripPanel& p) { return out(p).Picture10(); },
    [](const ChannelStripPanel& p) {
        return std::vector<PictureButton*>{out(p).ImgHPO(), out(p).ImgLPO(), out(p).ImgLimitByPass()};
    },
    field::outEqGain,
    field::outEqFreq,
    field::outEqQ,
    [](const EqBypass& b, int c) { return b.OutEqBypass[static_cast<std::size_t>(c)]; },
    PacedJob::kOutputEqSweep,
    [](const ParameterImage& image, int c) { return curveOf(curves::outEqBands(image, c)); },
    [](const ParameterImage& image, int c, int band, curves::EqCurve::Band stored) {
        return flatWith(curves::outEqBands(image, c), band, stored);
    },
    {QStringLiteral("ImgPEQNum0"), QStringLiteral("ImgPEQNum7"), QStringLiteral("ImgPEQbyPass"),
     QStringLiteral("ImgBandO0"), QStringLiteral("ImgBandO14"), QStringLiteral("msDialPEQFreq"),
     QStringLiteral("msDialPEQGain"), QStringLiteral("msDialPEQQ"), QStringLiteral("ImgHPO"),
     QStringLiteral("msDialHPFFreqO"), QStringLiteral("msDialHPFGainO"), QStringLiteral("ImgLPO"),
     QStringLiteral("msDialLPFGainO"), QStringLiteral("ImgLimitByPass"), QStringLiteral("msDial_Limit0"),
     QStringLiteral("msDial_Limit3")},
};

// A channel panel of one side as the window has it after start-up and a
// click on its tab, linked over a fake serial port that records every
// packet.
class StripRig : protected test::PanelRig {
protected:
    // side refers to the row, which must outlive the rig. The panel is refreshed and then the
    // current channel is selected, as the window does on start-up and on a tab click.
    explicit StripRig(const Side& s) : side(s), panel(s.make(owner)) {
        refreshAll();
        side.select(*panel, side.current(*panel));
    }

    // What the window's full refresh does for this panel.
    void refreshAll() {
        // Sends are held while the refresh runs and resumed after, so each test starts with sends
        // open.
        session.holdSends();
        side.refresh(*panel);
        session.resumeSends();
    }
    void select(int c) { side.select(*panel, c); }
    void selectBand(int b) { side.selectBand(*panel, b); }
    void bypassClick() { side.bypassClick(*panel); }
    int current() const { return side.current(*panel); }
    int currentBand() const { return side.currentBand(*panel); }
    int focusCode() const { return side.focusCode(*panel); }
    SelectButtonRow* channelButtons() const { return side.channelButtons(*panel); }
    PictureButton* bypassButton() const { return side.bypassButton(*panel); }
    bool bypassed(int c) const { return side.bypassed(bypass, c); }

    void setGain(int c, int band, int step) {
        // Writes the image directly, with nothing sent. The cast lets tests store steps like 200
        // that are beyond the scale.
        poke().set(side.eqGain(c, band), static_cast<std::uint8_t>(step));
    }
    QString gainLabel() const { return panel->gainKnob()->valueText(); }
    // A knob turned by its owner through the panel's change handler.
    void turn(LabelledKnob* knob, int position) {
        msDial* dial = knob->dial();
        // DialChange is routed by the dial's object name, the same path the panel's own knobs
        // take.
        turnTo(dial, [this, dial](int v) { panel->DialChange(dial->objectName(), v); }, position);
    }
    void turnGain(int position) { turn(panel->gainKnob(), position); }
    curves::PointArray sums() const { return panel->curve().sums(); }
    curves::PointArray storedCurve(int c) const { return side.storedCurve(image, c); }

    // Five bytes: group, sub, channel, band, value. Subs 2, 3 and 4 are frequency, gain and Q, as
    // the helpers below use them.
    Payload eqPacket(int sub, int c, int band, int value) const {
        return {side.eqGroup, static_cast<std::uint8_t>(sub), static_cast<std::uint8_t>(c),
                static_cast<std::uint8_t>(band), static_cast<std::uint8_t>(value)};
    }
    Payload eqFreq(int c, int band, int step) const { return eqPacket(2, c, band, step); }
    Payload eqGain(int c, int band, int step) const { return eqPacket(3, c, band, step); }
    Payload eqQ(int c, int band, int step) const { return eqPacket(4, c, band, step); }

    const Side& side;
    std::unique_ptr<ChannelStripPanel> panel;
};

class ChannelStrip : public ::testing::TestWithParam<Side>, protected StripRig {
protected:
    ChannelStrip() : StripRig(GetParam()) {}
};

std::string sideName(const ::testing::TestParamInfo<Side>& row) { return row.param.name; }

// Every ChannelStrip test runs twice, as Input and as Output.
INSTANTIATE_TEST_SUITE_P(Each, ChannelStrip, ::testing::Values(kInput, kOutput), sideName);

// ---- band knobs ----------------------------------------------------------------

TEST_P(ChannelStrip, GainKnobWithinTheSameStepSendsStoresAndDrawsNothing) {
    // Band 0 of channel 0 is set to step 0 and the knob to position 0 before the turns.
    setGain(0, 0, 0);
    refreshAll();
    select(0);
    ASSERT_EQ(panel->gainKnob()->dial()->Value(), 0);
    const auto before = sums();

    // Position 3 still maps to step 0: no packet, no store, no redraw. The label keeps the
    // refresh's upper-case dB.
    turnGain(3);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(image.get(side.eqGain(0, 0)), 0);
    EXPECT_EQ(sums(), before);
    EXPECT_EQ(gainLabel(), QStringLiteral("-18dB"));

    // Position 4 maps to step 1: one packet, the step stored, the curve redrawn from the image.
    // The label takes the lower-case db a turn writes.
    turnGain(4);
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 0, 1)});
    EXPECT_EQ(gainLabel(), QStringLiteral("-17db"));
    EXPECT_EQ(image.get(side.eqGain(0, 0)), 1);
    EXPECT_NE(sums(), before);
    EXPECT_EQ(sums(), storedCurve(0));
}

TEST_P(ChannelStrip, KeyboardStepsReachTheGainHandler) {
    setGain(0, 0, 0);
    refreshAll();
    select(0);
    msDial* gain = panel->gainKnob()->dial();
    // Every press is the next dB: one packet, a new label.
    pressKey(gain, Qt::Key_Up);
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 0, 1)});
    EXPECT_EQ(gainLabel(), QStringLiteral("-17db"));
    // Two presses give two packets, steps 2 and 3. The label shows 3 − 18 = −15.
    pressKey(gain, Qt::Key_Up, 2);
    EXPECT_EQ(sent(), (std::vector<Payload>{eqGain(0, 0, 2), eqGain(0, 0, 3)}));
    EXPECT_EQ(gainLabel(), QStringLiteral("-15db"));
    // Down goes back one step, to 2.
    pressKey(gain, Qt::Key_Down);
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 0, 2)});
}

TEST_P(ChannelStrip, PageHomeAndEndSendOnePacketAPress) {
    setGain(0, 0, 0);
    refreshAll();
    select(0);
    msDial* gain = panel->gainKnob()->dial();
    // Each of these keys sends one packet, whatever size its jump.
    for (const Qt::Key key : {Qt::Key_PageUp, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Home}) {
        pressKey(gain, key);
        EXPECT_EQ(sent().size(), 1u) << key;
    }
    // From Home at step 0, End jumps to the top step, 30.
    pressKey(gain, Qt::Key_End);
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 0, 30)});
}

TEST_P(ChannelStrip, ArrowKeysAfterAClickOnASwitchChangeNoKnob) {
    // The panel is shown and made active so that mouse clicks give focus.
    panel->show();
    QApplication::setActiveWindow(panel.get());
    for (PictureButton* button : side.switches(*panel)) {
        SCOPED_TRACE(button->objectName().toStdString());
        // The click may toggle the switch; the image and the packets are sampled after it.
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(button->hasFocus());
        const std::vector<std::uint8_t> before(image.deviceImage().begin(), image.deviceImage().end());
        // Discards the click's own packets.
        sent();
        // No arrow key moves focus off the switch or reaches a knob.
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_EQ(QApplication::focusWidget(), button) << key;
        }
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(std::vector<std::uint8_t>(image.deviceImage().begin(), image.deviceImage().end()), before);
    }
}

TEST_P(ChannelStrip, QKnobGivesStepThreeUpTo99AndRedrawsTheGraph) {
    // Band 0 starts flat, so a Q change leaves the curve unchanged until the gain is set.
    const auto before = sums();
    // Position 99 gives step 3 and 100 gives step 4, each sent once.
    turn(panel->qKnob(), 99);
    EXPECT_EQ(image.get(side.eqQ(0, 0)), 3);
    turn(panel->qKnob(), 100);
    EXPECT_EQ(image.get(side.eqQ(0, 0)), 4);
    EXPECT_EQ(sent(), (std::vector<Payload>{eqQ(0, 0, 3), eqQ(0, 0, 4)}));
    // The gain is poked, then StoreSection(0) redraws band 0 from the image.
    setGain(0, 0, 30);
    panel->equaliser()->StoreSection(0);
    EXPECT_NE(sums(), before);
    EXPECT_EQ(sums(), storedCurve(0));
}

struct KnobCase {
    const char* name;
    int position;
    int sub;   // second byte of the packet; channel 0, band 0
    const char* label;
    int step;
};

class BandKnob : public ::testing::TestWithParam<std::tuple<Side, KnobCase>>, protected StripRig {
protected:
    BandKnob() : StripRig(std::get<0>(GetParam())) {}
    // Any name other than freq or gain selects the Q knob.
    LabelledKnob* knob(const std::string& name) const {
        if (name == "freq")
            return panel->freqKnob();
        if (name == "gain")
            return panel->gainKnob();
        return panel->qKnob();
    }
    Field stored(const std::string& name) const {
        if (name == "freq")
            return side.eqFreq(0, 0);
        if (name == "gain")
            return side.eqGain(0, 0);
        return side.eqQ(0, 0);
    }
};

TEST_P(BandKnob, SendsLabelsStoresAndRedraws) {
    const KnobCase& c = std::get<1>(GetParam());
    const auto before = sums();
    turn(knob(c.name), c.position);
    EXPECT_EQ(sent(), std::vector<Payload>{eqPacket(c.sub, 0, 0, c.step)});
    EXPECT_EQ(knob(c.name)->valueText(), QString::fromLatin1(c.label));
    EXPECT_EQ(image.get(stored(c.name)), c.step);
    // The drawn curve is always the one rebuilt from the stored steps.
    EXPECT_EQ(sums(), storedCurve(0));
    // a frequency or Q change of a flat band leaves the flat curve flat
    if (std::string(c.name) == "gain") {
        EXPECT_NE(sums(), before);
    }
}

// Each knob at its two ends, or at a middle position for frequency: 100 gives step 70 and 51 gives
// 35, gain 100 gives 30, Q 100 gives 4, and position 0 gives step 0.
INSTANTIATE_TEST_SUITE_P(
    Each, BandKnob,
    ::testing::Combine(::testing::Values(kInput, kOutput),
                       ::testing::Values(KnobCase{"freq", 100, 2, "  20k", 70}, KnobCase{"freq", 51, 2, " 800 ", 35},
                                         KnobCase{"gain", 100, 3, "12db", 30}, KnobCase{"gain", 0, 3, "-18db", 0},
                                         KnobCase{"q", 100, 4, "2.828", 4}, KnobCase{"q", 0, 4, "0.707", 0})),
    [](const auto& row) {
        // Names rows as in InputfreqAt100.
        return std::string(std::get<0>(row.param).name) + std::get<1>(row.param).name + "At" +
               std::to_string(std::get<1>(row.param).position);
    });

struct GainShown {
    int step;
    const char* refreshed;
};

class GainLabel : public ::testing::TestWithParam<std::tuple<Side, GainShown>>, protected StripRig {
protected:
    GainLabel() : StripRig(std::get<0>(GetParam())) {}
};

TEST_P(GainLabel, ShowsUpperCaseDbAfterARefreshAndABandSelection) {
    const GainShown& g = std::get<1>(GetParam());
    // Bands 0 and 4 hold the same step, so selecting band 4 leaves the label as the refresh wrote
    // it.
    setGain(0, 0, g.step);
    setGain(0, 4, g.step);
    refreshAll();
    EXPECT_EQ(gainLabel(), QString::fromLatin1(g.refreshed));
    selectBand(4);
    EXPECT_EQ(gainLabel(), QString::fromLatin1(g.refreshed));
    EXPECT_TRUE(sent().empty());
}

// The label is the step minus 18 with upper-case dB: 25 shows 7dB and 0 shows −18dB.
INSTANTIATE_TEST_SUITE_P(Each, GainLabel,
                         ::testing::Combine(::testing::Values(kInput, kOutput),
                                            ::testing::Values(GainShown{0, "-18dB"}, GainShown{18, "0dB"},
                                                              GainShown{30, "12dB"}, GainShown{25, "7dB"})),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) + "Step" +
                                    std::to_string(std::get<1>(row.param).step);
                         });

TEST_P(ChannelStrip, GainLabelSpellsDbByHowItWasSet) {
    // Step 12 on band 1 shows 12 − 18 = −6dB on selection, and selecting sends nothing.
    setGain(0, 1, 12);
    selectBand(1);
    EXPECT_EQ(gainLabel(), QStringLiteral("-6dB"));
    EXPECT_TRUE(sent().empty());
    // A turn relabels in lower case, here 12db at step 30.
    turnGain(100);
    EXPECT_EQ(gainLabel(), QStringLiteral("12db"));
    // The full refresh relabels in upper-case dB.
    refreshAll();
    EXPECT_EQ(gainLabel(), QStringLiteral("0dB"));
}

TEST_P(ChannelStrip, RefreshSetsKnobsFromStoredStepsWithoutWritingBack) {
    setGain(0, 0, 1); // knob 3, which reads back as step 0
    poke().set(side.eqFreq(0, 0), 1);
    poke().set(side.eqQ(0, 0), 3);
    refreshAll();
    // Knob positions from stored steps: gain step 1 gives 3, frequency step 1 gives 1, Q step 3
    // gives 75.
    EXPECT_EQ(panel->gainKnob()->dial()->Value(), 3);
    EXPECT_EQ(panel->freqKnob()->dial()->Value(), 1);
    EXPECT_EQ(panel->qKnob()->dial()->Value(), 75);
    EXPECT_EQ(panel->freqKnob()->valueText(), QStringLiteral("  20 "));
    EXPECT_EQ(panel->qKnob()->valueText(), QStringLiteral("2.000"));
    // The image still holds the poked steps; the refresh wrote nothing back.
    EXPECT_EQ(image.get(side.eqGain(0, 0)), 1);
    EXPECT_EQ(image.get(side.eqFreq(0, 0)), 1);
}

TEST_P(ChannelStrip, StepsBeyondTheirScaleFromAReceivedImageAreShownWithoutHarm) {
    // Steps beyond each scale, as a received image might carry them.
    setGain(0, 0, 200);
    poke().set(side.eqFreq(0, 0), 250);
    poke().set(side.eqQ(0, 0), 9);
    refreshAll();
    select(0);
    // The gain knob sits at its top position 100, while the label still computes 200 − 18 = 182dB.
    // Frequency and Q show the raw step after a question mark.
    EXPECT_EQ(panel->gainKnob()->dial()->Value(), 100);
    EXPECT_EQ(gainLabel(), QStringLiteral("182dB"));
    EXPECT_EQ(panel->freqKnob()->valueText(), QStringLiteral("?250"));
    EXPECT_EQ(panel->qKnob()->valueText(), QStringLiteral("?9"));
    EXPECT_TRUE(sent().empty());
}

// ---- selection -------------------------------------------------------------------

TEST_P(ChannelStrip, SelectingAnotherChannelShowsItsBandZeroAndTheKnobsEditIt) {
    // Channel 5 band 0 gets frequency 40 and gain 24, to be shown when it is selected.
    poke().set(side.eqFreq(5, 0), 40);
    setGain(5, 0, 24);
    select(2);
    selectBand(3);
    // This edits channel 2 band 3 to step 30 before the switch.
    turnGain(100);
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(2, 3, 30)});

    select(5);
    EXPECT_EQ(current(), 5);
    EXPECT_EQ(currentBand(), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(channelButtons()->isLit(i), i == 5) << i;
    for (int b = 0; b < side.bands; ++b)
        EXPECT_EQ(panel->bandButtons()->isLit(b), b == 0) << b;
    // Step 24 shows 24 − 18 = 6dB, with the knob at position 80.
    EXPECT_EQ(gainLabel(), QStringLiteral("6dB"));
    EXPECT_EQ(panel->freqKnob()->valueText(), QString::fromLatin1(scales::FreqLabels[40].data()));
    EXPECT_EQ(panel->gainKnob()->dial()->Value(), 80);
    EXPECT_EQ(sums(), storedCurve(5));

    // The knobs now edit channel 5 band 0, leaving channel 2 band 3 at 30.
    turnGain(0);
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(5, 0, 0)});
    EXPECT_EQ(image.get(side.eqGain(5, 0)), 0);
    EXPECT_EQ(image.get(side.eqGain(2, 3)), 30);
    EXPECT_EQ(sums(), storedCurve(5));
}

TEST_P(ChannelStrip, SelectingTheSameChannelMovesNoKnobAndRelightsNoButton) {
    select(4);
    selectBand(2);
    panel->gainKnob()->dial()->setValue(57); // moved by the user, not yet handled
    channelButtons()->select(0);             // as the window's button reset leaves them
    // Reselecting channel 4 leaves the dial at 57 and the band at 2, and sends nothing.
    select(4);
    EXPECT_EQ(panel->gainKnob()->dial()->Value(), 57);
    EXPECT_EQ(currentBand(), 2);
    EXPECT_TRUE(sent().empty());
}

TEST_P(ChannelStrip, SelectingTheSameChannelKeepsTheBandAndRedrawsTheStoredResponse) {
    // The last band is selected, so keeping it is distinguishable from a reset to band 0.
    const int band = side.bands - 1;
    setGain(0, 2, 30);
    select(0);
    selectBand(band);
    // Bypass with band 2 not flat draws the flat curve.
    bypassClick();
    ASSERT_TRUE(isFlat(sums()));
    // Discards the packet the bypass sweep sent on the click.
    sent();

    // Reselecting the same channel keeps the band lit, the OFF picture and a curve on the graph,
    // and sends nothing.
    select(0);
    EXPECT_EQ(currentBand(), band);
    EXPECT_TRUE(panel->bandButtons()->isLit(band));
    EXPECT_TRUE(bypassButton()->showsPictureOf(ImgEqOFF));
    EXPECT_TRUE(side.graph(*panel)->hasCurve());
    EXPECT_TRUE(sent().empty());
}

TEST_P(ChannelStrip, BandSelectionSendsNothingAndDrawsNothing) {
    setGain(0, 3, 22);
    select(0);
    const auto before = sums();
    poke().set(side.eqGain(0, 4), 2); // not drawn until a recompute or a store
    selectBand(4);
    EXPECT_EQ(currentBand(), 4);
    // The label is band 4's, 2 − 18 = −16dB, while the curve stays as drawn before the poke.
    EXPECT_EQ(gainLabel(), QStringLiteral("-16dB"));
    EXPECT_EQ(sums(), before);
    EXPECT_TRUE(sent().empty());
}

TEST_P(ChannelStrip, SelectorsIgnoreIndexesOutsideTheirRows) {
    // Channel 8, −1, band bands, and a refresh of channel 99 are all out of range. State stays at
    // channel 0, band 0.
    select(8);
    select(-1);
    selectBand(side.bands);
    side.refreshChannel(*panel, 99);
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(currentBand(), 0);
    EXPECT_TRUE(channelButtons()->isLit(0));
}

TEST_P(ChannelStrip, ChannelButtonsSelectOnClick) {
    // Clicks on the buttons go through the same selection as the handlers.
    side.channelButton(*panel, 5)->click();
    EXPECT_EQ(current(), 5);
    side.bandButton(*panel, side.bands - 1)->click();
    EXPECT_EQ(currentBand(), side.bands - 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(channelButtons()->isLit(i), i == 5) << i;
}

TEST_P(ChannelStrip, SelectingAChannelClearsTheHighlight) {
    // Selecting the same channel and selecting another both clear the highlight.
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same);
        // Emitting the dial's GotFocus marks Q as focused without real keyboard focus.
        emit panel->qKnob()->dial()->GotFocus();
        ASSERT_EQ(focusCode(), ChannelStripPanel::kFocusQ);
        select(same ? current() : 4);
        EXPECT_EQ(focusCode(), ChannelStripPanel::kNoFocus);
        EXPECT_FALSE(panel->qKnob()->highlighted());
    }
}

// ---- equaliser bypass ------------------------------------------------------------

TEST_P(ChannelStrip, ABypassedChannelIsDrawnFlatWhenSelected) {
    // Channel 3 band 1 gets gain 28, so its stored curve is not flat.
    setGain(3, 1, 28);
    select(3);
    EXPECT_FALSE(isFlat(sums()));
    bypassClick();
    // Channel 1 is not bypassed and shows ON; bypass is kept per channel.
    select(1);
    EXPECT_TRUE(bypassButton()->showsPictureOf(ImgEQON));
    select(3);
    EXPECT_TRUE(bypassButton()->showsPictureOf(ImgEqOFF));
    EXPECT_TRUE(bypassed(3));
    EXPECT_TRUE(side.graph(*panel)->hasCurve());
}

TEST_P(ChannelStrip, BypassWithEveryBandFlatOnlySwapsThePictureAndRedraws) {
    // No band is away from flat, so the click sends nothing and starts no timer. The job is left
    // in the sweep state with its step already at the band count.
    bypassClick();
    EXPECT_TRUE(bypassButton()->showsPictureOf(ImgEqOFF));
    EXPECT_TRUE(bypassed(0));
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(job().Timer2()->isActive());
    EXPECT_EQ(job().JobState(), side.sweep);
    EXPECT_EQ(job().JobStep(), side.bands);
    EXPECT_TRUE(isFlat(sums()));
}

TEST_P(ChannelStrip, BypassSweepSendsOneBandPerTickThenEndsTwoTicksLater) {
    const int last = side.bands - 1;
    // Bands 1, 2 and the last get 24, 3 and 30; the rest stay flat.
    setGain(0, 1, 24);
    setGain(0, 2, 3);
    setGain(0, last, 30);
    select(0);
    const auto stored = sums();
    const ParameterImage before = image;

    // The click flattens the first band that is not flat (step 18) at once and starts Timer2.
    bypassClick();
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 1, 18)});
    EXPECT_TRUE(job().Timer2()->isActive());
    EXPECT_TRUE(isFlat(sums()));
    // Each tick flattens the next band that is not flat, skipping flat ones.
    job().Timer2_Timer();
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 2, 18)});
    job().Timer2_Timer();
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, last, 18)});
    // After the last band, one tick sends nothing with the job still in the sweep; the next ends
    // it.
    job().Timer2_Timer();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(job().JobState(), side.sweep);
    job().Timer2_Timer();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(job().JobState(), PacedJob::kIdle);
    EXPECT_FALSE(job().Timer2()->isActive());

    // releasing sends the stored gains, and the stored response returns
    bypassClick();
    EXPECT_TRUE(bypassButton()->showsPictureOf(ImgEQON));
    EXPECT_FALSE(bypassed(0));
    // The click sent band 1's 24; these two ticks send band 2's 3 and the last band's 30.
    job().Timer2_Timer();
    job().Timer2_Timer();
    EXPECT_EQ(sent(), (std::vector<Payload>{eqGain(0, 1, 24), eqGain(0, 2, 3), eqGain(0, last, 30)}));
    EXPECT_EQ(sums(), stored);
    // Bypass and release together leave the image exactly as it was.
    EXPECT_TRUE(image == before);
}

TEST_P(ChannelStrip, ReleasingResendsTheGainsWithTheLastBandLast) {
    const int last = side.bands - 1;
    // Channel 2 gets band 1 at 10 and the last band at 27.
    setGain(2, 1, 10);
    setGain(2, last, 27);
    select(2);
    bypassClick();
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(2, 1, 18)});
    job().Timer2_Timer();
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(2, last, 18)});
    // Two empty ticks end the sweep.
    job().Timer2_Timer();
    job().Timer2_Timer();
    EXPECT_EQ(job().JobState(), PacedJob::kIdle);

    // a gain edited while bypassed is stored and drawn but not sent; the
    // frequency goes out at once (the band is flat on the unit)
    selectBand(3);
    // Gain position 100 stores step 30 but is held. Frequency position 10 gives step 7, which is
    // sent at once.
    turnGain(100);
    turn(panel->freqKnob(), 10);
    EXPECT_EQ(sent(), std::vector<Payload>{eqFreq(2, 3, 7)});
    EXPECT_EQ(image.get(side.eqGain(2, 3)), 30);
    EXPECT_EQ(image.get(side.eqFreq(2, 3)), 7);
    EXPECT_FALSE(isFlat(sums()));

    const ParameterImage before = image;
    // Four ticks are more than this release needs: three gains go out, then the job ends.
    bypassClick();
    for (int i = 0; i < 4; ++i)
        job().Timer2_Timer();
    // the gains only, in band order: the last band goes last
    EXPECT_EQ(sent(), (std::vector<Payload>{eqGain(2, 1, 10), eqGain(2, 3, 30), eqGain(2, last, 27)}));
    EXPECT_FALSE(bypassed(2));
    EXPECT_EQ(sums(), storedCurve(2));
    EXPECT_TRUE(image == before);
}

TEST_P(ChannelStrip, GainEditsWhileBypassedAreStoredAndDrawnButNotSent) {
    // Only band 2 is away from flat, so the sweep is one packet and two ticks.
    setGain(0, 2, 10);
    select(0);
    // The click flattens band 2; the two ticks end the sweep.
    bypassClick();
    job().Timer2_Timer();
    job().Timer2_Timer();
    sent();

    selectBand(4);
    turnGain(100);
    turn(panel->freqKnob(), 40);
    // the frequency goes out at once (the band is flat on the unit), the gain waits
    EXPECT_EQ(sent(), std::vector<Payload>{eqFreq(0, 4, 28)});
    EXPECT_EQ(gainLabel(), QStringLiteral("12db"));
    EXPECT_EQ(image.get(side.eqGain(0, 4)), 30);
    EXPECT_EQ(image.get(side.eqFreq(0, 4)), 28);
    // the edited band replaces its flat section; the others stay flat
    EXPECT_EQ(sums(), side.flatWithBand(image, 0, 4, {28, 30, 2}));

    // the release resends the gains; the frequency is already on the unit
    bypassClick();
    for (int i = 0; i < 4; ++i)
        job().Timer2_Timer();
    // Only the gains are resent; band 4's frequency 28 went out when it was turned.
    EXPECT_EQ(sent(), (std::vector<Payload>{eqGain(0, 2, 10), eqGain(0, 4, 30)}));
    EXPECT_EQ(sums(), storedCurve(0));
}

TEST_P(ChannelStrip, BypassBelongsToEachChannel) {
    // Bypasses channel 0 only.
    bypassClick();
    select(2);
    EXPECT_TRUE(bypassButton()->showsPictureOf(ImgEQON));
    turnGain(100);
    // Channel 2 is not bypassed, so its gain goes out at once.
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(2, 0, 30)});
    select(0);
    EXPECT_TRUE(bypassButton()->showsPictureOf(ImgEqOFF));
    EXPECT_TRUE(bypassed(0));
    EXPECT_FALSE(bypassed(2));
}

TEST_P(ChannelStrip, ASecondBypassClickDuringTheSweepRestartsFromBandZero) {
    // Bands 1 and 3 get 20 and 5.
    setGain(0, 1, 20);
    setGain(0, 3, 5);
    select(0);
    bypassClick();
    // The click and one tick have flattened both bands.
    job().Timer2_Timer();
    EXPECT_EQ(sent(), (std::vector<Payload>{eqGain(0, 1, 18), eqGain(0, 3, 18)}));
    // The second click releases: band 1's stored 20 goes out at once, and the job step is 1.
    bypassClick();
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 1, 20)});
    EXPECT_EQ(job().JobStep(), 1);
}

// The sweep is the owner's: a panel going away neither stops it nor is
// called by it.
TEST_P(ChannelStrip, TheJobNoLongerCallsADestroyedPanel) {
    // Step 0 is away from flat, so bands 0 and 1 are both swept.
    setGain(0, 0, 0);
    setGain(0, 1, 0);
    select(0);
    // The click flattens band 0; that packet is discarded.
    bypassClick();
    sent();
    // The panel is destroyed mid-sweep.
    panel.reset();
    // The first tick flattens band 1, the second sends nothing, the third leaves the job idle.
    job().Timer2_Timer();
    job().Timer2_Timer();
    job().Timer2_Timer();
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(0, 1, kFlatEqGain)});
    EXPECT_EQ(job().JobState(), PacedJob::kIdle);
}

// ---- focus highlight -----------------------------------------------------------------

struct FocusCase {
    Side side;
    int code;
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.side.name << c.code; }

class FocusHighlight : public ::testing::TestWithParam<FocusCase>, protected StripRig {
protected:
    FocusHighlight() : StripRig(GetParam().side) {}
};

TEST_P(FocusHighlight, OneValueLabelLightCyanAndOneCaptionYellowUntilReset) {
    const int code = GetParam().code;
    // Each row's code must name a knob, or the test stops here.
    LabelledKnob* focused = panel->knobOfFocusCode(code);
    ASSERT_NE(focused, nullptr);
    // Focus comes from the dial's GotFocus signal, not from real keyboard focus.
    emit focused->dial()->GotFocus();
    EXPECT_EQ(focusCode(), code);
    const auto colour = [](QLabel* l) { return l->palette().color(QPalette::WindowText); };
    int cyan = 0;
    int yellow = 0;
    int lit = 0;
    for (LabelledKnob* k : panel->findChildren<LabelledKnob*>()) {
        // Counted over every labelled knob: exactly one cyan value label and one yellow caption,
        // both on the focused knob.
        cyan += colour(k->valueLabel()) == QColor(192, 255, 255);
        yellow += colour(k->captionLabel()) == QColor(255, 255, 0);
        if (k != focused) {
            lit += k->highlighted();
            EXPECT_EQ(colour(k->valueLabel()), LabelledKnob::kValueColour) << k->dial()->objectName().toStdString();
            EXPECT_EQ(colour(k->captionLabel()), LabelledKnob::kCaptionColour);
        }
    }
    EXPECT_EQ(cyan, 1);
    EXPECT_EQ(yellow, 1);
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(colour(focused->valueLabel()), QColor(192, 255, 255));
    EXPECT_EQ(colour(focused->captionLabel()), QColor(255, 255, 0));

    // The side's reset clears the focus code and puts both labels back to their normal colours.
    side.resetHighlight(*panel);
    EXPECT_EQ(focusCode(), ChannelStripPanel::kNoFocus);
    EXPECT_EQ(colour(focused->valueLabel()), LabelledKnob::kValueColour);
    EXPECT_EQ(colour(focused->captionLabel()), LabelledKnob::kCaptionColour);
}

std::vector<FocusCase> focusCases() {
    std::vector<FocusCase> rows;
    // Input codes 0 to 14, one for each of its 15 knobs.
    for (int code = 0; code < 15; ++code)
        rows.push_back({kInput, code});
    // Eleven output codes for its eleven knobs; codes 7 and 8 are not used there.
    for (const int code : {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12})
        rows.push_back({kOutput, code});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Each, FocusHighlight, ::testing::ValuesIn(focusCases()), [](const auto& row) {
    return std::string(row.param.side.name) + std::to_string(row.param.code);
});

TEST_P(ChannelStrip, FocusCodesOfTheSharedKnobsNameThem) {
    EXPECT_EQ(panel->knobOfFocusCode(ChannelStripPanel::kFocusGain), panel->gainKnob());
    EXPECT_EQ(panel->knobOfFocusCode(ChannelStripPanel::kFocusFreq), panel->freqKnob());
    EXPECT_EQ(panel->knobOfFocusCode(ChannelStripPanel::kFocusQ), panel->qKnob());
    EXPECT_EQ(panel->knobOfFocusCode(ChannelStripPanel::kFocusHpfFreq), panel->hpf()->freqKnob());
    EXPECT_EQ(panel->knobOfFocusCode(ChannelStripPanel::kFocusHpfGain), panel->hpf()->gainKnob());
    EXPECT_EQ(panel->knobOfFocusCode(ChannelStripPanel::kFocusLpfFreq), panel->lpf()->freqKnob());
    EXPECT_EQ(panel->knobOfFocusCode(ChannelStripPanel::kFocusLpfGain), panel->lpf()->gainKnob());
    // kNoFocus names no knob.
    EXPECT_EQ(panel->knobOfFocusCode(ChannelStripPanel::kNoFocus), nullptr);
    EXPECT_EQ(panel->findChildren<LabelledKnob*>().size(), side.knobs);
}

TEST_P(ChannelStrip, EveryKnobHasATooltipWithItsValueLabel) {
    for (LabelledKnob* k : panel->findChildren<LabelledKnob*>()) {
        const QString tip = k->dial()->toolTipText();
        // Each tooltip starts with the caption and ends with the trimmed value text.
        EXPECT_TRUE(tip.startsWith(k->captionLabel()->text())) << tip.toStdString();
        EXPECT_TRUE(tip.endsWith(k->valueText().trimmed())) << tip.toStdString();
    }
    EXPECT_EQ(panel->findChildren<LabelledKnob*>().size(), side.knobs);
}

TEST_P(ChannelStrip, KeyboardReachesEveryControlInReadingOrder) {
    // The chain is walked from the first channel button.
    test::expectInOrder(test::tabChain(side.channelButton(*panel, 0)), side.readingOrder);
}

// ---- the input's own: filters, gate and compressor --------------------------------------

class InputStrip : public ::testing::Test, protected StripRig {
protected:
    InputStrip() : StripRig(kInput) {}
    InputStripPanel& input() { return in(*panel); }
    void turnComp(int n, int position) { turn(input().compressor()->knob(n), position); }
    QString compLabel(int n) { return input().compressor()->knob(n)->valueText(); }
    static Payload comp(int sub, int c, int value) {
        // Compressor packets: group 5, then sub, channel and value, with a trailing 0.
        return {5, static_cast<std::uint8_t>(sub), static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(value), 0};
    }
};

// The output panel relights the button of the output selected again.
TEST_F(InputStrip, SelectingTheSameInputRelightsNoButton) {
    // After the buttons are reset to 0, reselecting input 4 leaves button 0 lit.
    select(4);
    channelButtons()->select(0); // as the window's button reset leaves them
    select(4);
    EXPECT_TRUE(channelButtons()->isLit(0));
    EXPECT_FALSE(channelButtons()->isLit(4));
}

// The output panel draws a bypassed output's stored response when it is
// selected again.
TEST_F(InputStrip, ABypassedInputIsDrawnFlatWhenSelected) {
    // A bypassed input that is selected again is drawn flat.
    setGain(3, 1, 28);
    select(3);
    bypassClick();
    select(1);
    select(3);
    EXPECT_TRUE(isFlat(sums()));
}

TEST_F(InputStrip, FactoryFiltersShowTheirOnPictureFrequencyAndMinusTen) {
    for (CrossoverFilter* f : {panel->hpf(), panel->lpf()}) {
        // Both factory filters show their on picture, the label FreqLabels[12] and −10db.
        EXPECT_TRUE(f->switchButton()->showsPictureOf(*f->definition().on));
        EXPECT_EQ(f->freqKnob()->valueText(), QString::fromLatin1(scales::FreqLabels[12].data()));
        EXPECT_EQ(f->gainKnob()->valueText(), QStringLiteral("-10db"));
    }
}

TEST_F(InputStrip, FilterRefreshCanShowOneStepBelowAndEditsSendWhateverTheSwitch) {
    // Input 1's HPF gain is step 2 and its LPF gain is step 1.
    poke().set(field::inHpfGain(1), 2);
    poke().set(field::inLpfGain(1), 1);
    select(1);
    // Step 2 shows −79db, and step 1 shows Mute in place of a level.
    EXPECT_EQ(panel->hpf()->gainKnob()->valueText(), QStringLiteral("-79db"));
    EXPECT_EQ(panel->lpf()->gainKnob()->valueText(), QStringLiteral("Mute"));
    EXPECT_EQ(image.get(field::inHpfGain(1)), 2);

    // The click sends a packet too: three are expected, the switch's first, then one per turn.
    input().ImgHPI_Click(); // bypass off
    // Turns go through DialChange by dial name, as the panel's own knobs do.
    turnTo(panel->hpf()->freqKnob()->dial(), [this](int v) { panel->DialChange(u"msDialHPFFreqI", v); }, 100);
    turnTo(panel->lpf()->gainKnob()->dial(), [this](int v) { panel->DialChange(u"msDialLPFGainI", v); }, 100);
    EXPECT_EQ(sent(), (std::vector<Payload>{{2, 1, 1, 0, 0}, {2, 2, 1, 70, 0}, {3, 3, 1, 80, 0}}));
}

struct DynamicsCase {
    const char* name;
    int knob; // compressor knob, or -1 / -2 for the gate threshold / hold
    int position;
    int step;
    const char* label;
};

// The InputStrip fixture with one DynamicsCase per test.
class DynamicsKnob : public InputStrip, public ::testing::WithParamInterface<DynamicsCase> {};

TEST_P(DynamicsKnob, TurnsToItsStepAndLabel) {
    const DynamicsCase& c = GetParam();
    select(3);
    DynamicsEditor* editor = c.knob >= 0 ? input().compressor() : input().gate();
    // Compressor knobs use their own index. Gate rows map −1 to knob 0 and −2 to knob 1.
    const int n = c.knob >= 0 ? c.knob : -c.knob - 1;
    const ParamCommand& param = editor->definition().knobs[static_cast<std::size_t>(n)].param;
    // The stored step is 50, or 51 when 50 is expected, so the turn is always a change.
    poke().set(param.field(3), static_cast<std::uint8_t>(c.step == 50 ? 51 : 50));
    turnTo(editor->knob(n)->dial(), [&](int v) { editor->Knob_DialChange(n, v); }, c.position);
    // Group 5 for the compressor, 6 for the gate; the sub is the knob index plus 2, so side chain
    // knob 5 sends sub 7.
    const std::uint8_t group = c.knob >= 0 ? 5 : 6;
    const std::uint8_t sub = static_cast<std::uint8_t>(n + 2);
    EXPECT_EQ(sent(), (std::vector<Payload>{{group, sub, 3, static_cast<std::uint8_t>(c.step), 0}}));
    EXPECT_EQ(image.get(param.field(3)), c.step);
    EXPECT_EQ(editor->knob(n)->valueText(), QString::fromUtf8(c.label));
}

// Compressor threshold 100 gives step 112 and label 12db, and 89 gives 99 and −1db. Gate hold 100
// gives 102 and 99 gives 100.
INSTANTIATE_TEST_SUITE_P(
    InputStrip, DynamicsKnob,
    ::testing::Values(DynamicsCase{"CompThreshold100", 0, 100, 112, "12db"},
                      DynamicsCase{"CompThreshold89", 0, 89, 99, "-1db"},
                      DynamicsCase{"Depth85", 2, 85, 85, "-15dB"},
                      DynamicsCase{"SideChain24", 5, 24, 1, "1"},
                      DynamicsCase{"SideChain100", 5, 100, 8, "8"},
                      DynamicsCase{"GateThreshold30", -1, 30, 30, "-70db"},
                      DynamicsCase{"GateHold100", -2, 100, 102, " 10   S"},
                      DynamicsCase{"GateHold99", -2, 99, 100, " 9.9  S"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InputStrip, SideChainWithinItsFirstPositionsSendsNothingOnceStoredOne) {
    // input 1's factory side-chain is 0: shown as 0 with the knob at 0
    EXPECT_EQ(image.get(field::compSideChain(0)), 0);
    EXPECT_EQ(compLabel(5), QStringLiteral("0"));
    EXPECT_EQ(input().compressor()->knob(5)->dial()->Value(), 0);
    // Position 10 gives side-chain step 1, sent as sub 7.
    turnComp(5, 10);
    EXPECT_EQ(sent(), std::vector<Payload>{comp(7, 0, 1)});
    EXPECT_EQ(image.get(field::compSideChain(0)), 1);
    // Positions 20 and 0 both stay at step 1, so nothing more is sent.
    turnComp(5, 20);
    turnComp(5, 0);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(compLabel(5), QStringLiteral("1"));
}

TEST_F(InputStrip, GateHoldStepFiveToSixShowsItsLabel) {
    // Hold step 5 is refreshed onto the knob, then position 6 gives step 6.
    poke().set(field::gateHold(0), 5);
    refreshAll();
    turnTo(input().gate()->knob(1)->dial(), [this](int v) { panel->DialChange(u"msDialGateHoldI", v); }, 6);
    EXPECT_EQ(image.get(field::gateHold(0)), 6);
    EXPECT_EQ(input().gate()->knob(1)->valueText(), QString::fromStdString(scales::HoldLabels()[6]));
}

TEST_F(InputStrip, SelectingAnotherInputShowsItsCompressorAndGate) {
    // Input 6's compressor record is written byte by byte at its offset in the block. Knobs 0 to 5
    // read bytes 1 to 6.
    const std::array<std::uint8_t, 7> record{1, 95, 40, 85, 7, 20, 6};
    for (int k = 0; k < 7; ++k)
        poke().set(field::at(Block::Comp, kCompRecord * 6 + k), record[static_cast<std::size_t>(k)]);
    poke().set(field::gateBypass(6), 1);
    poke().set(field::gateThreshold(6), 35);
    select(6);
    // A non-empty entry is the exact label expected; an empty one takes the parameter's own label
    // for that step.
    const std::array<const char*, 6> labels{"-5db", "", "-15dB", "", "", "6"};
    for (int n = 0; n < 6; ++n) {
        const ParamCommand& p = input().compressor()->definition().knobs[static_cast<std::size_t>(n)].param;
        const int step = record[static_cast<std::size_t>(n + 1)];
        EXPECT_EQ(input().compressor()->knob(n)->dial()->Value(), p.knobFromStep(step)) << n;
        const QString expected = *labels[static_cast<std::size_t>(n)]
                                     ? QString::fromLatin1(labels[static_cast<std::size_t>(n)])
                                     : QString::fromStdString(p.label(step));
        EXPECT_EQ(compLabel(n), expected) << n;
    }
    EXPECT_TRUE(input().ImgCompByPass()->showsPictureOf(Imglpon));
    EXPECT_TRUE(input().ImgGateIn()->showsPictureOf(Imglpon));
    // Gate threshold step 35 shows −65db.
    EXPECT_EQ(input().gate()->knob(0)->valueText(), QStringLiteral("-65db"));
    EXPECT_TRUE(sent().empty());
}

TEST_F(InputStrip, SwitchesSendTheirStateAndStoreIt) {
    select(2);
    const int gate = image.get(field::gateBypass(2));
    const int compressor = image.get(field::compBypass(2));
    input().ImgGateIn_Click();
    input().ImgCompByPass_Click();
    // Each click flips its switch's stored state.
    const auto flip = [](int v) { return static_cast<std::uint8_t>(v == 0 ? 1 : 0); };
    // The gate's packet (group 6) goes before the compressor's (group 5), in click order.
    EXPECT_EQ(sent(), (std::vector<Payload>{{6, 1, 2, flip(gate), 0}, {5, 1, 2, flip(compressor), 0}}));
    EXPECT_EQ(image.get(field::gateBypass(2)), flip(gate));
    EXPECT_EQ(image.get(field::compBypass(2)), flip(compressor));
}

TEST_F(InputStrip, FocusCodesNameTheGateAndCompressorKnobs) {
    EXPECT_EQ(panel->knobOfFocusCode(8), input().gate()->knob(1));
    EXPECT_EQ(panel->knobOfFocusCode(14), input().compressor()->knob(5));

    // the change handler of a focus code edits as the knob's own does
    input().compressor()->knob(2)->dial()->setValue(60);
    // The dial was set without its handler; DialChange is then called by that dial's name.
    const msDial* dial = panel->knobOfFocusCode(InputStripPanel::kFocusComp + 2)->dial();
    panel->DialChange(dial->objectName(), dial->Value());
    // Knob 2 sends sub 4 on channel 0 with value 60.
    EXPECT_EQ(sent(), std::vector<Payload>{comp(4, 0, 60)});
}

// ---- the output's own: the limiter ------------------------------------------------------

class OutputStrip : public ::testing::Test, protected StripRig {
protected:
    OutputStrip() : StripRig(kOutput) {}
};

// The input panel draws a bypassed input flat when it is selected.
TEST_F(OutputStrip, SelectingTheSameOutputRedrawsTheStoredResponse) {
    // Channel 0 band 2 gets gain 30, and band 9 is selected before the bypass.
    setGain(0, 2, 30);
    select(0);
    selectBand(9);
    bypassClick();
    ASSERT_TRUE(isFlat(sums()));
    // Reselecting the same output draws the stored response, which is not flat.
    select(0);
    EXPECT_EQ(sums(), storedCurve(0));
    EXPECT_FALSE(isFlat(sums()));
}

TEST_F(OutputStrip, FocusCodesNameTheLimiterKnobs) {
    // The limiter's first knob has kFocusLimit; code 12 names its fourth knob.
    EXPECT_EQ(panel->knobOfFocusCode(OutputStripPanel::kFocusLimit), out(*panel).limiter()->knob(0));
    EXPECT_EQ(panel->knobOfFocusCode(12), out(*panel).limiter()->knob(3));
}

} // namespace
} // namespace qr
