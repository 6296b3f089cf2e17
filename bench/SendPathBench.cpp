/*
 * Times two send-path pieces with no transport set: one framed SendOut with its diagnostic text in
 * Text2(), and a frequency label lookup.
 */
#include "core/protocol/Packet.h"
#include "core/scales/Scales.h"
#include "link/LinkSession.h"

#include <benchmark/benchmark.h>

namespace {

// One SendOut in demo mode: framing and the diagnostic line, no transport.
void BM_SendOutDemo(benchmark::State& state) {
    qr::LinkSession session;
    session.resumeSends();
    std::uint8_t v = 0;
    for (auto _ : state) {
        // v wraps from 255 to 0, so the value byte keeps changing.
        session.SendOut(10, 3, 0, 4, v++);
        benchmark::DoNotOptimize(session.Text2());
    }
}
BENCHMARK(BM_SendOutDemo);

void BM_FrequencyLabel(benchmark::State& state) {
    int s = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(qr::scales::label(qr::Scale::Frequency, s));
        // Cycles the step through 0 to 70.
        s = (s + 1) % 71;
    }
}
BENCHMARK(BM_FrequencyLabel);

} // namespace
