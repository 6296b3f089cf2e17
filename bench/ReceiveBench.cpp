#include "core/protocol/ReceiveParser.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Bytes that complete no reply: random, with every header byte replaced.
std::vector<std::uint8_t> quietStream(std::size_t size) {
    std::mt19937 rng(1);
    std::vector<std::uint8_t> out(size);
    for (auto& b : out) {
        b = static_cast<std::uint8_t>(rng() % 256);
        if (b == 0xEE)
            b = 0xEF;
    }
    return out;
}

// The receive path fed one stream as reads of at most 1 KiB (the serial
// port's input buffer). Time per byte must not grow with the stream: the
// received text is bounded.
void BM_ReceiveQuietStream(benchmark::State& state) {
    const auto stream = quietStream(static_cast<std::size_t>(state.range(0)));
    constexpr std::size_t kRead = 1024;
    for (auto _ : state) {
        qr::ReceiveParser parser;
        for (std::size_t pos = 0; pos < stream.size(); pos += kRead) {
            const std::size_t n = std::min(kRead, stream.size() - pos);
            benchmark::DoNotOptimize(
                parser.feed(qr::TransportKind::Tcp, std::span(stream).subspan(pos, n)));
        }
        benchmark::DoNotOptimize(parser.bytesSinceClear());
    }
    const auto bytes = static_cast<double>(state.iterations()) * static_cast<double>(stream.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["ns_per_byte"] =
        benchmark::Counter(bytes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReceiveQuietStream)->Arg(1 << 10)->Arg(1 << 20);

// A stream full of near-misses and patterns (every byte takes the slow
// path), for comparison.
void BM_ReceiveBusyStream(benchmark::State& state) {
    std::vector<std::uint8_t> stream;
    const std::uint8_t pieces[] = {0xEE, 0x03, 0x5A, 0x00, 0x5B, 0xEE, 0x04, 0x5E};
    for (std::size_t i = 0; stream.size() < (1u << 20); ++i)
        stream.push_back(pieces[(i * 7) % 8]);
    for (auto _ : state) {
        qr::ReceiveParser parser;
        parser.prepareImageRequest();
        benchmark::DoNotOptimize(parser.feed(qr::TransportKind::Serial, stream));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_ReceiveBusyStream);

} // namespace
