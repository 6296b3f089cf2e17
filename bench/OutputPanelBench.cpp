#include "bench/PanelBenchRig.h"

#include "ui/widgets/EqGraph.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDial>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>

#include <benchmark/benchmark.h>

namespace {

using namespace qr::bench;

// The output panel shown offscreen and linked.
class LinkedPanel : public PanelBenchRig {
public:
    LinkedPanel() { showPanel(panel, panel); }

    qr::OutputStripPanel panel{owner};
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

double cpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// A plain Qt dial and a label that follows it, in a window of the panel's
// size: CPU nanoseconds of one Page Up or Page Down and its repaint.
double plainDialStepNs(long long steps) {
    QWidget window;
    window.resize(960, 480);
    auto* column = new QVBoxLayout(&window);
    auto* dial = new QDial(&window);
    dial->setRange(0, 100);
    dial->setFixedSize(42, 38);
    auto* label = new QLabel(&window);
    label->setMinimumWidth(58);
    QObject::connect(dial, &QDial::valueChanged, label,
                     [label](int v) { label->setText(QStringLiteral("%1 dB").arg(v * 30 / 100 - 18)); });
    column->addWidget(dial);
    column->addWidget(label);
    column->addStretch();
    window.show();
    QApplication::processEvents();
    int sign = 1;
    const double start = cpuNs();
    for (long long i = 0; i < steps; ++i) {
        dial->triggerAction(sign > 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
        sign = -sign;
        QCoreApplication::sendPostedEvents();
    }
    return (cpuNs() - start) / static_cast<double>(std::max(steps, 1LL));
}

// A Page Up or Page Down on the focused gain knob, as bench/knob-step.sh
// presses them: ten positions, three gain steps, and the same repaint;
// x_plain_dial is its time over a plain Qt dial's and label's, timed for
// as many steps in the same run.
void BM_OutputGainKnobPageStep(benchmark::State& state) {
    LinkedPanel p;
    qr::msDial* knob = p.panel.msDialPEQGain();
    int sign = knob->Value() > 50 ? -1 : 1;
    long long steps = 0;
    const double start = cpuNs();
    for (auto _ : state) {
        knob->turn(10 * sign);
        sign = -sign;
        QCoreApplication::sendPostedEvents();
        ++steps;
    }
    const double panelNs = (cpuNs() - start) / static_cast<double>(std::max(steps, 1LL));
    if (p.serial.writes != static_cast<long long>(state.iterations()))
        state.SkipWithError("a knob step did not send its packet");
    const double plainNs = plainDialStepNs(steps);
    state.counters["plain_dial_us"] = plainNs / 1000.0;
    state.counters["x_plain_dial"] = panelNs / plainNs;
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
