// A window for the whole-window knob step (bench/knob-step.sh): "panel"
// shows the output panel, linked over a serial port that counts packets,
// with the gain knob of output 1 band 8 focused; "plain" shows a plain Qt
// dial and a label that follows it, in a window of the same size. Prints
// "window ID" once the window is up.
//
//     qr5530-stepwindow panel|plain [Y [X]]
#include "bench/PanelBenchRig.h"

#include <QApplication>
#include <QDial>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

namespace {

constexpr QSize kWindow(960, 480);

class Panel : public qr::bench::PanelBenchRig {
public:
    Panel() {
        showPanel(panel, panel);
        panel.msDialPEQGain()->setFocus();
    }
    qr::OutputStripPanel panel{owner};
};

void announce(QWidget& w, int x, int y) {
    w.move(x, y);
    w.activateWindow();
    // once the window is mapped and painted
    QTimer::singleShot(300, &w, [&w] {
        std::printf("window %llu\n", static_cast<unsigned long long>(w.winId()));
        std::fflush(stdout);
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool plain = argc > 1 && std::strcmp(argv[1], "plain") == 0;
    const int y = argc > 2 ? std::atoi(argv[2]) : 0;
    const int x = argc > 3 ? std::atoi(argv[3]) : 0;
    if (!plain) {
        Panel p;
        p.panel.resize(kWindow);
        announce(p.panel, x, y);
        return QApplication::exec();
    }
    QWidget window;
    window.resize(kWindow);
    auto* column = new QVBoxLayout(&window);
    auto* dial = new QDial(&window);
    dial->setRange(0, 100);
    dial->setFixedSize(42, 38);
    auto* label = new QLabel(&window);
    label->setMinimumWidth(58);
    QObject::connect(dial, &QDial::valueChanged, label,
                     [label](int v) { label->setText(QStringLiteral("%1 dB").arg(v * 30 / 100 - 18)); });
    dial->setValue(50);
    column->addWidget(dial);
    column->addWidget(label);
    column->addStretch();
    window.show();
    dial->setFocus();
    announce(window, x, y);
    return QApplication::exec();
}
