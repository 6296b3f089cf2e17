/*
 * Drives the crossover filter controls of the output panel through the output-panel fixture. After
 * each edit it checks three things: the packets recorded as sent, the knob's value and label, and
 * the parameter image. Parameterised suites map gain knob positions to steps, and stored gain
 * steps back to knob positions. Fixed tests cover factory defaults, frequency turns that stay
 * within one step, the low-pass's own command and storage, the bypass switch, per-output recall
 * and channels outside the unit. The input members are built standalone with an input-index
 * callback and checked to write only input fields.
 */
#include "tests/ui/editors/OutputPanelFixture.h"

#include "ui/services/Pictures.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

namespace qr {
namespace {

using namespace pictures;

// The output filters on the output panel, and the family's input members.
class Crossover : public test::OutputPanelFixture {
protected:
    // Explicit cast so a run-time int can go into the braced Payload lists and into poke().set
    // without a narrowing error.
    std::uint8_t u8(int v) { return static_cast<std::uint8_t>(v); }
};

// One gain-knob position, the step it must send and the label it must show. The cases fit step =
// position * 80 / 100 rounded down: 2 gives 1.6, so step 1, labelled -79db. The label is the step
// minus 80 in db, and step 0 reads Mute.
struct GainCase {
    int position;
    int step;
    const char* label;
};

class CrossoverGain : public Crossover, public ::testing::WithParamInterface<GainCase> {};

TEST_P(CrossoverGain, KnobChangeSendsTheStepAndLabelsMuteOnlyAtTheBottom) {
    // Output 2 is selected first so the packet's third byte and the stored field belong to output
    // index 2. The sent() after it discards whatever the selection recorded.
    panel->ImgPEQNum_Click(2);
    sent();
    turnTo(panel->hpf()->gainKnob()->dial(),
           [this](int v) { panel->DialChange(u"msDialHPFGainO", v); }, GetParam().position);
    // Only one packet may result, however many DialChange calls turnTo makes on the way to the
    // position.
    EXPECT_EQ(sent(), (std::vector<Payload>{{11, 3, 2, u8(GetParam().step), 0}}));
    EXPECT_EQ(panel->hpf()->gainKnob()->valueText(), QString::fromLatin1(GetParam().label));
    EXPECT_EQ(image.get(field::outHpfGain(2)), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Crossover, CrossoverGain,
                         ::testing::Values(GainCase{0, 0, "Mute"}, GainCase{1, 0, "Mute"},
                                           GainCase{2, 1, "-79db"}, GainCase{100, 80, "0db"},
                                           GainCase{50, 40, "-40db"}));

// The inverse of the gain cases: a stored step, the knob position a refresh must give it, and its
// label. For example, 70 reads at knob 88 as -10db, and 80 at 100 as 0db.
struct ShownCase {
    int stored;
    int knob;
    const char* label;
};

class CrossoverShown : public Crossover, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(CrossoverShown, RefreshLabelsTheGainAsTheKnobReadsIt) {
    // Writes the image without sending anything. The refresh must show the value and must not echo
    // it back, hence the empty sent() check.
    poke().set(field::outLpfGain(0), u8(GetParam().stored));
    refreshAll();
    EXPECT_EQ(panel->lpf()->gainKnob()->dial()->Value(), GetParam().knob);
    EXPECT_EQ(panel->lpf()->gainKnob()->valueText(), QString::fromLatin1(GetParam().label));
    EXPECT_EQ(image.get(field::outLpfGain(0)), GetParam().stored);
    EXPECT_TRUE(sent().empty());
}

INSTANTIATE_TEST_SUITE_P(Crossover, CrossoverShown,
                         ::testing::Values(ShownCase{2, 2, "-79db"}, ShownCase{1, 1, "Mute"},
                                           ShownCase{0, 0, "Mute"}, ShownCase{80, 100, "0db"},
                                           ShownCase{70, 88, "-10db"}));

// Both filters start at frequency knob 17 labelled "  57 " and gain "-10db", and both switch
// pictures show on.
TEST_F(Crossover, FactoryDefaultsShowTheOnPictureTheFrequencyAndMinusTen) {
    for (CrossoverFilter* f : {panel->hpf(), panel->lpf()}) {
        EXPECT_TRUE(f->switchButton()->showsPictureOf(*f->definition().on));
        EXPECT_EQ(f->freqKnob()->valueText(), QStringLiteral("  57 "));
        EXPECT_EQ(f->freqKnob()->dial()->Value(), 17);
        EXPECT_EQ(f->gainKnob()->valueText(), QStringLiteral("-10db"));
    }
    EXPECT_TRUE(panel->ImgHPO()->showsPictureOf(Imghpon));
    EXPECT_TRUE(panel->ImgLPO()->showsPictureOf(Imglpon));
}

TEST_F(Crossover, FrequencyWithinTheSameStepSendsNothing) {
    // Frequency step 0 is read at knob positions 0 and 1, so turning between them sends nothing.
    // Only the turn to 100, which reaches step 70 labelled "  20k", sends a packet.
    poke().set(field::outHpfFreq(0), 0);
    refreshAll();
    turnTo(panel->hpf()->freqKnob()->dial(), [this](int v) { panel->DialChange(u"msDialHPFFreqO", v); }, 1);
    turnTo(panel->hpf()->freqKnob()->dial(), [this](int v) { panel->DialChange(u"msDialHPFFreqO", v); }, 0);
    EXPECT_TRUE(sent().empty());
    turnTo(panel->hpf()->freqKnob()->dial(), [this](int v) { panel->DialChange(u"msDialHPFFreqO", v); }, 100);
    EXPECT_EQ(sent(), (std::vector<Payload>{{11, 2, 0, 70, 0}}));
    EXPECT_EQ(panel->hpf()->freqKnob()->valueText(), QStringLiteral("  20k"));
    EXPECT_EQ(image.get(field::outHpfFreq(0)), 70);
}

// Low-pass edits for output 5 start with 9 where high-pass ones start with 11, and they write the
// low-pass fields. The high-pass frequency of output 5 staying at 12 shows the two are stored
// apart.
TEST_F(Crossover, LowPassUsesItsOwnCommandAndStorage) {
    panel->ImgPEQNum_Click(5);
    sent();
    pressKey(panel->lpf()->freqKnob()->dial(), Qt::Key_Up); // the next label: step 12 -> 13
    EXPECT_EQ(sent(), (std::vector<Payload>{{9, 2, 5, 13, 0}}));
    EXPECT_EQ(image.get(field::outLpfFreq(5)), 13);
    EXPECT_EQ(image.get(field::outHpfFreq(5)), 12);
    turnTo(panel->lpf()->gainKnob()->dial(), [this](int v) { panel->DialChange(u"msDialLPFGainO", v); }, 0);
    EXPECT_EQ(sent(), (std::vector<Payload>{{9, 3, 5, 0, 0}}));
    EXPECT_EQ(panel->lpf()->gainKnob()->valueText(), QStringLiteral("Mute"));
}

// The slot is called directly first, then the button itself is clicked, so both routes are
// covered. Each sends one bypass packet: off writes 0 and on writes 1.
TEST_F(Crossover, SwitchClickedTwiceSendsBothValuesAndEndsWhereItStarted) {
    panel->ImgPEQNum_Click(3);
    sent();
    panel->ImgHPO_Click();
    EXPECT_TRUE(panel->ImgHPO()->showsPictureOf(Imghpoff));
    EXPECT_EQ(image.get(field::outHpfBypass(3)), 0);
    panel->ImgHPO()->click();
    EXPECT_TRUE(panel->ImgHPO()->showsPictureOf(Imghpon));
    EXPECT_EQ(sent(), (std::vector<Payload>{{11, 1, 3, 0, 0}, {11, 1, 3, 1, 0}}));
    EXPECT_EQ(image.get(field::outHpfBypass(3)), 1);

    panel->ImgLPO_Click();
    EXPECT_EQ(sent(), (std::vector<Payload>{{9, 1, 3, 0, 0}}));
    EXPECT_EQ(image.get(field::outLpfBypass(3)), 0);
}

TEST_F(Crossover, EditsSendWhateverTheSwitchShowsAndRedrawNoCurve) {
    // With the switch off, the gain edit is still sent, and sums() must be unchanged afterwards.
    panel->ImgHPO_Click(); // off
    sent();
    const auto before = sums();
    turnTo(panel->hpf()->gainKnob()->dial(), [this](int v) { panel->DialChange(u"msDialHPFGainO", v); }, 100);
    EXPECT_EQ(sent(), (std::vector<Payload>{{11, 3, 0, 80, 0}}));
    EXPECT_EQ(sums(), before);
}

TEST_F(Crossover, EachOutputShowsItsOwnFilters) {
    // Values poked for output 6 show only once output 6 is selected. Bypass 0 gives the off
    // picture and frequency step 40 reads "1.5k ". Going back to output 0 shows on again, and no
    // selection sends anything.
    poke().set(field::outHpfBypass(6), 0);
    poke().set(field::outHpfFreq(6), 40);
    panel->ImgPEQNum_Click(6);
    EXPECT_TRUE(panel->ImgHPO()->showsPictureOf(Imghpoff));
    EXPECT_EQ(panel->hpf()->freqKnob()->valueText(), QStringLiteral("1.5k "));
    panel->ImgPEQNum_Click(0);
    EXPECT_TRUE(panel->ImgHPO()->showsPictureOf(Imghpon));
    EXPECT_TRUE(sent().empty());
}

// The input members of the family edit the input the input panel shows.
struct InputCase {
    // Returns the Definition handed to the standalone filter.
    CrossoverFilter::Definition (*definition)();
    // First payload byte that every packet of this filter must carry.
    std::uint8_t group;
    // Field accessors by input index, used to check what the edits stored.
    Field (*bypass)(int);
    Field (*freq)(int);
    Field (*gain)(int);
};

class InputCrossover : public Crossover, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputCrossover, EditsTheCurrentInputWithItsOwnCommand) {
    int curInput = 6;
    // The index callback captures curInput by reference, so the filter reads its current value
    // each time it asks.
    CrossoverFilter filter(GetParam().definition(), owner, [&curInput] { return curInput; });
    filter.ShowFilter(curInput);
    EXPECT_TRUE(filter.switchButton()->showsPictureOf(*filter.definition().on));
    filter.Switch_Click();
    // Frequency knob 100 gives step 70 and gain knob 1 gives step 0. The packets therefore carry
    // 70 and 0, and the gain reads Mute.
    turnTo(filter.freqKnob()->dial(), [&](int v) { filter.Freq_DialChange(v); }, 100);
    turnTo(filter.gainKnob()->dial(), [&](int v) { filter.Gain_DialChange(v); }, 1);
    const std::uint8_t g = GetParam().group;
    EXPECT_EQ(sent(), (std::vector<Payload>{{g, 1, 6, 0, 0}, {g, 2, 6, 70, 0}, {g, 3, 6, 0, 0}}));
    EXPECT_EQ(image.get(GetParam().bypass(6)), 0);
    EXPECT_EQ(image.get(GetParam().freq(6)), 70);
    EXPECT_EQ(image.get(GetParam().gain(6)), 0);
    EXPECT_EQ(filter.gainKnob()->valueText(), QStringLiteral("Mute"));
    // The output high-pass bypass of channel 6 is still 1, so the input member left output storage
    // alone.
    EXPECT_EQ(image.get(field::outHpfBypass(6)), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Crossover, InputCrossover,
    ::testing::Values(InputCase{&CrossoverFilter::inputHpf, 2, &field::inHpfBypass,
                                &field::inHpfFreq, &field::inHpfGain},
                      InputCase{&CrossoverFilter::inputLpf, 3, &field::inLpfBypass,
                                &field::inLpfFreq, &field::inLpfGain}));

TEST_F(Crossover, ShowingAChannelOutsideTheUnitChangesNothing) {
    // ShowFilter gets 8 and then -1; the frequency label must stay as it was before both calls.
    const QString label = panel->hpf()->freqKnob()->valueText();
    panel->hpf()->ShowFilter(8);
    panel->hpf()->ShowFilter(-1);
    EXPECT_EQ(panel->hpf()->freqKnob()->valueText(), label);
}

} // namespace
} // namespace qr
