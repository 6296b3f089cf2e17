#pragma once

#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "link/Transport.h"
#include "ui/editing/ParamOwner.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/widgets/msDial.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace qr::bench {

// A serial port that takes every packet and counts it.
class CountingTransport : public Transport {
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

// Two positions whose steps differ (24 and 6), so every step sends.
constexpr std::array<int, 2> kPositions{80, 20};

// The output panel's benchmarks: the image linked over a counting serial
// port, output 1 with a shaped equaliser so that every curve is a real sum
// of 15 sections. The class that derives makes the panel, after the link,
// and hands it to showPanel().
class PanelBenchRig {
public:
    PanelBenchRig() {
        ParameterImage shaped = owner.image();
        for (int b = 0; b < kOutEqBands; ++b)
            shaped.set(field::outEqGain(0, b), static_cast<std::uint8_t>((b * 7) % 31));
        owner.replaceAll(shaped, ParamOwner::Why::Prepared);
        session.setSerialTransport(&serial);
        session.assumeOnline();
        session.useSerialPath();
        session.resumeSends();
    }

    // One knob step as the knob's DialChange delivers it: the position is
    // set, then the handler sends, labels, stores and redesigns the band.
    void step(int position) {
        panel_->msDialPEQGain()->setValue(position);
        panel_->equaliser()->Gain_DialChange(panel_->msDialPEQGain()->Value());
    }
    // The other of kPositions than the last stepNext() took.
    void stepNext() {
        next_ ^= 1;
        step(kPositions[next_]);
    }

    CountingTransport serial;
    LinkSession session;
    ParamOwner owner{session};

protected:
    // Shows `top` (the panel or the window that holds it) offscreen, with
    // output 1 and its band 8 on the knobs.
    void showPanel(OutputStripPanel& panel, QWidget& top) {
        panel_ = &panel;
        top.resize(960, 480);
        top.show();
        panel.ImgPEQNum_Click(0);
        panel.ImgBandO_Click(7);
        QApplication::processEvents();
    }

private:
    OutputStripPanel* panel_ = nullptr;
    std::size_t next_ = 0;
};

// How every panel benchmark runs, so that their figures compare.
inline void panelBenchRuns(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
}

} // namespace qr::bench
