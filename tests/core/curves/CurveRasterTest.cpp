/*
 * Tests how EQ curve segments in twips are turned into device pixels, and how the change between
 * two curves becomes damage strips. Curves come from an EqCurve recomputed with every band flat
 * except one, and pixelsOf collects the pixels forEachCurvePixel visits inside a clip. The tests
 * check line widths aligned to whole pixels, a flat curve's single row, that a clip yields exactly
 * the matching subset, the cutting of far-off segments, and that curveDamage covers only the
 * changed area in at most kMaxStrips ordered strips.
 */
#include "core/curves/CurveRaster.h"
#include "core/model/ParameterImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace qr::curves {
namespace {

using Band = EqCurve::Band;
using Pixel = std::pair<int, int>; // row, column

// the picture at 96 dpi and at twice that
constexpr DeviceSize kPlain{kGraphWidthTwips / 15, kGraphHeightTwips / 15};
// Twice the plain size each way; kPlain divides twips by 15, because 1440 twips per inch over 96
// dpi gives 15 twips per pixel.
constexpr DeviceSize kDouble{2 * kPlain.width, 2 * kPlain.height};

// Inclusive rectangle covering the whole device, from 0 to size minus 1.
constexpr DeviceRect whole(DeviceSize d) { return {0, 0, d.width - 1, d.height - 1}; }

// Step 18 is 0 dB, so -12 dB is step 6 and +12 dB is step 30.
constexpr std::uint8_t gainStep(int db) { return static_cast<std::uint8_t>(db + 18); }

// Every band at its default frequency step, 0 dB and Q step 2.
std::vector<Band> flatBands() {
    std::vector<Band> bands;
    for (int b = 0; b < kOutEqBands; ++b)
        bands.push_back({kOutEqFreqDefaults[static_cast<std::size_t>(b)], gainStep(0), 2});
    return bands;
}

// The flat curve with only the given band replaced.
std::vector<Segment> segmentsWith(int band, Band steps) {
    EqCurve curve(kOutEqBands);
    std::vector<Band> bands = flatBands();
    bands[static_cast<std::size_t>(band)] = steps;
    curve.recompute(bands);
    return curve.segments();
}

// w is the line width in device pixels.
std::set<Pixel> pixelsOf(const std::vector<Segment>& segments, DeviceRect clip, DeviceSize device, int w) {
    std::set<Pixel> out;
    forEachCurvePixel(segments, clip, device, w, [&](int row, int column) { out.insert({row, column}); });
    return out;
}

TEST(CurveRaster, LinesOfAWidthCoverWholePixelsCentredOnTheirPoint) {
    for (const int w : {1, 2, 3}) {
        const DeviceMap map(kDouble, w);
        for (const double twips : {0.0, 1300.0, 1337.0, 6400.0}) {
            const double y = map.y(twips);
            // a line of width w from y - w/2 to y + w/2 starts on a whole pixel
            EXPECT_DOUBLE_EQ(y - w / 2.0, std::floor(y - w / 2.0)) << w << " " << twips;
            // Snapping moves y at most half a pixel from the unrounded mapping.
            EXPECT_LE(std::abs(y - map.rawY(twips)), 0.5 + 1e-9);
        }
    }
}

TEST(CurveRaster, AFlatCurveCoversOneSquareRowOnTheZeroDecibelLine) {
    const std::vector<Segment> flat = segmentsWith(0, {kOutEqFreqDefaults[0], gainStep(0), 2});
    for (const auto& [device, w] : {std::pair{kPlain, 1}, std::pair{kDouble, 2}}) {
        const std::set<Pixel> pixels = pixelsOf(flat, whole(device), device, w);
        const DeviceMap map(device, w);
        // The first row of the line; the flat curve must fill exactly w rows from here.
        const int top = static_cast<int>(map.y(twipsYForDb(0)) - w / 2.0);
        std::set<int> rows;
        std::set<int> columns;
        for (const auto& [row, column] : pixels) {
            rows.insert(row);
            columns.insert(column);
        }
        std::set<int> expected;
        for (int r = top; r < top + w; ++r)
            expected.insert(r);
        EXPECT_EQ(rows, expected) << w;
        // every column between the first and the last plot point
        EXPECT_EQ(static_cast<int>(columns.size()), *columns.rbegin() - *columns.begin() + 1);
        // Every row covers every column, so the pixels form a full rectangle.
        EXPECT_EQ(pixels.size(), rows.size() * columns.size());
    }
}

TEST(CurveRaster, APartWalkedAloneGivesExactlyThePixelsOfTheWholeInsideIt) {
    const std::vector<Segment> peak = segmentsWith(7, {40, gainStep(12), 4});
    for (const auto& [device, w] : {std::pair{kPlain, 1}, std::pair{kDouble, 2}}) {
        const std::set<Pixel> all = pixelsOf(peak, whole(device), device, w);
        // The clips include a full-height strip, a full-width band, an inner box and a single
        // pixel.
        for (const DeviceRect clip : {DeviceRect{100, 0, 180, device.height - 1}, DeviceRect{0, 10, device.width - 1, 40},
                                      DeviceRect{230, 20, 260, 90}, DeviceRect{5, 5, 5, 5}}) {
            std::set<Pixel> inside;
            for (const Pixel& p : all)
                if (p.first >= clip.top && p.first <= clip.bottom && p.second >= clip.left && p.second <= clip.right)
                    inside.insert(p);
            EXPECT_EQ(pixelsOf(peak, clip, device, w), inside) << clip.left << "," << clip.top;
        }
        // A default-constructed rectangle yields no pixels.
        EXPECT_TRUE(pixelsOf(peak, DeviceRect{}, device, w).empty());
    }
}

TEST(CurveRaster, ACurveFarOutsideIsCutNearThePicture) {
    // absurd stored gains send the sums far off the picture: a segment
    // that crosses it from far above to far below, and one wholly above
    const std::vector<Segment> wild{{2, {420, -1e6}, {440, 1e6}}, {3, {440, -1e6}, {460, -2e6}}};
    const std::set<Pixel> pixels = pixelsOf(wild, {-10000, -10000, 10000, 10000}, kPlain, 1);
    ASSERT_FALSE(pixels.empty());
    const DeviceMap map(kPlain, 1);
    for (const auto& [row, column] : pixels) {
        // Rows stay within kClipMarginTwips of the graph, plus one pixel for rounding.
        EXPECT_GE(row, std::floor(map.rawY(-kClipMarginTwips)) - 1);
        EXPECT_LE(row, std::ceil(map.rawY(kGraphHeightTwips + kClipMarginTwips)) + 1);
    }
}

TEST(CurveRaster, ClippingKeepsTheSegmentBetweenTheHeights) {
    // From (0, -100) to (100, 100), y rises 2 per unit of x, reaching 0 at x 50 and 50 at x 75.
    const auto part = clipToBand({0, -100}, {100, 100}, 0, 50);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->first, (Point{50, 0}));
    EXPECT_EQ(part->second, (Point{75, 50}));
    // A segment wholly below the band, or with any non-finite end, gives no part.
    EXPECT_FALSE(clipToBand({0, -100}, {10, -50}, 0, 50));
    EXPECT_FALSE(clipToBand({0, 10}, {10, std::numeric_limits<double>::infinity()}, 0, 50));
    EXPECT_FALSE(clipToBand({0, std::numeric_limits<double>::quiet_NaN()}, {10, 10}, 0, 50));
}

TEST(CurveRaster, TheSameCurveDamagesNothing) {
    const std::vector<Segment> flat = segmentsWith(0, {kOutEqFreqDefaults[0], gainStep(0), 2});
    EXPECT_TRUE(curveDamage(flat, flat, kPlain, 1).empty());
    // Two empty curves damage nothing either.
    EXPECT_TRUE(curveDamage({}, {}, kPlain, 1).empty());
}

TEST(CurveRaster, ANarrowBandDamagesOnlyRoundItsFrequency) {
    const std::vector<Segment> before = segmentsWith(12, {64, gainStep(0), 4});
    const std::vector<Segment> after = segmentsWith(12, {64, gainStep(6), 4});
    // Frequency step 64 with Q step 4: the damage must straddle the test's 8 kHz position and span
    // less than half the graph.
    const CurveDamage damage = curveDamage(before, after, kPlain, 1);
    ASSERT_FALSE(damage.empty());
    const double x8k = twipsXForFreq(8000);
    double left = kGraphWidthTwips, right = 0, top = kGraphHeightTwips;
    for (const TwipsBox& box : damage) {
        left = std::min(left, box.left);
        right = std::max(right, box.right);
        top = std::min(top, box.top);
    }
    EXPECT_LT(left, x8k);
    EXPECT_GT(right, x8k);
    EXPECT_LT(right - left, kGraphWidthTwips / 2.0);
    // y grows downwards, so the top reaching above the 4 dB line means the damage covers the new 6
    // dB peak.
    EXPECT_LT(top, twipsYForDb(4));
    // each strip is only as high as the curve there: none reaches down to -5 dB
    for (const TwipsBox& box : damage)
        EXPECT_LT(box.bottom, twipsYForDb(-5));
}

TEST(CurveRaster, AWideChangeIsSplitIntoAFewStrips) {
    const std::vector<Segment> before = segmentsWith(7, {36, gainStep(0), 0});
    const std::vector<Segment> after = segmentsWith(7, {36, gainStep(-12), 0});
    const CurveDamage damage = curveDamage(before, after, kPlain, 1);
    // Q step 0 and a 12 dB cut change most of the curve, which must use exactly the maximum number
    // of strips.
    EXPECT_EQ(damage.count, CurveDamage::kMaxStrips);
    // the strips follow each other from left to right and do not overlap
    for (std::size_t i = 1; i < damage.count; ++i)
        EXPECT_LE(damage.strips[i - 1].right, damage.strips[i].left);
}

TEST(CurveRaster, AMoveSmallerThanAPixelDamagesNothingOnThatDevice) {
    std::vector<Segment> before = segmentsWith(0, {kOutEqFreqDefaults[0], gainStep(0), 2});
    std::vector<Segment> after = before;
    // 0.5 twips is a thirtieth of the 15 twips in a 96 dpi pixel.
    after[150].to.y += 0.5; // a thirtieth of a pixel at 96 dpi
    after[151].from.y += 0.5;
    EXPECT_TRUE(curveDamage(before, after, kPlain, 1).empty());
    // without a device only equal points count
    const CurveDamage exact = curveDamage(before, after, {}, 1);
    ASSERT_EQ(exact.count, 1u);
    EXPECT_EQ(exact.strips[0].left, before[150].from.x);
}

TEST(CurveRaster, SegmentsThatComeOrGoAreDamaged) {
    const std::vector<Segment> flat = segmentsWith(0, {kOutEqFreqDefaults[0], gainStep(0), 2});
    // where the sums fall below -18 dB the segments go, and come back
    std::vector<Segment> cut = flat;
    // Removes 20 segments in the middle; the damage must show whether they go or come back.
    cut.erase(cut.begin() + 100, cut.begin() + 120);
    EXPECT_FALSE(curveDamage(flat, cut, kPlain, 1).empty());
    EXPECT_FALSE(curveDamage(cut, flat, kPlain, 1).empty());
    const CurveDamage gone = curveDamage(flat, {}, kPlain, 1);
    ASSERT_FALSE(gone.empty());
    // When the whole curve goes, the strips run from the first segment's left end to the last
    // one's right end.
    EXPECT_EQ(gone.strips[0].left, flat.front().from.x);
    EXPECT_EQ(gone.strips[gone.count - 1].right, flat.back().to.x);
}

} // namespace
} // namespace qr::curves
