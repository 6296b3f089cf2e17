// qr5530-sim: a stand-in for the processor unit. It listens on TCP and on a
// pseudo-terminal, answers the link probe, keeps a current image and ten
// memories, and can misbehave on request.
//
// On start it prints, one per line and flushed:
//   tcp ADDRESS:PORT
//   pty /dev/pts/N        (unless --no-pty)
//   ready

#include "apps/sim/ChunkPacer.h"
#include "apps/sim/FaultPlan.h"
#include "link/Bytes.h"
#include "apps/sim/PtyPort.h"
#include "apps/sim/UdpUnit.h"
#include "core/sim/UnitSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// Not 127.0.0.1: a panel on 127.0.0.1 talking to 127.0.0.1 sees equal local
// and peer addresses and rightly ignores what arrives.
constexpr auto kDefaultAddress = "127.0.0.2";
// The TCP port used when --port is not given; --port 0 instead lets the system pick a free port,
// and the port actually bound is what gets printed.
constexpr quint16 kDefaultPort = 8233;

// Writes one line to standard output and flushes it at once, so a process reading the pipe sees
// each announcement line as soon as it is printed rather than when the stdio buffer fills.
void say(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Same as say but on standard error, which carries faults, drops and the verbose traffic log.
void complain(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

// Formats bytes as uppercase hex pairs separated by spaces: the bytes 0x0a and 0xff become "0a ff"
// from toHex and then "0A FF".
QString hex(std::span<const std::uint8_t> bytes) {
    return qr::toByteArray(bytes)
        .toHex(' ')
        .toUpper();
}

// One line to the unit (a TCP client, or the serial line): its own input
// state, its own pacing, and what a fault keeps of it.
struct Peer {
    // Parse state of this line alone; the shared unit reads and updates it on each feed.
    qr::UnitSimulator::Connection input;
    // Owned sender for this line's replies; it writes through whichever callback was given, either
    // the TCP socket or the pty.
    std::unique_ptr<qr::ChunkPacer> pacer;
    // Single-shot timer that is armed only while input holds part of a message.
    QTimer quiet;
    bool stalled = false; // a late answer: reads wait in `held`
    // Bytes read during a Late stall, kept in arrival order and fed in one go when the stall ends.
    QByteArray held;
    // TCP closes the socket; the serial line renews the pseudo-terminal.
    std::function<void()> cut; // how this line is cut
};

// A unit drops a message it has only part of once the line has been quiet
// for a while, so that a sender that gave up midway cannot wedge it.
void watchQuiet(QTimer& quiet, qr::UnitSimulator::Connection& input, int quietMs, const char* where) {
    // The timeout lambda keeps references to input and where, so both must live as long as the
    // timer. For a Peer the timer and input are in the same struct, and where is always a string
    // literal.
    quiet.setSingleShot(true);
    quiet.setInterval(quietMs);
    // The timer is the context object, so the connection goes away with the timer.
    QObject::connect(&quiet, &QTimer::timeout, &quiet, [&input, where] {
        const std::size_t dropped = qr::UnitSimulator::dropPartial(input);
        if (dropped > 0)
            complain(QStringLiteral("qr5530-sim: %1: dropped %2 bytes of an incomplete message")
                         .arg(QLatin1String(where))
                         .arg(dropped));
    });
}

// Restarts the full interval after every read while bytes are pending, so the drop comes quietMs
// after the last byte rather than the first. It stops once the input sits at a message boundary.
void rearmQuiet(QTimer& quiet, const qr::UnitSimulator::Connection& input) {
    if (input.pendingBytes() > 0)
        quiet.start();
    else
        quiet.stop();
}

// Feeds one read of a line to the unit and does what a tripped fault asks.
void feedLine(qr::UnitSimulator& unit, const std::shared_ptr<Peer>& line, qr::TransportKind kind,
              std::span<const std::uint8_t> bytes, const qr::FaultPlan& plan) {
    // While stalled, nothing reaches the unit and the quiet timer stays off, so a message cannot
    // be dropped during the stall.
    if (line->stalled) {
        line->held.append(qr::toByteArray(bytes));
        return;
    }
    // The unit's replies for this read go to the pacer before any fault is checked; what happens
    // to them after that depends on the fault kind below.
    line->pacer->send(unit.feed(line->input, kind, bytes));
    rearmQuiet(line->quiet, line->input);
    if (!unit.takeTripped())
        return;
    switch (plan.kind) {
    case qr::FaultPlan::Kind::Cut:
        complain(QStringLiteral("qr5530-sim: fault: the line is cut"));
        // Drops any half-read message so the line starts clean after the cut; for TCP the Peer
        // ends with the socket anyway.
        qr::UnitSimulator::dropPartial(line->input);
        line->cut();
        return;
    case qr::FaultPlan::Kind::Late:
        complain(QStringLiteral("qr5530-sim: fault: the unit stalls for %1 ms").arg(plan.ms));
        line->stalled = true;
        line->quiet.stop(); // the message waits whole, however long the stall
        // The lambda holds its own shared pointer to line, so the Peer lives until the timer fires
        // even if the TCP client disconnects during the stall.
        QTimer::singleShot(plan.ms, &line->quiet, [&unit, line, kind, &plan] {
            line->stalled = false;
            // Held is emptied before the re-feed, so if the re-fed bytes trip the trigger again
            // and start a new stall, that stall collects into a fresh buffer.
            const QByteArray held = std::exchange(line->held, QByteArray());
            feedLine(unit, line, kind, qr::byteSpan(held), plan);
        });
        return;
    case qr::FaultPlan::Kind::Slow:
        complain(QStringLiteral("qr5530-sim: fault: the line slows to one byte per %1 ms").arg(plan.ms));
        // From here on, the pacer spaces each reply byte plan.ms apart.
        line->pacer->slowDown(plan.ms);
        // Feeds an empty read: nothing new reaches the unit, but the quiet timer is rearmed and
        // the trip flag is checked once more.
        feedLine(unit, line, kind, {}, plan);
        return;
    case qr::FaultPlan::Kind::None: return;
    }
}

// Points link at target, replacing what it pointed at in one step.
bool pointLink(const QString& link, const QString& target) {
    // QFile::link does not replace an existing file, so any leftover ".new" link is removed first.
    const QString fresh = link + QStringLiteral(".new");
    QFile::remove(fresh);
    // rename replaces the old link in one step, so a reader opening the path finds either the old
    // target or the new one, never no file. For example, "/tmp/qr" is built as "/tmp/qr.new" and
    // then renamed over "/tmp/qr".
    return QFile::link(target, fresh) && ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(link).constData()) == 0;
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
    // With SIGTERM and SIGINT blocked, they stay pending for the signalfd below instead of running
    // their default action.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a peer that has gone away then fails with an error instead of killing the
    // process.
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
    const QCommandLineOption faultOpt(
        QStringLiteral("fault"),
        QStringLiteral("At the message --fault-at names: cut (the connection closes, the serial line hangs up and "
                       "comes back as a new pseudo-terminal), late:MS (the unit stalls MS ms) or slow:MS (from "
                       "there on one reply byte per MS ms)."),
        QStringLiteral("kind"));
    const QCommandLineOption faultAtOpt(
        QStringLiteral("fault-at"),
        QStringLiteral("The message of --fault: probe, current, mode:M, param or store, with :N for the N-th."),
        QStringLiteral("what"));
    const QCommandLineOption ptyLinkOpt(
        QStringLiteral("pty-link"),
        QStringLiteral("Make path a symbolic link to the pseudo-terminal, kept pointing at the new one after a cut."),
        QStringLiteral("path"));
    cli.addOptions({addressOpt, portOpt, noAnswerOpt, badChecksumOpt, trickleOpt, noStoreAckOpt, answerLimitOpt,
                    ignoreParamsOpt, faultOpt, faultAtOpt, ptyLinkOpt, noPtyOpt, verboseOpt, quietOpt});
    // The UDP options join the same parser before process(), so all options are parsed and checked
    // together.
    const qr::UdpOptions udpOptions;
    udpOptions.addTo(cli);
    // On --help or an unknown option, process() prints a message and ends the program.
    cli.process(app);

    // A string that does not parse as an address gives a null QHostAddress.
    const QHostAddress address(cli.value(addressOpt));
    if (address.isNull()) {
        complain(QStringLiteral("qr5530-sim: not an address: %1").arg(cli.value(addressOpt)));
        return 2;
    }
    bool portOk = false;
    // toUInt rejects "-1" and text that is not a number; "70000" parses but fails the range check,
    // so both exit with status 2.
    const uint port = cli.value(portOpt).toUInt(&portOk);
    if (!portOk || port > 65535) {
        complain(QStringLiteral("qr5530-sim: not a port: %1").arg(cli.value(portOpt)));
        return 2;
    }
    const bool verbose = cli.isSet(verboseOpt);
    bool quietOk = false;
    const int quietMs = cli.value(quietOpt).toInt(&quietOk);
    // Zero or a negative interval is rejected.
    if (!quietOk || quietMs <= 0) {
        complain(QStringLiteral("qr5530-sim: not a number of milliseconds: %1").arg(cli.value(quietOpt)));
        return 2;
    }

    qr::UnitSimulator::Faults faults;
    if (cli.isSet(answerLimitOpt)) {
        bool limitOk = false;
        // Zero is accepted; only a negative number or text that is not a number is refused.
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
    qr::FaultPlan plan;
    // Exactly one of the two options being set is a usage error.
    if (cli.isSet(faultOpt) != cli.isSet(faultAtOpt)) {
        complain(QStringLiteral("qr5530-sim: --fault and --fault-at go together"));
        return 2;
    }
    if (cli.isSet(faultOpt)) {
        QString error;
        const auto parsed = qr::FaultPlan::parse(cli.value(faultOpt), cli.value(faultAtOpt), &error);
        if (!parsed) {
            complain(QStringLiteral("qr5530-sim: ") + error);
            return 2;
        }
        plan = *parsed;
        // The unit gets only the trigger. plan itself stays in main and is captured by reference
        // in feedLine's callers, so it must outlive the event loop, which it does.
        unit.setTrigger(plan.at);
    }

    // Reads the signals blocked above as records; nonblocking, so the drain loop below ends once
    // the queue is empty.
    const int signalFd = signalfd(-1, &stopSignals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signalFd < 0) {
        complain(QStringLiteral("qr5530-sim: signalfd failed"));
        return 1;
    }
    QSocketNotifier signalNotifier(signalFd, QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [signalFd] {
        signalfd_siginfo info{};
        // Reads every queued record so the notifier does not fire again for signals already seen.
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
    // The cast is exact because port was checked to be at most 65535.
    if (!server.listen(address, static_cast<quint16>(port))) {
        complain(QStringLiteral("qr5530-sim: cannot listen on %1:%2: %3")
                     .arg(address.toString())
                     .arg(port)
                     .arg(server.errorString()));
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        // Takes every pending connection, since one newConnection signal may stand for several.
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            // Turns off send coalescing so small replies go out without delay.
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            auto peer = std::make_shared<Peer>();
            // Becomes null once the socket is deleted, so the pacer and cut callbacks never use a
            // freed socket.
            const QPointer<QTcpSocket> alive(socket);
            peer->pacer = std::make_unique<qr::ChunkPacer>(
                [alive, verbose](const qr::UnitSimulator::Chunk& chunk) {
                    // A client that reset mid-reply gets no more bytes.
                    if (!alive || alive->state() != QAbstractSocket::ConnectedState)
                        return;
                    if (verbose)
                        complain(QStringLiteral("tcp out %1").arg(hex(chunk)));
                    alive->write(qr::toByteArray(chunk));
                    alive->flush();
                },
                trickle);
            watchQuiet(peer->quiet, peer->input, quietMs, "tcp");
            // Closing the socket emits disconnected, which clears the pacer and deletes the
            // socket.
            peer->cut = [alive] {
                if (alive)
                    alive->close();
            };
            // The socket is the context object, so this lambda and its share of peer go away when
            // the socket is deleted.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&unit, &plan, socket, peer, logRead] {
                const QByteArray data = socket->readAll();
                logRead("tcp", qr::byteSpan(data));
                feedLine(unit, peer, qr::TransportKind::Tcp, qr::byteSpan(data), plan);
            });
            // deleteLater ends both lambdas, which drop their shares of peer; a pending Late timer
            // can still hold one.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, peer] {
                peer->pacer->clear();
                peer->quiet.stop();
                socket->deleteLater();
            });
        }
    });
    // serverPort is the port actually bound, which matters when --port was 0.
    say(QStringLiteral("tcp %1:%2").arg(server.serverAddress().toString()).arg(server.serverPort()));

    // UDP: discovery and settings; a new address moves the TCP side along.
    std::unique_ptr<qr::UdpUnit> udp;
    // A nonzero rc is a usage error. udp stays null with --no-udp or when binding fails, and then
    // TCP never moves.
    if (const int rc = qr::startUdpUnit(cli, udpOptions, address, server.serverPort(), verbose, say, complain, udp))
        return rc;
    if (udp)
        QObject::connect(udp.get(), &qr::UdpUnit::moved, &server, [&server](const QHostAddress& to, quint16 tcpPort) {
            // Stops listening on the old address; "moved" is printed even if listening on the new
            // address fails.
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
    // Created even with --no-pty; its pacer then stays null, but no pty reads arrive to use it.
    const auto ptyLine = std::make_shared<Peer>();
    watchQuiet(ptyLine->quiet, ptyLine->input, quietMs, "pty");
    const QString ptyLink = cli.value(ptyLinkOpt);
    if (!cli.isSet(noPtyOpt)) {
        ptyLine->pacer = std::make_unique<qr::ChunkPacer>(
            [&pty, verbose](const qr::UnitSimulator::Chunk& chunk) {
                if (verbose)
                    complain(QStringLiteral("pty out %1").arg(hex(chunk)));
                if (!pty.write(chunk))
                    complain(QStringLiteral("qr5530-sim: pty write failed, reply dropped"));
            },
            trickle);
        // A cut hangs up on the reader; the line comes back as a new
        // pseudo-terminal, which the link then names.
        // A plain pointer: the line owns this function, so a shared one would keep it alive forever.
        ptyLine->cut = [&pty, ptyLink, line = ptyLine.get()] {
            // Replies still queued for the old terminal are thrown away.
            line->pacer->clear();
            QString error;
            // The new terminal is opened and the link pointed at it before the old one is closed.
            if (!pty.renew(error))
                complain(QStringLiteral("qr5530-sim: cannot open a new pseudo-terminal: %1").arg(error));
            else if (!ptyLink.isEmpty() && !pointLink(ptyLink, pty.slavePath()))
                complain(QStringLiteral("qr5530-sim: cannot point %1 at %2").arg(ptyLink, pty.slavePath()));
            pty.closeOld();
            complain(QStringLiteral("qr5530-sim: pty now %1").arg(pty.slavePath()));
        };
        QString error;
        // The read callback captures main's locals by reference; they live until exec returns.
        const bool opened = pty.open(
            [&](std::span<const std::uint8_t> bytes) {
                logRead("pty", bytes);
                feedLine(unit, ptyLine, qr::TransportKind::Serial, bytes, plan);
            },
            error);
        if (!opened) {
            complain(QStringLiteral("qr5530-sim: cannot open a pseudo-terminal: %1").arg(error));
            return 1;
        }
        // At start a link that cannot be made is fatal, while after a cut it is only reported.
        if (!ptyLink.isEmpty() && !pointLink(ptyLink, pty.slavePath())) {
            complain(QStringLiteral("qr5530-sim: cannot point %1 at %2").arg(ptyLink, pty.slavePath()));
            return 1;
        }
        // Names the link when one was asked for, since that path stays valid across cuts.
        say(QStringLiteral("pty %1").arg(ptyLink.isEmpty() ? pty.slavePath() : ptyLink));
    }

    // Printed last, after every address and path line, so a reader can wait for it.
    say(QStringLiteral("ready"));
    const int rc = app.exec();
    ::close(signalFd);
    return rc;
}
