// What becomes of a unit when a backup is interrupted or its link fails:
// one table over the stages of a backup and the faults that can strike
// there, over TCP and a pseudo-terminal. Afterwards the unit runs its live
// settings on every byte a command sets, or the last line names what it
// may run and the command that puts it back, which then does.

#include "core/model/ParameterImage.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/Packet.h"
#include "core/protocol/PutBack.h"
#include "tests/rig/SimProcess.h"
#include "tests/support/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <tuple>

namespace qr {
namespace {

using test::deviceBytes;
using test::readAll;
using test::runCtl;
using test::SimProcess;
using test::writeFile;

enum class Stage { Current, Memory, Closest, PutBack };
enum class Fault { Sigint, Sigterm, Sighup, Cut, Late, Slow };

const char* stageName(Stage s) {
    switch (s) {
    case Stage::Current: return "CurrentRead";
    case Stage::Memory: return "Memory4";
    case Stage::Closest: return "ClosestRecall";
    case Stage::PutBack: return "PutBackPacket2";
    }
    return "";
}

const char* faultName(Fault f) {
    switch (f) {
    case Fault::Sigint: return "Sigint";
    case Fault::Sigterm: return "Sigterm";
    case Fault::Sighup: return "Sighup";
    case Fault::Cut: return "LinkCut";
    case Fault::Late: return "LateAnswer";
    case Fault::Slow: return "SlowLine";
    }
    return "";
}

int signalOf(Fault f) {
    switch (f) {
    case Fault::Sigint: return SIGINT;
    case Fault::Sigterm: return SIGTERM;
    case Fault::Sighup: return SIGHUP;
    default: return 0;
    }
}

// The memory a backup recalls again last: the one most like the live
// settings (mode 5; the memories are stored in an order that leaves it
// running, and the live settings differ from it in kLiveChanges values).
constexpr int kClosest = 4;
constexpr int kLiveChanges = 3;

QByteArray memoryImage(int m) {
    ParameterImage image;
    image.loadFactoryDefaults();
    image.set(field::outEqGain(m % kOutputs, m), static_cast<std::uint8_t>(5 + m));
    image.set(field::outEqFreq(2, 14 - m), static_cast<std::uint8_t>(10 + 3 * m));
    return deviceBytes(image);
}

QByteArray liveImage() {
    ParameterImage image;
    const QByteArray base = memoryImage(kClosest);
    image.setDeviceImage(DeviceImageSpan(reinterpret_cast<const std::uint8_t*>(base.constData()), kDeviceImageSize));
    image.set(field::masterLevel(), 50);
    image.set(field::outEqGain(1, 2), 0x1B);
    image.set(field::outLevel(3), 60);
    return deviceBytes(image);
}

DeviceImageSpan spanOf(const QByteArray& b) {
    return DeviceImageSpan(reinterpret_cast<const std::uint8_t*>(b.constData()), kDeviceImageSize);
}

// Where the simulator strikes: the message of the stage. Over serial every
// image is read twice, so the closest memory's recall is its third request.
QString faultAt(Stage s, bool tcp) {
    switch (s) {
    case Stage::Current: return QStringLiteral("current");
    case Stage::Memory: return QStringLiteral("mode:4");
    case Stage::Closest: return QStringLiteral("mode:%1:%2").arg(kClosest + 1).arg(tcp ? 2 : 3);
    case Stage::PutBack: return QStringLiteral("param:%1").arg(kLiveChanges + 2);
    }
    return {};
}

using Row = std::tuple<Stage, Fault, bool>;

class CtlFaultTable : public ::testing::TestWithParam<Row> {
protected:
    Stage stage() const { return std::get<0>(GetParam()); }
    Fault fault() const { return std::get<1>(GetParam()); }
    bool tcp() const { return std::get<2>(GetParam()); }

    void SetUp() override {
        QStringList options{QStringLiteral("--pty-link"), dir.filePath(QStringLiteral("unit")), QStringLiteral("--fault")};
        switch (fault()) {
        case Fault::Cut: options << QStringLiteral("cut"); break;
        case Fault::Slow: options << QStringLiteral("slow:1"); break;
        // A unit that stalls: the backup's wait runs out (a late answer),
        // or the signal arrives while it waits.
        default: options << QStringLiteral("late:1500"); break;
        }
        options << QStringLiteral("--fault-at") << faultAt(stage(), tcp());
        sim = std::make_unique<SimProcess>(options);
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
        target = tcp() ? sim->tcpTarget() : dir.filePath(QStringLiteral("unit"));
        // The memories, mode 5 stored last so that the unit runs it; then
        // the live settings differ from it in a few values.
        QList<int> order;
        for (int m = 0; m < kMemories; ++m)
            if (m != kClosest)
                order << m;
        order << kClosest;
        for (int m : order) {
            ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("in.bin")), memoryImage(m)));
            ASSERT_EQ(aside({QStringLiteral("store"), QStringLiteral("--mode"), QString::number(m + 1),
                             QStringLiteral("--image"), dir.filePath(QStringLiteral("in.bin"))}),
                      0);
        }
        const PutBackPlan changes = planPutBack(spanOf(memoryImage(kClosest)), spanOf(liveImage()));
        ASSERT_EQ(int(changes.packets.size()), kLiveChanges);
        for (const Payload& p : changes.packets)
            ASSERT_EQ(aside({QStringLiteral("send"), QString::number(p.b1), QString::number(p.b2), QString::number(p.b3),
                             QString::number(p.b4), QString::number(p.b5)}),
                      0);
    }

    void TearDown() override {
        if (HasFailure() && sim)
            std::cerr << "qr5530-sim log (last lines):\n" << sim->log().right(3000).toStdString() << '\n';
    }

    // qr5530ctl over TCP, beside the table's own run.
    int aside(const QStringList& args, QString* err = nullptr) {
        return runCtl(QStringList{QStringLiteral("--target"), sim->tcpTarget(), QStringLiteral("--timeout"),
                                  QStringLiteral("3000")} + args,
                      err);
    }

    // What the unit runs now.
    QByteArray unitImage() {
        const QString out = dir.filePath(QStringLiteral("now.bin"));
        QString err;
        EXPECT_EQ(aside({QStringLiteral("fetch"), QStringLiteral("--out"), out}, &err), 0) << err.toStdString();
        return readAll(out);
    }

    // Runs the command the last line names, as a user would paste it.
    int runFix(const QString& line, QString* err) {
        const QString marker = QStringLiteral("to put it back: ");
        const QString command = line.mid(line.indexOf(marker) + marker.size());
        EXPECT_TRUE(command.startsWith(QStringLiteral("qr5530ctl "))) << command.toStdString();
        QProcess sh;
        sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("\"$0\" ") + command.mid(10),
                                        SimProcess::ctlPath()});
        if (!sh.waitForFinished(60000))
            return -1;
        *err = QString::fromUtf8(sh.readAllStandardError());
        return sh.exitCode();
    }

    QTemporaryDir dir;
    std::unique_ptr<SimProcess> sim;
    QString target;
};

TEST_P(CtlFaultTable, TheUnitEndsOnItsLiveSettingsOrTheLastLineSaysHowToPutItBack) {
    const int signal = signalOf(fault());
    // A signal arrives while the unit stalls; the wait outlasts the stall.
    // A late answer outlasts the wait. A slow line's gaps stay far below
    // the wait even when a loaded machine holds the unit back a while.
    const QString timeout = signal ? QStringLiteral("5000") : fault() == Fault::Slow ? QStringLiteral("2000")
                                                                                     : QStringLiteral("1000");
    QProcess run;
    run.start(SimProcess::ctlPath(), {QStringLiteral("--target"), target, QStringLiteral("--timeout"), timeout,
                                      QStringLiteral("backup"), QStringLiteral("--dir"), dir.filePath(QStringLiteral("b"))});
    ASSERT_TRUE(run.waitForStarted(5000));
    if (signal) {
        // the stage: the unit has the stage's message and stalls
        ASSERT_TRUE(sim->waitForLog(QStringLiteral("fault: the unit stalls"), 30000));
        ASSERT_EQ(::kill(pid_t(run.processId()), signal), 0);
    }
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString err = QString::fromUtf8(run.readAllStandardError());
    SCOPED_TRACE(err.toStdString());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    const int code = run.exitCode();
    if (signal) {
        EXPECT_EQ(code, 128 + signal);
    } else if (fault() == Fault::Slow) {
        EXPECT_EQ(code, 0); // a slow but live line
    } else {
        EXPECT_EQ(code, 1);
    }

    const QString last = err.trimmed().section(QLatin1Char('\n'), -1);
    if (last.contains(QStringLiteral("to put it back: "))) {
        QString fixErr;
        ASSERT_EQ(runFix(last, &fixErr), 0) << fixErr.toStdString();
    } else if (stage() != Stage::Current && code != 0) {
        // every failure after a recall says the unit was put back
        EXPECT_TRUE(last.contains(QStringLiteral("put back"))) << last.toStdString();
    }
    const QByteArray now = unitImage();
    ASSERT_EQ(now.size(), qsizetype(kDeviceImageSize));
    const auto differ = commandedDifferences(spanOf(now), spanOf(liveImage()));
    EXPECT_TRUE(differ.empty()) << (differ.empty() ? std::string() : differ.front());
    // the backup's live settings were saved before the first recall
    if (stage() != Stage::Current || fault() == Fault::Slow) {
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("b/current.bin"))), liveImage());
    }
}

INSTANTIATE_TEST_SUITE_P(
    StagesAndFaults, CtlFaultTable,
    ::testing::Combine(::testing::Values(Stage::Current, Stage::Memory, Stage::Closest, Stage::PutBack),
                       ::testing::Values(Fault::Sigint, Fault::Sigterm, Fault::Sighup, Fault::Cut, Fault::Late,
                                         Fault::Slow),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<Row>& row) {
        return std::string(stageName(std::get<0>(row.param))) + faultName(std::get<1>(row.param)) +
               (std::get<2>(row.param) ? "Tcp" : "Pty");
    });

} // namespace
} // namespace qr

namespace qr {
namespace {

// A run whose standard error is read while it runs.
struct CtlRun {
    QProcess process;
    QString err;

    void start(const QStringList& args) {
        QObject::connect(&process, &QProcess::readyReadStandardError,
                         [this] { err += QString::fromUtf8(process.readAllStandardError()); });
        process.start(SimProcess::ctlPath(), args);
    }
    bool says(const QString& text, int ms = 30000) {
        return test::waitFor([&] { return err.contains(text); }, ms);
    }
    bool finish(int ms = 60000) {
        const bool ended = test::waitFor([&] { return process.state() == QProcess::NotRunning; }, ms);
        err += QString::fromUtf8(process.readAllStandardError());
        return ended;
    }
    void send(int signal) { ::kill(pid_t(process.processId()), signal); }
};

class CtlInterrupted : public ::testing::Test {
protected:
    void start(const QStringList& options) {
        sim = std::make_unique<SimProcess>(options);
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
        ASSERT_EQ(ctl({QStringLiteral("send"), QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("0"),
                       QStringLiteral("50"), QStringLiteral("0")}),
                  0);
        live = factory();
        live[825] = 50;
    }
    static QByteArray factory() {
        ParameterImage image;
        image.loadFactoryDefaults();
        return deviceBytes(image);
    }
    int ctl(const QStringList& args, QString* err = nullptr, QString* out = nullptr) {
        return runCtl(QStringList{QStringLiteral("--target"), sim->tcpTarget()} + args, err, out);
    }
    QStringList withTarget(const QString& timeout, const QStringList& args) const {
        return QStringList{QStringLiteral("--target"), sim->tcpTarget(), QStringLiteral("--timeout"), timeout} + args;
    }
    void expectLive() {
        QString err;
        ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), dir.filePath(QStringLiteral("now.bin"))}, &err), 0)
            << err.toStdString();
        const QByteArray now = readAll(dir.filePath(QStringLiteral("now.bin")));
        ASSERT_EQ(now.size(), qsizetype(kDeviceImageSize));
        EXPECT_TRUE(commandedDifferences(spanOf(now), spanOf(live)).empty());
    }

    QTemporaryDir dir;
    std::unique_ptr<SimProcess> sim;
    QByteArray live;
};

TEST_F(CtlInterrupted, ASecondSignalStopsAtOnceAndTheLastLineIsTheCommandThatPutsTheUnitBack) {
    start({QStringLiteral("--fault"), QStringLiteral("late:2500"), QStringLiteral("--fault-at"), QStringLiteral("mode:4")});
    CtlRun run;
    run.start(withTarget(QStringLiteral("5000"),
                         {QStringLiteral("backup"), QStringLiteral("--dir"), dir.filePath(QStringLiteral("b"))}));
    ASSERT_TRUE(sim->waitForLog(QStringLiteral("fault: the unit stalls"), 30000));
    run.send(SIGINT);
    ASSERT_TRUE(run.says(QStringLiteral("a second signal stops at once"))) << run.err.toStdString();
    run.send(SIGINT);
    // at once: the unit is still stalled
    ASSERT_TRUE(run.finish(2000)) << run.err.toStdString();
    EXPECT_EQ(run.process.exitCode(), 128 + SIGINT);
    const QString last = run.err.trimmed().section(QLatin1Char('\n'), -1);
    EXPECT_TRUE(last.startsWith(QStringLiteral("qr5530ctl: stopped at once by a second signal; the unit may now run memory mode 4")))
        << last.toStdString();
    const QString marker = QStringLiteral("to put it back: qr5530ctl ");
    ASSERT_GE(last.indexOf(marker), 0) << last.toStdString();
    const QStringList fix = last.mid(last.indexOf(marker) + marker.size()).split(QLatin1Char(' '));
    ASSERT_EQ(fix.size(), 8) << last.toStdString(); // a plain path: no quoting to undo
    EXPECT_EQ(fix.mid(4, 3), (QStringList{QStringLiteral("restore"), QStringLiteral("--current"), QStringLiteral("--from")}));
    EXPECT_EQ(readAll(fix[7]), live); // the put-back file holds the live settings
    QString err;
    EXPECT_EQ(runCtl(fix, &err), 0) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fix[7])); // the unit is back: nothing is pending
    expectLive();
}

// The other commands that recall: fetch of a memory and a restore, each
// stopped in the middle and in its put-back.
TEST_F(CtlInterrupted, FetchOfAMemoryAndARestoreFinishTheirPutBackOnASignal) {
    struct Case {
        const char* faultAt;
        QStringList command;
        int signal;
    };
    const QString backup = dir.filePath(QStringLiteral("b"));
    const Case cases[] = {
        {"mode:4", {QStringLiteral("fetch"), QStringLiteral("--mode"), QStringLiteral("4"), QStringLiteral("--out"),
                    dir.filePath(QStringLiteral("m4.bin"))}, SIGTERM},
        {"param:2", {QStringLiteral("fetch"), QStringLiteral("--mode"), QStringLiteral("4"), QStringLiteral("--out"),
                     dir.filePath(QStringLiteral("m4.bin"))}, SIGINT},
        {"mode:2", {QStringLiteral("restore"), QStringLiteral("--dir"), backup, QStringLiteral("--modes"),
                    QStringLiteral("2-3")}, SIGHUP},
        {"param:2", {QStringLiteral("restore"), QStringLiteral("--dir"), backup, QStringLiteral("--modes"),
                     QStringLiteral("2-3")}, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faultAt);
        SCOPED_TRACE(c.command.front().toStdString());
        start({QStringLiteral("--fault"), QStringLiteral("late:1500"), QStringLiteral("--fault-at"),
               QString::fromLatin1(c.faultAt)});
        if (c.command.front() == QLatin1String("restore") && !QFileInfo::exists(backup)) {
            // a backup of memories unlike the live settings
            ParameterImage image;
            image.loadFactoryDefaults();
            image.set(field::outLevel(0), 10);
            const QByteArray other = deviceBytes(image);
            ASSERT_TRUE(QDir().mkpath(backup));
            QByteArray sums;
            for (const char* name : {"mode02.bin", "mode03.bin"}) {
                ASSERT_TRUE(writeFile(backup + QLatin1Char('/') + QLatin1String(name), other));
                sums += QCryptographicHash::hash(other, QCryptographicHash::Sha256).toHex() + "  " + name + '\n';
            }
            ASSERT_TRUE(writeFile(backup + QStringLiteral("/SHA256SUMS"), sums));
        }
        CtlRun run;
        run.start(withTarget(QStringLiteral("5000"), c.command));
        ASSERT_TRUE(sim->waitForLog(QStringLiteral("fault: the unit stalls"), 30000));
        run.send(c.signal);
        ASSERT_TRUE(run.finish()) << run.err.toStdString();
        EXPECT_EQ(run.process.exitCode(), 128 + c.signal) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("put back"))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("to put it back:"))) << run.err.toStdString();
        expectLive();
    }
}

TEST_F(CtlInterrupted, ASlowButLiveLineIsWaitedForAndNoAnswerTakesLongerThanTenTimeouts) {
    // one byte per 4 ms: an image takes seconds, more than --timeout, but
    // no gap comes near it
    start({QStringLiteral("--fault"), QStringLiteral("slow:4"), QStringLiteral("--fault-at"), QStringLiteral("current")});
    QString err;
    EXPECT_EQ(runCtl(withTarget(QStringLiteral("2000"), {QStringLiteral("fetch"), QStringLiteral("--out"),
                                                        dir.filePath(QStringLiteral("slow.bin"))}),
                     &err),
              0)
        << err.toStdString();
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("slow.bin"))), live);

    // one byte per 60 ms: no gap reaches 500 ms, but the image would take
    // almost a minute
    start({QStringLiteral("--fault"), QStringLiteral("slow:60"), QStringLiteral("--fault-at"), QStringLiteral("current")});
    EXPECT_EQ(runCtl(withTarget(QStringLiteral("500"), {QStringLiteral("fetch"), QStringLiteral("--out"),
                                                       dir.filePath(QStringLiteral("stalled.bin"))}),
                     &err),
              1);
    EXPECT_TRUE(err.contains(QStringLiteral("did not send its current settings within 5000 ms (ten times --timeout)")))
        << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("stalled.bin"))));
}

} // namespace
} // namespace qr
