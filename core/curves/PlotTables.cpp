/*
 * Builds the shared plot tables lazily: the frequency of every plot point and the cosines taken
 * from it. It also gives the mapping from frequency to graph x. Each table is a function-local
 * static, built once on first call and then returned by reference.
 */
#include "core/curves/PlotTables.h"

#include "core/curves/Biquad.h"

#include <cmath>

namespace qr::curves {

const std::array<double, kPlotPoints + 1>& PlotFreq() {
    static const std::array<double, kPlotPoints + 1> table = [] {
        std::array<double, kPlotPoints + 1> t{};
        const double ln10 = std::log(10.0);
        for (int m = 1; m <= kPlotPoints; ++m)
            t[static_cast<std::size_t>(m)] = std::exp((std::log(20.0) / ln10 + 0.01 * m) * ln10);
        return t;
    }();
    return table;
}

const PlotCosines& plotCosines() {
    static const PlotCosines table = [] {
        PlotCosines t;
        // Calling PlotFreq here builds the frequency table first if it does not yet exist.
        const auto& f = PlotFreq();
        for (std::size_t m = 1; m < f.size(); ++m) {
            // the same expressions as the single-section response, so both
            // evaluations see bit-identical cosines
            t.c1[m] = std::cos(kPi * f[m] / kNyquist);
            t.c2[m] = std::cos(kTwoPi * f[m] / kNyquist);
        }
        return t;
    }();
    return table;
}

// The scale is 2000 twips per decade, starting at 400 for 20 Hz: 200 Hz gives 2400 and 20 kHz
// gives 6400. This agrees with plotPointX, since point m = 1 (20.46 Hz) lands at 420.
double twipsXForFreq(double hz) { return 400.0 + 2000.0 * std::log10(hz / 20.0); }

} // namespace qr::curves
