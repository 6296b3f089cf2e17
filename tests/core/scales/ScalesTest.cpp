/*
 * Checks the conversions between a control's stored step, its 0..100 knob position, and its label
 * text. stepFromKnob and knobFromStep map between knob and step for each Scale, and label formats
 * a step. The frequency scale keeps two tables, FreqLabels for the knob text and FreqHz for the
 * drawn frequency, and they disagree at most steps. bandFreqText joins the two. Steps beyond a
 * table are shown as '?' followed by the number instead of indexing the table.
 */
#include "core/scales/Scales.h"

#include <gtest/gtest.h>

namespace qr::scales {
namespace {

// Knob 100 gives the top step 70 and knob 99 gives 69. Knob 1 shows step 1, but step 1 reads back
// as step 0, so the two conversions are not exact inverses.
TEST(FrequencyScale, KnobEndsAndLabels) {
    EXPECT_EQ(stepFromKnob(Scale::Frequency, 100), 70);
    EXPECT_EQ(label(Scale::Frequency, 70), "  20k");
    EXPECT_EQ(stepFromKnob(Scale::Frequency, 99), 69);
    EXPECT_EQ(label(Scale::Frequency, 69), "  19k");
    // step 1 shows at position 1, which maps back to step 0
    EXPECT_EQ(knobFromStep(Scale::Frequency, 1), 1);
    EXPECT_EQ(stepFromKnob(Scale::Frequency, 1), 0);
}

// FreqHz runs ahead of the labels. Index 12 reads "57" as a label but 63 Hz in FreqHz, and index
// 36 reads "900" as a label but 1000 Hz.
TEST(FrequencyScale, HzTableIsOffsetFromLabels) {
    EXPECT_EQ(FreqHz[6], 32);
    EXPECT_EQ(FreqHz[7], 36);
    EXPECT_EQ(FreqHz[60], 10000);
    EXPECT_EQ(FreqHz[69], 20000);
    EXPECT_EQ(FreqLabels[12], "  57 ");
    EXPECT_EQ(FreqHz[12], 63);
    EXPECT_EQ(FreqLabels[36], " 900 ");
    EXPECT_EQ(FreqHz[36], 1000);
    // strictly rising up to step 69
    for (int s = 1; s < 70; ++s)
        EXPECT_LT(FreqHz[static_cast<std::size_t>(s - 1)], FreqHz[static_cast<std::size_t>(s)]) << s;
}

// Step 70 and every step above it give 0 Hz, while step 69 gives the highest drawn frequency,
// 20000.
TEST(FrequencyScale, TopStepAndBeyondAreFlat) {
    EXPECT_EQ(freqHz(70), 0);
    EXPECT_EQ(freqHz(200), 0);
    EXPECT_EQ(freqHz(69), 20000);
}

TEST(FrequencyScale, BandTextIsTheKnobLabelWithTheDrawnFrequencyWhereTheyDiffer) {
    const struct {
        int step;
        const char* text;
    } cases[] = {
        {0, "20Hz"}, // the only step where the two tables agree
        {1, "20Hz [22Hz]"},
        {6, "30Hz [32Hz]"},
        {7, "31.5Hz [36Hz]"},
        {12, "57Hz [63Hz]"},
        {36, "900Hz [1kHz]"},
        {37, "1000Hz [1.2kHz]"},
        {38, "1.2kHz [1.3kHz]"},
        {61, "10kHz [12.5kHz]"},
        {69, "19kHz [20kHz]"},
        {70, "20kHz [not drawn]"},
        {71, "?71"},
        {255, "?255"},
        {-1, "?-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bandFreqText(c.step), c.text) << c.step;
    // the knob's own text always comes first
    for (int s = 0; s < kFreqSteps; ++s) {
        std::string knob(FreqLabels[static_cast<std::size_t>(s)]);
        // Labels are padded with blanks, as in "  57 ", so the blanks are stripped before the
        // prefix check.
        std::erase(knob, ' ');
        // rfind starting at position 0 can only match at the start, so this checks for a prefix.
        EXPECT_EQ(bandFreqText(s).rfind(knob + "Hz", 0), 0u) << s;
    }
}

// Knob 1 still gives step 0, which shows as Mute, and knob 2 gives step 1, which shows -79db. Step
// 80 shows 0db, so each step is one dB.
TEST(CrossoverGainScale, MuteBelowOneStep) {
    EXPECT_EQ(stepFromKnob(Scale::CrossoverGain, 1), 0);
    EXPECT_EQ(label(Scale::CrossoverGain, 0), "Mute");
    EXPECT_EQ(stepFromKnob(Scale::CrossoverGain, 2), 1);
    EXPECT_EQ(label(Scale::CrossoverGain, 1), "-79db");
    EXPECT_EQ(label(Scale::CrossoverGain, 80), "0db");
}

// Matrix spreads 80 steps over 100 positions, 1.25 positions per step. Step 2 falls at 2.5 and
// rounds to 2, and step 6 falls at 7.5 and rounds to 8: both ties go to the even neighbour. Step
// 74 shows -6, which is the step minus 80.
TEST(MatrixScale, KnobPositionsRoundHalfToEven) {
    EXPECT_EQ(knobFromStep(Scale::Matrix, 2), 2); // 2.5
    EXPECT_EQ(knobFromStep(Scale::Matrix, 6), 8); // 7.5
    EXPECT_EQ(knobFromStep(Scale::Matrix, 80), 100);
    EXPECT_EQ(label(Scale::Matrix, 0), "OFF");
    EXPECT_EQ(label(Scale::Matrix, 74), "-6");
}

// For each listed scale, knob 0 gives step 0 and knob 100 gives stepCount. Every step maps to a
// knob position within 0..100.
TEST(KnobConversion, EveryScaleRoundTripsEveryStep) {
    for (Scale s : {Scale::Frequency, Scale::EqGain, Scale::Q, Scale::CrossoverGain, Scale::Matrix,
                    Scale::GateThreshold, Scale::Hold, Scale::CompThreshold, Scale::Depth,
                    Scale::Attack, Scale::Release, Scale::LimiterThreshold, Scale::Knee}) {
        const int n = stepCount(s);
        EXPECT_EQ(stepFromKnob(s, 0), 0);
        EXPECT_EQ(stepFromKnob(s, 100), n);
        for (int step = 0; step <= n; ++step) {
            const int v = knobFromStep(s, step);
            ASSERT_GE(v, 0);
            ASSERT_LE(v, 100);
            // a refreshed knob reads back its step or, when rounded down, one below
            const int back = stepFromKnob(s, v);
            EXPECT_TRUE(back == step || back == step - 1) << static_cast<int>(s) << " " << step;
        }
    }
}

// Knob positions 0 through 24 all give input 1, position 25 gives 2, and position 100 gives 8.
TEST(SideChainScale, ZeroIsRaisedToOne) {
    for (int v = 0; v <= 24; ++v)
        EXPECT_EQ(stepFromKnob(Scale::SideChain, v), 1) << v;
    EXPECT_EQ(stepFromKnob(Scale::SideChain, 25), 2);
    EXPECT_EQ(stepFromKnob(Scale::SideChain, 100), 8);
    EXPECT_EQ(label(Scale::SideChain, 0), "0"); // a stored 0 shows as it is
}

// Release steps 30 and 40 share the label " 1.22S". Hold starts at 100 mS and rises 100 mS per
// step, switches to seconds at step 11, and shows " 10   S" at both step 101 and step 102.
TEST(TimeScales, TableTexts) {
    EXPECT_EQ(label(Scale::Release, 40), " 1.22S");
    EXPECT_EQ(label(Scale::Release, 30), " 1.22S");
    EXPECT_EQ(label(Scale::Release, 36), " 860 mS");
    EXPECT_EQ(label(Scale::Release, 56), " 3    S");
    EXPECT_EQ(label(Scale::Attack, 0), " 1   mS");
    EXPECT_EQ(label(Scale::Attack, 35), " 1.0  S");
    EXPECT_EQ(label(Scale::Hold, 0), " 100mS");
    EXPECT_EQ(label(Scale::Hold, 10), " 900mS");
    EXPECT_EQ(label(Scale::Hold, 11), " 1.0  S");
    EXPECT_EQ(label(Scale::Hold, 12), " 1.1  S");
    EXPECT_EQ(label(Scale::Hold, 100), " 9.9  S");
    EXPECT_EQ(label(Scale::Hold, 101), " 10   S");
    EXPECT_EQ(label(Scale::Hold, 102), " 10   S");
    EXPECT_EQ(label(Scale::Q, 4), "2.828");
}

// Offset scales show the step minus a fixed base. For EqGain the base is 18, so step 12 is -6db
// and step 30 is 12db. Positive values get neither a blank nor a plus sign. Level step 0 shows OFF
// and step 86 shows 6.
TEST(OffsetScales, NumbersWithoutBlankOrPlus) {
    EXPECT_EQ(label(Scale::EqGain, 12), "-6db");
    EXPECT_EQ(label(Scale::EqGain, 18), "0db");
    EXPECT_EQ(label(Scale::EqGain, 30), "12db");
    EXPECT_EQ(label(Scale::GateThreshold, 0), "-100db");
    EXPECT_EQ(label(Scale::CompThreshold, 112), "12db");
    EXPECT_EQ(label(Scale::Depth, 85), "-15dB");
    EXPECT_EQ(label(Scale::Knee, 7), "7db");
    EXPECT_EQ(label(Scale::Level, 0), "OFF");
    EXPECT_EQ(label(Scale::Level, 86), "6");
}

TEST(OutOfRangeSteps, OffsetLabelsShowStoredValueTablesShowMarker) {
    // the limiter's factory threshold lies above its knob's range
    EXPECT_EQ(label(Scale::LimiterThreshold, 120), "20db");
    EXPECT_EQ(knobFromStep(Scale::LimiterThreshold, 120), 113); // the knob clamps to 100
    EXPECT_EQ(label(Scale::EqGain, 255), "237db");
    // steps beyond a table never index it
    EXPECT_EQ(label(Scale::Frequency, 71), "?71");
    EXPECT_EQ(label(Scale::Frequency, 255), "?255");
    EXPECT_EQ(label(Scale::Q, 5), "?5");
    EXPECT_EQ(label(Scale::Attack, 36), "?36");
    EXPECT_EQ(label(Scale::Release, 57), "?57");
    EXPECT_EQ(label(Scale::Hold, 103), "?103");
    // qValue(9) still gives the top value, 2.828, while label(Q, 5) gives the marker.
    EXPECT_DOUBLE_EQ(qValue(9), 2.828);
}

} // namespace
} // namespace qr::scales
