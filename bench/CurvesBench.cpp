#include "core/curves/Biquad.h"
#include "core/curves/EqCurve.h"
#include "core/model/ParameterImage.h"
#include "ui/widgets/EqGraph.h"

#include <benchmark/benchmark.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <ctime>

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

// CPU time of this thread: the ratio must not depend on what else runs.
double cpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// CPU nanoseconds per call of step, timed over about a fifth of a second.
template <typename Step>
double nsPerCall(Step step) {
    long long calls = 0;
    const double start = cpuNs();
    double now = start;
    while (now - start < 2e8) {
        for (int i = 0; i < 64; ++i)
            step();
        calls += 64;
        now = cpuNs();
    }
    return (now - start) / static_cast<double>(calls);
}

// Baseline: the plain evaluation. Design every row, then at every plot point
// its cosine pair once and each row's magnitude and logarithm.
void recomputeReference(const std::array<EqCurve::Band, qr::kOutEqBands>& bands,
                        std::array<qr::curves::Section, qr::kOutEqBands>& rows) {
    for (std::size_t b = 0; b < bands.size(); ++b)
        rows[b] = EqCurve::design(bands[b]);
    auto sums = EqCurve::referenceSums(rows);
    benchmark::DoNotOptimize(sums);
}

void BM_RecomputeOutEqReference(benchmark::State& state) {
    const auto bands = editedBands();
    std::array<qr::curves::Section, qr::kOutEqBands> rows{};
    for (auto _ : state)
        recomputeReference(bands, rows);
}
BENCHMARK(BM_RecomputeOutEqReference);

// The fast recompute, with the baseline timed in the same run: x_baseline
// is how many times faster it is than the plain evaluation.
void BM_RecomputeOutEqFast(benchmark::State& state) {
    const auto bands = editedBands();
    EqCurve curve(qr::kOutEqBands);
    long long calls = 0;
    const double start = cpuNs();
    for (auto _ : state) {
        curve.recompute(bands);
        benchmark::DoNotOptimize(curve.sums());
        ++calls;
    }
    const double fastNs = (cpuNs() - start) / static_cast<double>(std::max(calls, 1LL));
    std::array<qr::curves::Section, qr::kOutEqBands> rows{};
    const double baselineNs = nsPerCall([&] { recomputeReference(bands, rows); });
    state.counters["baseline_us"] = baselineNs / 1000.0;
    state.counters["x_baseline"] = baselineNs / fastNs;
    // and how far the fast sums are from the plain ones, in dB
    const auto reference = curve.referenceSums();
    double worst = 0.0;
    for (std::size_t m = 1; m < reference.size(); ++m)
        worst = std::max(worst, static_cast<double>(std::abs(curve.sums()[m] - reference[m])));
    state.counters["max_diff_dB"] = worst;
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
