/*
 * Tests the peaking biquad section and its magnitude response in dB: known values around 1 kHz and
 * 10 kHz, a centre gain equal to the band gain at every frequency step and Q, boost and cut
 * cancelling, and the flat cases of zero gain, zero hertz and an all-zero section.
 */
#include "core/curves/Biquad.h"
#include "core/curves/PlotTables.h"
#include "core/scales/Scales.h"

#include <gtest/gtest.h>

#include <array>

namespace qr::curves {
namespace {

struct ResponseCase {
    float freq;
    float gain;
    float q;
    double at;
    double db;
};

class PeakingResponse : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(PeakingResponse, MatchesKnownValues) {
    const ResponseCase& c = GetParam();
    // Each response must lie within 0.006 dB of the listed value.
    EXPECT_NEAR(SectionResponseDb(c.at, biquad(c.freq, c.gain, c.q)), c.db, 0.006);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PeakingResponse,
    ::testing::Values(
        // +12 dB at 1 kHz: the octave neighbours depend on q
        ResponseCase{1000, 12, 0.707f, 1000, 12.0}, ResponseCase{1000, 12, 0.707f, 500, 9.02},
        ResponseCase{1000, 12, 0.707f, 2000, 8.99}, ResponseCase{1000, 12, 2.828f, 1000, 12.0},
        ResponseCase{1000, 12, 2.828f, 500, 2.50}, ResponseCase{1000, 12, 2.828f, 2000, 2.48},
        // a digital section squeezed towards 22050 Hz: lopsided
        ResponseCase{10000, 12, 0.707f, 5000, 8.01}, ResponseCase{10000, 12, 0.707f, 20000, 1.70},
        // the cut mirrors the boost
        ResponseCase{1000, -12, 0.707f, 500, -9.02}, ResponseCase{1000, -12, 2.828f, 2000, -2.48}));

TEST(PeakingSection, CentreGainIsTheBandGainForEveryStep) {
    for (int step = 0; step < scales::kFreqTopStep; ++step) {
        const auto hz = static_cast<float>(scales::FreqHz[static_cast<std::size_t>(step)]);
        for (const double q : scales::QValues) {
            for (const float gain : {-18.0f, -7.0f, -0.1f, 0.1f, 5.0f, 12.0f}) {
                const Section s = biquad(hz, gain, static_cast<float>(q));
                // the low bands lose digits to cancellation near DC
                const double tolerance = 2e-3 * (20.0 / hz) * (20.0 / hz);
                EXPECT_NEAR(SectionResponseDb(hz, s), gain, tolerance)
                    << "step " << step << " q " << q << " gain " << gain;
            }
        }
    }
}

TEST(PeakingSection, CutAndBoostOfTheSameSizeAddToZero) {
    struct Pair {
        float freq;
        float gain;
        float q;
    };
    for (const Pair p : {Pair{1000, 6, 1.414f}, Pair{63, 18, 0.707f}, Pair{12500, 3, 2.828f},
                         Pair{20000, 12, 2.0f}}) {
        const Section boost = biquad(p.freq, p.gain, p.q);
        const Section cut = biquad(p.freq, -p.gain, p.q);
        // Plot points are indexed from 1 through kPlotPoints.
        for (int m = 1; m <= kPlotPoints; ++m) {
            const double f = PlotFreq()[static_cast<std::size_t>(m)];
            // At every plot frequency the cut must undo the boost to within a microdecibel.
            EXPECT_NEAR(SectionResponseDb(f, boost) + SectionResponseDb(f, cut), 0.0, 1e-6)
                << p.freq << " Hz, " << p.gain << " dB, m " << m;
        }
    }
}

// Gain 0 goes through the boost branch: numerator and denominator coincide, so every plot point
// reads 0 dB.
TEST(PeakingSection, ZeroGainTakesTheBoostBranchAndIsFlat) {
    const Section s = biquad(1000, 0, 1.414f);
    EXPECT_NEAR(s.b0, 1.0, 1e-15);
    EXPECT_EQ(s.b1, s.a1);
    EXPECT_NEAR(s.b2, s.a2, 1e-15);
    for (int m = 1; m <= kPlotPoints; ++m)
        EXPECT_NEAR(SectionResponseDb(PlotFreq()[static_cast<std::size_t>(m)], s), 0.0, 1e-9) << m;

    // a boost narrows its all-pass independently of the gain, a cut by A
    const double boostPole = biquad(1000, 12, 1.414f).a2;
    // A boost's a2 depends only on frequency and Q, so 0, 0.1 and 12 dB share it, while a cut of
    // only 0.1 dB already changes it.
    EXPECT_EQ(s.a2, boostPole);
    EXPECT_EQ(biquad(1000, 0.1f, 1.414f).a2, boostPole);
    EXPECT_NE(biquad(1000, -0.1f, 1.414f).a2, boostPole);
}

// A 0 Hz centre must give exactly 0 dB everywhere, even with an absurd gain of 237 dB.
TEST(PeakingSection, ZeroHertzIsExactlyFlat) {
    for (const float gain : {-18.0f, 12.0f, 237.0f}) {
        const Section s = biquad(0, gain, 2.828f);
        for (int m = 1; m <= kPlotPoints; ++m)
            EXPECT_EQ(SectionResponseDb(PlotFreq()[static_cast<std::size_t>(m)], s), 0.0)
                << gain << " dB, m " << m;
    }
}

// A value-initialised section must read exactly 0 dB at every tested frequency, up to 22050 Hz.
TEST(SectionResponse, EmptyRowIsZeroDecibels) {
    const Section empty{};
    for (const double f : {20.0, 1000.0, 20000.0, 22050.0})
        EXPECT_EQ(SectionResponseDb(f, empty), 0.0) << f;
}

} // namespace
} // namespace qr::curves
