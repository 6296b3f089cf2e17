#include "core/curves/EqFit.h"
#include "core/model/ParameterImage.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using namespace qr::curves;

// Filters spread over the range with mixed gains and Qs, as a measurement
// program writes them for a room: n of them, at most 15.
std::vector<FileFilter> roomFilters(int n) {
    std::vector<FileFilter> out;
    double fc = 40.0;
    for (int k = 0; k < n; ++k, fc *= 1.55)
        out.push_back({k + 1, fc, (k % 2 ? 3.5 : -4.5) - 0.25 * k, 0.7 + 0.4 * (k % 6)});
    return out;
}

std::array<EqCurve::Band, qr::kOutEqBands> factoryBands() {
    std::array<EqCurve::Band, qr::kOutEqBands> bands{};
    for (std::size_t b = 0; b < bands.size(); ++b)
        bands[b] = {qr::kOutEqFreqDefaults[b], qr::kFlatEqGain, 2};
    return bands;
}

// What the panel does between choosing a file and showing its preview.
void BM_FitEq(benchmark::State& state) {
    const auto filters = roomFilters(static_cast<int>(state.range(0)));
    const auto base = factoryBands();
    fitEq(filters, base); // the candidate table is built once per process
    for (auto _ : state)
        benchmark::DoNotOptimize(fitEq(filters, base));
}
BENCHMARK(BM_FitEq)->Arg(3)->Arg(15)->Unit(benchmark::kMillisecond);

} // namespace
