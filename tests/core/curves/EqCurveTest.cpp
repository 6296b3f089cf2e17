/*
 * Checks that EqCurve turns per-band steps (frequency, gain, Q) into summed dB responses at
 * kPlotPoints plot points, and into drawing coordinates and line segments. recompute and
 * recomputeFlat rebuild every row from a band list, while store replaces a single row; the tests
 * require both routes to give the same rows and sums. The FastSums suite runs extreme and random
 * band lists through recompute, recomputeFlat and store, and compares each result with
 * referenceSums, the plain evaluation, at every point.
 */
#include "core/curves/Biquad.h"
#include "core/curves/EqCurve.h"
#include "core/model/ParameterImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace qr::curves {
namespace {

using Band = EqCurve::Band;

// StoreIntoAFreshTableLeavesTheOtherRowsNeutral checks this frequency step against a 1000 Hz
// biquad.
constexpr std::uint8_t k1kHz = 36;
// The first frequency step that contributes nothing to the sums, as
// BandWithoutFrequencyAddsNothing shows.
constexpr std::uint8_t kNoFreq = 70;
// Gain steps start at -18 dB, one step per dB: step 0 is -18 dB, step 18 is 0 dB and step 30 is
// +12 dB.
constexpr std::uint8_t gainStep(int db) { return static_cast<std::uint8_t>(db + 18); }

// Band b sits at its default output frequency, 0 dB, Q step 2; for n above kOutEqBands the
// defaults table index runs past its end.
std::vector<Band> flatBands(int n) {
    std::vector<Band> bands;
    for (int b = 0; b < n; ++b)
        bands.push_back({kOutEqFreqDefaults[static_cast<std::size_t>(b)], gainStep(0), 2});
    return bands;
}

// A fresh curve reports nothing computed; a single store counts as computed, as does a full
// recompute.
TEST(EqCurve, NothingComputedBeforeTheFirstRecompute) {
    EqCurve curve(kOutEqBands);
    EXPECT_FALSE(curve.computed());
    curve.store(3, {k1kHz, gainStep(6), 0});
    EXPECT_TRUE(curve.computed());

    EqCurve other(kInEqBands);
    other.recompute(flatBands(kInEqBands));
    EXPECT_TRUE(other.computed());
}

TEST(EqCurve, ZeroGainsDrawTheZeroDecibelLineAcrossTheGraph) {
    EqCurve curve(kOutEqBands);
    curve.recompute(flatBands(kOutEqBands));
    const auto segments = curve.segments();
    // Points are numbered 1..kPlotPoints, so there is one segment fewer than points.
    ASSERT_EQ(segments.size(), static_cast<std::size_t>(kPlotPoints - 1));
    // Each point is 20 units right of the previous one, starting at x 420; point m sits at 420 +
    // 20 * (m - 1), so 6400 is the last point.
    EXPECT_EQ(segments.front().from.x, 420);
    EXPECT_EQ(segments.back().to.x, 6400);
    for (const auto& s : segments) {
        // 0 dB lies at y 1300.
        EXPECT_NEAR(s.from.y, 1300, 0.01) << s.m;
        EXPECT_NEAR(s.to.y, 1300, 0.01) << s.m;
        EXPECT_EQ(s.to.x - s.from.x, 20) << s.m;
    }
}

// recomputeFlat forces every sum to 0 dB, even for the out-of-range gain byte 255 set next, while
// still designing each row with the flat flag.
TEST(EqCurve, FlatRecomputeIgnoresTheStoredGains) {
    std::vector<Band> bands = flatBands(kOutEqBands);
    for (auto& b : bands)
        b.gain = gainStep(-18);
    bands[4].gain = 255;
    EqCurve curve(kOutEqBands);
    curve.recomputeFlat(bands);
    for (int m = 1; m <= kPlotPoints; ++m)
        EXPECT_NEAR(curve.sums()[static_cast<std::size_t>(m)], 0.0f, 1e-4f) << m;
    // frequency and Q still come from the steps
    EXPECT_EQ(curve.rows()[4], EqCurve::design(bands[4], true));
}

TEST(EqCurve, SingleBoostPeaksUnderTheTopLineAtOneKilohertz) {
    std::vector<Band> bands = flatBands(kOutEqBands);
    bands[7] = {k1kHz, gainStep(12), 0};
    EqCurve curve(kOutEqBands);
    curve.recompute(bands);
    const auto& sums = curve.sums();
    // Index 0 of sums is skipped, because points start at 1.
    const auto peak = std::max_element(sums.begin() + 1, sums.end()) - sums.begin();
    EXPECT_EQ(peak, 170);
    // 420 + 20 * 169 = 3800.
    EXPECT_EQ(curve.point(170).x, 3800);
    // y grows downward; a +12 dB peak lands between 100 and 101, just under the top of the graph.
    EXPECT_GE(curve.point(170).y, 100.0);
    EXPECT_LT(curve.point(170).y, 101.0);
}

// Bands whose frequency step is kNoFreq or beyond must leave the sums bit-for-bit equal to a curve
// without them, whatever their gain and Q bytes.
TEST(EqCurve, BandWithoutFrequencyAddsNothing) {
    std::vector<Band> bands = flatBands(kOutEqBands);
    bands[2] = {20, gainStep(-9), 1};
    EqCurve without(kOutEqBands);
    without.recompute(bands);

    bands[9] = {kNoFreq, gainStep(12), 4};
    bands[10] = {200, 255, 200}; // beyond every table
    EqCurve with(kOutEqBands);
    with.recompute(bands);
    // Exact equality, not a tolerance: the extra rows must add exactly zero.
    EXPECT_EQ(with.sums(), without.sums());
}

TEST(EqCurve, SegmentsBelowTheBottomAreMissingAndResumeFromBelow) {
    // three -18 dB bands around 1 kHz sink the middle of the curve below -18 dB
    std::vector<Band> bands = flatBands(kInEqBands);
    bands[1] = {35, gainStep(-18), 0};
    bands[2] = {k1kHz, gainStep(-18), 0};
    bands[3] = {37, gainStep(-18), 0};
    EqCurve curve(kInEqBands);
    curve.recompute(bands);
    const auto& sums = curve.sums();
    ASSERT_LT(sums[170], -18.0f);

    // 0 marks "not found yet", which works because points start at 1.
    int firstLow = 0;
    int lastLow = 0;
    for (int m = 1; m <= kPlotPoints; ++m) {
        if (sums[static_cast<std::size_t>(m)] < -18.0f) {
            firstLow = firstLow ? firstLow : m;
            lastLow = m;
        }
    }
    // At least two points below -18 dB, so a run going down and a run coming back up both exist.
    ASSERT_GT(lastLow, firstLow);
    // A segment is identified by its ending point m and is drawn only when that point is at or
    // above -18 dB; point 1 ends no segment.
    for (int m = 2; m <= kPlotPoints; ++m)
        EXPECT_EQ(curve.segmentDrawn(m), sums[static_cast<std::size_t>(m)] >= -18.0f) << m;

    const auto segments = curve.segments();
    const auto ending = [&](int m) {
        return std::find_if(segments.begin(), segments.end(),
                            [m](const EqCurve::Segment& s) { return s.m == m; });
    };
    // going down: the segment into the first low point is missing, the one
    // before it is drawn
    EXPECT_EQ(ending(firstLow), segments.end());
    // The segment ending just before the dip is still drawn.
    EXPECT_NE(ending(firstLow - 1), segments.end());
    // coming back: drawn from the last low point, only its newer end tested
    const auto resume = ending(lastLow + 1);
    ASSERT_NE(resume, segments.end());
    // Its start is the low point, which lies below the bottom line in y; its end is back at or
    // above it.
    EXPECT_GT(resume->from.y, twipsYForDb(-18));
    EXPECT_LE(resume->to.y, twipsYForDb(-18));
    // The segment starts at the real low point rather than one clipped to the bottom line.
    EXPECT_EQ(resume->from, curve.point(lastLow));
}

// Changing one band through store must give exactly the rows and sums that a full recompute of the
// edited list gives.
TEST(EqCurve, StoreMatchesAFullRecomputeWithTheNewStep) {
    std::vector<Band> bands = flatBands(kOutEqBands);
    bands[0] = {10, gainStep(-6), 1};
    EqCurve stepped(kOutEqBands);
    stepped.recompute(bands);

    bands[12] = {58, gainStep(9), 3};
    stepped.store(12, bands[12]);
    EqCurve whole(kOutEqBands);
    whole.recompute(bands);

    EXPECT_TRUE(std::equal(stepped.rows().begin(), stepped.rows().end(), whole.rows().begin()));
    EXPECT_EQ(stepped.sums(), whole.sums());
}

// Indices below 0 or at bandCount are ignored: the sums and the number of rows stay as they were.
TEST(EqCurve, StoreOutsideTheTableChangesNothing) {
    EqCurve curve(kInEqBands);
    curve.recompute(flatBands(kInEqBands));
    const auto before = curve.sums();
    curve.store(-1, {k1kHz, gainStep(12), 0});
    curve.store(kInEqBands, {k1kHz, gainStep(12), 0});
    EXPECT_EQ(curve.sums(), before);
    EXPECT_EQ(curve.rows().size(), static_cast<std::size_t>(kInEqBands));
}

// The stored row's response alone makes the sum, so every untouched row must be the default
// Section, which adds 0 dB.
TEST(EqCurve, StoreIntoAFreshTableLeavesTheOtherRowsNeutral) {
    EqCurve curve(kOutEqBands);
    curve.store(5, {k1kHz, gainStep(12), 0});
    EXPECT_EQ(curve.rows()[0], Section{});
    // Q step 0 is checked here against a Q of 0.707.
    EXPECT_NEAR(curve.sums()[170], SectionResponseDb(PlotFreq()[170], biquad(1000, 12, 0.707f)), 1e-5);
}

// Recomputing with fewer bands than the curve holds resets the remaining rows to the default
// Section, rather than keeping the earlier recompute's rows.
TEST(EqCurve, ShortBandListLeavesTheRestEmpty) {
    EqCurve curve(kOutEqBands);
    curve.recompute(flatBands(kOutEqBands));
    const std::vector<Band> one{{k1kHz, gainStep(12), 0}};
    // Only band 0 is given, so rows 1 onward must be cleared.
    curve.recompute(one);
    EXPECT_EQ(curve.rows()[1], Section{});
    EXPECT_EQ(curve.rows()[14], Section{});
    const auto reference = curve.referenceSums();
    for (std::size_t m = 1; m <= kPlotPoints; ++m)
        EXPECT_NEAR(curve.sums()[m], reference[m], 1e-4) << m;
}

// The band count is clamped to 1..kMaxBands.
TEST(EqCurve, BandCountIsClamped) {
    EXPECT_EQ(EqCurve(0).bandCount(), 1);
    EXPECT_EQ(EqCurve(99).bandCount(), EqCurve::kMaxBands);
    EXPECT_EQ(EqCurve(kInEqBands).bandCount(), kInEqBands);
}

// point clamps its index into 1..kPlotPoints, and segmentDrawn is false outside 2..kPlotPoints.
TEST(EqCurve, PointIndexIsClamped) {
    EqCurve curve(kInEqBands);
    curve.recompute(flatBands(kInEqBands));
    EXPECT_EQ(curve.point(-5), curve.point(1));
    EXPECT_EQ(curve.point(1000), curve.point(kPlotPoints));
    EXPECT_FALSE(curve.segmentDrawn(1));
    EXPECT_FALSE(curve.segmentDrawn(kPlotPoints + 1));
}

// The fast sums against the plain evaluation.
struct Scenario {
    // The name becomes the generated test's name, via the suite's name lambda.
    const char* name;
    // Called once per test to build that scenario's band list.
    std::vector<Band> (*bands)();
};

std::vector<Band> factoryDefaults() { return flatBands(kOutEqBands); }

std::vector<Band> editedByHand() {
    // Fixed seeds make the random band lists the same on every run.
    std::mt19937 rng(7);
    std::vector<Band> bands;
    for (int b = 0; b < kOutEqBands; ++b)
        bands.push_back({static_cast<std::uint8_t>(rng() % 71), static_cast<std::uint8_t>(rng() % 31),
                         static_cast<std::uint8_t>(rng() % 5)});
    return bands;
}

// Frequency steps 34..38 around 1 kHz, all at -18 dB and Q step 4, so the cuts stack deeply.
std::vector<Band> deepestCuts() {
    std::vector<Band> bands;
    for (int b = 0; b < kOutEqBands; ++b)
        bands.push_back({static_cast<std::uint8_t>(34 + b % 5), gainStep(-18), 4});
    return bands;
}

// Frequency steps 60..69, every band at +12 dB and Q step 0.
std::vector<Band> highestBoosts() {
    std::vector<Band> bands;
    for (int b = 0; b < kOutEqBands; ++b)
        bands.push_back({static_cast<std::uint8_t>(60 + b % 10), gainStep(12), 0});
    return bands;
}

// a received image may hold any byte: +237 dB per band, 15 of them stacked
std::vector<Band> largestStoredSteps() {
    std::vector<Band> bands;
    for (int b = 0; b < kOutEqBands; ++b)
        bands.push_back({k1kHz, 255, 0});
    return bands;
}

// every band on the lowest frequency, where the rows' numerators and
// denominators are smallest (near 1e-10 at the low points)
std::vector<Band> allOnTheLowestFrequency() {
    std::vector<Band> bands;
    for (int b = 0; b < kOutEqBands; ++b)
        bands.push_back({1, static_cast<std::uint8_t>(b % 2 == 0 ? gainStep(12) : gainStep(-18)), 4});
    return bands;
}

std::vector<Band> mixedExtremes() {
    std::vector<Band> bands = deepestCuts();
    bands[0] = {k1kHz, 255, 4};
    bands[5] = {20, 200, 0};
    // Gain byte 59 is 41 dB by gainStep's offset.
    bands[9] = {60, 59, 2}; // just past what the product takes
    return bands;
}

// Frequency steps 0..69, below kNoFreq, while gain and Q take any byte, including ones far outside
// the step tables.
std::vector<Band> randomBytes() {
    std::mt19937 rng(11);
    std::vector<Band> bands;
    for (int b = 0; b < kOutEqBands; ++b)
        bands.push_back({static_cast<std::uint8_t>(rng() % 70), static_cast<std::uint8_t>(rng()),
                         static_cast<std::uint8_t>(rng())});
    return bands;
}

// Each Scenario becomes its own set of FastSums tests.
class FastSums : public ::testing::TestWithParam<Scenario> {};

TEST_P(FastSums, EqualThePlainEvaluationAtEveryPoint) {
    const std::vector<Band> bands = GetParam().bands();
    // The flat variant checks that recomputeFlat also agrees with referenceSums, using the same
    // rows with the gains zeroed.
    for (const bool flat : {false, true}) {
        EqCurve curve(kOutEqBands);
        if (flat)
            curve.recomputeFlat(bands);
        else
            curve.recompute(bands);
        const auto reference = curve.referenceSums();
        for (int m = 1; m <= kPlotPoints; ++m) {
            const auto i = static_cast<std::size_t>(m);
            // Checked first, because EXPECT_NEAR with a NaN or infinity would fail without saying
            // why.
            ASSERT_TRUE(std::isfinite(curve.sums()[i])) << m;
            EXPECT_NEAR(curve.sums()[i], reference[i], 0.001) << "m " << m << (flat ? " flat" : "");
        }
    }
}

// Starting from the factory defaults, bands are replaced one at a time with store, and the sums
// are compared after every step, so each intermediate mix of rows is checked.
TEST_P(FastSums, FollowEveryStoreStep) {
    const std::vector<Band> bands = GetParam().bands();
    EqCurve curve(kOutEqBands);
    // A full recompute first, so every row is set before the stores begin.
    curve.recompute(factoryDefaults());
    for (int b = 0; b < kOutEqBands; ++b) {
        curve.store(b, bands[static_cast<std::size_t>(b)]);
        const auto reference = curve.referenceSums();
        for (std::size_t m = 1; m <= kPlotPoints; ++m)
            ASSERT_NEAR(curve.sums()[m], reference[m], 0.001) << "band " << b << " m " << m;
    }
    // and back to small gains: a row leaving the logs joins the product again
    for (int b = 0; b < kOutEqBands; ++b)
        curve.store(b, {k1kHz, gainStep(3), 1});
    // After all bands return to +3 dB, the sums must still match the plain evaluation.
    const auto reference = curve.referenceSums();
    for (std::size_t m = 1; m <= kPlotPoints; ++m)
        ASSERT_NEAR(curve.sums()[m], reference[m], 0.001) << m;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FastSums,
                         ::testing::Values(Scenario{"factoryDefaults", factoryDefaults},
                                           Scenario{"editedByHand", editedByHand},
                                           Scenario{"deepestCuts", deepestCuts},
                                           Scenario{"highestBoosts", highestBoosts},
                                           Scenario{"largestStoredSteps", largestStoredSteps},
                                           Scenario{"mixedExtremes", mixedExtremes},
                                           Scenario{"allOnTheLowestFrequency", allOnTheLowestFrequency},
                                           Scenario{"randomBytes", randomBytes}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace qr::curves
