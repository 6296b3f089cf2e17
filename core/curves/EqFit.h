#pragma once

#include "core/curves/EqCurve.h"
#include "core/curves/PlotTables.h"
#include "core/curves/Section.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qr::curves {

// A parametric-filter text file as room-measurement and system-wide EQ
// software writes it: "Filter 1: ON PK Fc 125 Hz Gain -3.5 dB Q 2.50" (the
// number may be missing: "Filter: ON PK ..."), a "Preamp: -6 dB" line,
// header lines. Only enabled peaking filters are taken.
struct FileFilter {
    int line = 0;        // 1-based
    double fc = 0.0;     // Hz
    double gain = 0.0;   // dB
    double q = 0.0;
};

struct FileLine {
    int line = 0;        // 1-based
    std::string text;    // as in the file, without the line end
    std::string reason;  // "not a peaking filter (LSC)", "no number after Fc"
};

struct EqFile {
    std::vector<FileFilter> filters;
    std::vector<FileLine> skipped;   // other types, disabled filters, preamp, other text
    std::vector<FileLine> malformed; // filter lines that cannot be read
};

EqFile parseEqFile(std::string_view text);

// "line 6: Filter 3: ON LSC Fc 80 Hz ... (not a peaking filter (LSC))"
std::string describeLine(const FileLine& line);

// Why a file cannot be imported as it stands. An empty summary means it
// can; otherwise nothing is imported, and lines names each line that
// cannot be read. A file with more filters than an output has bands is
// refused whole, so the user chooses which to drop.
struct ImportRefusal {
    std::string summary; // "has lines that cannot be read; nothing was imported"
    std::vector<std::string> lines;
};
ImportRefusal importRefusal(const EqFile& file);

// The peaking section of the common design (the audio-EQ cookbook) at the
// unit's sample rate, normalised so the leading denominator coefficient is 1.
Section cookbookPeaking(double fc, double gain, double q);

// Sum of the file filters' responses at every plot point (entry 0 unused).
PointArray fileResponse(std::span<const FileFilter> filters);

// The most filters an output's equaliser takes.
inline constexpr int kMaxImportFilters = EqCurve::kMaxBands;

struct EqFitResult {
    // Every band of the output: the fitted filters on bands 1..n, the rest
    // as in the base with a flat gain.
    std::array<EqCurve::Band, EqCurve::kMaxBands> bands{};
    PointArray target{}; // the file's response
    PointArray fitted{}; // the quantised response, as the panel draws it
    double largestDifferenceDb = 0.0; // over the plot points, 20 Hz..20 kHz
};

// Chooses for each filter a frequency step (0..69), a whole-dB gain step
// and one of the unit's five Q values by comparing the responses at the
// plot points, not the numbers: the two designs give different curves for
// the same nominal Q. At most kMaxImportFilters filters; the caller refuses
// more. base holds the output's current bands (frequency and Q of the bands
// left flat are kept).
EqFitResult fitEq(std::span<const FileFilter> filters, std::span<const EqCurve::Band> base);

} // namespace qr::curves
