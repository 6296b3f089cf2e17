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

// The differences a fit reports are taken at this many log-spaced points
// from 20 Hz to 20 kHz, more than the 300 plot points: between those a
// narrow filter's peak can hide.
inline constexpr int kCheckPoints = 1001;
// Point i (0..kCheckPoints - 1): 20 * 10^(3 i / (kCheckPoints - 1)) Hz.
double checkPointHz(int i);

// What the fit makes small: the rms of the difference between the file's
// response and the bands' (the default), or its largest value.
enum class FitGoal { Rms, Largest };

struct FitOptions {
    FitGoal goal = FitGoal::Rms;
    // A file with fewer filters than an output has bands may get more
    // bands than filters, one at a time while each makes the result closer.
    bool spareBands = true;
    // Passes of each band again against the others: 0 repeats them until a
    // pass improves nothing.
    int passes = 0;
};

// lines[] of a band the fit added for a file with fewer filters.
inline constexpr int kAddedBand = -1;

struct EqFitResult {
    // Every band of the output: the fitted bands on bands 1..fittedBands,
    // the rest as in the base with a flat gain.
    std::array<EqCurve::Band, EqCurve::kMaxBands> bands{};
    // The 1-based file line each fitted band stands for, kAddedBand for a
    // band added to a file of fewer filters, 0 for a band left as it was.
    std::array<int, EqCurve::kMaxBands> lines{};
    int fittedBands = 0;
    PointArray target{}; // the file's response at the plot points
    PointArray fitted{}; // the quantised response, as the panel draws it
    // The difference between the two at the kCheckPoints, 20 Hz..20 kHz.
    double largestDifferenceDb = 0.0;
    double rmsDifferenceDb = 0.0;
};

// Chooses a frequency step (0..69), a whole-dB gain step and one of the
// unit's five Q values for each filter by comparing the responses at the
// plot points, not the numbers: the two designs give different curves for
// the same nominal Q. Each band first alone, then again against what the
// others leave, so that overlapping filters share the work. At most
// kMaxImportFilters filters; the caller refuses more. base holds the
// output's current bands (frequency and Q of the bands left flat are
// kept).
//
// The search scores every setting on a third of the plot points from a
// small table kept for the life of the process and settles among the best
// few on all points; it gives the bands of the exhaustive search below.
EqFitResult fitEq(std::span<const FileFilter> filters, std::span<const EqCurve::Band> base,
                  const FitOptions& options = {});

// Every band setting's response at every plot point (12.8 MB): the
// exhaustive search, which the fast one is checked and timed against.
class ExhaustiveFitTable {
public:
    ExhaustiveFitTable();
    const float* row(int candidate) const;

private:
    std::vector<float> db_;
};
EqFitResult fitEqExhaustive(std::span<const FileFilter> filters, std::span<const EqCurve::Band> base,
                            const FitOptions& options, const ExhaustiveFitTable& table);

// Bytes the fast search keeps for the life of the process once a fit ran.
std::size_t fitTableBytes();

} // namespace qr::curves
