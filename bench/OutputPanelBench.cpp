#include "bench/PanelBenchRig.h"

#include "ui/widgets/EqGraph.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qr::bench;

// The output panel shown offscreen and linked.
class LinkedPanel : public PanelBenchRig {
public:
    LinkedPanel() { showPanel(panel, panel); }

    qr::OutputStripPanel panel{image, bypass, session};
};

// The hot path of the output panel: DialChange to packet, label, store,
// curve and a synchronous repaint of the graph.
void BM_OutputGainKnobStep(benchmark::State& state) {
    LinkedPanel p;
    for (auto _ : state) {
        p.stepNext();
        p.panel.Picture10()->repaint();
    }
    if (p.serial.writes != static_cast<long long>(state.iterations()))
        state.SkipWithError("a knob step did not send its packet");
    state.counters["packets"] = static_cast<double>(p.serial.writes);
}
BENCHMARK(BM_OutputGainKnobStep)->Apply(panelBenchRuns);

// The same step without the repaint: what the handler itself costs.
void BM_OutputGainKnobStepNoPaint(benchmark::State& state) {
    LinkedPanel p;
    for (auto _ : state)
        p.stepNext();
    benchmark::DoNotOptimize(p.serial.last);
}
BENCHMARK(BM_OutputGainKnobStepNoPaint)->Apply(panelBenchRuns);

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
BENCHMARK(BM_OutputSelect)->Apply(panelBenchRuns);

} // namespace
