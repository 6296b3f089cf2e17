#include "core/curves/EqFit.h"
#include "core/model/ParameterImage.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <ctime>
#include <random>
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

// Random room corrections: 1..15 filters, centres from 20 Hz to 16 kHz,
// gains from -12 to +6 dB, Q from 0.5 to 8, rounded as files write them.
std::vector<std::vector<FileFilter>> randomRooms(int count) {
    std::mt19937 random(5530);
    std::uniform_int_distribution<int> filters(1, 15);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::vector<FileFilter>> out;
    for (int i = 0; i < count; ++i) {
        std::vector<FileFilter> room;
        const int n = filters(random);
        for (int k = 0; k < n; ++k) {
            const double fc = std::round(20.0 * std::pow(800.0, unit(random)));
            const double gain = std::round((-12.0 + 18.0 * unit(random)) * 10.0) / 10.0;
            const double q = std::round(0.5 * std::pow(16.0, unit(random)) * 100.0) / 100.0;
            room.push_back({k + 1, fc, gain, q});
        }
        out.push_back(room);
    }
    return out;
}

std::array<EqCurve::Band, qr::kOutEqBands> factoryBands() {
    std::array<EqCurve::Band, qr::kOutEqBands> bands{};
    for (std::size_t b = 0; b < bands.size(); ++b)
        bands[b] = {qr::kOutEqFreqDefaults[b], qr::kFlatEqGain, 2};
    return bands;
}

double cpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

const ExhaustiveFitTable& exhaustive() {
    static const ExhaustiveFitTable table;
    return table;
}

// What the panel does between choosing a file and showing its preview, with
// the exhaustive search of every setting on every point timed on the same
// file in the same run: x_exhaustive is how many times faster the fit is.
void BM_FitEq(benchmark::State& state) {
    const auto filters = roomFilters(static_cast<int>(state.range(0)));
    const auto base = factoryBands();
    FitOptions options;
    options.goal = state.range(1) ? FitGoal::Largest : FitGoal::Rms;
    fitEq(filters, base, options); // the small table is built once per process
    long long fits = 0;
    const double start = cpuNs();
    for (auto _ : state) {
        benchmark::DoNotOptimize(fitEq(filters, base, options));
        ++fits;
    }
    const double fastNs = (cpuNs() - start) / static_cast<double>(std::max(fits, 1LL));
    const double slowStart = cpuNs();
    const EqFitResult slow = fitEqExhaustive(filters, base, options, exhaustive());
    const double slowNs = cpuNs() - slowStart;
    state.counters["exhaustive_ms"] = slowNs / 1e6;
    state.counters["x_exhaustive"] = slowNs / fastNs;
    state.counters["same_bands"] = fitEq(filters, base, options).bands == slow.bands ? 1 : 0;
    state.counters["table_kB"] = static_cast<double>(fitTableBytes()) / 1024.0;
}
BENCHMARK(BM_FitEq)->Args({3, 0})->Args({15, 0})->Args({15, 1})->Unit(benchmark::kMillisecond);

// A file of more filters than bands, with shelves: 18 peaking filters, a
// low and a high shelf. The 15 bands are fitted to all of them.
void BM_FitEqEighteenFiltersAndShelves(benchmark::State& state) {
    std::vector<FileFilter> filters;
    double fc = 30.0;
    for (int k = 0; k < 18; ++k, fc *= 1.42)
        filters.push_back({k + 1, fc, (k % 3 ? -4.5 : 2.5) + 0.1 * k, 1.0 + 0.5 * (k % 4)});
    filters.push_back({19, 80.0, 5.0, 0.0, FilterKind::LowShelf, 12.0, false});
    filters.push_back({20, 6300.0, -3.0, 0.0, FilterKind::HighShelf, 6.0, true});
    const auto base = factoryBands();
    FitOptions options;
    options.goal = state.range(0) ? FitGoal::Largest : FitGoal::Rms;
    fitEq(filters, base, options);
    for (auto _ : state)
        benchmark::DoNotOptimize(fitEq(filters, base, options));
}
BENCHMARK(BM_FitEqEighteenFiltersAndShelves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Many random rooms, each fitted by the fast search and by the exhaustive
// one: same_bands counts the rooms whose bands agree. Second argument 0:
// as the fit was before it repeated its passes and used spare bands (two
// passes); 1: as it is now.
void BM_FitEqRandomRooms(benchmark::State& state) {
    const auto rooms = randomRooms(static_cast<int>(state.range(0)));
    const auto base = factoryBands();
    FitOptions options;
    if (state.range(1) == 0) {
        options.passes = 2;
        options.spareBands = false;
    }
    exhaustive();
    double fastNs = 0.0, slowNs = 0.0;
    int same = 0;
    for (auto _ : state) {
        same = 0;
        fastNs = slowNs = 0.0;
        for (const auto& room : rooms) {
            double t = cpuNs();
            const EqFitResult fast = fitEq(room, base, options);
            fastNs += cpuNs() - t;
            t = cpuNs();
            const EqFitResult slow = fitEqExhaustive(room, base, options, exhaustive());
            slowNs += cpuNs() - t;
            same += fast.bands == slow.bands;
        }
    }
    state.counters["rooms"] = static_cast<double>(rooms.size());
    state.counters["same_bands"] = same;
    state.counters["fast_ms_per_room"] = fastNs / 1e6 / static_cast<double>(rooms.size());
    state.counters["exhaustive_ms_per_room"] = slowNs / 1e6 / static_cast<double>(rooms.size());
    state.counters["x_exhaustive"] = slowNs / fastNs;
}
BENCHMARK(BM_FitEqRandomRooms)->Args({300, 0})->Args({200, 1})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
