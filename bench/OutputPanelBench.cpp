#include "bench/PanelBenchRig.h"

#include "ui/widgets/EqGraph.h"

#include <QCoreApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

namespace {

using namespace qr::bench;

// The output panel shown offscreen and linked.
class LinkedPanel : public PanelBenchRig {
public:
    LinkedPanel() { showPanel(panel, panel); }

    qr::OutputStripPanel panel{image, bypass, session};
};

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        paints += e->type() == QEvent::Paint;
        return false;
    }
    long long paints = 0;
};

// The hot path of the output panel: DialChange to packet, label, store,
// curve, then what the event loop does next (its posted events, not its
// timers): the layout's check of the new label and the window's repaint,
// the knob, its label and the part of the graph that changed, painted and
// flushed at once.
void BM_OutputGainKnobStep(benchmark::State& state) {
    LinkedPanel p;
    PaintCounter knob(p.panel.msDialPEQGain());
    PaintCounter graph(p.panel.Picture10());
    for (auto _ : state) {
        p.stepNext();
        QCoreApplication::sendPostedEvents();
    }
    if (p.serial.writes != static_cast<long long>(state.iterations()))
        state.SkipWithError("a knob step did not send its packet");
    if (knob.paints < state.iterations() || graph.paints < state.iterations())
        state.SkipWithError("a knob step did not repaint the knob and the graph");
    state.counters["packets"] = static_cast<double>(p.serial.writes);
}
BENCHMARK(BM_OutputGainKnobStep)->Apply(panelBenchRuns);

// A Page Up or Page Down on the focused gain knob, as bench/knob-step.sh
// presses them: ten positions, three gain steps, and the same repaint.
void BM_OutputGainKnobPageStep(benchmark::State& state) {
    LinkedPanel p;
    qr::msDial* knob = p.panel.msDialPEQGain();
    int sign = knob->Value() > 50 ? -1 : 1;
    for (auto _ : state) {
        knob->turn(10 * sign);
        sign = -sign;
        QCoreApplication::sendPostedEvents();
    }
    if (p.serial.writes != static_cast<long long>(state.iterations()))
        state.SkipWithError("a knob step did not send its packet");
}
BENCHMARK(BM_OutputGainKnobPageStep)->Apply(panelBenchRuns);

// The same with the whole graph painted again at every step, as a forced
// repaint() of it does.
void BM_OutputGainKnobStepWholeGraph(benchmark::State& state) {
    LinkedPanel p;
    for (auto _ : state) {
        p.stepNext();
        p.panel.Picture10()->repaint();
    }
}
BENCHMARK(BM_OutputGainKnobStepWholeGraph)->Apply(panelBenchRuns);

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
