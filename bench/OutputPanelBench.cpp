#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "link/Transport.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/widgets/EqGraph.h"
#include "ui/widgets/msDial.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>

namespace {

// A serial port that takes every packet and counts it.
class CountingTransport : public qr::Transport {
public:
    Kind kind() const override { return Kind::Serial; }
    bool isOpen() const override { return true; }
    bool open() override { return true; }
    void close() override {}
    bool write(const QByteArray& bytes) override {
        ++writes;
        last = bytes;
        return true;
    }
    long long writes = 0;
    QByteArray last;
};

// The output panel shown offscreen and linked, output 1 with a shaped
// equaliser so that every curve is a real sum of 15 sections.
class LinkedPanel {
public:
    LinkedPanel() {
        image.loadFactoryDefaults();
        for (int b = 0; b < qr::kOutEqBands; ++b)
            image.set(qr::field::outEqGain(0, b), static_cast<std::uint8_t>((b * 7) % 31));
        session.attach(&image, &bypass);
        session.setSerialTransport(&serial);
        session.Online = true;
        session.UseSerial = true;
        session.SerialBlocked = false;
        session.SendEnabled = true;
        panel.resize(960, 480);
        panel.show();
        panel.ImgPEQNum_Click(0);
        panel.ImgBandO_Click(7);
        QApplication::processEvents();
    }

    // One knob step as the knob's DialChange delivers it: the position is
    // set, then the handler sends, labels, stores and redesigns the band.
    void step(int position) {
        panel.msDialPEQGain()->setValue(position);
        panel.msDialPEQGain_DialChange(panel.msDialPEQGain()->Value());
    }

    qr::ParameterImage image;
    qr::EqBypass bypass;
    CountingTransport serial;
    qr::LinkSession session;
    qr::OutputStripPanel panel{image, bypass, session};
};

// Two positions whose steps differ (24 and 6), so every step sends.
constexpr std::array<int, 2> kPositions{80, 20};

// The hot path of the output panel: DialChange to packet, label, store,
// curve and a synchronous repaint of the graph.
void BM_OutputGainKnobStep(benchmark::State& state) {
    LinkedPanel p;
    std::size_t k = 0;
    for (auto _ : state) {
        k ^= 1;
        p.step(kPositions[k]);
        p.panel.Picture10()->repaint();
    }
    if (p.serial.writes != static_cast<long long>(state.iterations()))
        state.SkipWithError("a knob step did not send its packet");
    state.counters["packets"] = static_cast<double>(p.serial.writes);
}
BENCHMARK(BM_OutputGainKnobStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The same step without the repaint: what the handler itself costs.
void BM_OutputGainKnobStepNoPaint(benchmark::State& state) {
    LinkedPanel p;
    std::size_t k = 0;
    for (auto _ : state) {
        k ^= 1;
        p.step(kPositions[k]);
    }
    benchmark::DoNotOptimize(p.serial.last);
}
BENCHMARK(BM_OutputGainKnobStepNoPaint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Selecting another output: two strip refreshes, the limiter and a full
// recompute of the curve, then the repaint.
void BM_OutputSelect(benchmark::State& state) {
    LinkedPanel p;
    int out = 0;
    for (auto _ : state) {
        out = (out + 1) % qr::kOutputs;
        p.panel.ImgPEQNum_Click(out);
        p.panel.Picture10()->repaint();
    }
}
BENCHMARK(BM_OutputSelect)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
