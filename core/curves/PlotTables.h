#pragma once

#include <array>
#include <cstdint>

namespace qr::curves {

// The curves are evaluated at 300 points, 100 per decade from 20.46 Hz up to
// 20 kHz; index 0 of the tables is never a plot point.
inline constexpr int kPlotPoints = 300;
using PointArray = std::array<float, kPlotPoints + 1>;

// Graph geometry in twips (1/1440 inch, y downwards). Both graphs share it.
inline constexpr int kGraphWidthTwips = 6975;
inline constexpr int kGraphHeightTwips = 3975;
inline constexpr int kTopDb = 12;
inline constexpr int kBottomDb = -18;
// lowest sum whose point still gets the segment that ends there
inline constexpr float kLowestDrawnDb = -18.0f;

// PlotFreq[m] = 20 * 10^(m / 100) Hz, for m = 1..300; entry 0 is unused.
const std::array<double, kPlotPoints + 1>& PlotFreq();

// PlotX[m] = 500 + 20 m, for m = 0..300.
inline constexpr std::array<std::int16_t, kPlotPoints + 1> PlotX = [] {
    std::array<std::int16_t, kPlotPoints + 1> t{};
    for (int m = 0; m <= kPlotPoints; ++m)
        t[static_cast<std::size_t>(m)] = static_cast<std::int16_t>(500 + 20 * m);
    return t;
}();

// cos(w) and cos(2w) of every plot point, computed once: they depend only on
// the point, so the fast sums never take a cosine.
struct PlotCosines {
    std::array<double, kPlotPoints + 1> c1{};
    std::array<double, kPlotPoints + 1> c2{};
};
const PlotCosines& plotCosines();

// x of plot point m: 400 + 20 m (420 for m = 1, 6400 for m = 300).
constexpr int plotPointX(int m) { return PlotX[static_cast<std::size_t>(m)] - 100; }

// Twips abscissa of a frequency (400 at 20 Hz, 6400 at 20 kHz).
double twipsXForFreq(double hz);
// Twips ordinate of a level (100 at +12 dB, 1300 at 0 dB, 3100 at -18 dB).
constexpr double twipsYForDb(double db) { return 1300.0 - 100.0 * db; }

} // namespace qr::curves
