#include "core/curves/EqFit.h"

#include "core/curves/Biquad.h"
#include "core/model/ParameterImage.h"
#include "core/scales/Scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace qr;
using namespace qr::curves;

namespace {

std::array<EqCurve::Band, kOutEqBands> defaultBands() {
    ParameterImage image;
    image.loadFactoryDefaults();
    std::array<EqCurve::Band, kOutEqBands> out{};
    for (int b = 0; b < kOutEqBands; ++b)
        out[static_cast<std::size_t>(b)] = {image.get(field::outEqFreq(0, b)), image.get(field::outEqGain(0, b)),
                                            image.get(field::outEqQ(0, b))};
    return out;
}

} // namespace

TEST(EqFileTest, ReadsNumberedAndUnnumberedPeakingLinesAndSkipsTheRest) {
    const std::string text = "Filter Settings file\r\n"
                             "\r\n"
                             "Preamp: -6.2 dB\r\n"
                             "Filter 1: ON PK Fc 125 Hz Gain -3.5 dB Q 2.50\r\n"
                             "Filter: ON PK Fc 1.6 kHz Gain +4.0 dB Q 1.00\r\n"
                             "Filter 3: ON LSC Fc 100 Hz Gain 5.0 dB Q 0.71\r\n"
                             "Filter 4: OFF PK Fc 300 Hz Gain 2.0 dB Q 1.00\r\n"
                             "Filter 5: ON None\r\n";
    const EqFile f = parseEqFile(text);
    ASSERT_EQ(f.filters.size(), 2u);
    EXPECT_EQ(f.filters[0].line, 4);
    EXPECT_DOUBLE_EQ(f.filters[0].fc, 125.0);
    EXPECT_DOUBLE_EQ(f.filters[0].gain, -3.5);
    EXPECT_DOUBLE_EQ(f.filters[0].q, 2.5);
    EXPECT_EQ(f.filters[1].line, 5);
    EXPECT_DOUBLE_EQ(f.filters[1].fc, 1600.0);
    EXPECT_DOUBLE_EQ(f.filters[1].gain, 4.0);
    EXPECT_TRUE(f.malformed.empty());
    ASSERT_EQ(f.skipped.size(), 5u);
    EXPECT_EQ(f.skipped[0].line, 1);
    EXPECT_EQ(f.skipped[1].line, 3);
    EXPECT_EQ(f.skipped[2].line, 6);
    EXPECT_EQ(f.skipped[2].text, "Filter 3: ON LSC Fc 100 Hz Gain 5.0 dB Q 0.71");
    EXPECT_EQ(f.skipped[2].reason, "not a peaking filter (LSC)");
    EXPECT_EQ(f.skipped[3].reason, "filter is off");
    EXPECT_EQ(f.skipped[4].line, 8);
}

TEST(EqFileTest, MalformedFilterLinesAreNamed) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"Filter 1: ON PK Fc abc Hz Gain 1 dB Q 1", "no number after Fc"},
        {"Filter 1: ON PK Fc 100 Hz Q 1", "no Gain"},
        {"Filter 1: ON PK Fc 100 Hz Gain 2 dB", "no Q"},
        {"Filter 1: ON PK Fc 0 Hz Gain 2 dB Q 1", "Fc is not a frequency from 0 to 100 kHz"},
        {"Filter 1: ON PK Fc 100 Hz Gain 2 dB Q -1", "Q is not from 0 to 100"},
        {"Filter 1: MAYBE PK Fc 100 Hz Gain 2 dB Q 1", "\"MAYBE\" where ON or OFF belongs"},
        {"Filter 1:", "no ON or OFF after the filter number"},
    };
    for (const Case& c : cases) {
        const EqFile f = parseEqFile(std::string("Preamp: 0 dB\n") + c.line + "\n");
        ASSERT_EQ(f.malformed.size(), 1u) << c.line;
        EXPECT_EQ(f.malformed[0].line, 2) << c.line;
        EXPECT_EQ(f.malformed[0].text, c.line);
        EXPECT_EQ(f.malformed[0].reason, c.reason) << c.line;
        EXPECT_TRUE(f.filters.empty());
    }
}

TEST(EqFitTest, CookbookQOneMatchesTheUnitsQ1414AtSixDb) {
    // the same nominal Q is not the same curve
    const Section cook = cookbookPeaking(1000.0, 6.0, 1.0);
    const Section unit = EqCurve::design({36, kFlatEqGain + 6, 2});
    const Section unitQ1 = EqCurve::design({36, kFlatEqGain + 6, 1});
    double worst = 0.0, worstQ1 = 0.0;
    for (int m = 1; m <= kPlotPoints; ++m) {
        const double f = PlotFreq()[static_cast<std::size_t>(m)];
        worst = std::max(worst, std::abs(SectionResponseDb(f, cook) - SectionResponseDb(f, unit)));
        worstQ1 = std::max(worstQ1, std::abs(SectionResponseDb(f, cook) - SectionResponseDb(f, unitQ1)));
    }
    EXPECT_LT(worst, 0.01);
    EXPECT_GT(worstQ1, 0.5);
}

TEST(EqFitTest, ThreeReachablePeakingFiltersFillBandsOneToThree) {
    // centres on the unit's table, whole-dB gains, cookbook Qs whose curves
    // one of the unit's five matches
    const EqFile file = parseEqFile("Filter 1: ON PK Fc 100 Hz Gain -4.0 dB Q 1.00\n"
                                    "Filter 2: ON PK Fc 1000 Hz Gain 6.0 dB Q 1.00\n"
                                    "Filter 3: ON PK Fc 8000 Hz Gain -3.0 dB Q 2.00\n");
    ASSERT_EQ(file.filters.size(), 3u);
    const auto base = defaultBands();
    const EqFitResult fit = fitEq(file.filters, base);
    EXPECT_LT(fit.largestDifferenceDb, 1.0);
    EXPECT_EQ(scales::freqHz(fit.bands[0].freq), 100);
    EXPECT_EQ(int{fit.bands[0].gain} - kFlatEqGain, -4);
    EXPECT_EQ(scales::freqHz(fit.bands[1].freq), 1000);
    EXPECT_EQ(int{fit.bands[1].gain} - kFlatEqGain, 6);
    EXPECT_EQ(fit.bands[1].q, 2); // Q 1.414
    EXPECT_EQ(scales::freqHz(fit.bands[2].freq), 8000);
    EXPECT_EQ(int{fit.bands[2].gain} - kFlatEqGain, -3);
    for (std::size_t b = 3; b < fit.bands.size(); ++b) {
        EXPECT_EQ(fit.bands[b].gain, kFlatEqGain) << b;
        EXPECT_EQ(fit.bands[b].freq, base[b].freq) << b;
        EXPECT_EQ(fit.bands[b].q, base[b].q) << b;
    }
    // the fitted curve is the one the panel draws for these bands
    EqCurve curve(EqCurve::kMaxBands);
    curve.recompute(fit.bands);
    EXPECT_EQ(curve.sums(), fit.fitted);
}

TEST(EqFitTest, UnreachableFiltersReportTheirLargestDifference) {
    // 27 dB is beyond the unit's +12 dB: the report says how far off it is
    const EqFile file = parseEqFile("Filter 1: ON PK Fc 1000 Hz Gain 27 dB Q 1.0\n");
    const EqFitResult fit = fitEq(file.filters, defaultBands());
    EXPECT_EQ(int{fit.bands[0].gain} - kFlatEqGain, 12);
    EXPECT_GT(fit.largestDifferenceDb, 10.0);
    double peak = 0.0;
    for (int m = 1; m <= kPlotPoints; ++m)
        peak = std::max(peak, std::abs(double(fit.target[static_cast<std::size_t>(m)] - fit.fitted[static_cast<std::size_t>(m)])));
    EXPECT_DOUBLE_EQ(peak, fit.largestDifferenceDb);
}
