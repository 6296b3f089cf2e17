/*
 * Pins the fixed plot frequency table, the plot points' x positions, and the mapping from
 * frequency and dB to twips.
 */
#include "core/curves/PlotTables.h"

#include <gtest/gtest.h>

namespace qr::curves {
namespace {

TEST(PlotTables, HundredPointsPerDecadeFrom20HzTo20kHz) {
    const auto& f = PlotFreq();
    EXPECT_NEAR(f[1], 20.4659, 1e-4);
    EXPECT_NEAR(f[100], 200.0, 1e-9);
    EXPECT_NEAR(f[170], 1002.37, 0.01);
    EXPECT_NEAR(f[300], 20000.0, 1e-9);
    // Successive frequencies differ by 10^(1/100), so f[100] = 200 Hz and f[300] = 20000 Hz lie
    // two decades and 200 steps apart.
    for (std::size_t m = 2; m < f.size(); ++m)
        EXPECT_NEAR(f[m] / f[m - 1], 1.0232929922807541, 1e-12) << m;
}

TEST(PlotTables, AbscissasOfThePlotPoints) {
    EXPECT_EQ(PlotX[0], 500);
    EXPECT_EQ(PlotX[300], 6500);
    EXPECT_EQ(plotPointX(1), 420);
    EXPECT_EQ(plotPointX(170), 3800);
    EXPECT_EQ(plotPointX(300), 6400);
    // the plot point sits where its frequency maps to
    for (int m = 1; m <= kPlotPoints; ++m)
        EXPECT_NEAR(twipsXForFreq(PlotFreq()[static_cast<std::size_t>(m)]), plotPointX(m), 1e-9) << m;
}

TEST(PlotTables, TwipsMapping) {
    // 20 Hz maps to 400 and 200 Hz to 2400, so each decade spans 2000 twips and 20 kHz lands at
    // 6400.
    EXPECT_DOUBLE_EQ(twipsXForFreq(20), 400);
    EXPECT_DOUBLE_EQ(twipsXForFreq(200), 2400);
    EXPECT_DOUBLE_EQ(twipsXForFreq(20000), 6400);
    // In y, 0 dB maps to 1300, the top to 100 and the bottom to 3100.
    EXPECT_DOUBLE_EQ(twipsYForDb(kTopDb), 100);
    EXPECT_DOUBLE_EQ(twipsYForDb(0), 1300);
    EXPECT_DOUBLE_EQ(twipsYForDb(kBottomDb), 3100);
}

} // namespace
} // namespace qr::curves
