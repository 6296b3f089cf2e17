/*
 * Maps equaliser steps to handle positions in twips and back: frequency steps through a table of x
 * per step built on first use, gain steps through twipsYForDb at one dB per step from the flat
 * step. The reverse lookups clamp any input, infinities and NaN included, into the step range.
 */
#include "core/curves/BandHandle.h"

#include "core/curves/PlotTables.h"
#include "core/scales/Scales.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace qr::curves {

namespace {

constexpr int kFlatGain = 18;

const std::array<double, scales::kFreqSteps>& freqStepX() {
    static const auto table = [] {
        std::array<double, scales::kFreqSteps> x{};
        for (int s = 0; s < scales::kFreqSteps; ++s) {
            const int hz = scales::freqHz(s);
            // Steps whose frequency is not positive take the parked x, right of the drawn range.
            x[static_cast<std::size_t>(s)] = hz > 0 ? twipsXForFreq(hz) : kParkedBandX;
        }
        return x;
    }();
    return table;
}

} // namespace

double handleXForFreqStep(int step) {
    const int s = std::clamp(step, 0, scales::kFreqTopStep);
    return freqStepX()[static_cast<std::size_t>(s)];
}

double handleYForGainStep(int step) {
    const int s = std::clamp(step, 0, scales::stepCount(Scale::EqGain));
    return twipsYForDb(s - kFlatGain);
}

int freqStepNearX(double x) {
    if (!std::isfinite(x))
        return x > 0 ? scales::kFreqTopStep : 0;
    const auto& table = freqStepX();
    // the table rises with the step, the parked step last
    const auto above = std::lower_bound(table.begin(), table.end(), x);
    if (above == table.begin())
        return 0;
    if (above == table.end())
        return scales::kFreqTopStep;
    const auto below = above - 1;
    // A point exactly midway between two handles takes the lower step.
    const auto nearest = x - *below <= *above - x ? below : above;
    return static_cast<int>(nearest - table.begin());
}

int gainStepNearY(double y) {
    const int top = scales::stepCount(Scale::EqGain);
    if (!std::isfinite(y))
        return y > 0 ? 0 : top;
    const double db = (twipsYForDb(0) - y) / 100.0;
    // Clamping the dB first keeps the int conversion in range; y 700 is 6 dB above 1300, so step
    // 24.
    return std::clamp(static_cast<int>(std::lround(std::clamp(db, -1000.0, 1000.0))) + kFlatGain, 0, top);
}

} // namespace qr::curves
