/*
 * Checks parseEqFile, which reads filter-settings text into enabled filters and lists skipped and
 * malformed lines with their line numbers and reasons. It also checks the helpers built on the
 * parse: fileSection, fitEq, fileResponse, importRefusal, describeLine and filterText. Most tests
 * write the same filters two ways, padded with decimal commas or shelf slopes on one side and
 * plain with explicit Q on the other, then require equal kinds, gains, biquad coefficients and fit
 * results. Shelves named by slope are expected to turn into corner shelves whose frequency and Q
 * follow from the cookbook formulas given by shelfQ and corner.
 */
#include "core/curves/EqFile.h"

#include "core/curves/Biquad.h"
#include "core/curves/EqFit.h"
#include "core/model/ParameterImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace qr;
using namespace qr::curves;

namespace {

// Twelve significant digits, so that a computed Q or frequency written into plain text reads back
// close enough for the 1e-9 coefficient check.
std::string fixed(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.12g", v);
    return buf;
}

// The Q of the cookbook's shelf of slope S (1: 12 dB per octave) at a gain.
double shelfQ(double slopeDbPerOctave, double gain) {
    // A is the amplitude 10^(gain/40) and S = slope / 12. For slope 12, S = 1, so Q = 1 / sqrt(2)
    // = 0.7071067812 at any gain; the plain texts write exactly that.
    const double A = std::pow(10.0, gain / 40.0);
    return 1.0 / std::sqrt((A + 1.0 / A) * (12.0 / slopeDbPerOctave - 1.0) + 2.0);
}

// A centre-frequency shelf's corner: moved by half its slope's width.
double corner(double fc, double gain, double slopeDbPerOctave, bool low) {
    // The shift is 10^(|gain| / 80 / S) with S = slope / 12. For example, corner(100, 6, 12, true)
    // gives 10^0.075 ≈ 1.189, so the corner moves up to about 118.9 Hz.
    const double half = std::pow(10.0, std::abs(gain) / 80.0 / (slopeDbPerOctave / 12.0));
    return low ? fc * half : fc / half;
}

// Every output band at its default frequency, flat gain and Q step 2; this is the starting point
// that fitEq adjusts.
std::array<EqCurve::Band, kOutEqBands> factoryBands() {
    std::array<EqCurve::Band, kOutEqBands> bands{};
    for (std::size_t b = 0; b < bands.size(); ++b)
        bands[b] = {kOutEqFreqDefaults[b], kFlatEqGain, 2};
    return bands;
}

// A tolerance of 1e-9 per coefficient, so the two spellings must design practically the same
// biquad.
void expectSameSection(const Section& a, const Section& b) {
    EXPECT_NEAR(a.b0, b.b0, 1e-9);
    EXPECT_NEAR(a.b1, b.b1, 1e-9);
    EXPECT_NEAR(a.b2, b.b2, 1e-9);
    EXPECT_NEAR(a.a1, b.a1, 1e-9);
    EXPECT_NEAR(a.a2, b.a2, 1e-9);
}

} // namespace

TEST(EqFileTest, ReadsNumberedAndUnnumberedFilterLinesAndSkipsTheRest) {
    const std::string text = "Filter Settings file\r\n"
                             "\r\n"
                             "Preamp: -6.2 dB\r\n"
                             "Filter 1: ON PK Fc 125 Hz Gain -3.5 dB Q 2.50\r\n"
                             "Filter: ON PK Fc 1.6 kHz Gain +4.0 dB Q 1.00\r\n"
                             "Filter 3: ON LSC Fc 100 Hz Gain 5.0 dB Q 0.71\r\n"
                             "Filter 4: OFF PK Fc 300 Hz Gain 2.0 dB Q 1.00\r\n"
                             "Filter 5: ON None\r\n"
                             "Filter 6: ON LP Fc 80 Hz\r\n";
    // "1.6 kHz" must come back as 1600 Hz, and an unnumbered "Filter:" line is accepted.
    const EqFile f = parseEqFile(text);
    ASSERT_EQ(f.filters.size(), 3u);
    // Line numbers count from 1 over the whole text.
    EXPECT_EQ(f.filters[0].line, 4);
    EXPECT_DOUBLE_EQ(f.filters[0].fc, 125.0);
    EXPECT_DOUBLE_EQ(f.filters[0].gain, -3.5);
    EXPECT_DOUBLE_EQ(f.filters[0].q, 2.5);
    EXPECT_EQ(f.filters[1].line, 5);
    EXPECT_DOUBLE_EQ(f.filters[1].fc, 1600.0);
    EXPECT_DOUBLE_EQ(f.filters[1].gain, 4.0);
    EXPECT_EQ(f.filters[2].line, 6);
    EXPECT_EQ(f.filters[2].kind, FilterKind::LowShelf);
    EXPECT_TRUE(f.filters[2].corner);
    EXPECT_DOUBLE_EQ(f.filters[2].q, 0.71);
    EXPECT_EQ(f.peakingCount(), 2);
    EXPECT_EQ(f.shelfCount(), 1);
    EXPECT_FALSE(f.decimalComma);
    EXPECT_TRUE(f.malformed.empty());
    ASSERT_EQ(f.skipped.size(), 5u);
    EXPECT_EQ(f.skipped[0].line, 1);
    EXPECT_EQ(f.skipped[1].line, 3);
    EXPECT_EQ(f.skipped[2].reason, "filter is off");
    EXPECT_EQ(f.skipped[3].line, 8);
    EXPECT_EQ(f.skipped[3].reason, "no filter set (None)");
    EXPECT_EQ(f.skipped[4].text, "Filter 6: ON LP Fc 80 Hz");
    EXPECT_EQ(f.skipped[4].reason, "not a peaking filter or a shelf (LP)");
}

// Each way the programs write a file, against the same filters written
// plainly: the same filters are read, and they fit the same.
TEST(EqFileTest, EachWayOfWritingReadsAsTheSameFiltersWrittenPlainly) {
    // Frequency grows by a factor of 1.45 from 25 Hz, gains alternate between boosts and cuts, and
    // Q cycles through 0.8..2.2, so eighteen distinct filters are written in both styles.
    std::string eighteen, eighteenPlain;
    for (int k = 1; k <= 18; ++k) {
        const double fc = 25.0 * std::pow(1.45, k - 1);
        const double gain = (k % 3 == 0 ? 2.5 : -3.5) + 0.1 * k;
        const double q = 0.8 + 0.35 * (k % 5);
        char comma[200], plain[200];
        // REW in a German locale: padded columns, decimal commas, the
        // frequency with one decimal
        std::snprintf(comma, sizeof comma, "Filter %2d: ON  PK       Fc %7.1f Hz  Gain %5.1f dB  Q %5.2f\r\n", k, fc,
                      gain, q);
        // The format's only '.' characters come from the numbers, so swapping every one gives
        // decimal commas throughout.
        for (char* c = comma; *c; ++c)
            if (*c == '.')
                *c = ',';
        std::snprintf(plain, sizeof plain, "Filter %d: ON PK Fc %.1f Hz Gain %.1f dB Q %.2f\n", k, fc, gain, q);
        eighteen += comma;
        eighteenPlain += plain;
    }
    // A 12 dB slope keeps the corner frequency and gives Q 0.7071067812, while a 6 dB high shelf
    // moves its corner down and takes shelfQ(6, -2), as the plain line spells out.
    eighteen += "Filter 19: ON  LSC 12 dB Fc    45,0 Hz  Gain   4,5 dB\r\n"
                "Filter 20: ON  HS 6dB   Fc  9000,0 Hz  Gain  -2,0 dB\r\n";
    // Only comma-separated and plain filters are compared; the padded text also tests columns of
    // varying width.
    eighteenPlain += "Filter 19: ON LSC Fc 45 Hz Gain 4.5 dB Q 0.7071067812\n"
                     "Filter 20: ON HSC Fc " + fixed(corner(9000, -2, 6, false)) + " Hz Gain -2 dB Q " +
                     fixed(shelfQ(6, -2)) + "\n";

    // name labels the case in the failure trace; text is the file as written, and plain is the
    // same filters as simple single-spaced lines with decimal points and explicit Q.
    const struct {
        const char* name;
        std::string text;
        std::string plain;
    } cases[] = {
        {"decimal commas as REW writes them in a German locale",
         "Filter Settings file\r\n\r\nRoom EQ V5.20.13\r\nDated: 12.03.2024 14:23:45\r\n\r\nNotes:Wohnzimmer\r\n\r\n"
         "Equaliser: Generic\r\nAverage 1\r\nPreamp: -5,5 dB\r\n"
         "Filter  1: ON  PK       Fc    20,0 Hz  Gain   4,0 dB  Q  1,00\r\n"
         "Filter  2: ON  PK       Fc   63,5 Hz  Gain  -5,0 dB  Q  4,00\r\n"
         "Filter  3: ON  PK       Fc  1250,0 Hz  Gain  -2,5 dB  Q  1,41\r\n"
         "Filter  4: ON  None\r\n",
         "Filter 1: ON PK Fc 20 Hz Gain 4 dB Q 1\nFilter 2: ON PK Fc 63.5 Hz Gain -5 dB Q 4\n"
         "Filter 3: ON PK Fc 1250 Hz Gain -2.5 dB Q 1.41\n"},
        {"decimal points, padded columns, a UTF-8 byte-order mark and CR LF",
         "\xEF\xBB\xBF"
         "Filter  1: ON  PK       Fc    20.0 Hz  Gain   4.0 dB  Q  1.00\r\n"
         "Filter  2: ON  PK       Fc   63.5 Hz  Gain  -5.0 dB  Q  4.00\r\n",
         "Filter 1: ON PK Fc 20 Hz Gain 4 dB Q 1\nFilter 2: ON PK Fc 63.5 Hz Gain -5 dB Q 4\n"},
        {"extra columns after and between the values",
         "Filter 1: ON PK Fc 100 Hz (100.0) Gain -4.0 dB Q 2.00 BW/60 37 Nominal\n"
         "Filter 2: ON PK Fc 2000 Hz Gain 3.0 dB Q 1.00 ; a note\n",
         "Filter 1: ON PK Fc 100 Hz Gain -4 dB Q 2\nFilter 2: ON PK Fc 2000 Hz Gain 3 dB Q 1\n"},
        {"BW Oct as its Q",
         "Filter 1: ON PK Fc 100 Hz Gain -4.0 dB BW Oct 1.00\nFilter: ON PK Fc 900 Hz Gain 2.0 dB BW Oct 2\n"
         "Filter 3: ON PK Fc 40 Hz Gain -6.0 dB BW Oct 0.5\n",
         "Filter 1: ON PK Fc 100 Hz Gain -4 dB Q " + fixed(std::sqrt(2.0)) +
             "\nFilter: ON PK Fc 900 Hz Gain 2 dB Q " + fixed(2.0 / 3.0) + "\nFilter 3: ON PK Fc 40 Hz Gain -6 dB Q " +
             fixed(std::sqrt(std::sqrt(2.0)) / (std::sqrt(2.0) - 1.0)) + "\n"},
        {"Fc in kHz, apart and joined",
         "Filter 1: ON PK Fc 1.25 kHz Gain -4.0 dB Q 2.00\nFilter 2: ON PK Fc 2kHz Gain 3.0dB Q 1.00\n"
         "Filter 3: ON PK Fc 0.5 KHZ Gain 1 dB Q 3\n",
         "Filter 1: ON PK Fc 1250 Hz Gain -4 dB Q 2\nFilter 2: ON PK Fc 2000 Hz Gain 3 dB Q 1\n"
         "Filter 3: ON PK Fc 500 Hz Gain 1 dB Q 3\n"},
        {"Fc in kHz with a decimal comma", "Filter 1: ON PK Fc 1,25 kHz Gain -4,0 dB Q 2,00\n",
         "Filter 1: ON PK Fc 1250 Hz Gain -4 dB Q 2\n"},
        {"LS and HS, the slope fixed", "Filter 1: ON LS Fc 100 Hz Gain 6.0 dB\nFilter 2: ON HS Fc 8000 Hz Gain -3.0 dB\n",
         "Filter 1: ON LSC Fc " + fixed(corner(100, 6, 10.8, true)) + " Hz Gain 6 dB Q " + fixed(shelfQ(10.8, 6)) +
             "\nFilter 2: ON HSC Fc " + fixed(corner(8000, -3, 10.8, false)) + " Hz Gain -3 dB Q " +
             fixed(shelfQ(10.8, -3)) + "\n"},
        {"LS and HS with the slopes REW names",
         "Filter 1: ON LS 6dB Fc 100 Hz Gain -4.0 dB\nFilter 2: ON LS 12dB Fc 150 Hz Gain 5.0 dB\n"
         "Filter 3: ON HS 6dB Fc 6000 Hz Gain 2.0 dB\nFilter 4: ON HS 12dB Fc 10000 Hz Gain -6.0 dB\n",
         "Filter 1: ON LSC Fc " + fixed(corner(100, -4, 6, true)) + " Hz Gain -4 dB Q " + fixed(shelfQ(6, -4)) +
             "\nFilter 2: ON LSC Fc " + fixed(corner(150, 5, 12, true)) + " Hz Gain 5 dB Q 0.7071067812" +
             "\nFilter 3: ON HSC Fc " + fixed(corner(6000, 2, 6, false)) + " Hz Gain 2 dB Q " + fixed(shelfQ(6, 2)) +
             "\nFilter 4: ON HSC Fc " + fixed(corner(10000, -6, 12, false)) + " Hz Gain -6 dB Q 0.7071067812\n"},
        {"LSC and HSC with a slope, with a Q and with neither",
         "Filter 1: ON LSC 12 dB Fc 80 Hz Gain 6.0 dB\nFilter 2: ON HSC 6 dB Fc 5000 Hz Gain -3.0 dB\n"
         "Filter 3: ON LSC Fc 60 Hz Gain 3.0 dB Q 0.50\nFilter 4: ON HSC Fc 12 kHz Gain 2.0 dB\n"
         "Filter 5: ON LSC 9.0 dB Fc 70.0 Hz Gain -2.5 dB\n",
         "Filter 1: ON LSC Fc 80 Hz Gain 6 dB Q 0.7071067812\nFilter 2: ON HSC Fc 5000 Hz Gain -3 dB Q " +
             fixed(shelfQ(6, -3)) +
             "\nFilter 3: ON LSC Fc 60 Hz Gain 3 dB Q 0.5\nFilter 4: ON HSC Fc 12000 Hz Gain 2 dB Q 0.7071067812\n"
             "Filter 5: ON LSC Fc 70 Hz Gain -2.5 dB Q " + fixed(shelfQ(9, -2.5)) + "\n"},
        {"18 peaking filters and two shelves, with decimal commas", eighteen, eighteenPlain},
    };
    // Both parses are fitted from the same factory bands, so any difference in the fit comes from
    // the parse alone.
    const auto base = factoryBands();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EqFile file = parseEqFile(c.text);
        const EqFile plain = parseEqFile(c.plain);
        // On failure, the message names the first malformed line.
        ASSERT_TRUE(file.malformed.empty()) << describeLine(file.malformed[0]);
        ASSERT_TRUE(plain.malformed.empty()) << describeLine(plain.malformed[0]);
        ASSERT_EQ(file.filters.size(), plain.filters.size());
        ASSERT_FALSE(file.filters.empty());
        for (std::size_t k = 0; k < file.filters.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(file.filters[k].kind, plain.filters[k].kind);
            EXPECT_NEAR(file.filters[k].gain, plain.filters[k].gain, 1e-12);
            // Coefficients are compared, not the parsed fields, because a shelf given by slope and
            // one given by corner and Q are written differently but must design the same section.
            expectSameSection(fileSection(file.filters[k]), fileSection(plain.filters[k]));
        }
        // The fitted band steps must be identical, while the dB errors may differ only by
        // rounding.
        const EqFitResult a = fitEq(file.filters, base);
        const EqFitResult b = fitEq(plain.filters, base);
        EXPECT_EQ(a.bands, b.bands);
        // the last bits of a coefficient move a response near 20 Hz by 1e-5 dB
        EXPECT_NEAR(a.rmsDifferenceDb, b.rmsDifferenceDb, 1e-4);
        EXPECT_NEAR(a.largestDifferenceDb, b.largestDifferenceDb, 1e-4);
    }
}

// The separator is decided for the whole file from its filter and Preamp values; a date in the
// header with dots counts for neither choice.
TEST(EqFileTest, TheDecimalSeparatorIsTheFilesNotTheNumbers) {
    // a German header date does not make a file of decimal points one of
    // commas, nor the reverse
    const EqFile points = parseEqFile("Dated: 12.03.2024\nFilter 1: ON PK Fc 100 Hz Gain -4 dB Q 2.5\n");
    // Whole-number gains and a dotted Q keep the file on decimal points.
    EXPECT_FALSE(points.decimalComma);
    ASSERT_EQ(points.filters.size(), 1u);
    EXPECT_DOUBLE_EQ(points.filters[0].q, 2.5);
    // "-1,5" in the Preamp line fixes commas for the file, so the integers in filter 1 still
    // parse.
    const EqFile commas = parseEqFile("Dated: 12.03.2024\nPreamp: -1,5 dB\nFilter 1: ON PK Fc 100 Hz Gain -4 dB Q 2\n"
                                      "Filter 2: ON PK Fc 200 Hz Gain -1,5 dB Q 1,25\n");
    EXPECT_TRUE(commas.decimalComma);
    ASSERT_EQ(commas.filters.size(), 2u);
    EXPECT_DOUBLE_EQ(commas.filters[1].q, 1.25);

    // one number written the other way is not guessed at: the line is named
    const EqFile mixed = parseEqFile("Filter 1: ON PK Fc 100 Hz Gain -4,0 dB Q 2,00\n"
                                     "Filter 2: ON PK Fc 200 Hz Gain -1.5 dB Q 1,25\n");
    // A separator that disagrees with an earlier line is not guessed at: the line is reported as
    // malformed, naming the number and the line that set the separator.
    ASSERT_EQ(mixed.malformed.size(), 1u);
    EXPECT_EQ(mixed.malformed[0].line, 2);
    EXPECT_EQ(mixed.malformed[0].reason, "\"-1.5\" has a decimal point, but line 1 writes \"-4,0\": expected the "
                                         "file's numbers to use one decimal separator");
    EXPECT_FALSE(importRefusal(mixed).summary.empty());
}

// Text with or without a byte-order mark, and text in a single-byte encoding, all keep skipped
// lines as the same UTF-8, and the mark does not shift line numbers.
TEST(EqFileTest, LinesAreKeptInUtf8WhateverTheFileWasWrittenIn) {
    const std::string utf8 = "Notes:Wohnzimmer, H\xC3\xB6rplatz \xE2\x82\xAC\nFilter 1: ON PK Fc 100 Hz Gain -4 dB Q 2\n";
    const std::string windows = "Notes:Wohnzimmer, H\xF6rplatz \x80\nFilter 1: ON PK Fc 100 Hz Gain -4 dB Q 2\n";
    // The third text holds bytes that are not valid UTF-8; they must be re-encoded to match the
    // UTF-8 expected below.
    for (const std::string& text : {utf8, "\xEF\xBB\xBF" + utf8, windows}) {
        const EqFile f = parseEqFile(text);
        ASSERT_EQ(f.skipped.size(), 1u);
        EXPECT_EQ(f.skipped[0].text, "Notes:Wohnzimmer, H\xC3\xB6rplatz \xE2\x82\xAC");
        ASSERT_EQ(f.filters.size(), 1u);
        EXPECT_EQ(f.filters[0].line, 2);
    }
}

TEST(EqFileTest, MalformedFilterLinesNameWhatWasExpected) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"Filter 1: ON PK Fc abc Hz Gain 1 dB Q 1", "expected the frequency after Fc (a number, then Hz or kHz), found \"abc\""},
        {"Filter 1: ON PK Fc 1k Hz Gain 1 dB Q 1", "expected the frequency after Fc (a number, then Hz or kHz), found \"1k\""},
        {"Filter 1: ON PK Fc", "expected the frequency after Fc (a number, then Hz or kHz), found nothing"},
        {"Filter 1: ON PK Fc 100 Hz Gain loud Q 1", "expected the gain after Gain (a number of dB), found \"loud\""},
        {"Filter 1: ON PK Fc 100 Hz Gain 2 dB Q wide", "expected the Q after Q (a number), found \"wide\""},
        {"Filter 1: ON PK Fc 100 Hz Gain 2 dB BW 50 Hz", "expected the width in octaves after BW (\"BW Oct 0.50\"), found \"50 Hz\""},
        {"Filter 1: ON PK Fc 100 Hz Q 1", "expected Gain and the gain in dB"},
        {"Filter 1: ON PK Gain 2 dB Q 1", "expected Fc and the frequency"},
        {"Filter 1: ON PK Fc 100 Hz Gain 2 dB", "expected Q or BW Oct and the width"},
        {"Filter 1: ON PK Fc 0 Hz Gain 2 dB Q 1", "expected a frequency above 0 Hz and at most 100 kHz, found Fc 0 Hz"},
        {"Filter 1: ON PK Fc 100 Hz Gain 75 dB Q 1", "expected a gain from -60 to +60 dB, found Gain 75 dB"},
        {"Filter 1: ON PK Fc 100 Hz Gain 2 dB Q -1", "expected a Q above 0 and at most 100, found Q -1"},
        {"Filter 1: ON LSC 24 dB Fc 100 Hz Gain 2 dB", "expected a slope above 0 and at most 12 dB per octave, found 24 dB"},
        {"Filter 1: ON LS 6 Fc 100 Hz Gain 2 dB", "expected the slope in dB per octave after LS (\"LS 12 dB\"), found \"6\""},
        {"Filter 1: ON PK Fc 1.000,5 Hz Gain 2 dB Q 1", "expected a number with one decimal separator, found \"1.000,5\""},
        {"Filter 1: MAYBE PK Fc 100 Hz Gain 2 dB Q 1", "expected ON or OFF after \"1:\", found \"MAYBE\""},
        {"Filter 1:", "expected ON or OFF after \"1:\", found nothing"},
        {"Filter: ON", "expected a filter type after ON (PK, LS, HS, LSC, HSC), found nothing"},
    };
    for (const Case& c : cases) {
        const EqFile f = parseEqFile(std::string("Preamp: 0 dB\n") + c.line + "\n");
        ASSERT_EQ(f.malformed.size(), 1u) << c.line;
        EXPECT_EQ(f.malformed[0].line, 2) << c.line;
        EXPECT_EQ(f.malformed[0].text, c.line);
        EXPECT_EQ(f.malformed[0].reason, c.reason) << c.line;
        EXPECT_TRUE(f.filters.empty());
        // describeLine formats as "line N: text (reason)".
        EXPECT_EQ(describeLine(f.malformed[0]), std::string("line 2: ") + c.line + " (" + c.reason + ")");
    }
}

// No limit on the number of peaking filters is enforced at import; a file is refused only when it
// has no enabled peaking filter or shelf.
TEST(EqFileTest, AnyNumberOfFiltersAndShelvesAloneCanBeImported) {
    std::string forty;
    for (int k = 1; k <= 40; ++k)
        forty += "Filter " + std::to_string(k) + ": ON PK Fc " + std::to_string(20 + 40 * k) + " Hz Gain -1.0 dB Q 4\n";
    // An empty summary means the import is not refused.
    EXPECT_TRUE(importRefusal(parseEqFile(forty)).summary.empty());
    EXPECT_TRUE(importRefusal(parseEqFile("Filter 1: ON LS Fc 100 Hz Gain 2.0 dB\n")).summary.empty());
    // A Preamp line and an LP filter only, so nothing importable remains.
    const ImportRefusal nothing = importRefusal(parseEqFile("Preamp: -3 dB\nFilter 1: ON LP Fc 100 Hz\n"));
    EXPECT_EQ(nothing.summary, "holds no enabled peaking filter or shelf");
}

// Each cookbook shelf gives about its full gain at the far end on its own side, about 0 dB on the
// other, and half the gain at the 1 kHz frequency it was given, for both slopes.
TEST(EqFileTest, ShelvesGiveTheirGainOnTheirSideAndHalfAtTheCookbooksFrequency) {
    const struct {
        FilterKind kind;
        double gain;
        double low, high; // expected at 20 Hz and at 20 kHz, roughly
    } cases[] = {
        {FilterKind::LowShelf, 7.0, 7.0, 0.0},
        {FilterKind::LowShelf, -5.0, -5.0, 0.0},
        {FilterKind::HighShelf, 4.0, 0.0, 4.0},
        {FilterKind::HighShelf, -6.0, 0.0, -6.0},
    };
    for (const auto& c : cases) {
        // Slope 1.0 corresponds to 12 dB per octave, as the comment on shelfQ states, and 0.5 to
        // half that.
        for (const double slope : {1.0, 0.5}) {
            const Section s = cookbookShelf(c.kind, 1000.0, c.gain, 0.0, slope);
            EXPECT_NEAR(SectionResponseDb(20.0, s), c.low, 0.1) << c.gain;
            EXPECT_NEAR(SectionResponseDb(20000.0, s), c.high, 0.6) << c.gain;
            // The half-gain point holds to 0.01 dB, much tighter than the edges, which are still
            // moving at 20 Hz and 20 kHz.
            EXPECT_NEAR(SectionResponseDb(1000.0, s), c.gain / 2, 0.01) << c.gain;
        }
    }
    // a low shelf of +7 dB is in the file's response: the target the
    // preview draws dashed
    const EqFile file = parseEqFile("Filter 1: ON LSC Fc 150 Hz Gain 7.0 dB\n");
    // The response spans the plot points: index 1 is the lowest point and kPlotPoints the highest.
    const PointArray target = fileResponse(file.filters);
    EXPECT_NEAR(target[1], 7.0, 0.1);
    EXPECT_NEAR(target[kPlotPoints], 0.0, 0.05);
}

// filterText shows the frequency in Hz even when it was written in kHz, gains with one decimal and
// Q with two, and prefixes shelves with their side and the type and slope as written.
TEST(EqFileTest, FilterTextNamesTheFilterAsTheReportsShowIt) {
    const EqFile f = parseEqFile("Filter 1: ON PK Fc 6300 Hz Gain 2 dB Q 0.7\nFilter 2: ON LSC 12 dB Fc 80 Hz Gain 6 dB\n"
                                 "Filter 3: ON HS Fc 1.25 kHz Gain -2.5 dB Q 0.9\n");
    ASSERT_EQ(f.malformed.size(), 0u);
    ASSERT_EQ(f.filters.size(), 3u);
    // Peaking filters get no type prefix.
    EXPECT_EQ(filterText(f.filters[0]), "Fc 6300 Hz Gain 2.0 dB Q 0.70");
    EXPECT_EQ(filterText(f.filters[1]), "low shelf LSC 12 dB Fc 80 Hz Gain 6.0 dB");
    EXPECT_EQ(filterText(f.filters[2]), "high shelf HS Fc 1250 Hz Gain -2.5 dB Q 0.90");
}
