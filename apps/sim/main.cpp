// qr5530-sim: a stand-in for the processor unit. It listens on TCP and on a
// pseudo-terminal, answers the link probe, keeps a current image and ten
// memories, and can misbehave on request.
//
// On start it prints, one per line and flushed:
//   tcp ADDRESS:PORT
//   pty /dev/pts/N        (unless --no-pty)
//   ready

#include "apps/sim/ChunkPacer.h"
#include "link/Bytes.h"
#include "apps/sim/PtyPort.h"
#include "apps/sim/UdpUnit.h"
#include "core/sim/UnitSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>
#include <cstdio>
#include <memory>

#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// Not 127.0.0.1: a panel on 127.0.0.1 talking to 127.0.0.1 sees equal local
// and peer addresses and rightly ignores what arrives.
constexpr auto kDefaultAddress = "127.0.0.2";
constexpr quint16 kDefaultPort = 8233;

void say(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

void complain(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

QString hex(std::span<const std::uint8_t> bytes) {
    return qr::toByteArray(bytes)
        .toHex(' ')
        .toUpper();
}

// One TCP client: its own input state, its own pacing.
struct Peer {
    qr::UnitSimulator::Connection input;
    std::unique_ptr<qr::ChunkPacer> pacer;
    QTimer quiet;
};

// A unit drops a message it has only part of once the line has been quiet
// for a while, so that a sender that gave up midway cannot wedge it.
void watchQuiet(QTimer& quiet, qr::UnitSimulator::Connection& input, int quietMs, const char* where) {
    quiet.setSingleShot(true);
    quiet.setInterval(quietMs);
    QObject::connect(&quiet, &QTimer::timeout, &quiet, [&input, where] {
        const std::size_t dropped = qr::UnitSimulator::dropPartial(input);
        if (dropped > 0)
            complain(QStringLiteral("qr5530-sim: %1: dropped %2 bytes of an incomplete message")
                         .arg(QLatin1String(where))
                         .arg(dropped));
    });
}

void rearmQuiet(QTimer& quiet, const qr::UnitSimulator::Connection& input) {
    if (input.pendingBytes() > 0)
        quiet.start();
    else
        quiet.stop();
}

} // namespace

int main(int argc, char** argv) {
    // Termination signals arrive as readable data on a descriptor, so the
    // event loop ends normally and every destructor runs. Blocked before any
    // thread starts, so that every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qr5530-sim"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral(
        "Simulates a QR5530 unit on TCP and on a pseudo-terminal.\n"
        "Prints 'tcp ADDRESS:PORT', 'udp ADDRESS:PORT', 'pty PATH' and 'ready' on standard output."));
    cli.addHelpOption();
    const QCommandLineOption addressOpt(QStringLiteral("address"),
                                        QStringLiteral("TCP address to listen on (default %1).").arg(QLatin1String(kDefaultAddress)),
                                        QStringLiteral("address"), QLatin1String(kDefaultAddress));
    const QCommandLineOption portOpt(QStringLiteral("port"),
                                     QStringLiteral("TCP port (default %1; 0 picks a free one).").arg(kDefaultPort),
                                     QStringLiteral("port"), QString::number(kDefaultPort));
    const QCommandLineOption noAnswerOpt(QStringLiteral("no-answer"), QStringLiteral("Act on commands but send nothing back."));
    const QCommandLineOption badChecksumOpt(QStringLiteral("bad-checksum"), QStringLiteral("Send images with a wrong checksum."));
    const QCommandLineOption trickleOpt(QStringLiteral("trickle"), QStringLiteral("Send every reply byte as a write of its own."));
    const QCommandLineOption noStoreAckOpt(QStringLiteral("no-store-ack"), QStringLiteral("Store bulk writes without acknowledging them."));
    const QCommandLineOption noPtyOpt(QStringLiteral("no-pty"), QStringLiteral("Do not open a pseudo-terminal."));
    const QCommandLineOption verboseOpt(QStringLiteral("verbose"), QStringLiteral("Log every read and reply on standard error."));
    const QCommandLineOption quietOpt(QStringLiteral("partial-timeout"),
                                      QStringLiteral("Drop an incomplete message after this many quiet milliseconds (default 2000)."),
                                      QStringLiteral("ms"), QStringLiteral("2000"));
    const QCommandLineOption answerLimitOpt(
        QStringLiteral("answer-limit"),
        QStringLiteral("Answer this many messages, then stop as a unit that is switched off: read and send nothing more."),
        QStringLiteral("count"));
    const QCommandLineOption ignoreParamsOpt(QStringLiteral("ignore-params"),
                                             QStringLiteral("Take parameter commands without changing any setting."));
    cli.addOptions({addressOpt, portOpt, noAnswerOpt, badChecksumOpt, trickleOpt, noStoreAckOpt, answerLimitOpt,
                    ignoreParamsOpt, noPtyOpt, verboseOpt, quietOpt});
    const qr::UdpOptions udpOptions;
    udpOptions.addTo(cli);
    cli.process(app);

    const QHostAddress address(cli.value(addressOpt));
    if (address.isNull()) {
        complain(QStringLiteral("qr5530-sim: not an address: %1").arg(cli.value(addressOpt)));
        return 2;
    }
    bool portOk = false;
    const uint port = cli.value(portOpt).toUInt(&portOk);
    if (!portOk || port > 65535) {
        complain(QStringLiteral("qr5530-sim: not a port: %1").arg(cli.value(portOpt)));
        return 2;
    }
    const bool verbose = cli.isSet(verboseOpt);
    bool quietOk = false;
    const int quietMs = cli.value(quietOpt).toInt(&quietOk);
    if (!quietOk || quietMs <= 0) {
        complain(QStringLiteral("qr5530-sim: not a number of milliseconds: %1").arg(cli.value(quietOpt)));
        return 2;
    }

    qr::UnitSimulator::Faults faults;
    if (cli.isSet(answerLimitOpt)) {
        bool limitOk = false;
        faults.answerLimit = cli.value(answerLimitOpt).toInt(&limitOk);
        if (!limitOk || faults.answerLimit < 0) {
            complain(QStringLiteral("qr5530-sim: not a number of answers: %1").arg(cli.value(answerLimitOpt)));
            return 2;
        }
    }
    faults.ignoreParams = cli.isSet(ignoreParamsOpt);
    faults.noAnswer = cli.isSet(noAnswerOpt);
    faults.badChecksum = cli.isSet(badChecksumOpt);
    faults.noStoreAck = cli.isSet(noStoreAckOpt);
    // The pacer sends byte by byte; the unit hands it whole replies.
    const bool trickle = cli.isSet(trickleOpt);
    qr::UnitSimulator unit(faults);

    const int signalFd = signalfd(-1, &stopSignals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signalFd < 0) {
        complain(QStringLiteral("qr5530-sim: signalfd failed"));
        return 1;
    }
    QSocketNotifier signalNotifier(signalFd, QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [signalFd] {
        signalfd_siginfo info{};
        while (::read(signalFd, &info, sizeof info) > 0) {
        }
        QCoreApplication::quit();
    });

    auto logRead = [verbose](const char* where, std::span<const std::uint8_t> bytes) {
        if (verbose)
            complain(QStringLiteral("%1 in  %2").arg(QLatin1String(where), hex(bytes)));
    };

    // TCP: each connection has its own input state; the unit is shared.
    QTcpServer server;
    if (!server.listen(address, static_cast<quint16>(port))) {
        complain(QStringLiteral("qr5530-sim: cannot listen on %1:%2: %3")
                     .arg(address.toString())
                     .arg(port)
                     .arg(server.errorString()));
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            auto peer = std::make_shared<Peer>();
            const QPointer<QTcpSocket> alive(socket);
            peer->pacer = std::make_unique<qr::ChunkPacer>(
                [alive, verbose](const qr::UnitSimulator::Chunk& chunk) {
                    // A client that reset mid-reply gets no more bytes.
                    if (!alive || alive->state() != QAbstractSocket::ConnectedState)
                        return;
                    if (verbose)
                        complain(QStringLiteral("tcp out %1").arg(hex(chunk)));
                    alive->write(reinterpret_cast<const char*>(chunk.data()), static_cast<qint64>(chunk.size()));
                    alive->flush();
                },
                trickle);
            watchQuiet(peer->quiet, peer->input, quietMs, "tcp");
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&unit, socket, peer, logRead] {
                const QByteArray data = socket->readAll();
                logRead("tcp", qr::byteSpan(data));
                peer->pacer->send(unit.feed(peer->input, qr::TransportKind::Tcp, qr::byteSpan(data)));
                rearmQuiet(peer->quiet, peer->input);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, peer] {
                peer->pacer->clear();
                peer->quiet.stop();
                socket->deleteLater();
            });
        }
    });
    say(QStringLiteral("tcp %1:%2").arg(server.serverAddress().toString()).arg(server.serverPort()));

    // UDP: discovery and settings; a new address moves the TCP side along.
    std::unique_ptr<qr::UdpUnit> udp;
    if (const int rc = qr::startUdpUnit(cli, udpOptions, address, server.serverPort(), verbose, say, complain, udp))
        return rc;
    if (udp)
        QObject::connect(udp.get(), &qr::UdpUnit::moved, &server, [&server](const QHostAddress& to, quint16 tcpPort) {
            server.close();
            if (!server.listen(to, tcpPort))
                complain(QStringLiteral("qr5530-sim: cannot listen on %1:%2: %3")
                             .arg(to.toString())
                             .arg(tcpPort)
                             .arg(server.errorString()));
            say(QStringLiteral("moved %1:%2").arg(to.toString()).arg(tcpPort));
        });

    // Serial: one line, one input state.
    qr::PtyPort pty;
    qr::UnitSimulator::Connection ptyInput;
    std::unique_ptr<qr::ChunkPacer> ptyPacer;
    QTimer ptyQuiet;
    watchQuiet(ptyQuiet, ptyInput, quietMs, "pty");
    if (!cli.isSet(noPtyOpt)) {
        ptyPacer = std::make_unique<qr::ChunkPacer>(
            [&pty, verbose](const qr::UnitSimulator::Chunk& chunk) {
                if (verbose)
                    complain(QStringLiteral("pty out %1").arg(hex(chunk)));
                if (!pty.write(chunk))
                    complain(QStringLiteral("qr5530-sim: pty write failed, reply dropped"));
            },
            trickle);
        QString error;
        const bool opened = pty.open(
            [&](std::span<const std::uint8_t> bytes) {
                logRead("pty", bytes);
                ptyPacer->send(unit.feed(ptyInput, qr::TransportKind::Serial, bytes));
                rearmQuiet(ptyQuiet, ptyInput);
            },
            error);
        if (!opened) {
            complain(QStringLiteral("qr5530-sim: cannot open a pseudo-terminal: %1").arg(error));
            return 1;
        }
        say(QStringLiteral("pty %1").arg(pty.slavePath()));
    }

    say(QStringLiteral("ready"));
    const int rc = app.exec();
    ::close(signalFd);
    return rc;
}
