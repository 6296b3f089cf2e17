#include "core/curves/Biquad.h"
#include "core/curves/EqCurve.h"
#include "core/model/ParameterImage.h"
#include "ui/widgets/EqGraph.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using qr::curves::EqCurve;

// A hand-edited output EQ: every band away from 0 dB.
std::array<EqCurve::Band, qr::kOutEqBands> editedBands() {
    std::array<EqCurve::Band, qr::kOutEqBands> bands{};
    for (std::size_t b = 0; b < bands.size(); ++b)
        bands[b] = {qr::kOutEqFreqDefaults[b], static_cast<std::uint8_t>((b * 7) % 31),
                    static_cast<std::uint8_t>(b % 5)};
    return bands;
}

// Baseline: design every row, then a cosine pair and a logarithm for every
// row at every plot point.
void BM_RecomputeOutEqReference(benchmark::State& state) {
    const auto bands = editedBands();
    std::array<qr::curves::Section, qr::kOutEqBands> rows{};
    for (auto _ : state) {
        for (std::size_t b = 0; b < bands.size(); ++b)
            rows[b] = EqCurve::design(bands[b]);
        auto sums = EqCurve::referenceSums(rows);
        benchmark::DoNotOptimize(sums);
    }
}
BENCHMARK(BM_RecomputeOutEqReference);

void BM_RecomputeOutEqFast(benchmark::State& state) {
    const auto bands = editedBands();
    EqCurve curve(qr::kOutEqBands);
    for (auto _ : state) {
        curve.recompute(bands);
        benchmark::DoNotOptimize(curve.sums());
    }
}
BENCHMARK(BM_RecomputeOutEqFast);

// The knob step: one band redesigned, all 15 rows summed again.
void BM_StoreOutSectionReference(benchmark::State& state) {
    const auto bands = editedBands();
    std::array<qr::curves::Section, qr::kOutEqBands> rows{};
    for (std::size_t b = 0; b < bands.size(); ++b)
        rows[b] = EqCurve::design(bands[b]);
    std::uint8_t gain = 0;
    for (auto _ : state) {
        rows[6] = EqCurve::design({36, gain, 2});
        auto sums = EqCurve::referenceSums(rows);
        benchmark::DoNotOptimize(sums);
        gain = static_cast<std::uint8_t>((gain + 1) % 31);
    }
}
BENCHMARK(BM_StoreOutSectionReference);

void BM_StoreOutSectionFast(benchmark::State& state) {
    EqCurve curve(qr::kOutEqBands);
    curve.recompute(editedBands());
    std::uint8_t gain = 0;
    for (auto _ : state) {
        curve.store(6, {36, gain, 2});
        benchmark::DoNotOptimize(curve.sums());
        gain = static_cast<std::uint8_t>((gain + 1) % 31);
    }
}
BENCHMARK(BM_StoreOutSectionFast);

// The rest of the knob step on screen: new segments, path rebuilt, repaint.
void BM_EqGraphSetCurveAndPaint(benchmark::State& state) {
    EqCurve curve(qr::kOutEqBands);
    curve.recompute(editedBands());
    qr::EqGraph graph;
    graph.resize(graph.sizeHint());
    QImage target(graph.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        graph.setCurve(curve);
        graph.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_EqGraphSetCurveAndPaint);

} // namespace
