#include "core/curves/EqFit.h"

#include "core/curves/Biquad.h"
#include "core/model/ParameterImage.h"
#include "core/scales/Scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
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

// The difference between the file's response and the bands' at 1001
// log-spaced points from 20 Hz to 20 kHz, worked out here point by point.
struct Checked {
    double largest = 0.0;
    double rms = 0.0;
};
Checked checkedFigures(std::span<const FileFilter> filters, const EqFitResult& fit) {
    Checked out;
    double squares = 0.0;
    constexpr int n = 1001;
    for (int i = 0; i < n; ++i) {
        const double f = 20.0 * std::pow(10.0, 3.0 * i / (n - 1));
        double d = 0.0;
        for (const EqCurve::Band& b : fit.bands)
            d += SectionResponseDb(f, EqCurve::design(b));
        for (const FileFilter& x : filters)
            d -= SectionResponseDb(f, cookbookPeaking(x.fc, x.gain, x.q));
        out.largest = std::max(out.largest, std::abs(d));
        squares += d * d;
    }
    out.rms = std::sqrt(squares / n);
    return out;
}

// Room corrections as measurement programs write them: random centres from
// 20 Hz to 16 kHz, gains from -12 to +6 dB, Q from 0.5 to 8.
const char* const kRandomRooms[] = {
    "Filter 1: ON PK Fc 77.9 Hz Gain 2.6 dB Q 3.83\n",
    "Filter 1: ON PK Fc 3637 Hz Gain -2.6 dB Q 2.15\nFilter 2: ON PK Fc 274 Hz Gain -5.8 dB Q 4.20\n"
    "Filter 3: ON PK Fc 1630 Hz Gain 4.3 dB Q 0.62\n",
    "Filter 1: ON PK Fc 43.9 Hz Gain -5.4 dB Q 4.78\nFilter 2: ON PK Fc 172 Hz Gain -9.4 dB Q 2.49\n"
    "Filter 3: ON PK Fc 2278 Hz Gain -0.7 dB Q 1.64\nFilter 4: ON PK Fc 121 Hz Gain -5.3 dB Q 1.32\n",
    "Filter 1: ON PK Fc 619 Hz Gain 5.6 dB Q 0.95\nFilter 2: ON PK Fc 1545 Hz Gain 5.3 dB Q 1.56\n"
    "Filter 3: ON PK Fc 8817 Hz Gain -9.0 dB Q 5.07\nFilter 4: ON PK Fc 371 Hz Gain -8.4 dB Q 1.17\n"
    "Filter 5: ON PK Fc 86.2 Hz Gain -7.6 dB Q 3.47\nFilter 6: ON PK Fc 611 Hz Gain -7.4 dB Q 0.94\n",
    "Filter 1: ON PK Fc 1053 Hz Gain -4.9 dB Q 6.38\nFilter 2: ON PK Fc 624 Hz Gain -5.7 dB Q 4.88\n"
    "Filter 3: ON PK Fc 10406 Hz Gain -11.1 dB Q 2.51\nFilter 4: ON PK Fc 27.9 Hz Gain 2.8 dB Q 0.66\n"
    "Filter 5: ON PK Fc 325 Hz Gain 3.6 dB Q 4.57\nFilter 6: ON PK Fc 10731 Hz Gain -9.1 dB Q 0.65\n"
    "Filter 7: ON PK Fc 4526 Hz Gain 4.6 dB Q 0.75\nFilter 8: ON PK Fc 13233 Hz Gain -1.1 dB Q 4.35\n",
    "Filter 1: ON PK Fc 31.5 Hz Gain -7.2 dB Q 5.10\nFilter 2: ON PK Fc 48.0 Hz Gain -3.9 dB Q 2.20\n"
    "Filter 3: ON PK Fc 66.3 Hz Gain -10.5 dB Q 6.70\nFilter 4: ON PK Fc 92.1 Hz Gain 2.4 dB Q 1.10\n"
    "Filter 5: ON PK Fc 140 Hz Gain -6.6 dB Q 3.90\nFilter 6: ON PK Fc 205 Hz Gain -2.8 dB Q 0.80\n"
    "Filter 7: ON PK Fc 318 Hz Gain 3.1 dB Q 2.60\nFilter 8: ON PK Fc 505 Hz Gain -4.4 dB Q 1.70\n"
    "Filter 9: ON PK Fc 760 Hz Gain -1.6 dB Q 7.40\nFilter 10: ON PK Fc 1210 Hz Gain 1.9 dB Q 0.58\n"
    "Filter 11: ON PK Fc 2050 Hz Gain -5.2 dB Q 3.30\nFilter 12: ON PK Fc 3320 Hz Gain -8.1 dB Q 1.40\n"
    "Filter 13: ON PK Fc 5400 Hz Gain 4.8 dB Q 4.90\nFilter 14: ON PK Fc 8800 Hz Gain -3.3 dB Q 0.95\n"
    "Filter 15: ON PK Fc 14100 Hz Gain -11.6 dB Q 2.75\n",
};

// The exhaustive search's table, built once for all the tests here.
const ExhaustiveFitTable& exhaustive() {
    static const ExhaustiveFitTable table;
    return table;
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
    // 27 dB is beyond the unit's +12 dB for one band: the report says how
    // far off it is
    const EqFile file = parseEqFile("Filter 1: ON PK Fc 1000 Hz Gain 27 dB Q 1.0\n");
    FitOptions oneBand;
    oneBand.spareBands = false;
    const EqFitResult fit = fitEq(file.filters, defaultBands(), oneBand);
    EXPECT_EQ(int{fit.bands[0].gain} - kFlatEqGain, 12);
    EXPECT_GT(fit.largestDifferenceDb, 10.0);
    double peak = 0.0;
    for (int m = 1; m <= kPlotPoints; ++m)
        peak = std::max(peak, std::abs(double(fit.target[static_cast<std::size_t>(m)] - fit.fitted[static_cast<std::size_t>(m)])));
    // taken at more points than the plot's, so never below the plot's own
    EXPECT_GE(fit.largestDifferenceDb, peak - 1e-4);
    EXPECT_NEAR(checkedFigures(file.filters, fit).largest, fit.largestDifferenceDb, 1e-9);
}

TEST(EqFitTest, FastSearchGivesTheBandsOfTheExhaustiveSearch) {
    FitOptions twoPasses; // the fit as it was: two passes, no spare bands
    twoPasses.passes = 2;
    twoPasses.spareBands = false;
    FitOptions largest;
    largest.goal = FitGoal::Largest;
    const struct {
        const char* name;
        FitOptions options;
    } ways[] = {{"closest rms", {}}, {"two passes", twoPasses}, {"largest", largest}};
    const auto base = defaultBands();
    for (const char* text : kRandomRooms) {
        const EqFile file = parseEqFile(text);
        ASSERT_TRUE(file.malformed.empty()) << text;
        for (const auto& way : ways) {
            if (way.options.goal == FitGoal::Largest && file.filters.size() > 4)
                continue; // the exhaustive minimax takes long; two files show it
            SCOPED_TRACE(std::string(way.name) + ": " + text);
            const EqFitResult fast = fitEq(file.filters, base, way.options);
            const EqFitResult slow = fitEqExhaustive(file.filters, base, way.options, exhaustive());
            EXPECT_EQ(fast.bands, slow.bands);
            EXPECT_EQ(fast.lines, slow.lines);
            EXPECT_EQ(fast.largestDifferenceDb, slow.largestDifferenceDb);
        }
    }
}

TEST(EqFitTest, SpareBandsNeverMakeTheErrorWorse) {
    const auto base = defaultBands();
    int helped = 0;
    for (const char* text : kRandomRooms) {
        const EqFile file = parseEqFile(text);
        for (const FitGoal goal : {FitGoal::Rms, FitGoal::Largest}) {
            SCOPED_TRACE(text);
            FitOptions with;
            with.goal = goal;
            FitOptions without = with;
            without.spareBands = false;
            const EqFitResult more = fitEq(file.filters, base, with);
            const EqFitResult fewer = fitEq(file.filters, base, without);
            EXPECT_LE(more.largestDifferenceDb, fewer.largestDifferenceDb + 1e-12);
            EXPECT_LE(more.rmsDifferenceDb, fewer.rmsDifferenceDb + 1e-12);
            EXPECT_EQ(fewer.fittedBands, int(file.filters.size()));
            EXPECT_GE(more.fittedBands, fewer.fittedBands);
            EXPECT_LE(more.fittedBands, kMaxImportFilters);
            helped += more.fittedBands > fewer.fittedBands;
        }
    }
    EXPECT_GT(helped, 0); // the rooms leave something to add
}

TEST(EqFitTest, ReportedFiguresMatchAThousandPointEvaluation) {
    const auto base = defaultBands();
    for (const char* text : kRandomRooms) {
        const EqFile file = parseEqFile(text);
        for (const FitGoal goal : {FitGoal::Rms, FitGoal::Largest}) {
            SCOPED_TRACE(text);
            FitOptions options;
            options.goal = goal;
            const EqFitResult fit = fitEq(file.filters, base, options);
            const Checked checked = checkedFigures(file.filters, fit);
            EXPECT_NEAR(fit.largestDifferenceDb, checked.largest, 1e-9);
            EXPECT_NEAR(fit.rmsDifferenceDb, checked.rms, 1e-9);
        }
    }
}

TEST(EqFitTest, MorePassesAndTheLargestGoalGetCloser) {
    const auto base = defaultBands();
    FitOptions twoPasses;
    twoPasses.passes = 2;
    twoPasses.spareBands = false;
    FitOptions untilDone;
    untilDone.spareBands = false;
    FitOptions largest;
    largest.goal = FitGoal::Largest;
    for (const char* text : kRandomRooms) {
        SCOPED_TRACE(text);
        const EqFile file = parseEqFile(text);
        const EqFitResult two = fitEq(file.filters, base, twoPasses);
        const EqFitResult done = fitEq(file.filters, base, untilDone);
        // the passes make the rms at the plot points no larger
        double twoSquares = 0.0, doneSquares = 0.0;
        for (std::size_t m = 1; m <= std::size_t(kPlotPoints); ++m) {
            twoSquares += std::pow(double(two.fitted[m] - two.target[m]), 2);
            doneSquares += std::pow(double(done.fitted[m] - done.target[m]), 2);
        }
        EXPECT_LE(doneSquares, twoSquares * (1 + 1e-6) + 1e-9);
        const EqFitResult rms = fitEq(file.filters, base);
        EXPECT_LE(fitEq(file.filters, base, largest).largestDifferenceDb, rms.largestDifferenceDb);
    }
}

TEST(EqFitTest, EachFittedBandNamesItsFileLineOrAdded) {
    const auto base = defaultBands();
    for (const char* text : kRandomRooms) {
        SCOPED_TRACE(text);
        const EqFile file = parseEqFile(text);
        const EqFitResult fit = fitEq(file.filters, base);
        const std::size_t n = file.filters.size();
        // the file's filters in its order, then the added bands
        for (std::size_t k = 0; k < n; ++k)
            EXPECT_EQ(fit.lines[k], file.filters[k].line) << k;
        for (std::size_t k = n; k < std::size_t(fit.fittedBands); ++k) {
            EXPECT_EQ(fit.lines[k], kAddedBand) << k;
            EXPECT_NE(fit.bands[k].gain, kFlatEqGain) << k;
        }
        for (std::size_t k = std::size_t(fit.fittedBands); k < fit.bands.size(); ++k) {
            EXPECT_EQ(fit.lines[k], 0) << k;
            EXPECT_EQ(fit.bands[k], (EqCurve::Band{base[k].freq, kFlatEqGain, base[k].q})) << k;
        }
    }
}

TEST(EqFitTest, BandsNameTheFilterTheyStandForAfterThePasses) {
    // Two filters close together: the passes may let them trade places,
    // but each band names the filter nearest to it.
    const EqFile file = parseEqFile("Filter 1: ON PK Fc 2000 Hz Gain -6 dB Q 2.0\n"
                                    "Filter 2: ON PK Fc 60 Hz Gain -8 dB Q 4.0\n"
                                    "Filter 3: ON PK Fc 75 Hz Gain 3 dB Q 3.0\n");
    const EqFitResult fit = fitEq(file.filters, defaultBands());
    for (std::size_t k = 0; k < 3; ++k) {
        const double hz = scales::freqHz(fit.bands[k].freq);
        EXPECT_LT(std::abs(std::log2(hz / file.filters[k].fc)), 0.5) << k << ": " << hz;
    }
}

TEST(EqFitTest, TheSearchKeepsAtMostTwoMegabytes) {
    fitEq(parseEqFile(kRandomRooms[0]).filters, defaultBands());
    EXPECT_LE(fitTableBytes(), std::size_t(2) << 20);
}
