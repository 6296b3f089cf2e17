#pragma once

#include "core/curves/EqCurve.h"
#include "core/curves/EqFile.h"
#include "core/curves/PlotTables.h"
#include "core/curves/Section.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qr::curves {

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
    // Bands beyond one for each of the file's peaking filters (up to the
    // output's 15), added one at a time while each brings the goal's figure
    // closer; without them the result is "the file's own bands".
    bool spareBands = true;
    // Passes of each band again against the others: 0 repeats them until a
    // pass improves nothing.
    int passes = 0;
};

// lines[] of a band that stands for no line of the file.
inline constexpr int kAddedBand = -1;

struct EqFitResult {
    // Every band of the output: the fitted bands on bands 1..fittedBands,
    // the rest as in the base with a flat gain.
    std::array<EqCurve::Band, EqCurve::kMaxBands> bands{};
    // The 1-based line of the peaking filter each fitted band stands for:
    // one near it in frequency and of the same sign, each line named by one
    // band at most. kAddedBand for a band that stands for none, 0 for a band
    // left as it was.
    std::array<int, EqCurve::kMaxBands> lines{};
    int fittedBands = 0;
    // The lines of the file's filters no band stands for, in file order:
    // shelves, filters whose shape the bands make together, filters too
    // small to take a band.
    std::vector<int> unmatchedLines;
    PointArray target{}; // the file's response at the plot points
    PointArray fitted{}; // the quantised response, as the panel draws it
    // The difference between the two at the kCheckPoints, 20 Hz..20 kHz.
    double largestDifferenceDb = 0.0;
    double rmsDifferenceDb = 0.0;
};

// Chooses a frequency step (0..69), a whole-dB gain step and one of the
// unit's five Q values for each band by comparing the responses at the
// plot points, not the numbers: the two designs give different curves for
// the same nominal Q. The target is the sum of every filter of the file,
// shelves included. A band for each peaking filter first alone (for more
// than 15, the 15 that shape the response most), then again against what
// the others leave, so that overlapping filters share the work: these are
// the file's own bands. Then spare bands, each fitted to what is left and
// all bands again, while the goal's figure gets closer. The result is never
// further by that figure than the file's own bands. base holds the
// output's current bands (frequency and Q of the bands left flat are
// kept).
//
// The search scores every setting on a third of the plot points from a
// small table kept for the life of the process and settles among the best
// few on all points; it gives the bands of the exhaustive search below (of
// 200 random room corrections all but one, where a spare band fitted to a
// lobe went elsewhere and the result came 0.008 dB closer in rms).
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
