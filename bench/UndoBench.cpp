#include "bench/PanelBenchRig.h"

#include "ui/history/EditHistory.h"
#include "ui/widgets/EqGraph.h"

#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

using namespace qr::bench;

// The output panel in a window that keeps an edit history, shown offscreen
// and linked.
class HistoryPanel : public PanelBenchRig {
public:
    HistoryPanel() {
        panel = new qr::OutputStripPanel(owner, &window);
        (new QVBoxLayout(&window))->addWidget(panel);
        showPanel(*panel, window);
    }

    QWidget window;
    qr::EditHistory& history = owner.history();
    qr::OutputStripPanel* panel = nullptr;
};

// The knob step with its history: every step a step of its own (no run to
// join), so each pushes a new undo step, the bound trimming the oldest.
void BM_KnobStepRecorded(benchmark::State& state) {
    HistoryPanel p;
    for (auto _ : state) {
        p.stepNext();
        p.history.endRun();
        p.panel->Picture10()->repaint();
    }
    if (p.serial.writes != static_cast<long long>(state.iterations()))
        state.SkipWithError("a knob step did not send its packet");
}
BENCHMARK(BM_KnobStepRecorded)->Apply(panelBenchRuns);

// One undo (or redo) of a knob step: the stored step back through the
// knob's path (packet, label, knob, store, band redesign) and the repaint.
void BM_UndoKnobStep(benchmark::State& state) {
    HistoryPanel p;
    p.step(kPositions[0]);
    p.history.endRun();
    p.step(kPositions[1]);
    p.serial.writes = 0;
    bool undo = true;
    for (auto _ : state) {
        if (undo)
            p.history.undo();
        else
            p.history.redo();
        undo = !undo;
        p.panel->Picture10()->repaint();
    }
    if (p.serial.writes != static_cast<long long>(state.iterations()))
        state.SkipWithError("an undo did not send its packet");
}
BENCHMARK(BM_UndoKnobStep)->Apply(panelBenchRuns);

} // namespace
