#include "bench/PanelBenchRig.h"

#include "ui/editing/PacedJob.h"
#include "ui/editors/ChannelCopy.h"

#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

using namespace qr::bench;

// The output panel in a window, linked, with outputs 1 and 8 shaped apart:
// each copy from one of them to outputs 2-7 sends every band that differs.
class CopyPanel : public PanelBenchRig {
public:
    CopyPanel() {
        // Linked as with a unit, the probe answered: a copy made while not
        // linked also marks each value as prepared offline.
        session.link();
        emit serial.bytesReceived(QByteArray(reinterpret_cast<const char*>(qr::kLinkAnswer.data()),
                                             static_cast<qsizetype>(qr::kLinkAnswer.size())));
        QApplication::processEvents();
        linked = session.linkState() == qr::LinkState::Linked;
        qr::ParameterImage shaped = owner.image();
        for (int b = 0; b < qr::kOutEqBands; ++b)
            shaped.set(qr::field::outEqGain(7, b), static_cast<std::uint8_t>((b * 11 + 5) % 31));
        owner.replaceAll(shaped, qr::ParamOwner::Why::Prepared);
        panel = new qr::OutputStripPanel(owner, &window);
        (new QVBoxLayout(&window))->addWidget(panel);
        showPanel(*panel, window);
        copy = new qr::ChannelCopy(qr::ChannelCopy::Side::Output, owner, panel);
    }

    // One whole copy, its paced ticks driven directly.
    int copyFrom(int source) {
        const int n = copy->start(source, {1, 2, 3, 4, 5, 6});
        while (copy->running())
            owner.job().PaceTimer_Timer();
        return n;
    }

    QWidget window;
    qr::OutputStripPanel* panel = nullptr;
    bool linked = false;
    qr::ChannelCopy* copy = nullptr;
};

// Copy to…: output 1 and output 8 copied in turn to six outputs, each a
// run of the paced engine with its undo step; per whole copy.
void BM_CopyOutputToSix(benchmark::State& state) {
    CopyPanel p;
    int source = 0;
    long long items = 0;
    for (auto _ : state) {
        items += p.copyFrom(source);
        source = 7 - source;
    }
    if (items == 0)
        state.SkipWithError("a copy sent nothing");
    if (!p.linked)
        state.SkipWithError("the panel is not linked");
    state.counters["items"] = benchmark::Counter(static_cast<double>(items), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CopyOutputToSix)->Apply(panelBenchRuns);

} // namespace
