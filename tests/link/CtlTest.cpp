/*
 * Runs the command-line control program against a simulated unit and checks its exit codes, its
 * error text and the files it writes. The parameterised Ctl fixture starts one simulator per test,
 * or per case when a test loops, and takes the target from the test parameter. It passes that
 * target and a 1500 ms time-out on every call, so each test gives only the command. Fetched files
 * are compared with the factory image built in-process. The cases expect 0 on success, 1 when the
 * unit or the link fails, and 2 for a usage error or an output that cannot be written. Two
 * unparameterised suites cover stale bytes on the serial line and argument checking.
 */
#include "core/model/ParameterImage.h"
#include "core/protocol/BulkFrames.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/Packet.h"
#include "tests/support/Files.h"
#include "tests/rig/SimProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qr {
namespace {

using test::readAll;
using test::runCtl;
using test::SimProcess;
using test::writeFile;

// Something an earlier fetch left: not what any unit would send now.
QByteArray oldImage() {
    // A fixed pattern: every call gives the same bytes, so a later comparison with a fresh
    // oldImage() shows any change a failed fetch made to the file.
    QByteArray old(826, '\0');
    for (int i = 0; i < old.size(); ++i)
        old[i] = static_cast<char>((i * 37) & 0xFF);
    return old;
}

// The expected image comes from the model's factory defaults, not from the unit. A fresh simulator
// must start from these same bytes, since a first fetch is compared with them byte for byte.
QByteArray factoryImage() {
    ParameterImage image;
    image.loadFactoryDefaults();
    return test::deviceBytes(image);
}

// The bool parameter chooses the transport: true reaches the simulator's TCP target, false its
// pseudo-terminal path. Each test runs once for each value.
class Ctl : public ::testing::TestWithParam<bool> {
protected:
    // Replaces any earlier simulator, so a test that loops over cases gets a fresh unit with that
    // case's fault options.
    void start(const QStringList& options = {}) {
        sim = std::make_unique<SimProcess>(options);
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
        // Both targets are read from the running simulator, so this must come after it has
        // started.
        target = GetParam() ? sim->tcpTarget() : sim->ptyPath();
    }
    // Every command gets the same target and a 1500 ms time-out in front of its own arguments. The
    // result is the program's exit code; err, when given, receives its error text.
    int ctl(QStringList args, QString* err = nullptr) {
        return runCtl(QStringList{QStringLiteral("--target"), target, QStringLiteral("--timeout"),
                                  QStringLiteral("1500")} + args, err);
    }
    // Names resolve inside the fixture's temporary directory, which is removed together with the
    // fixture.
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    std::unique_ptr<SimProcess> sim;
    QString target;
    QTemporaryDir dir;
};

// Fetch without --mode reads the current settings, and on an untouched simulator those equal the
// factory image.
TEST_P(Ctl, FetchReturnsTheUnitsImageByteForByte) {
    start();
    EXPECT_EQ(ctl({QStringLiteral("probe")}), 0);
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file("cur.bin")}), 0);
    EXPECT_EQ(readAll(file("cur.bin")), factoryImage());
}

// Each send changes a single image byte, and the fetch afterwards must show exactly those two
// changes.
TEST_P(Ctl, SendChangesTheImageAtItsOffset) {
    start();
    // master level (OutputBlock[25], image offset 825) to step 50
    ASSERT_EQ(ctl({QStringLiteral("send"), QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("0"),
                   QStringLiteral("50"), QStringLiteral("0")}),
              0);
    // output 2, band 3 gain (image offset 377 + 45 + 9) to 0x1B
    ASSERT_EQ(ctl({QStringLiteral("send"), QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("1"),
                   QStringLiteral("3"), QStringLiteral("0x1B")}),
              0);
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file("cur.bin")}), 0);
    // Starting from the factory image and patching only the two offsets means a send that also
    // changed a neighbouring byte fails the comparison.
    QByteArray expected = factoryImage();
    expected[825] = 50;
    expected[377 + 45 + 9] = 0x1B;
    EXPECT_EQ(readAll(file("cur.bin")), expected);
}

TEST_P(Ctl, StoreThenFetchOfThatModeReturnsWhatWasStored) {
    start();
    QByteArray stored = factoryImage();
    // Every seventh byte gets i % 251, so the stored image differs from the factory image in many
    // places. Example: byte 259 becomes 8.
    for (int i = 0; i < stored.size(); i += 7)
        stored[i] = static_cast<char>(i % 251);
    QFile out(file("mine.bin"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(stored);
    out.close();
    // Stores into memory 7; the fetch of mode 7 afterwards must return exactly these bytes.
    ASSERT_EQ(ctl({QStringLiteral("store"), QStringLiteral("--mode"), QStringLiteral("7"),
                   QStringLiteral("--image"), file("mine.bin")}),
              0);
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--mode"), QStringLiteral("7"),
                   QStringLiteral("--out"), file("back.bin")}),
              0);
    EXPECT_EQ(readAll(file("back.bin")), stored);
    // Recalling the same memory afterwards must also succeed.
    EXPECT_EQ(ctl({QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral("7")}), 0);
}

// One unit fault, given as a simulator option, the command that meets it, and a fragment its error
// text must contain.
struct FailureCase {
    const char* simOption;
    const char* command;
    const char* message;
};

TEST_P(Ctl, UnitFailuresExitWithOneAndSayWhy) {
    const FailureCase cases[] = {
        {"--no-answer", "probe", "did not answer"},
        {"--bad-checksum", "fetch", "checksum"},
        {"--no-store-ack", "store", "acknowledge"},
    };
    // The image file is written once, before the loop, and reused by the store case.
    QFile img(file("img.bin"));
    ASSERT_TRUE(img.open(QIODevice::WriteOnly));
    img.write(factoryImage());
    img.close();
    // Each case gets a fresh simulator with just its own fault.
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.simOption);
        start({QString::fromLatin1(c.simOption)});
        QStringList args{QString::fromLatin1(c.command)};
        // Fetch and store get the arguments they require, so the failure comes from the unit and
        // not from the argument check, which would exit with 2.
        if (args[0] == QLatin1String("fetch"))
            args << QStringLiteral("--out") << file("x.bin");
        if (args[0] == QLatin1String("store"))
            args << QStringLiteral("--mode") << QStringLiteral("1") << QStringLiteral("--image") << file("img.bin");
        QString err;
        EXPECT_EQ(ctl(args, &err), 1);
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.message))) << err.toStdString();
    }
}

// A fetch must write its output only when it succeeds: the old file keeps its bytes and no
// temporary file stays beside it.
TEST_P(Ctl, AFailedFetchLeavesTheOldFileAsItWas) {
    struct Case {
        const char* simOption;
        const char* out; // relative to the temporary directory
        int exitCode;
    };
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("plain")));
    ASSERT_TRUE(writeFile(file("plain/old.bin"), oldImage()));
    // A file where the output's directory should be: nothing can be created.
    ASSERT_TRUE(writeFile(file("notadir"), oldImage()));
    // The unit's faults end with 1. An output whose parent is a regular file ends with 2, because
    // nothing can be created under it.
    const Case cases[] = {
        {"--bad-checksum", "plain/old.bin", 1},
        {"--no-answer", "plain/old.bin", 1},
        {"", "notadir/x.bin", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        SCOPED_TRACE(c.simOption);
        // An empty option means a healthy simulator, so no empty argument reaches its command
        // line.
        start(QString::fromLatin1(c.simOption).isEmpty() ? QStringList{} : QStringList{QString::fromLatin1(c.simOption)});
        QString err;
        EXPECT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file(c.out)}, &err), c.exitCode);
        EXPECT_FALSE(err.isEmpty());
        // Both old files are checked after every case, including the one the fetch never aimed at.
        EXPECT_EQ(readAll(file("plain/old.bin")), oldImage());
        EXPECT_EQ(readAll(file("notadir")), oldImage());
        // Hidden files are listed too, so a temporary file left by the failed write also fails the
        // test.
        EXPECT_EQ(QDir(file("plain")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.bin")});
    }
}

TEST_P(Ctl, AnOutputThatCannotBeWrittenRecallsNothing) {
    start();
    ASSERT_TRUE(writeFile(file("notadir"), oldImage()));
    // Current settings unlike memory 4: a recall would show.
    ASSERT_EQ(ctl({QStringLiteral("send"), QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("0"),
                   QStringLiteral("50"), QStringLiteral("0")}),
              0);
    QString err;
    // The output cannot be created (exit 2), and this must be found before memory 4 is recalled
    // over the current settings.
    EXPECT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--mode"), QStringLiteral("4"), QStringLiteral("--out"),
                   file("notadir/m4.bin")},
                  &err),
              2);
    EXPECT_TRUE(err.contains(QStringLiteral("cannot write"))) << err.toStdString();
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file("cur.bin")}), 0);
    // Byte 825 still at 50 shows that memory 4 was never recalled, since its byte differs from the
    // value just sent.
    EXPECT_EQ(static_cast<int>(readAll(file("cur.bin")).at(825)), 50);
}

TEST_P(Ctl, ALostLineEndsTheCommandAtOnce) {
    // Built by hand rather than with start(), to add --verbose, whose log the test waits on below.
    sim = std::make_unique<SimProcess>(QStringList{QStringLiteral("--no-answer"), QStringLiteral("--verbose")});
    ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
    target = GetParam() ? sim->tcpTarget() : sim->ptyPath();
    QProcess ctlProcess;
    // The 30 s time-out outlasts the 20 s wait below, so finishing in time proves the program saw
    // the lost line and did not wait out its timer.
    ctlProcess.start(SimProcess::ctlPath(), {QStringLiteral("--target"), target, QStringLiteral("--timeout"),
                                             QStringLiteral("30000"), QStringLiteral("probe")});
    ASSERT_TRUE(ctlProcess.waitForStarted(5000));
    // The probe has reached the unit; the unit goes away before answering.
    ASSERT_TRUE(sim->waitForLog(QStringLiteral(" in  EE")));
    // Destroying the simulator closes its end of the socket or of the pty.
    sim.reset();
    ASSERT_TRUE(ctlProcess.waitForFinished(20000));
    EXPECT_EQ(ctlProcess.exitCode(), 1);
    const QString err = QString::fromUtf8(ctlProcess.readAllStandardError());
    // TCP reports the closed connection and the pty a hang-up.
    EXPECT_TRUE(err.contains(GetParam() ? QStringLiteral("closed") : QStringLiteral("hung up"))) << err.toStdString();
    // The error must not be the time-out message.
    EXPECT_FALSE(err.contains(QStringLiteral("within"))) << err.toStdString();
}

TEST_P(Ctl, AFetchOntoAFullFileSystemFailsAndKeepsTheOldFile) {
    // The test needs the unshare tool; without it the test is skipped.
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare";
    start();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("full")));
    ASSERT_TRUE(writeFile(file("old.bin"), oldImage()));
    // A private mount namespace holds a tiny file system, filled up after
    // the old file is in place; the fetch then has no room for its bytes.
    const QString script = QStringLiteral(R"(
mount -t tmpfs -o size=16k qrfull "$1" || exit 0
echo mounted > "$2/mounted"
cp "$2/old.bin" "$1/cur.bin"
dd if=/dev/zero of="$1/fill" bs=1k 2>/dev/null
"$3" --target "$4" --timeout 1500 fetch --out "$1/cur.bin" 2> "$2/err"
echo $? > "$2/rc"
cp "$1/cur.bin" "$2/after.bin"
ls -A "$1" > "$2/files"
)");
    // Script arguments: $1 is the mount point, $2 the temporary directory for results, $3 the
    // control program and $4 the target. The lone "sh" becomes $0.
    QProcess sh;
    sh.start(unshare, {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                       QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), file("full"),
                       dir.path(), SimProcess::ctlPath(), target});
    ASSERT_TRUE(sh.waitForFinished(30000));
    // The script exits 0 before writing the marker when the mount fails, so a missing marker means
    // the test cannot run here.
    if (!QFile::exists(file("mounted")))
        GTEST_SKIP() << "cannot mount a file system here: " << sh.readAllStandardError().toStdString();
    // Running out of space ends with 2 and the same "cannot write" message as any other output
    // that cannot be written.
    EXPECT_EQ(readAll(file("rc")).trimmed(), QByteArray("2")) << readAll(file("err")).toStdString();
    EXPECT_TRUE(readAll(file("err")).contains("cannot write"));
    // after.bin is copied from the full file system, so it shows what cur.bin held once the fetch
    // had failed.
    EXPECT_EQ(readAll(file("after.bin")), oldImage());
    // ls -A lists only cur.bin and the filler, so the fetch left no partial file beside them.
    EXPECT_EQ(readAll(file("files")), QByteArray("cur.bin\nfill\n"));
}

// Runs every Ctl test twice, named Tcp and Pty after the parameter.
INSTANTIATE_TEST_SUITE_P(Transports, Ctl, ::testing::Values(true, false),
                         [](const auto& row) { return row.param ? "Tcp" : "Pty"; });

// Serial only: the test writes to the pty itself, so the simulator's replies to those requests
// wait in the line unread.
TEST(CtlSerial, AStaleReplyInThePortIsNotTakenForTheAnswer) {
    SimProcess sim;
    ASSERT_TRUE(sim.ready()) << sim.errorText().toStdString();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("m4.bin"));
    auto ctl = [&](QStringList args) {
        return runCtl(QStringList{QStringLiteral("--target"), sim.ptyPath(), QStringLiteral("--timeout"),
                                  QStringLiteral("1500")} + args);
    };
    // Current settings unlike memory 4, then a probe and a request whose
    // replies nobody reads: a link answer and the image of the current
    // settings wait in the line, as a slow unit's late replies would.
    ASSERT_EQ(ctl({QStringLiteral("send"), QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("0"),
                   QStringLiteral("50"), QStringLiteral("0")}),
              0);
    // O_NOCTTY keeps the pty from becoming the test process's controlling terminal.
    const int fd = ::open(sim.ptyPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    const Packet probe = framePacket(kLinkProbe);
    const Packet request = framePacket(imageRequest(kCurrentSettings));
    ASSERT_EQ(::write(fd, probe.data(), probe.size()), static_cast<ssize_t>(probe.size()));
    ASSERT_EQ(::write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    // FIONREAD counts the bytes waiting on the descriptor. The wait ends once at least a link
    // answer and one image frame are queued, so the fetch below starts with both stale replies
    // present.
    EXPECT_TRUE(test::waitFor([fd] {
        int waiting = 0;
        return ::ioctl(fd, FIONREAD, &waiting) == 0 &&
               waiting >= static_cast<int>(kLinkAnswer.size() + kImageFrameSize);
    }));
    ::close(fd);

    // The fetch of memory 4 must skip the queued replies.
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--mode"), QStringLiteral("4"), QStringLiteral("--out"),
                   out}),
              0);
    // Memory 4 equals the factory image, while the queued current settings differ at byte 825
    // after the send above. Taking the stale image as the answer would therefore fail here.
    EXPECT_EQ(readAll(out), factoryImage());
}

// Without arguments the program prints its usage, with an example command, on the error stream and
// exits with 2.
TEST(CtlUsage, NoArgumentsShowTheUsageWithAnExample) {
    QProcess ctl;
    ctl.start(SimProcess::ctlPath(), {});
    ASSERT_TRUE(ctl.waitForFinished(10000));
    EXPECT_EQ(ctl.exitCode(), 2);
    const QString err = QString::fromUtf8(ctl.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("Usage: qr5530ctl"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("qr5530ctl --target 192.168.1.100 probe"))) << err.toStdString();
}

// Every argument list here must be refused with exit 2 and an error message before any unit is
// reached.
TEST(CtlUsage, BadArgumentsExitWithTwo) {
    QTemporaryDir dir;
    const QString shortFile = dir.filePath(QStringLiteral("short.bin"));
    QFile f(shortFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 100 bytes, too short for an image, so the store of this file must be refused.
    f.write(QByteArray(100, '\0'));
    f.close();
    const QString t = QStringLiteral("127.0.0.2:1");
    const QList<QStringList> cases{
        {QStringLiteral("probe")},
        {QStringLiteral("--target"), t},
        {QStringLiteral("--target"), t, QStringLiteral("dance")},
        {QStringLiteral("--target"), t, QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral("11")},
        {QStringLiteral("--target"), t, QStringLiteral("fetch")},
        {QStringLiteral("--target"), t, QStringLiteral("send"), QStringLiteral("1"), QStringLiteral("2")},
        {QStringLiteral("--target"), t, QStringLiteral("send"), QStringLiteral("1"), QStringLiteral("2"),
         QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("256")},
        {QStringLiteral("--target"), t, QStringLiteral("store"), QStringLiteral("--mode"), QStringLiteral("1"),
         QStringLiteral("--image"), shortFile},
        // Targets: bad ports, addresses out of range, never a name lookup.
        {QStringLiteral("--target"), QStringLiteral("127.0.0.7:99999"), QStringLiteral("probe")},
        {QStringLiteral("--target"), QStringLiteral("127.0.0.7:abc"), QStringLiteral("probe")},
        {QStringLiteral("--target"), QStringLiteral("127.0.0.7:"), QStringLiteral("probe")},
        {QStringLiteral("--target"), QStringLiteral("127.0.0.7:0"), QStringLiteral("probe")},
        {QStringLiteral("--target"), QStringLiteral("127.0.0.7:+80"), QStringLiteral("probe")},
        {QStringLiteral("--target"), QStringLiteral("300.1.2.3"), QStringLiteral("probe")},
        {QStringLiteral("--target"), QStringLiteral("999.1.1.1"), QStringLiteral("probe")},
        {QStringLiteral("--target"), QStringLiteral("127.0.0"), QStringLiteral("probe")},
        {QStringLiteral("--target"), QStringLiteral("example.org:8233"), QStringLiteral("probe")},
        {QStringLiteral("--target"), QStringLiteral(""), QStringLiteral("probe")},
        // Options a command does not take, given twice, or without a value.
        {QStringLiteral("--target"), t, QStringLiteral("probe"), QStringLiteral("--mode"), QStringLiteral("3")},
        {QStringLiteral("--target"), t, QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral("3"),
         QStringLiteral("--out"), QStringLiteral("x.bin")},
        {QStringLiteral("--target"), t, QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral("3"),
         QStringLiteral("--mode"), QStringLiteral("4")},
        {QStringLiteral("--target"), t, QStringLiteral("fetch"), QStringLiteral("--out")},
        {QStringLiteral("--target"), t, QStringLiteral("probe"), QStringLiteral("extra")},
        {QStringLiteral("--target"), t, QStringLiteral("-x"), QStringLiteral("probe")},
        {QStringLiteral("--target"), t, QStringLiteral("--timeout"), QStringLiteral("0"), QStringLiteral("probe")},
        {QStringLiteral("--target"), t, QStringLiteral("--timeout"), QStringLiteral("10s"), QStringLiteral("probe")},
        {QStringLiteral("--target"), t, QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral("+5")},
        {QStringLiteral("--target"), t, QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral(" 5")},
        // Bytes with signs, blanks or too many digits.
        {QStringLiteral("--target"), t, QStringLiteral("send"), QStringLiteral("+5"), QStringLiteral("1"),
         QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
        {QStringLiteral("--target"), t, QStringLiteral("send"), QStringLiteral(" 5"), QStringLiteral("1"),
         QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
        {QStringLiteral("--target"), t, QStringLiteral("send"), QStringLiteral("5 "), QStringLiteral("1"),
         QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
        {QStringLiteral("--target"), t, QStringLiteral("send"), QStringLiteral("0x100"), QStringLiteral("1"),
         QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
        {QStringLiteral("--target"), t, QStringLiteral("send"), QStringLiteral("0x"), QStringLiteral("1"),
         QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
        {QStringLiteral("--target"), t, QStringLiteral("send"), QStringLiteral("-1"), QStringLiteral("1"),
         QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
    };
    // The failing command line is printed with the failure, so the case can be found.
    for (const QStringList& args : cases) {
        QString err;
        EXPECT_EQ(runCtl(args, &err), 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(err.isEmpty());
    }
}

} // namespace
} // namespace qr
