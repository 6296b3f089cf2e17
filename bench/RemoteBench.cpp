/*
 * Times the remote page in both directions against the simulator over loopback: a paired page's
 * edit until its packet reaches the link session, and a window fader edit until each of four
 * paired pages hears the change. RemoteRig builds everything in its constructor and records the
 * first failure in problem instead of throwing, so each benchmark checks problem and skips.
 * report() sorts the per-iteration wall-clock samples into median and maximum counters.
 */
#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"
#include "remote/RemoteServer.h"
#include "tests/rig/SimProcess.h"
#include "tests/support/RecordingNotifier.h"
#include "ui/app/FrmMain.h"
#include "ui/editing/ParamOwner.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/remote/RemotePage.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using qr::test::waitFor;

// The window linked to the simulator over loopback TCP, its remote page on
// loopback and paired pages as WebSocket clients.
struct RemoteRig {
    // Setup stops at the first failing stage; the members built so far stay, and destruction runs
    // in reverse declaration order.
    explicit RemoteRig(int pages) {
        session.setSerialTransport(&serial);
        session.setTcpTransport(&tcp);
        if (!sim.ready()) {
            problem = "simulator did not start";
            return;
        }
        // The window gets the simulator as its target and is never clicked; the wait below relies
        // on it linking by itself.
        qr::FrmMain::Options options;
        options.exit = [] {};
        options.target = sim.tcpTarget();
        window = std::make_unique<qr::FrmMain>(owner, session, notifier, options);
        // Ready means linked, no wait pending and the notifier having recorded the expected text,
        // within ten seconds.
        if (!waitFor([&] { return session.linkState() == qr::LinkState::Linked && session.waitAction() == qr::WaitAction::None &&
                                  notifier.texts().contains(QStringLiteral("接收正确数据!")); },
                     10000)) {
            problem = "no link to the simulator";
            return;
        }
        QString error;
        // Port 0 leaves the choice of port to the system; pages then take the URL and origin from
        // server.endpoint().
        if (!window->remotePage()->start({QHostAddress(QStringLiteral("127.0.0.1")), 0}, &error)) {
            problem = "the remote page did not start";
            return;
        }
        qr::RemoteServer& server = *window->remotePage()->server();
        // No limit on the benchmark's own pace.
        server.setClock([this] { return clock += 1000; });
        for (int i = 0; i < pages; ++i) {
            auto p = std::make_unique<Page>(server.endpoint().origin());
            p->socket.open(QUrl(server.endpoint().socketUrl()));
            // A page counts as connected once any message arrives; this wait uses waitFor's
            // default limit.
            if (!waitFor([&] { return p->received > 0; })) {
                problem = "a page did not connect";
                return;
            }
            p->socket.sendTextMessage(QStringLiteral(R"({"type":"pair","code":"%1"})").arg(server.pairingCode()));
            // Pairing counts as done when the newest message is an eq message; a page that fails
            // is dropped and the earlier ones are kept.
            if (!waitFor([&] { return p->last.contains(QLatin1String("\"type\":\"eq\"")); })) {
                problem = "a page did not pair";
                return;
            }
            pages_.push_back(std::move(p));
        }
    }

    // received counts every text message, changes only the change messages, and last keeps the
    // newest one.
    struct Page {
        explicit Page(const QString& origin) : socket(origin) {
            QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
                ++received;
                last = text;
                if (text.contains(QLatin1String("\"type\":\"change\"")))
                    ++changes;
            });
        }
        QWebSocket socket;
        int received = 0;
        int changes = 0;
        QString last;
    };

    // Declaration order matters: window comes after the session, owner and notifier it is built
    // on, so it is destroyed before them.
    qr::test::SimProcess sim;
    qr::SerialTransport serial;
    qr::TcpTransport tcp;
    qr::LinkSession session;
    qr::ParamOwner owner{session};
    qr::test::RecordingNotifier notifier;
    std::unique_ptr<qr::FrmMain> window;
    std::vector<std::unique_ptr<Page>> pages_;
    // The server's clock lambda advances this by 1000 per read: 1000, 2000, 3000.
    qint64 clock = 0;
    const char* problem = nullptr;
};

// Sorts in place; index size/2 is the upper middle, sample 100 of 200. With no samples no counters
// are set.
void report(benchmark::State& state, std::vector<double>& us) {
    if (us.empty())
        return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["max_us"] = us.back();
}

// From a page's "set" of OUT 3's level to its packet handed to the
// unit's socket.
void BM_RemoteEditToPacket(benchmark::State& state) {
    RemoteRig rig(1);
    if (rig.problem) {
        state.SkipWithError(rig.problem);
        return;
    }
    int packets = 0;
    QObject::connect(&rig.session, &qr::LinkSession::packetHandedOver, [&] { ++packets; });
    QWebSocket& page = rig.pages_.front()->socket;
    std::vector<double> us;
    int level = 70;
    for (auto _ : state) {
        // Alternates 71, 70, 71, so each set differs from the level before it.
        level = level == 70 ? 71 : 70;
        const int before = packets;
        QElapsedTimer clock;
        clock.start();
        page.sendTextMessage(QStringLiteral(R"({"type":"set","param":"out-level","channel":3,"value":%1})").arg(level));
        // Pushes the frame out now instead of at the next event loop pass.
        page.flush();
        if (!waitFor([&] { return packets > before; }, 5000)) {
            state.SkipWithError("no packet within 5 s");
            break;
        }
        us.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e3);
    }
    report(state, us);
}
BENCHMARK(BM_RemoteEditToPacket)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseRealTime();

// From a window edit (OUT 3's fader) to its change message at every one of
// four pages.
void BM_WindowEditToFourPages(benchmark::State& state) {
    RemoteRig rig(4);
    if (rig.problem) {
        state.SkipWithError(rig.problem);
        return;
    }
    std::vector<double> us;
    int level = 70;
    for (auto _ : state) {
        level = level == 70 ? 71 : 70;
        std::vector<int> before;
        for (auto& p : rig.pages_)
            before.push_back(p->changes);
        QElapsedTimer clock;
        clock.start();
        // The page message named OUT 3 as channel 3; this fader call takes index 2 for the same
        // output.
        rig.window->PicOut()->setFaderLevel(2, level);
        if (!waitFor(
                [&] {
                    // Any page still at or below its snapshot keeps the wait going.
                    for (std::size_t i = 0; i < rig.pages_.size(); ++i)
                        if (rig.pages_[i]->changes <= before[i])
                            return false;
                    return true;
                },
                5000)) {
            state.SkipWithError("not every page heard it within 5 s");
            break;
        }
        us.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e3);
    }
    report(state, us);
}
BENCHMARK(BM_WindowEditToFourPages)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
