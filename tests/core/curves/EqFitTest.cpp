#include "core/curves/EqFit.h"

#include "core/curves/Biquad.h"
#include "core/model/ParameterImage.h"
#include "core/scales/Scales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <span>
#include <string>
#include <vector>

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
            d -= SectionResponseDb(f, fileSection(x));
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

TEST(EqFitTest, SpareBandsNeverMakeTheGoalsFigureWorse) {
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
            const auto figure = [goal](const EqFitResult& r) {
                return goal == FitGoal::Rms ? r.rmsDifferenceDb : r.largestDifferenceDb;
            };
            EXPECT_LE(figure(more), figure(fewer) + 1e-12);
            EXPECT_LE(fewer.fittedBands, int(file.filters.size()));
            EXPECT_GE(more.fittedBands, fewer.fittedBands);
            EXPECT_LE(more.fittedBands, kOutEqBands);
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

namespace {

// What the labels promise: a band names a line only when it stands for it
// (near in frequency, of the same sign), a line is named once at most, and
// every line no band names is listed as not matched.
void expectHonestLabels(const EqFile& file, const EqFitResult& fit, std::span<const EqCurve::Band> base) {
    std::vector<int> named;
    for (std::size_t k = 0; k < std::size_t(fit.fittedBands); ++k) {
        const EqCurve::Band& band = fit.bands[k];
        EXPECT_NE(band.gain, kFlatEqGain) << k;
        if (fit.lines[k] == kAddedBand)
            continue;
        const auto f = std::find_if(file.filters.begin(), file.filters.end(),
                                    [&](const FileFilter& x) { return x.line == fit.lines[k]; });
        ASSERT_NE(f, file.filters.end()) << k;
        EXPECT_EQ(f->kind, FilterKind::Peaking) << k;
        EXPECT_EQ(band.gain > kFlatEqGain, f->gain > 0.0) << k;
        EXPECT_LE(std::abs(std::log2(scales::freqHz(band.freq) / f->fc)), 1.0) << k;
        named.push_back(fit.lines[k]);
    }
    // the bands that name a line come first, in the file's order
    EXPECT_TRUE(std::is_sorted(named.begin(), named.end()));
    EXPECT_EQ(std::adjacent_find(named.begin(), named.end()), named.end());
    for (const FileFilter& f : file.filters) {
        const bool isNamed = std::find(named.begin(), named.end(), f.line) != named.end();
        const bool unmatched =
            std::find(fit.unmatchedLines.begin(), fit.unmatchedLines.end(), f.line) != fit.unmatchedLines.end();
        EXPECT_NE(isNamed, unmatched) << f.line;
    }
    EXPECT_TRUE(std::is_sorted(fit.unmatchedLines.begin(), fit.unmatchedLines.end()));
    for (std::size_t k = std::size_t(fit.fittedBands); k < fit.bands.size(); ++k) {
        EXPECT_EQ(fit.lines[k], 0) << k;
        EXPECT_EQ(fit.bands[k], (EqCurve::Band{base[k].freq, kFlatEqGain, base[k].q})) << k;
    }
}

} // namespace

TEST(EqFitTest, EachFittedBandNamesTheLineItStandsForOrIsAdded) {
    const auto base = defaultBands();
    for (const char* text : kRandomRooms) {
        SCOPED_TRACE(text);
        const EqFile file = parseEqFile(text);
        for (const FitGoal goal : {FitGoal::Rms, FitGoal::Largest}) {
            FitOptions options;
            options.goal = goal;
            expectHonestLabels(file, fitEq(file.filters, base, options), base);
        }
    }
}

TEST(EqFitTest, BandsThatStandForNoLineReadAddedAndTheLinesNotMatched) {
    const auto base = defaultBands();
    const struct {
        const char* name;
        const char* text;
        std::vector<int> unmatched; // lines that must read "not matched"
        bool added;                 // a band must read "(added)"
    } cases[] = {
        // a filter too small for a whole-dB band takes none, and the band a
        // spare goes to elsewhere stands for no line
        {"a filter too small for a band", "Filter 1: ON PK Fc 120 Hz Gain -6.0 dB Q 4.00\n"
                                          "Filter 2: ON PK Fc 485 Hz Gain -0.3 dB Q 2.00\n"
                                          "Filter 3: ON PK Fc 3000 Hz Gain 4.0 dB Q 0.60\n",
         {2}, true},
        // a boost and a cut that almost cancel: no band of either sign
        // stands for the other
        {"a boost and a cut that cancel", "Filter 1: ON PK Fc 1000 Hz Gain 6.0 dB Q 2.00\n"
                                          "Filter 2: ON PK Fc 1000 Hz Gain -5.0 dB Q 2.00\n"
                                          "Filter 3: ON PK Fc 100 Hz Gain -8.0 dB Q 1.00\n",
         {}, false},
        // a shelf has no band of its own: the bands make it together
        {"a shelf", "Filter 1: ON LSC Fc 100 Hz Gain 7.0 dB\nFilter 2: ON PK Fc 2000 Hz Gain -4.0 dB Q 2.00\n", {1}, true},
        // two filters close together that one band follows best
        {"two filters one band follows", "Filter 1: ON PK Fc 400 Hz Gain -3.0 dB Q 1.00\n"
                                         "Filter 2: ON PK Fc 420 Hz Gain -3.0 dB Q 1.00\n",
         {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EqFile file = parseEqFile(c.text);
        ASSERT_TRUE(file.malformed.empty());
        const EqFitResult fit = fitEq(file.filters, base);
        expectHonestLabels(file, fit, base);
        for (const int line : c.unmatched)
            EXPECT_NE(std::find(fit.unmatchedLines.begin(), fit.unmatchedLines.end(), line), fit.unmatchedLines.end())
                << line;
        if (c.added) {
            EXPECT_NE(std::find(fit.lines.begin(), fit.lines.end(), kAddedBand), fit.lines.end());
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

namespace {

// The rooms of tests/core/curves/data/fit-reference.txt, each with the
// figures the fit gave before spare bands were added while they helped.
struct ReferenceRoom {
    std::string text;
    double rms = 0.0;     // of the fit for the rms
    double largest = 0.0; // of the fit for the largest difference
};

std::vector<ReferenceRoom> referenceRooms() {
    std::ifstream in(QR_CURVES_TEST_DATA "/fit-reference.txt");
    std::vector<ReferenceRoom> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("fit ", 0) == 0) {
            ReferenceRoom r;
            EXPECT_EQ(std::sscanf(line.c_str(), "fit rms %lf largest %lf", &r.rms, &r.largest), 2) << line;
            out.push_back(r);
        } else if (line.rfind("Filter", 0) == 0 && !out.empty()) {
            out.back().text += line + "\n";
        }
    }
    return out;
}

} // namespace

TEST(EqFitTest, OnTheReferenceRoomsTheFitIsNeverFurtherThanBefore) {
    const auto rooms = referenceRooms();
    ASSERT_EQ(rooms.size(), 24u);
    const auto base = defaultBands();
    int closer = 0;
    for (const ReferenceRoom& room : rooms) {
        SCOPED_TRACE(room.text);
        const EqFile file = parseEqFile(room.text);
        ASSERT_TRUE(file.malformed.empty());
        const EqFitResult rms = fitEq(file.filters, base);
        EXPECT_LE(rms.rmsDifferenceDb, room.rms + 1e-8);
        FitOptions largest;
        largest.goal = FitGoal::Largest;
        EXPECT_LE(fitEq(file.filters, base, largest).largestDifferenceDb, room.largest + 1e-8);
        closer += rms.rmsDifferenceDb < room.rms - 0.01;
    }
    // the spare bands help on most of them
    EXPECT_GE(closer, 12);
}

TEST(EqFitTest, TheFitIsNeverFurtherThanTheFilesOwnBands) {
    // (the random rooms above are checked so with the spare bands)
    std::vector<std::string> files;
    for (const ReferenceRoom& room : referenceRooms())
        files.push_back(room.text);
    // more filters than bands, and shelves
    std::string many;
    for (int k = 1; k <= 18; ++k)
        many += "Filter " + std::to_string(k) + ": ON PK Fc " + std::to_string(int(30 * std::pow(1.42, k))) +
                " Hz Gain " + std::to_string((k % 2 ? -4 : 3) + k % 3) + " dB Q " + std::to_string(1 + k % 4) + "\n";
    files.push_back(many);
    files.push_back(many + "Filter 19: ON LSC Fc 90 Hz Gain 5 dB\nFilter 20: ON HS Fc 9000 Hz Gain -3 dB\n");
    files.push_back("Filter 1: ON LS Fc 120 Hz Gain 7 dB\n");
    const auto base = defaultBands();
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        const EqFile file = parseEqFile(text);
        ASSERT_TRUE(file.malformed.empty());
        for (const FitGoal goal : {FitGoal::Rms, FitGoal::Largest}) {
            FitOptions options;
            options.goal = goal;
            FitOptions own = options;
            own.spareBands = false;
            const EqFitResult fit = fitEq(file.filters, base, options);
            const EqFitResult alone = fitEq(file.filters, base, own);
            const auto figure = [goal](const EqFitResult& r) {
                return goal == FitGoal::Rms ? r.rmsDifferenceDb : r.largestDifferenceDb;
            };
            EXPECT_LE(figure(fit), figure(alone) + 1e-12);
            EXPECT_LE(fit.fittedBands, kOutEqBands);
        }
    }
}

TEST(EqFitTest, ShelvesAndFiltersBeyondFifteenAreInTheTargetAndTheFigures) {
    // a +7 dB low shelf with three peaking filters: the figures are taken
    // against all four, and the bands follow the shelf too
    const EqFile withShelf = parseEqFile("Filter 1: ON LSC Fc 120 Hz Gain 7.0 dB\n"
                                         "Filter 2: ON PK Fc 400 Hz Gain -3.0 dB Q 2.00\n"
                                         "Filter 3: ON PK Fc 2500 Hz Gain 2.0 dB Q 1.00\n"
                                         "Filter 4: ON PK Fc 8000 Hz Gain -4.0 dB Q 3.00\n");
    ASSERT_EQ(withShelf.filters.size(), 4u);
    const auto base = defaultBands();
    const EqFitResult fit = fitEq(withShelf.filters, base);
    const Checked checked = checkedFigures(withShelf.filters, fit);
    EXPECT_NEAR(fit.largestDifferenceDb, checked.largest, 1e-9);
    EXPECT_NEAR(fit.rmsDifferenceDb, checked.rms, 1e-9);
    EXPECT_LT(fit.largestDifferenceDb, 2.0);
    EXPECT_NEAR(fit.target[1], 7.0, 0.2);
    EXPECT_GT(fit.fittedBands, 3);

    // 18 filters: all 18 make the target, fitted into the 15 bands
    std::string text;
    for (int k = 1; k <= 18; ++k)
        text += "Filter " + std::to_string(k) + ": ON PK Fc " + std::to_string(int(25 * std::pow(1.45, k))) +
                " Hz Gain " + (k % 3 ? "-3.5" : "2.5") + " dB Q 1.50\n";
    const EqFile eighteen = parseEqFile(text);
    ASSERT_EQ(eighteen.filters.size(), 18u);
    const EqFitResult many = fitEq(eighteen.filters, base);
    EXPECT_EQ(many.fittedBands, kOutEqBands);
    const PointArray all = fileResponse(eighteen.filters);
    EXPECT_EQ(many.target, all);
    const Checked manyChecked = checkedFigures(eighteen.filters, many);
    EXPECT_NEAR(many.rmsDifferenceDb, manyChecked.rms, 1e-9);
    EXPECT_LT(many.rmsDifferenceDb, 0.6);
}
