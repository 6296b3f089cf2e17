// Two programs and one unit: the unit's lock, the memory names that every
// writer merges, and outputs that are not files.

#include "core/model/ParameterImage.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/PutBack.h"
#include "tests/rig/SimProcess.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <sys/stat.h>

namespace qr {
namespace {

using test::deviceBytes;
using test::readAll;
using test::runCtl;
using test::SimProcess;
using test::writeFile;

// Factory defaults as raw device bytes, the base on which the expected live image is built.
QByteArray factoryImage() {
    ParameterImage image;
    image.loadFactoryDefaults();
    return deviceBytes(image);
}

// Views the first kDeviceImageSize bytes of b without copying. b must hold at least that many
// bytes and must outlive the span.
DeviceImageSpan spanOf(const QByteArray& b) {
    return DeviceImageSpan(reinterpret_cast<const std::uint8_t*>(b.constData()), kDeviceImageSize);
}

// The parameter picks the transport: true uses the simulator's TCP target, false its pty under
// dir. start() must run before args(), because target is empty until then.
class CtlOneUnit : public ::testing::TestWithParam<bool> {
protected:
    void start(const QStringList& options = {}) {
        // The simulator always gets a pty link at dir/unit, so both transports reach one unit; the
        // test's own options follow.
        sim = std::make_unique<SimProcess>(QStringList{QStringLiteral("--pty-link"), dir.filePath(QStringLiteral("unit"))} +
                                           options);
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
        target = GetParam() ? sim->tcpTarget() : dir.filePath(QStringLiteral("unit"));
    }
    // The default timeout is 3000 ms; a caller may pass a longer one.
    QStringList args(const QStringList& command, const QString& timeout = QStringLiteral("3000")) const {
        return QStringList{QStringLiteral("--target"), target, QStringLiteral("--timeout"), timeout} + command;
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Members are destroyed in reverse order, so sim stops before dir and the pty link inside it
    // are removed.
    QTemporaryDir dir;
    std::unique_ptr<SimProcess> sim;
    QString target;
};

// A second writer while a backup has the unit: refused at once, naming the
// first; the first completes and puts the unit back; a fetch of the current
// settings, which only reads, may run alongside over TCP.
TEST_P(CtlOneUnit, ASecondWriterIsRefusedAtOnceAndTheFirstCompletes) {
    // the unit stalls at the recall of memory 2, holding the backup there
    start({QStringLiteral("--fault"), QStringLiteral("late:1500"), QStringLiteral("--fault-at"), QStringLiteral("mode:2")});
    // The send changes the unit's current settings before the backup. live is the image the backup
    // is expected to record: factory bytes with one byte set to 50.
    ASSERT_EQ(runCtl(args({QStringLiteral("send"), QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("0"),
                           QStringLiteral("50"), QStringLiteral("0")})),
              0);
    QByteArray live = factoryImage();
    live[825] = 50;
    // The first program runs as a separate process with a 5000 ms timeout, so the test can start
    // the competing commands while it holds the unit.
    QProcess first;
    first.start(SimProcess::ctlPath(), args({QStringLiteral("backup"), QStringLiteral("--dir"), file("first")},
                                            QStringLiteral("5000")));
    ASSERT_TRUE(first.waitForStarted(5000));
    // Waiting for the simulator to log the stall makes sure the first program already holds the
    // unit before any second writer is tried.
    ASSERT_TRUE(sim->waitForLog(QStringLiteral("fault: the unit stalls"), 20000));

    struct Second {
        QStringList command;
    } const seconds[] = {
        {{QStringLiteral("backup"), QStringLiteral("--dir"), file("second")}},
        {{QStringLiteral("fetch"), QStringLiteral("--mode"), QStringLiteral("3"), QStringLiteral("--out"), file("m3.bin")}},
        {{QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral("3")}},
        {{QStringLiteral("send"), QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("20"),
          QStringLiteral("0")}},
    };
    // A backup, a fetch of a memory, a recall and a send must each exit with 1 at once. The error
    // must name the first program's PID and say to run again later.
    for (const Second& s : seconds) {
        SCOPED_TRACE(s.command.front().toStdString());
        QString err;
        EXPECT_EQ(runCtl(args(s.command), &err), 1);
        EXPECT_TRUE(err.contains(QStringLiteral("in use by PID %1 (qr5530ctl)").arg(first.processId())))
            << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("then run this again"))) << err.toStdString();
    }
    // The refused commands must not have made their output files.
    EXPECT_FALSE(QFileInfo::exists(file("second")));
    EXPECT_FALSE(QFileInfo::exists(file("m3.bin")));
    EXPECT_EQ(first.state(), QProcess::Running); // refused at once, while the first still waits
    // The read-only probe beside the first program is tried over TCP only.
    if (GetParam()) {
        // reading beside it
        QString err;
        EXPECT_EQ(runCtl(args({QStringLiteral("probe")}), &err), 0) << err.toStdString();
    }

    // The 60 s wait covers the 1500 ms stall and the rest of the backup.
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(readAll(file("first/current.bin")), live);
    ASSERT_EQ(runCtl(args({QStringLiteral("fetch"), QStringLiteral("--out"), file("after.bin")})), 0);
    // After the backup puts the unit back, its current settings match live; they are compared
    // through commandedDifferences, not byte for byte.
    EXPECT_TRUE(commandedDifferences(spanOf(readAll(file("after.bin"))), spanOf(live)).empty());
    // the lock went with the first: a writer may go on
    EXPECT_EQ(runCtl(args({QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral("1")})), 0);
}

// fetch --out onto a FIFO or a device: refused before the unit is asked,
// and the FIFO or device stays what it was.
TEST_P(CtlOneUnit, AnOutputThatIsNotARegularFileIsRefusedAndLeftAlone) {
    // Started with --verbose; the check of its log further down looks for a message the unit
    // received.
    start({QStringLiteral("--verbose")});
    const QString fifo = file("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = QStringLiteral("/dev/null");
    const QString link = file("link-to-null.bin");
    ASSERT_TRUE(QFile::link(device, link));
    struct stat deviceBefore {};
    // The inode of /dev/null is kept, to show afterwards that the same device node is still in
    // place.
    ASSERT_EQ(::stat("/dev/null", &deviceBefore), 0);
    ASSERT_TRUE(QDir().mkpath(file("backup")));
    // The backup directory already holds a FIFO named as one of the memory files, so the backup
    // meets a file that is not regular.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("backup/mode04.bin")).constData(), 0600), 0);

    const QList<QStringList> commands{
        {QStringLiteral("fetch"), QStringLiteral("--out"), fifo},
        {QStringLiteral("fetch"), QStringLiteral("--out"), device},
        {QStringLiteral("fetch"), QStringLiteral("--out"), link},
        {QStringLiteral("fetch"), QStringLiteral("--mode"), QStringLiteral("4"), QStringLiteral("--out"), fifo},
        {QStringLiteral("fetch"), QStringLiteral("--mode"), QStringLiteral("4"), QStringLiteral("--out"), device},
        {QStringLiteral("fetch"), QStringLiteral("--out"), dir.path()},
        {QStringLiteral("backup"), QStringLiteral("--dir"), file("backup")},
    };
    // Each command exits with 2 and gives the reason. It prints no --help hint, because the
    // arguments themselves are well formed.
    for (const QStringList& c : commands) {
        SCOPED_TRACE(c.join(QLatin1Char(' ')).toStdString());
        QString err;
        EXPECT_EQ(runCtl(args(c), &err), 2);
        EXPECT_TRUE(err.contains(QStringLiteral("is not a regular file"))) << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("Try 'qr5530ctl --help'"))) << err.toStdString();
    }
    // import-eq writes no unit, and is refused the same way
    ASSERT_TRUE(writeFile(file("eq.txt"), "Filter 1: ON PK Fc 100 Hz Gain -4.0 dB Q 1.00\n"));
    ASSERT_TRUE(writeFile(file("in.bin"), factoryImage()));
    QString err;
    EXPECT_EQ(runCtl({QStringLiteral("import-eq"), QStringLiteral("--output"), QStringLiteral("1"), QStringLiteral("--image"),
                      file("in.bin"), QStringLiteral("--out"), fifo, file("eq.txt")},
                     &err),
              2);
    EXPECT_TRUE(err.contains(QStringLiteral("is not a regular file"))) << err.toStdString();

    struct stat st {};
    // Afterwards every special file is unchanged: both FIFOs, the character device with its old
    // inode, and the symbolic link.
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::stat(QFile::encodeName(file("backup/mode04.bin")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(st.st_ino, deviceBefore.st_ino);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // nothing was recalled for them
    EXPECT_FALSE(sim->log().contains(QStringLiteral(" in  EE 10 01 03 ")));
    // QDir::System is needed to list the FIFO. A listing of only that entry shows the refused
    // backup wrote no other file.
    EXPECT_EQ(QDir(file("backup")).entryList(QDir::Files | QDir::System), QStringList{QStringLiteral("mode04.bin")});

    // "-": standard output
    QString out;
    // A fetch to "-" writes to standard output the same bytes that a fetch to a .toa file writes.
    ASSERT_EQ(runCtl(args({QStringLiteral("fetch"), QStringLiteral("--out"), file("cur.toa")}), &err), 0);
    ASSERT_EQ(runCtl(args({QStringLiteral("fetch"), QStringLiteral("--out"), QStringLiteral("-")}), &err, &out), 0)
        << err.toStdString();
    EXPECT_EQ(out.toUtf8(), readAll(file("cur.toa")));
}

// Every CtlOneUnit test runs once over TCP and once over the pty; the lambda names the two runs.
INSTANTIATE_TEST_SUITE_P(Transports, CtlOneUnit, ::testing::Values(true, false),
                         [](const auto& row) { return row.param ? "Tcp" : "Pty"; });

// Ten programs name the memories at once: every name is kept.
TEST(CtlMemoryNames, TenWritersAtOnceKeepEveryName) {
    // No simulator is started for this target, yet naming and listing succeed, and the JSON echoes
    // the target back.
    const QString unit = QStringLiteral("127.0.0.2:1");
    std::vector<std::unique_ptr<QProcess>> writers;
    // All ten processes start before any is waited on, so their writes overlap; process k names
    // memory k "N<k>".
    for (int k = 1; k <= 10; ++k) {
        auto p = std::make_unique<QProcess>();
        p->start(SimProcess::ctlPath(), {QStringLiteral("--target"), unit, QStringLiteral("memories"), QStringLiteral("--name"),
                                         QString::number(k), QStringLiteral("N%1").arg(k)});
        writers.push_back(std::move(p));
    }
    for (auto& p : writers) {
        ASSERT_TRUE(p->waitForFinished(30000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    QString err, out;
    ASSERT_EQ(runCtl({QStringLiteral("--target"), unit, QStringLiteral("memories"), QStringLiteral("--json")}, &err, &out), 0)
        << err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(root.value(QStringLiteral("unit")).toObject().value(QStringLiteral("target")).toString(), unit);
    const QJsonArray memories = root.value(QStringLiteral("memories")).toArray();
    // Every name survives the concurrent writers: memory k has mode k and name N<k>, and its note
    // is empty.
    ASSERT_EQ(memories.size(), 10);
    for (int k = 1; k <= 10; ++k) {
        const QJsonObject m = memories[k - 1].toObject();
        EXPECT_EQ(m.value(QStringLiteral("mode")).toInt(), k);
        EXPECT_EQ(m.value(QStringLiteral("name")).toString(), QStringLiteral("N%1").arg(k));
        EXPECT_EQ(m.value(QStringLiteral("note")).toString(), QString());
    }
}

TEST(CtlMemoryNames, ANameWithAControlCharacterOrTooLongIsRefusedWithTwo) {
    // This uses a different target from the ten-writers test, so names stored there cannot affect
    // what is listed here.
    const QString unit = QStringLiteral("127.0.0.3:1");
    // A newline, a tab, a terminal escape sequence and two over-long names, one of 120 KiB. Each
    // must exit with 2 and say the memory was not named.
    for (const QString& bad : {QStringLiteral("two\nlines"), QStringLiteral("a\ttab"), QStringLiteral("\x1b]0;title\x07"),
                               QString(65, QLatin1Char('x')), QString(120 * 1024, QLatin1Char('x'))}) {
        QString err;
        EXPECT_EQ(runCtl({QStringLiteral("--target"), unit, QStringLiteral("memories"), QStringLiteral("--name"),
                          QStringLiteral("1"), bad},
                         &err),
                  2)
            << bad.left(20).toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("was not named"))) << err.toStdString();
    }
    QString err, out;
    ASSERT_EQ(runCtl({QStringLiteral("--target"), unit, QStringLiteral("memories")}, &err, &out), 0);
    // Memory 1 still lists with empty name and note columns, so no refused name was stored.
    EXPECT_TRUE(out.startsWith(QStringLiteral("1\t\t\n"))) << out.toStdString();
}

// Texts: where to read more only after a usage error.
TEST(CtlTexts, TryHelpFollowsUsageErrorsOnly) {
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        bool usage;
    } const cases[] = {
        {{QStringLiteral("--target"), QStringLiteral("127.0.0.2:1"), QStringLiteral("recall"), QStringLiteral("--mode"),
          QStringLiteral("11")},
         true},
        {{QStringLiteral("--target"), QStringLiteral("127.0.0.2:1"), QStringLiteral("store"), QStringLiteral("--mode"),
          QStringLiteral("1"), QStringLiteral("--image"), dir.filePath(QStringLiteral("missing.bin"))},
         false},
        {{QStringLiteral("--target"), QStringLiteral("127.0.0.2:1"), QStringLiteral("restore"), QStringLiteral("--dir"),
          dir.path()},
         false},
        {{QStringLiteral("curve"), QStringLiteral("--image"), dir.filePath(QStringLiteral("missing.bin")),
          QStringLiteral("--output"), QStringLiteral("1")},
         false},
        {{QStringLiteral("--target"), QStringLiteral("127.0.0.2:1"), QStringLiteral("restore"), QStringLiteral("--from"),
          dir.filePath(QStringLiteral("x.bin"))},
         true},
    };
    for (const Case& c : cases) {
        QString err;
        EXPECT_EQ(runCtl(c.args, &err), 2) << c.args.join(QLatin1Char(' ')).toStdString();
        // The hint must appear exactly when usage is true, and never after other exit-2 errors.
        EXPECT_EQ(err.contains(QStringLiteral("Try 'qr5530ctl --help'")), c.usage) << err.toStdString();
    }
}

} // namespace
} // namespace qr
