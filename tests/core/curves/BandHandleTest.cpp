/*
 * Checks the mapping between EQ band steps and graph positions in twips in both directions. The
 * listed cases put frequency steps 0, 22, 42 and 69 at x 400, 2400, 4400 and 6400, with step 70
 * parked at kParkedBandX, and gain step g at y 3100 - 100g. A point maps to the nearest step,
 * out-of-range or non-finite input clamps to an end, and every step maps back to itself.
 */
#include "core/curves/BandHandle.h"

#include "core/scales/Scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qr::curves {
namespace {

TEST(BandHandle, SitsAtTheDrawnFrequencyAndGain) {
    struct Case {
        int freq, gain;
        double x, y;
    };
    for (const Case& c : {Case{0, 18, 400, 1300}, Case{22, 30, 2400, 100}, Case{42, 0, 4400, 3100},
                          Case{69, 13, 6400, 1800}, Case{70, 18, kParkedBandX, 1300}}) {
        // x is compared within 1e-9, y exactly.
        EXPECT_NEAR(handleXForFreqStep(c.freq), c.x, 1e-9) << c.freq;
        EXPECT_DOUBLE_EQ(handleYForGainStep(c.gain), c.y) << c.gain;
    }
    // out-of-range steps from a received image stay on the graph
    EXPECT_DOUBLE_EQ(handleXForFreqStep(200), kParkedBandX);
    EXPECT_DOUBLE_EQ(handleYForGainStep(255), 100);
    EXPECT_DOUBLE_EQ(handleXForFreqStep(-1), 400);
}

// The freq boundary is the midpoint between handles: 3877 gives 36 and 3878 gives 37; 6550 divides
// 69 from the parked step.
TEST(BandHandle, APointAsksForTheNearestStep) {
    struct Case {
        double x;
        int freq;
    };
    // 1000 Hz is step 36 at x 3797.9, 1200 Hz step 37 at 3956.3
    for (const Case& c : {Case{-5000, 0}, Case{400, 0}, Case{3798, 36}, Case{3877, 36}, Case{3878, 37},
                          Case{6400, 69}, Case{6549, 69}, Case{6551, 70}, Case{9000, 70}})
        EXPECT_EQ(freqStepNearX(c.x), c.freq) << c.x;
    struct GainCase {
        double y;
        int gain;
    };
    // The gain boundaries lie at midpoints too: 150 divides 30 from 29, and 1350 divides 18 from
    // 17.
    for (const GainCase& c : {GainCase{-900, 30}, GainCase{100, 30}, GainCase{149, 30}, GainCase{151, 29},
                              GainCase{1300, 18}, GainCase{1340, 18}, GainCase{1360, 17}, GainCase{3100, 0},
                              GainCase{5000, 0}})
        EXPECT_EQ(gainStepNearY(c.y), c.gain) << c.y;
    // NaN gives step 0, and an infinite y, below the graph, gives gain step 0.
    EXPECT_EQ(freqStepNearX(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(gainStepNearY(std::numeric_limits<double>::infinity()), 0);
}

// Both loops include their upper bound, so the parked frequency step and the top gain step are
// checked as well.
TEST(BandHandle, EveryStepIsFoundAtItsOwnHandle) {
    for (int f = 0; f <= scales::kFreqTopStep; ++f)
        EXPECT_EQ(freqStepNearX(handleXForFreqStep(f)), f);
    for (int g = 0; g <= scales::stepCount(Scale::EqGain); ++g)
        EXPECT_EQ(gainStepNearY(handleYForGainStep(g)), g);
}

} // namespace
} // namespace qr::curves
