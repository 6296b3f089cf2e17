/*
 * Runs the window with the real TCP and serial transports against loopback addresses only. It
 * checks that each kind of link failure gives one explanation in the attention field, the expected
 * message boxes and no online session. closedPort yields a port that refuses connections, and
 * SilentUnit accepts connections but never answers. The fixture installs both transports in its
 * constructor, before each test opens the window. The main test resets the session between table
 * rows so each failure starts from no target and no probe.
 */
#include "link/LinkSession.h"
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"
#include "tests/rig/SimProcess.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"

#include <QComboBox>
#include <QHostAddress>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace qr {
namespace {

// Message box texts the window raises, compared exactly as written.
const QString kDemoBox = QStringLiteral("未能联机!进入演示模式");
const QString kComportBox = QStringLiteral("Error Selection Comport");

// A port on a loopback address where nothing listens: one a server had a
// moment ago.
quint16 closedPort(const QHostAddress& host) {
    // Listening on port 0 lets the system pick a free port; after close nothing listens on it.
    // Returns 0 when listen fails, and callers assert against that.
    QTcpServer server;
    if (!server.listen(host, 0))
        return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// A loopback listener that accepts connections and never answers.
class SilentUnit {
public:
    explicit SilentUnit(const QHostAddress& host) {
        listening_ = server_.listen(host, 0);
        // Each accepted socket is parented to the server so it stays open, unanswered, and is
        // deleted with the server.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                s->setParent(&server_);
        });
    }
    bool listening() const { return listening_; }
    quint16 port() const { return server_.serverPort(); }

private:
    QTcpServer server_;
    bool listening_ = false;
};

// The window with real transports: a TCP socket, and a serial port that
// opens devices by name. Nothing leaves 127.0.0.0/8.
class LinkFailure : public ::testing::Test, protected test::WindowRig {
protected:
    LinkFailure() {
        // The session uses these real transports instead of the rig's fakes.
        session.setSerialTransport(&port);
        session.setTcpTransport(&socket);
    }
    void linkTo(const QString& target) {
        // The target goes in as typed text, the way a user enters it, before Link is pressed.
        w->Combo1()->setEditText(target);
        w->ImgLink_Click();
    }
    QString attention() const { return w->LblStatus()->text(); }

    SerialTransport port;
    TcpTransport socket;
};

TEST_F(LinkFailure, EachFailureHasOneExplanationAndKeepsTheUnitsBoxes) {
    open();
    const QHostAddress refusedHost(QStringLiteral("127.0.0.50"));
    const quint16 refused = closedPort(refusedHost);
    ASSERT_NE(refused, 0);
    SilentUnit silent(QHostAddress(QStringLiteral("127.0.0.51")));
    ASSERT_TRUE(silent.listening());
    const QString refusedTarget = QStringLiteral("127.0.0.50:%1").arg(refused);
    const QString silentTarget = QStringLiteral("127.0.0.51:%1").arg(silent.port());

    const struct {
        const char* name;
        QString target;
        bool waitsForSocket; // the explanation comes with the socket's event
        bool probes;         // the probe goes out and its time-out is due
        QStringList boxes;
        QString explanation;
    } rows[] = {
        {"refused", refusedTarget, true, false, {},
         QStringLiteral("Nothing answers at %1 (connection refused). Is the unit on, and is the address right?")
             .arg(refusedTarget)},
        {"no answer", silentTarget, true, true, {kDemoBox},
         QStringLiteral("Nothing answered the link probe at %1 within half a second. Is the unit on and "
                        "connected, and is the target right?")
             .arg(silentTarget)},
        {"none", QStringLiteral("NONE"), false, true, {kDemoBox},
         QStringLiteral("No target is chosen, so the link probe went nowhere. Choose a serial port or type the "
                        "unit's address in the list, then press Link.")},
        {"bad address", QStringLiteral("300.1.1.1"), false, false, {},
         QStringLiteral("\"300.1.1.1\" is not a network address: type four numbers from 0 to 255 separated by "
                        "dots, for example 192.168.1.70.")},
        {"serial device missing", QStringLiteral("/dev/qr5530-no-such-device"), false, false, {kComportBox},
         QStringLiteral("There is no serial device /dev/qr5530-no-such-device. Is the unit's cable plugged in, "
                        "and is the name right?")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // From no target, with no probe out.
        session.selectTarget(QStringLiteral("NONE"));
        session.Timer1()->stop();
        notifier.shown.clear();
        w->showAttention(QString());
        linkTo(r.target);
        if (r.waitsForSocket) {
            // Socket rows finish asynchronously; the event loop runs until either an explanation
            // appears or the probe timer starts.
            ASSERT_TRUE(test::waitFor([&] { return !attention().isEmpty() || session.Timer1()->isActive(); }));
        }
        EXPECT_EQ(session.Timer1()->isActive(), r.probes);
        // Firing the probe timer by hand stands for its half-second time-out, producing the
        // no-answer explanation without waiting.
        if (session.Timer1()->isActive())
            session.Timer1_Timer();
        EXPECT_EQ(attention(), r.explanation);
        EXPECT_EQ(notifier.texts(), r.boxes);
        EXPECT_FALSE(session.Online());
    }
}

TEST_F(LinkFailure, ATargetThatIsNoAddressAtStartIsExplainedOnceAndNotProbed) {
    FrmMain::Options options;
    // A target given at start-up that is not an address: each of its four parts must be 0 to 255,
    // and 300 is not.
    options.target = QStringLiteral("300.1.1.1");
    open(options);
    EXPECT_TRUE(attention().startsWith(QStringLiteral("\"300.1.1.1\" is not a network address"))) << attention().toStdString();
    EXPECT_FALSE(session.Timer1()->isActive());
    EXPECT_TRUE(notifier.shown.isEmpty());
    // Link again on the same text: the same one explanation, still no probe.
    w->ImgLink_Click();
    EXPECT_TRUE(attention().startsWith(QStringLiteral("\"300.1.1.1\" is not a network address")));
    EXPECT_FALSE(session.Timer1()->isActive());
    EXPECT_TRUE(notifier.shown.isEmpty());
}

TEST(TcpFailure, ARefusedConnectionIsToldApartFromOtherFailures) {
    const QHostAddress host(QStringLiteral("127.0.0.52"));
    const quint16 port = closedPort(host);
    ASSERT_NE(port, 0);
    TcpTransport socket;
    EXPECT_EQ(socket.failure(), SocketTransport::Failure::None);
    bool ended = false;
    // connectEvent marks the end of the connection attempt, whatever its outcome.
    QObject::connect(&socket, &SocketTransport::connectEvent, [&] { ended = true; });
    socket.setRemote(host.toString(), port);
    socket.connectToRemote();
    ASSERT_TRUE(test::waitFor([&] { return ended; }));
    EXPECT_EQ(socket.state(), SocketTransport::Error);
    // A refused connection is reported as its own failure kind, separate from other errors.
    EXPECT_EQ(socket.failure(), SocketTransport::Failure::Refused);
    socket.close();
    // Closing the socket resets its failure kind to None.
    EXPECT_EQ(socket.failure(), SocketTransport::Failure::None);
}

} // namespace
} // namespace qr
