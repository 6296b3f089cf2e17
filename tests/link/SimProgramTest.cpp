/*
 * Runs the simulator program as a child process and talks to it over loopback TCP and, unless
 * --no-pty is given, a pseudo-terminal. start launches it on a free port with UDP off and reads
 * its standard output up to the ready line. It takes the host and port from the tcp line and the
 * device path from the pty line, which later steps need. ask writes a request and reads a
 * fixed-size reply, and waitForLog collects standard error. The tests cover the probe answer,
 * image reads checked with ReceiveParser and ParameterImage, stores shared across connections and
 * lines, dropping of half-sent messages, client resets and shutdown.
 */
#include "link/Bytes.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/BulkFrames.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/Packet.h"
#include "core/protocol/ReceiveParser.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <random>

namespace qr {
namespace {

constexpr int kWaitMs = 5000;

QString simProgram() { return QStringLiteral(QR_SIM_PATH); }

QByteArray bytes(std::span<const std::uint8_t> c) { return toByteArray(c); }

std::span<const std::uint8_t> view(const QByteArray& a) { return byteSpan(a); }

// Reads until n bytes have come or the wait runs out.
QByteArray readExactly(QIODevice& dev, qsizetype n) {
    QByteArray got;
    while (got.size() < n) {
        if (dev.bytesAvailable() == 0 && !dev.waitForReadyRead(kWaitMs))
            break;
        got += dev.read(n - got.size());
    }
    return got;
}

// The simulator program on a free loopback port; always stopped at the end.
class SimProgram : public ::testing::Test {
protected:
    void start(QStringList options) {
        // no UDP side: its default port is shared by every run on the machine
        options << QStringLiteral("--port") << QStringLiteral("0") << QStringLiteral("--no-udp");
        process.start(simProgram(), options);
        ASSERT_TRUE(process.waitForStarted(kWaitMs)) << qPrintable(simProgram());
        QString out;
        // Output may arrive in pieces, so it is gathered until the ready line is in. Any wait that
        // gets nothing within kWaitMs fails the test.
        while (!out.contains(QStringLiteral("ready\n"))) {
            ASSERT_TRUE(process.waitForReadyRead(kWaitMs)) << "no 'ready' line; got: " << qPrintable(out);
            out += QString::fromUtf8(process.readAllStandardOutput());
        }
        const auto tcp = QRegularExpression(QStringLiteral("^tcp ([0-9.]+):(\\d+)$"),
                                            QRegularExpression::MultilineOption)
                             .match(out);
        ASSERT_TRUE(tcp.hasMatch()) << qPrintable(out);
        host = tcp.captured(1);
        port = static_cast<quint16>(tcp.captured(2).toUInt());
        const auto pty = QRegularExpression(QStringLiteral("^pty (\\S+)$"), QRegularExpression::MultilineOption)
                             .match(out);
        if (pty.hasMatch())
            ptyPath = pty.captured(1);
    }

    void connectTo(QTcpSocket& socket) {
        socket.connectToHost(host, port);
        ASSERT_TRUE(socket.waitForConnected(kWaitMs)) << qPrintable(socket.errorString());
    }

    QByteArray ask(QIODevice& dev, const QByteArray& request, qsizetype replySize) {
        dev.write(request);
        return readExactly(dev, replySize);
    }

    void TearDown() override {
        // Kills only a process still running; tests that stop it themselves leave nothing to do
        // here.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kWaitMs);
        }
    }

    // Waits until the simulator's standard error holds text; all of it so far.
    bool waitForLog(const QString& text, int ms = kWaitMs) {
        QDeadlineTimer deadline(ms);
        // log keeps everything read so far, so a later call can find text that arrived during an
        // earlier one.
        while (!log.contains(text) && !deadline.hasExpired()) {
            process.waitForReadyRead(20);
            log += QString::fromUtf8(process.readAllStandardError());
        }
        return log.contains(text);
    }

    QProcess process;
    QString log;
    QString host;
    quint16 port = 0;
    QString ptyPath;
};

TEST_F(SimProgram, AnswersTheProbeOnLoopbackTcpAwayFromTheLocalAddress) {
    ASSERT_NO_FATAL_FAILURE(start({QStringLiteral("--no-pty")}));
    EXPECT_EQ(host, QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(ptyPath.isEmpty());
    QTcpSocket socket;
    ASSERT_NO_FATAL_FAILURE(connectTo(socket));
    // The panel ignores reads whose local and peer addresses are equal.
    EXPECT_NE(socket.localAddress(), socket.peerAddress());
    EXPECT_EQ(ask(socket, bytes(framePacket(kLinkProbe)), 5), bytes(kLinkAnswer));
}

TEST_F(SimProgram, SendsItsImageForTheParserToCollect) {
    ASSERT_NO_FATAL_FAILURE(start({QStringLiteral("--no-pty")}));
    QTcpSocket socket;
    ASSERT_NO_FATAL_FAILURE(connectTo(socket));
    // No reply is read for this write. The image asked for next must already hold level 50 at
    // index 2.
    socket.write(bytes(framePacket({13, 1, 2, 50, 0}))); // output 3 level
    const QByteArray frame = ask(socket, bytes(framePacket(imageRequest(kCurrentSettings))),
                                 static_cast<qsizetype>(kImageFrameSize));

    struct Collector : ReceiveParser::Listener {
        std::vector<std::uint8_t> image;
        void onImage(RxImageView v) override { image.assign(v.begin(), v.end()); }
    } collector;
    ReceiveParser parser(&collector);
    // The parser is told an image is coming before the frame is fed, and the listener copies the
    // view it is handed.
    parser.prepareImageRequest();
    parser.feed(TransportKind::Tcp, view(frame));
    ASSERT_EQ(collector.image.size(), kRxImageBytes);
    // The last byte of the collected image is the byte sum of the device image before it.
    EXPECT_EQ(collector.image.back(), byteSum(std::span(collector.image).first(kDeviceImageSize)));
    ParameterImage expected;
    expected.loadFactoryDefaults();
    expected.set(field::outLevel(2), 50);
    EXPECT_TRUE(std::equal(expected.deviceImage().begin(), expected.deviceImage().end(), collector.image.begin()));
}

TEST_F(SimProgram, BadChecksumOptionCorruptsTheImage) {
    ASSERT_NO_FATAL_FAILURE(start({QStringLiteral("--no-pty"), QStringLiteral("--bad-checksum")}));
    QTcpSocket socket;
    ASSERT_NO_FATAL_FAILURE(connectTo(socket));
    const QByteArray frame = ask(socket, bytes(framePacket(imageRequest(kCurrentSettings))),
                                 static_cast<qsizetype>(kImageFrameSize));
    ASSERT_EQ(frame.size(), static_cast<qsizetype>(kImageFrameSize));
    // The sum covers the image after the frame's first two bytes, so the corrupted last byte
    // differs from it.
    EXPECT_NE(static_cast<std::uint8_t>(frame.back()), byteSum(view(frame).subspan(2, kDeviceImageSize)));
}

TEST_F(SimProgram, TwoConnectionsShareTheMemories) {
    ASSERT_NO_FATAL_FAILURE(start({QStringLiteral("--no-pty")}));
    DeviceImageBytes img;
    // A fixed seed gives the same image on every run, with each value below 100.
    std::mt19937 rng(4);
    for (auto& b : img)
        b = static_cast<std::uint8_t>(rng() % 100);
    QTcpSocket storer, recaller;
    ASSERT_NO_FATAL_FAILURE(connectTo(storer));
    ASSERT_NO_FATAL_FAILURE(connectTo(recaller));
    // Storing memory 7 takes two frames, each answered by its own five-byte ack. The other
    // connection then reads the same image both as current settings and as memory 7.
    EXPECT_EQ(ask(storer, bytes(tcpFrameA(7, img)), 5), bytes(kPartAAck));
    EXPECT_EQ(ask(storer, bytes(tcpFrameB(7, img)), 5), bytes(kStoreAck));
    // The stored image is what the unit now plays.
    EXPECT_EQ(ask(recaller, bytes(framePacket(imageRequest(kCurrentSettings))),
                  static_cast<qsizetype>(kImageFrameSize)),
              bytes(imageFrame(img)));
    EXPECT_EQ(ask(recaller, bytes(framePacket(imageRequest(7))), static_cast<qsizetype>(kImageFrameSize)),
              bytes(imageFrame(img)));
}

TEST_F(SimProgram, SerialStoreOverThePseudoTerminal) {
    ASSERT_NO_FATAL_FAILURE(start({}));
    ASSERT_FALSE(ptyPath.isEmpty());
    QSerialPort serial;
    serial.setPortName(ptyPath);
    serial.setBaudRate(QSerialPort::Baud115200);
    ASSERT_TRUE(serial.open(QIODevice::ReadWrite)) << qPrintable(serial.errorString());
    EXPECT_EQ(ask(serial, bytes(framePacket(kLinkProbe)), 5), bytes(kLinkAnswer));

    ParameterImage pi;
    pi.loadFactoryDefaults();
    pi.set(field::masterLevel(), 12);
    // A single serial bulk frame stores memory 2 and is acked like the TCP store.
    EXPECT_EQ(ask(serial, bytes(serialBulkFrame(2, pi.deviceImage())), 5), bytes(kStoreAck));
    // The memory belongs to the unit, whichever way it is reached.
    QTcpSocket socket;
    ASSERT_NO_FATAL_FAILURE(connectTo(socket));
    EXPECT_EQ(ask(socket, bytes(framePacket(imageRequest(2))), static_cast<qsizetype>(kImageFrameSize)),
              bytes(imageFrame(pi.deviceImage())));
}

TEST_F(SimProgram, DropsAnIncompleteMessageAfterTwoQuietSecondsOnEitherLine) {
    ASSERT_NO_FATAL_FAILURE(start({}));
    ASSERT_FALSE(ptyPath.isEmpty());
    QSerialPort serial;
    serial.setPortName(ptyPath);
    ASSERT_TRUE(serial.open(QIODevice::ReadWrite)) << qPrintable(serial.errorString());
    QTcpSocket socket;
    ASSERT_NO_FATAL_FAILURE(connectTo(socket));
    // The head of a bulk write and nothing more: all that follows would be
    // taken as its body.
    const QByteArray partial = QByteArray::fromHex("EE1102");
    serial.write(partial);
    socket.write(partial);
    // Either wait may report nothing once the bytes are already gone, so an empty write buffer
    // also passes.
    ASSERT_TRUE(serial.waitForBytesWritten(kWaitMs) || serial.bytesToWrite() == 0);
    ASSERT_TRUE(socket.waitForBytesWritten(kWaitMs) || socket.bytesToWrite() == 0);
    QElapsedTimer quiet;
    quiet.start();
    ASSERT_TRUE(waitForLog(QStringLiteral("pty: dropped 3 bytes")) && waitForLog(QStringLiteral("tcp: dropped 3 bytes")))
        << qPrintable(log);
    // 1500 ms rather than two seconds allows for timing between the two processes; a drop sooner
    // than that fails.
    EXPECT_GE(quiet.elapsed(), 1500);
    // After the drop each line parses afresh, so a probe is answered at once.
    EXPECT_EQ(ask(serial, bytes(framePacket(kLinkProbe)), 5), bytes(kLinkAnswer));
    EXPECT_EQ(ask(socket, bytes(framePacket(kLinkProbe)), 5), bytes(kLinkAnswer));
}

TEST_F(SimProgram, AClientThatResetsMidReplyRaisesNoWarnings) {
    // The same run is made with and without --trickle. Each round starts its own process, and the
    // end of the loop kills it and clears log.
    for (const QStringList& options : {QStringList{QStringLiteral("--no-pty"), QStringLiteral("--trickle")},
                                       QStringList{QStringLiteral("--no-pty")}}) {
        SCOPED_TRACE(options.join(QLatin1Char(' ')).toStdString());
        ASSERT_NO_FATAL_FAILURE(start(options));
        {
            QTcpSocket leaver;
            ASSERT_NO_FATAL_FAILURE(connectTo(leaver));
            // Many image requests, then a reset while the replies flow.
            QByteArray requests;
            for (int i = 0; i < 200; ++i)
                requests += bytes(framePacket(imageRequest(kCurrentSettings)));
            leaver.write(requests);
            // Four bytes in means the replies have begun before the connection is dropped.
            ASSERT_EQ(readExactly(leaver, 4).size(), 4);
            // With keep-alive off, abort drops the connection at once while replies are still
            // being written.
            leaver.setSocketOption(QAbstractSocket::KeepAliveOption, 0);
            leaver.abort();
        }
        // The unit still serves others, and said nothing about the reset.
        QTcpSocket stayer;
        ASSERT_NO_FATAL_FAILURE(connectTo(stayer));
        EXPECT_EQ(ask(stayer, bytes(framePacket(kLinkProbe)), 5), bytes(kLinkAnswer));
        // This wait only gives late log lines time to arrive; its result is unused, and the check
        // below reads log directly.
        waitForLog(QStringLiteral("not open"), 300);
        EXPECT_FALSE(log.contains(QStringLiteral("not open"))) << qPrintable(log.left(400));
        process.kill();
        process.waitForFinished(kWaitMs);
        log.clear();
    }
}

TEST_F(SimProgram, EndsCleanlyOnTerminate) {
    ASSERT_NO_FATAL_FAILURE(start({}));
    // terminate asks the program to stop rather than killing it; it must then finish with a normal
    // exit and code 0.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(kWaitMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

} // namespace
} // namespace qr
