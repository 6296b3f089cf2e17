#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "link/Transport.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/history/EditHistory.h"
#include "ui/widgets/EqGraph.h"
#include "ui/widgets/msDial.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <array>

namespace {

class CountingPort : public qr::Transport {
public:
    Kind kind() const override { return Kind::Serial; }
    bool isOpen() const override { return true; }
    bool open() override { return true; }
    void close() override {}
    bool write(const QByteArray&) override {
        ++writes;
        return true;
    }
    long long writes = 0;
};

// The output panel in a window that keeps an edit history, shown offscreen
// and linked, with a shaped equaliser on output 1 (as the knob step's
// benchmark has it).
class HistoryPanel {
public:
    HistoryPanel() {
        image.loadFactoryDefaults();
        for (int b = 0; b < qr::kOutEqBands; ++b)
            image.set(qr::field::outEqGain(0, b), static_cast<std::uint8_t>((b * 7) % 31));
        session.attach(&image, &bypass);
        session.setSerialTransport(&serial);
        session.Online = true;
        session.UseSerial = true;
        session.SerialBlocked = false;
        session.SendEnabled = true;
        panel = new qr::OutputStripPanel(image, bypass, session, &window);
        (new QVBoxLayout(&window))->addWidget(panel);
        window.resize(960, 480);
        window.show();
        panel->ImgPEQNum_Click(0);
        panel->ImgBandO_Click(7);
        QApplication::processEvents();
    }

    void step(int position) {
        panel->msDialPEQGain()->setValue(position);
        panel->msDialPEQGain_DialChange(panel->msDialPEQGain()->Value());
    }

    qr::ParameterImage image;
    qr::EqBypass bypass;
    CountingPort serial;
    qr::LinkSession session;
    QWidget window;
    qr::EditHistory history{&window};
    qr::OutputStripPanel* panel = nullptr;
};

constexpr std::array<int, 2> kPositions{80, 20};

// The knob step with its history: every step a step of its own (no run to
// join), so each pushes a new undo step, the bound trimming the oldest.
void BM_KnobStepRecorded(benchmark::State& state) {
    HistoryPanel p;
    std::size_t k = 0;
    for (auto _ : state) {
        k ^= 1;
        p.step(kPositions[k]);
        p.history.endRun();
        p.panel->Picture10()->repaint();
    }
    if (p.serial.writes != static_cast<long long>(state.iterations()))
        state.SkipWithError("a knob step did not send its packet");
}
BENCHMARK(BM_KnobStepRecorded)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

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
BENCHMARK(BM_UndoKnobStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
