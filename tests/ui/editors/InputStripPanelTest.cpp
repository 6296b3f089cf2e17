/*
 * Drives the input strip panel through its fixture and checks four things: the packets it sends,
 * the steps it stores in the parameter image, the labels and pictures it shows, and the curve it
 * draws. Each test writes stored steps with poke(), then acts through the panel's click and
 * DialChange handlers or by turning a dial. It reads back through sent(), which returns the
 * packets recorded since its previous call. Payloads are five bytes: a group (4 equaliser, 2 and 3
 * the filters, 5 compressor, 6 gate), a subcommand, the input, then the value, with the band
 * before the value for equaliser gains. The bypass sweep is stepped by hand with
 * job().Timer2_Timer() so each tick's packets can be checked alone.
 */
#include "tests/ui/editors/InputPanelFixture.h"

#include "core/curves/ImageBands.h"
#include "core/scales/Scales.h"
#include "ui/services/Pictures.h"
#include "ui/editors/ChannelEqualiser.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/DynamicsEditor.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/widgets/EqGraph.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QLabel>
#include <QTimer>

#include <functional>

namespace qr {
namespace {

using namespace pictures;
using field::inEqFreq;
using field::inEqGain;

class InputStrip : public test::InputPanelFixture {
protected:
    // Writes a band's gain step straight into the image; the tests that check sent() right after
    // it show no packet goes out.
    void setGain(int in, int band, int step) {
        poke().set(inEqGain(in, band), static_cast<std::uint8_t>(step));
    }
    QString gainLabel() const { return panel->gainKnob()->valueText(); }
    // Turns the gain dial to a knob position and hands each value to DialChange under the dial's
    // object name, the path a user's turn takes into the panel.
    void turnGain(int position) {
        turnTo(panel->msDialPEQGainI(), [this](int v) { panel->DialChange(u"msDialPEQGainI", v); },
               position);
    }
    // Compressor knob n reports under msDial_Comp followed by n, so the turn goes through the same
    // named handler as the fixed dials.
    void turnComp(int n, int position) {
        turnTo(panel->compressor()->knob(n)->dial(),
               [this, n](int v) { panel->DialChange(QStringLiteral("msDial_Comp%1").arg(n), v); }, position);
    }
    QString compLabel(int n) const { return panel->compressor()->knob(n)->valueText(); }
    // Sums the stored bands of an input from the image alone, giving the curve the panel's drawn
    // sums must equal after an edit or selection.
    curves::PointArray storedCurve(int in) const {
        curves::EqCurve c(kInEqBands);
        c.recompute(curves::inEqBands(image, in));
        return c.sums();
    }
    // Gain packet for an input band: group 4, subcommand 3. Step 18 reads 0 dB and is what the
    // bypass sends; step 30 is knob position 100.
    static Payload eqGain(int in, int band, int step) {
        return {4, 3, static_cast<std::uint8_t>(in), static_cast<std::uint8_t>(band),
                static_cast<std::uint8_t>(step)};
    }
    // Compressor packet: group 5; sub is 1 for the switch and knob index plus 2 for a knob,
    // followed by input, value and a zero.
    static Payload comp(int sub, int in, int value) {
        return {5, static_cast<std::uint8_t>(sub), static_cast<std::uint8_t>(in),
                static_cast<std::uint8_t>(value), 0};
    }
};

// ---- selection ------------------------------------------------------------------

TEST_F(InputStrip, SelectingAnotherInputShowsItsBandZeroAndTheKnobsEditIt) {
    // Input 5 gets a stored frequency and gain before it is selected, so its band 0 can be
    // recognised on the knobs afterwards.
    poke().set(inEqFreq(5, 0), 40);
    setGain(5, 0, 24);
    // Band 3 of input 2 is edited first: position 100 sends step 30, and that edit must survive
    // the switch below.
    panel->ImgGEQNum1_Click(2);
    panel->ImgBandI_Click(3);
    turnGain(100);
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(2, 3, 30)});

    // Switching to input 5 resets the band to 0, whichever band input 2 had chosen.
    panel->ImgGEQNum1_Click(5);
    EXPECT_EQ(panel->CurInput(), 5);
    EXPECT_EQ(panel->CurInBand(), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(panel->inputButtons()->isLit(i), i == 5) << i;
    for (int b = 0; b < kInEqBands; ++b)
        EXPECT_EQ(panel->bandButtons()->isLit(b), b == 0) << b;
    // Stored step 24 reads 24 - 18 = 6dB, and the dial stands at 80 for it.
    EXPECT_EQ(gainLabel(), QStringLiteral("6dB"));
    EXPECT_EQ(panel->freqKnob()->valueText(), QString::fromLatin1(scales::FreqLabels[40].data()));
    EXPECT_EQ(panel->msDialPEQGainI()->Value(), 80);

    // The turn edits input 5 band 0 only; input 2 band 3 keeps its 30 and the drawn curve is input
    // 5's.
    turnGain(0);
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(5, 0, 0)});
    EXPECT_EQ(image.get(inEqGain(5, 0)), 0);
    EXPECT_EQ(image.get(inEqGain(2, 3)), 30);
    EXPECT_EQ(sums(), storedCurve(5));
}

TEST_F(InputStrip, SelectingTheSameInputMovesNoKnobAndRelightsNoButton) {
    panel->ImgGEQNum1_Click(4);
    panel->ImgBandI_Click(2);
    panel->msDialPEQGainI()->setValue(57); // moved by the user, not yet handled
    panel->inputButtons()->select(0);       // as the window's button reset leaves them
    // A click on the current input moves nothing: the dial keeps the 57, button 0 stays lit, band
    // 2 is kept and no packet goes out.
    panel->ImgGEQNum1_Click(4);
    EXPECT_EQ(panel->msDialPEQGainI()->Value(), 57);
    EXPECT_EQ(panel->CurInBand(), 2);
    EXPECT_TRUE(panel->inputButtons()->isLit(0));
    EXPECT_FALSE(panel->inputButtons()->isLit(4));
    EXPECT_TRUE(sent().empty());
}

TEST_F(InputStrip, GainLabelSpellsDbByHowItWasSet) {
    // Step 12 is 12 - 18 = -6 dB; a band selection spells the unit dB and sends nothing.
    setGain(0, 1, 12);
    panel->ImgBandI_Click(1);
    EXPECT_EQ(gainLabel(), QStringLiteral("-6dB"));
    EXPECT_TRUE(sent().empty());
    // A turned knob spells it db, here 30 - 18 = 12db; the full refresh then shows 0dB in the
    // upper-case spelling.
    turnGain(100);
    EXPECT_EQ(gainLabel(), QStringLiteral("12db"));
    refreshAll();
    EXPECT_EQ(gainLabel(), QStringLiteral("0dB"));
}

TEST_F(InputStrip, QKnobGivesStepThreeUpTo99AndRedrawsTheGraph) {
    const auto before = sums();
    // Q position 99 is still step 3 and only 100 reaches step 4; each change sends subcommand 4
    // for input 0, band 0.
    turnTo(panel->msDialPEQQI(), [this](int v) { panel->DialChange(u"msDialPEQQI", v); }, 99);
    EXPECT_EQ(image.get(field::inEqQ(0, 0)), 3);
    turnTo(panel->msDialPEQQI(), [this](int v) { panel->DialChange(u"msDialPEQQI", v); }, 100);
    EXPECT_EQ(image.get(field::inEqQ(0, 0)), 4);
    EXPECT_EQ(sent(), (std::vector<Payload>{{4, 4, 0, 0, 3}, {4, 4, 0, 0, 4}}));
    // A poked gain is drawn only once StoreSection recomputes band 0, after which the curve
    // matches the stored bands and no longer the starting one.
    setGain(0, 0, 30);
    panel->equaliser()->StoreSection(0);
    EXPECT_NE(sums(), before);
    EXPECT_EQ(sums(), storedCurve(0));
}

TEST_F(InputStrip, SelectingAnInputClearsTheFocusCode) {
    // Emitting GotFocus sets the focus code; reselecting the current input clears it and the
    // highlight, though that click moves no knob.
    emit panel->qKnob()->dial()->GotFocus();
    ASSERT_EQ(panel->InFocusCode(), InputStripPanel::kFocusQ);
    panel->ImgGEQNum1_Click(panel->CurInput());
    EXPECT_EQ(panel->InFocusCode(), InputStripPanel::kNoFocus);
    EXPECT_FALSE(panel->qKnob()->highlighted());
}

// ---- equaliser bypass ---------------------------------------------------------------

TEST_F(InputStrip, ABypassedInputIsDrawnFlatWhenSelected) {
    // Band 1 of input 3 is non-flat, so the flat drawing can be told apart from the stored
    // response.
    setGain(3, 1, 28);
    panel->ImgGEQNum1_Click(3);
    EXPECT_FALSE(isFlat(sums()));
    // Bypass belongs to the current input, 3; input 1 shows EQ on, and coming back to 3 shows the
    // off picture and draws it flat while the graph still holds a curve.
    panel->ImgGEQbyPass_Click();
    panel->ImgGEQNum1_Click(1);
    EXPECT_TRUE(panel->ImgGEQbyPass()->showsPictureOf(ImgEQON));
    panel->ImgGEQNum1_Click(3);
    EXPECT_TRUE(panel->ImgGEQbyPass()->showsPictureOf(ImgEqOFF));
    EXPECT_TRUE(isFlat(sums()));
    EXPECT_TRUE(bypass.InEqBypass[3]);
    EXPECT_TRUE(panel->Picture11()->hasCurve());
}

TEST_F(InputStrip, BypassWithEveryBandFlatSendsNothing) {
    // With every band at the flat gain the sweep has nothing to send: the timer never starts and
    // the step already equals the band count, yet the job state stays at the input sweep.
    panel->ImgGEQbyPass_Click();
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(job().Timer2()->isActive());
    EXPECT_EQ(job().JobState(), PacedJob::kInputEqSweep);
    EXPECT_EQ(job().JobStep(), kInEqBands);
    EXPECT_TRUE(bypass.InEqBypass[0]);
}

TEST_F(InputStrip, ReleasingResendsTheGainsWithBandFiveLast) {
    setGain(2, 1, 10);
    setGain(2, 4, 27);
    panel->ImgGEQNum1_Click(2);
    // Bypassing sends the first non-flat band, 1, at flat step 18 at once; one tick sends band 4,
    // and two more ticks end the sweep.
    panel->ImgGEQbyPass_Click();
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(2, 1, 18)});
    job().Timer2_Timer();
    EXPECT_EQ(sent(), std::vector<Payload>{eqGain(2, 4, 18)});
    job().Timer2_Timer();
    job().Timer2_Timer();
    EXPECT_EQ(job().JobState(), PacedJob::kIdle);

    // a gain edited while bypassed is stored and drawn but not sent; the
    // frequency goes out at once (the band is flat on the unit)
    panel->ImgBandI_Click(3);
    turnGain(100);
    // Frequency position 10 is step 7.
    turnTo(panel->msDialPEQFreqI(), [this](int v) { panel->DialChange(u"msDialPEQFreqI", v); }, 10);
    EXPECT_EQ(sent(), std::vector<Payload>{makePayload(Cmd::InEqFreq, 2, 3, 7)});
    EXPECT_EQ(image.get(inEqGain(2, 3)), 30);
    EXPECT_EQ(image.get(inEqFreq(2, 3)), 7);
    EXPECT_FALSE(isFlat(sums()));

    // Releasing must send the stored gains without writing anything into the image.
    const ParameterImage before = image;
    panel->ImgGEQbyPass_Click();
    // The click sends band 1 and two ticks send bands 3 and 4; the last two ticks end the sweep.
    for (int i = 0; i < 4; ++i)
        job().Timer2_Timer();
    // the gains only, in band order: band 5 (index 4) goes last
    EXPECT_EQ(sent(), (std::vector<Payload>{eqGain(2, 1, 10), eqGain(2, 3, 30), eqGain(2, 4, 27)}));
    EXPECT_FALSE(bypass.InEqBypass[2]);
    EXPECT_EQ(sums(), storedCurve(2));
    EXPECT_TRUE(image == before);
}

// ---- crossover filters ---------------------------------------------------------------

TEST_F(InputStrip, FactoryFiltersShowTheirOnPictureFrequencyAndMinusTen) {
    // Both filters start with the on picture, frequency step 12 and gain -10db.
    for (CrossoverFilter* f : {panel->hpf(), panel->lpf()}) {
        EXPECT_TRUE(f->switchButton()->showsPictureOf(*f->definition().on));
        EXPECT_EQ(f->freqKnob()->valueText(), QString::fromLatin1(scales::FreqLabels[12].data()));
        EXPECT_EQ(f->gainKnob()->valueText(), QStringLiteral("-10db"));
    }
}

TEST_F(InputStrip, FilterRefreshCanShowOneStepBelowAndEditsSendWhateverTheSwitch) {
    // Gain steps 2 and 1 of input 1 show as -79db and Mute, and showing them leaves the stored 2
    // unchanged.
    poke().set(field::inHpfGain(1), 2);
    poke().set(field::inLpfGain(1), 1);
    panel->ImgGEQNum1_Click(1);
    EXPECT_EQ(panel->hpf()->gainKnob()->valueText(), QStringLiteral("-79db"));
    EXPECT_EQ(panel->lpf()->gainKnob()->valueText(), QStringLiteral("Mute"));
    EXPECT_EQ(image.get(field::inHpfGain(1)), 2);

    panel->ImgHPI_Click(); // bypass off
    turnTo(panel->hpf()->freqKnob()->dial(), [this](int v) { panel->DialChange(u"msDialHPFFreqI", v); },
           100);
    turnTo(panel->lpf()->gainKnob()->dial(), [this](int v) { panel->DialChange(u"msDialLPFGainI", v); },
           100);
    // The switch sends 0; HPF frequency position 100 sends step 70 in group 2, and LPF gain
    // position 100 sends step 80 in group 3, with the HPF now off.
    EXPECT_EQ(sent(), (std::vector<Payload>{{2, 1, 1, 0, 0}, {2, 2, 1, 70, 0}, {3, 3, 1, 80, 0}}));
}

// ---- gate and compressor ----------------------------------------------------------------

struct KnobCase {
    const char* name;
    int knob;       // compressor knob, or -1 / -2 for the gate threshold / hold
    int position;
    // Step expected both in the packet and in the image.
    int step;
    // Text the knob shows after the turn.
    const char* label;
};

class DynamicsKnob : public InputStrip, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(DynamicsKnob, TurnsToItsStepAndLabel) {
    const KnobCase& c = GetParam();
    panel->ImgGEQNum1_Click(3);
    // Negative knob values choose the gate: -1 maps to gate knob 0 (threshold), -2 to gate knob 1
    // (hold).
    DynamicsEditor* editor = c.knob >= 0 ? panel->compressor() : panel->gate();
    const int n = c.knob >= 0 ? c.knob : -c.knob - 1;
    const ParamCommand& param = editor->definition().knobs[static_cast<std::size_t>(n)].param;
    // Stores 50, or 51 when the expected step is 50, so the turn always changes the step and
    // exactly one packet must go out.
    poke().set(param.field(3), static_cast<std::uint8_t>(c.step == 50 ? 51 : 50));
    // Goes through the editor's own Knob_DialChange rather than the panel's named handler.
    turnTo(editor->knob(n)->dial(), [&](int v) { editor->Knob_DialChange(n, v); }, c.position);
    // Group 5 is the compressor and 6 the gate; the subcommand is the knob index plus 2.
    const std::uint8_t group = c.knob >= 0 ? 5 : 6;
    const std::uint8_t sub = static_cast<std::uint8_t>(n + 2);
    EXPECT_EQ(sent(), (std::vector<Payload>{{group, sub, 3, static_cast<std::uint8_t>(c.step), 0}}));
    EXPECT_EQ(image.get(param.field(3)), c.step);
    EXPECT_EQ(editor->knob(n)->valueText(), QString::fromUtf8(c.label));
}

// Positions map to steps unevenly: threshold 89 gives 99 (-1db) and 100 gives 112 (12db), side
// chain 24 gives 1, gate hold 99 and 100 give 100 and 102. Test names come from each case's name.
INSTANTIATE_TEST_SUITE_P(
    InputStrip, DynamicsKnob,
    ::testing::Values(KnobCase{"CompThreshold100", 0, 100, 112, "12db"},
                      KnobCase{"CompThreshold89", 0, 89, 99, "-1db"},
                      KnobCase{"Depth85", 2, 85, 85, "-15dB"},
                      KnobCase{"SideChain24", 5, 24, 1, "1"},
                      KnobCase{"SideChain100", 5, 100, 8, "8"},
                      KnobCase{"GateThreshold30", -1, 30, 30, "-70db"},
                      KnobCase{"GateHold100", -2, 100, 102, " 10   S"},
                      KnobCase{"GateHold99", -2, 99, 100, " 9.9  S"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InputStrip, SideChainWithinItsFirstPositionsSendsNothingOnceStoredOne) {
    // input 1's factory side-chain is 0: shown as 0 with the knob at 0
    EXPECT_EQ(image.get(field::compSideChain(0)), 0);
    EXPECT_EQ(compLabel(5), QStringLiteral("0"));
    EXPECT_EQ(panel->compressor()->knob(5)->dial()->Value(), 0);
    // Position 10 sends side-chain step 1 as subcommand 7; positions 20 and 0 still read step 1,
    // so nothing more is sent and the label stays 1.
    turnComp(5, 10);
    EXPECT_EQ(sent(), std::vector<Payload>{comp(7, 0, 1)});
    EXPECT_EQ(image.get(field::compSideChain(0)), 1);
    turnComp(5, 20);
    turnComp(5, 0);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(compLabel(5), QStringLiteral("1"));
}

TEST_F(InputStrip, GateHoldStepFiveToSixShowsItsLabel) {
    // Hold step 5 is stored and refreshed in, so the turn to position 6 is a one-step change to 6.
    poke().set(field::gateHold(0), 5);
    refreshAll();
    turnTo(panel->gate()->knob(1)->dial(), [this](int v) { panel->DialChange(u"msDialGateHoldI", v); },
           6);
    EXPECT_EQ(image.get(field::gateHold(0)), 6);
    EXPECT_EQ(panel->gate()->knob(1)->valueText(), QString::fromStdString(scales::HoldLabels()[6]));
}

TEST_F(InputStrip, SelectingAnotherInputShowsItsCompressorAndGate) {
    // Seven bytes written at input 6's offset in the compressor block; bytes 1 to 6 are the steps
    // of knobs 0 to 5, as the loop below reads them.
    const std::array<std::uint8_t, 7> record{1, 95, 40, 85, 7, 20, 6};
    for (int k = 0; k < 7; ++k)
        poke().set(field::at(Block::Comp, kCompRecord * 6 + k), record[static_cast<std::size_t>(k)]);
    poke().set(field::gateBypass(6), 1);
    poke().set(field::gateThreshold(6), 35);
    panel->ImgGEQNum1_Click(6);
    // Fixed labels where the case is known (95 reads -5db, 85 reads -15dB, side chain 6 reads 6);
    // empty entries fall back to the parameter's own label.
    const std::array<const char*, 6> labels{"-5db", "", "-15dB", "", "", "6"};
    for (int n = 0; n < 6; ++n) {
        const ParamCommand& p = panel->compressor()->definition().knobs[static_cast<std::size_t>(n)].param;
        const int step = record[static_cast<std::size_t>(n + 1)];
        // The dial must stand where knobFromStep places the stored step.
        EXPECT_EQ(panel->compressor()->knob(n)->dial()->Value(), p.knobFromStep(step)) << n;
        const QString expected = *labels[static_cast<std::size_t>(n)]
                                     ? QString::fromLatin1(labels[static_cast<std::size_t>(n)])
                                     : QString::fromStdString(p.label(step));
        EXPECT_EQ(compLabel(n), expected) << n;
    }
    // Both stored 1s show Imglpon; gate threshold 35 reads 35 - 100 = -65db.
    EXPECT_TRUE(panel->ImgCompByPass()->showsPictureOf(Imglpon));
    EXPECT_TRUE(panel->ImgGateIn()->showsPictureOf(Imglpon));
    EXPECT_EQ(panel->gate()->knob(0)->valueText(), QStringLiteral("-65db"));
    EXPECT_TRUE(sent().empty());
}

TEST_F(InputStrip, SwitchesSendTheirStateAndStoreIt) {
    panel->ImgGEQNum1_Click(2);
    const int gate = image.get(field::gateBypass(2));
    const int compressor = image.get(field::compBypass(2));
    panel->ImgGateIn_Click();
    panel->ImgCompByPass_Click();
    // Each click sends and stores the opposite of the stored value, gate first as clicked: 0
    // becomes 1, anything else 0.
    const auto flip = [](int v) { return static_cast<std::uint8_t>(v == 0 ? 1 : 0); };
    EXPECT_EQ(sent(), (std::vector<Payload>{{6, 1, 2, flip(gate), 0}, {5, 1, 2, flip(compressor), 0}}));
    EXPECT_EQ(image.get(field::gateBypass(2)), flip(gate));
    EXPECT_EQ(image.get(field::compBypass(2)), flip(compressor));
}

// ---- focus highlight -------------------------------------------------------------------

class InputFocus : public InputStrip, public ::testing::WithParamInterface<int> {};

// Every focus code must light exactly one value label light cyan and one caption yellow, the
// focused knob's, and leave every other knob in its default colours.
TEST_P(InputFocus, OneValueLabelLightCyanAndOneCaptionYellow) {
    const int code = GetParam();
    LabelledKnob* focused = panel->knobOfFocusCode(code);
    ASSERT_NE(focused, nullptr);
    emit focused->dial()->GotFocus();
    EXPECT_EQ(panel->InFocusCode(), code);
    const auto colour = [](QLabel* l) { return l->palette().color(QPalette::WindowText); };
    int cyan = 0;
    int yellow = 0;
    for (LabelledKnob* k : panel->findChildren<LabelledKnob*>()) {
        cyan += colour(k->valueLabel()) == QColor(192, 255, 255);
        yellow += colour(k->captionLabel()) == QColor(255, 255, 0);
        if (k != focused) {
            EXPECT_EQ(colour(k->valueLabel()), LabelledKnob::kValueColour);
            EXPECT_EQ(colour(k->captionLabel()), LabelledKnob::kCaptionColour);
        }
    }
    EXPECT_EQ(cyan, 1);
    EXPECT_EQ(yellow, 1);
    EXPECT_EQ(colour(focused->valueLabel()), QColor(192, 255, 255));
}

// Codes 0 to 14, one for each of the 15 knobs on the panel.
INSTANTIATE_TEST_SUITE_P(InputStrip, InputFocus, ::testing::Range(0, 15));

TEST_F(InputStrip, FocusCodesNameTheKnobsOfThePanel) {
    EXPECT_EQ(panel->knobOfFocusCode(0), panel->gainKnob());
    EXPECT_EQ(panel->knobOfFocusCode(3), panel->hpf()->freqKnob());
    EXPECT_EQ(panel->knobOfFocusCode(8), panel->gate()->knob(1));
    EXPECT_EQ(panel->knobOfFocusCode(14), panel->compressor()->knob(5));
    // kNoFocus names no knob.
    EXPECT_EQ(panel->knobOfFocusCode(InputStripPanel::kNoFocus), nullptr);
    EXPECT_EQ(panel->findChildren<LabelledKnob*>().size(), 15);

    // the change handler of a focus code edits as the knob's own does
    panel->compressor()->knob(2)->dial()->setValue(60);
    // kFocusComp + 2 is compressor knob 2; DialChange under its object name sends position 60 as
    // step 60, subcommand 4.
    const msDial* dial = panel->knobOfFocusCode(InputStripPanel::kFocusComp + 2)->dial();
    panel->DialChange(dial->objectName(), dial->Value());
    EXPECT_EQ(sent(), std::vector<Payload>{comp(4, 0, 60)});
}

TEST_F(InputStrip, KeyboardReachesEveryControlInReadingOrder) {
    // The listed names are checked in order against the tab chain gathered from the first input
    // button.
    const QStringList chain = test::tabChain(panel->ImgGEQNum1(0));
    const QStringList expected{
        QStringLiteral("ImgGEQNum10"), QStringLiteral("ImgGEQNum17"), QStringLiteral("ImgGEQbyPass"),
        QStringLiteral("ImgBandI0"), QStringLiteral("ImgBandI4"), QStringLiteral("msDialPEQFreqI"),
        QStringLiteral("msDialPEQQI"), QStringLiteral("ImgHPI"), QStringLiteral("msDialHPFGainI"),
        QStringLiteral("ImgLPI"), QStringLiteral("msDialLPFGainI"), QStringLiteral("ImgGateIn"),
        QStringLiteral("msDialGateHoldI"), QStringLiteral("ImgCompByPass"),
        QStringLiteral("msDial_Comp0"), QStringLiteral("msDial_Comp5")};
    test::expectInOrder(chain, expected);
}

} // namespace
} // namespace qr
