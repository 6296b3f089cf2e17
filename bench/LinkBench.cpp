#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"
#include "tests/support/RecordingNotifier.h"
#include "tests/rig/SimProcess.h"
#include "ui/app/FrmMain.h"
#include "ui/editing/ParamOwner.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// From the link click to the received image applied and shown, over
// loopback TCP against the simulator. Each round selects the target again
// (closing the socket), so it includes the connect, the probe, the answer,
// the image request and the 827-byte image.
void BM_LinkAndFetchImage(benchmark::State& state) {
    qr::test::SimProcess sim;
    if (!sim.ready()) {
        state.SkipWithError("simulator did not start");
        return;
    }
    qr::SerialTransport serial;
    qr::TcpTransport tcp;
    qr::LinkSession session;
    qr::ParamOwner owner(session);
    session.setSerialTransport(&serial);
    session.setTcpTransport(&tcp);
    qr::test::RecordingNotifier notifier;
    qr::FrmMain::Options options;
    options.exit = [] {};
    qr::FrmMain window(owner, session, notifier, options);
    window.show();

    int received = 0;
    QObject::connect(&session, &qr::LinkSession::imageReceived, [&] { ++received; });

    std::vector<double> ms;
    for (auto _ : state) {
        const int before = received;
        QElapsedTimer clock;
        clock.start();
        window.Combo1()->setEditText(sim.tcpTarget());
        window.Combo1_Click();
        window.ImgLink_Click();
        if (!qr::test::waitFor([&] { return received > before; }, 5000)) {
            state.SkipWithError("no image within 5 s");
            break;
        }
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        session.Timer1()->stop();
    }
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["max_ms"] = ms.back();
    }
}
BENCHMARK(BM_LinkAndFetchImage)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
