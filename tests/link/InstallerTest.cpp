/*
 * Drives the control program against a simulator over TCP for backup, restore, the names of
 * memories and channels, curve export and EQ import. The Installer fixture starts a simulator for
 * each test; startSim replaces it with one carrying faults. Every call goes through ctl with a
 * 2000 ms time-out, and on failure the tail of the simulator's log is printed. memoryImage(m)
 * gives each memory values of its own, one of them in the first byte no command can set, so the
 * tests can tell which memory a file or the unit holds. CurveExport checks exported curves against
 * the output panel's drawn points, and the ImportEq tests run the importer on files with no unit.
 */
#include "core/curves/ImageBands.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/Packet.h"
#include "core/protocol/PutBack.h"
#include "store/MemoryNames.h"
#include "tests/support/Files.h"
#include "tests/rig/SimProcess.h"
#include "tests/ui/editors/OutputPanelFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>

namespace qr {
namespace {

using test::deviceBytes;
using test::readAll;
using test::runCtl;
using test::SimProcess;
using test::writeFile;

// The first image byte that no command sets.
int unsettableByte() {
    // Two images that differ in every byte, so the put-back plan lists every byte that no command
    // can reach.
    std::array<std::uint8_t, kDeviceImageSize> zeros{};
    std::array<std::uint8_t, kDeviceImageSize> ones{};
    ones.fill(1);
    return planPutBack(zeros, ones).unsettableBytes.at(0);
}

// Memory m: the factory settings with a few values of its own, one of them
// in a byte that no command sets.
QByteArray memoryImage(int m) {
    ParameterImage image;
    image.loadFactoryDefaults();
    // m % kOutputs and 14 - m put each memory's changes on its own output and band. Example, m =
    // 3: output 3 band 3 gain gets 8, and output 2 band 11 frequency gets 19.
    image.set(field::outEqGain(m % kOutputs, m), static_cast<std::uint8_t>(5 + m));
    image.set(field::outEqFreq(2, 14 - m), static_cast<std::uint8_t>(10 + 3 * m));
    QByteArray bytes = deviceBytes(image);
    // 1 + m differs for each memory, so this byte shows which memory's image a file or the unit
    // holds.
    bytes[unsettableByte()] = static_cast<char>(1 + m);
    return bytes;
}

// Frames a payload and copies its bytes, so the packet can be searched for in the simulator's log
// as hex.
QByteArray packetBytes(Payload p) {
    const Packet framed = framePacket(p);
    return QByteArray(reinterpret_cast<const char*>(framed.data()), qsizetype(framed.size()));
}

class Installer : public ::testing::Test {
protected:
    void SetUp() override { startSim(); }
    void TearDown() override {
        // what the unit saw and said, for a failure that only shows as a time-out
        if (HasFailure() && sim)
            std::cerr << "qr5530-sim log (last lines):\n" << sim->log().right(4000).toStdString() << '\n';
    }
    void startSim(const QStringList& faults = {}) {
        sim.reset(); // one unit at a time
        // --no-pty: these tests reach the unit only over TCP.
        sim = std::make_unique<SimProcess>(QStringList{QStringLiteral("--no-pty"), QStringLiteral("--verbose")} + faults);
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
    }
    // Stores image(m) into memory m + 1 for each index given, rewriting one input file each time.
    // A store also changes what the unit runs, so the last index given decides the live settings.
    void storeAll(const std::function<QByteArray(int)>& image, const QList<int>& modes) {
        QString err;
        for (int m : modes) {
            ASSERT_TRUE(writeFile(file(QStringLiteral("in.bin")), image(m)));
            ASSERT_EQ(ctl({QStringLiteral("store"), QStringLiteral("--mode"), QString::number(m + 1), QStringLiteral("--image"),
                           file(QStringLiteral("in.bin"))}, &err), 0) << err.toStdString();
        }
    }
    int ctl(QStringList args, QString* err = nullptr, QString* out = nullptr) {
        return runCtl(QStringList{QStringLiteral("--target"), sim->tcpTarget(), QStringLiteral("--timeout"),
                                  QStringLiteral("2000")} + args, err, out);
    }
    QString file(const QString& name) const { return dir.filePath(name); }
    // File name of 0-based memory m in a backup: two digits with a leading zero, mode01.bin to
    // mode10.bin.
    static QString mode(int m) { return QStringLiteral("mode%1.bin").arg(m + 1, 2, 10, QLatin1Char('0')); }

    std::unique_ptr<SimProcess> sim;
    QTemporaryDir dir;
};

TEST_F(Installer, BackupThenRestoreReturnsTenMemoriesByteForByteAndPutsTheUnitBack) {
    QString err, out;
    // Ten memories, each with values of its own.
    for (int m = 0; m < kMemories; ++m) {
        ASSERT_TRUE(writeFile(file(QStringLiteral("in.bin")), memoryImage(m)));
        ASSERT_EQ(ctl({QStringLiteral("store"), QStringLiteral("--mode"), QString::number(m + 1), QStringLiteral("--image"),
                       file(QStringLiteral("in.bin"))}, &err), 0) << err.toStdString();
    }
    // the unit runs mode 4 with one value changed
    ASSERT_EQ(ctl({QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral("4")}, &err), 0);
    ASSERT_EQ(ctl({QStringLiteral("send"), QStringLiteral("13"), QStringLiteral("1"), QStringLiteral("2"),
                   QStringLiteral("40"), QStringLiteral("0")}, &err), 0) << err.toStdString();
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file(QStringLiteral("before.bin"))}, &err), 0);
    // The live settings before the backup; the put-back after it is judged against these.
    const QByteArray before = readAll(file(QStringLiteral("before.bin")));

    const QString backup = file(QStringLiteral("backup"));
    ASSERT_EQ(ctl({QStringLiteral("backup"), QStringLiteral("--dir"), backup}, &err, &out), 0) << err.toStdString();
    // The backup saves the current settings as current.bin and current.toa, and each memory as
    // modeNN.bin and modeNN.toa.
    EXPECT_EQ(readAll(backup + QStringLiteral("/current.bin")), before);
    EXPECT_TRUE(QFile::exists(backup + QStringLiteral("/current.toa")));
    for (int m = 0; m < kMemories; ++m) {
        EXPECT_EQ(readAll(backup + QLatin1Char('/') + mode(m)), memoryImage(m)) << m;
        EXPECT_TRUE(QFile::exists(backup + QStringLiteral("/mode%1.toa").arg(m + 1, 2, 10, QLatin1Char('0'))));
    }
    // put back: the current settings are what they were on every commanded byte
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file(QStringLiteral("after.bin"))}, &err), 0);
    const QByteArray after = readAll(file(QStringLiteral("after.bin")));
    // Only commanded bytes are compared, since bytes no command sets cannot be put back.
    EXPECT_TRUE(commandedDifferences(DeviceImageSpan(reinterpret_cast<const std::uint8_t*>(after.constData()), kDeviceImageSize),
                                     DeviceImageSpan(reinterpret_cast<const std::uint8_t*>(before.constData()), kDeviceImageSize))
                    .empty());

    // the memories are overwritten, then restored
    ParameterImage factory;
    factory.loadFactoryDefaults();
    ASSERT_TRUE(writeFile(file(QStringLiteral("in.bin")), deviceBytes(factory)));
    // Every memory is overwritten with the factory image, so only the restore can bring the
    // memories back.
    for (int m = 0; m < kMemories; ++m)
        ASSERT_EQ(ctl({QStringLiteral("store"), QStringLiteral("--mode"), QString::number(m + 1), QStringLiteral("--image"),
                       file(QStringLiteral("in.bin"))}, &err), 0);
    ASSERT_EQ(ctl({QStringLiteral("restore"), QStringLiteral("--dir"), backup}, &err, &out), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("restored and verified 10 memories"))) << out.toStdString();
    // mode 10, read back last, has its own byte where mode 4 has another,
    // and no command sets it (a backup recalls mode 4 itself last)
    EXPECT_TRUE(out.contains(QStringLiteral("not put back (no command sets them): image bytes %1").arg(unsettableByte())))
        << out.toStdString();
    // Each memory reads back as its own image, including the byte no command sets.
    for (int m = 0; m < kMemories; ++m) {
        ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--mode"), QString::number(m + 1), QStringLiteral("--out"),
                       file(QStringLiteral("check.bin"))}, &err), 0);
        EXPECT_EQ(readAll(file(QStringLiteral("check.bin"))), memoryImage(m)) << m;
    }
}

// The backup is built by hand: the mode files and SHA256SUMS, one line per file of the hex digest,
// two spaces and the name.
TEST_F(Installer, RestoreOfChosenModesTouchesNoOther) {
    QString err;
    const QString backup = file(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(backup));
    QByteArray sums;
    for (int m = 0; m < kMemories; ++m) {
        ASSERT_TRUE(writeFile(backup + QLatin1Char('/') + mode(m), memoryImage(m)));
        sums += QCryptographicHash::hash(memoryImage(m), QCryptographicHash::Sha256).toHex() + "  " +
                mode(m).toUtf8() + '\n';
    }
    ASSERT_TRUE(writeFile(backup + QStringLiteral("/SHA256SUMS"), sums));
    // --modes 2,5-6 restores memories 2, 5 and 6 (indices 1, 4 and 5). Only those three may then
    // match memoryImage; the other memories keep what the simulator held.
    ASSERT_EQ(ctl({QStringLiteral("restore"), QStringLiteral("--dir"), backup, QStringLiteral("--modes"),
                   QStringLiteral("2,5-6")}, &err), 0) << err.toStdString();
    for (int m = 0; m < kMemories; ++m) {
        ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--mode"), QString::number(m + 1), QStringLiteral("--out"),
                       file(QStringLiteral("check.bin"))}, &err), 0) << err.toStdString();
        EXPECT_EQ(readAll(file(QStringLiteral("check.bin"))) == memoryImage(m), m == 1 || m == 4 || m == 5) << m;
    }
    // A mode out of range (0, 11), a reversed range, an empty item and a non-number are all usage
    // errors.
    for (const char* bad : {"0", "11", "3-1", "1,,2", "a"})
        EXPECT_EQ(ctl({QStringLiteral("restore"), QStringLiteral("--dir"), backup, QStringLiteral("--modes"),
                       QString::fromLatin1(bad)}, &err), 2) << bad;
}

// The unit stops after a fixed number of answers: the link probe, the
// current settings, then one memory after another, and last the probe that
// ends the put-back. The live settings are saved before the first recall;
// the memories only once all were read.
TEST_F(Installer, AUnitThatStopsAnsweringMidBackupLeavesTheLiveSettingsAndNoPartialMemories) {
    struct Case {
        int answers;
        const char* message;
        bool saved; // the ten memories were all read before the unit stopped
    };
    // Answers counted: 1 covers only the link probe, so the current settings never come. 5 covers
    // the probe, the current settings and memories 1 to 3, so memory 4 is missing. 12 covers the
    // probe, the current settings and all ten memories, leaving the closing probe unanswered.
    const Case cases[] = {
        {5, "did not send memory mode 4", false},
        {1, "did not send its current settings", false},
        {12, "did not answer the link probe", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        startSim({QStringLiteral("--answer-limit"), QString::number(c.answers)});
        const QString backup = file(QStringLiteral("partial%1").arg(c.answers));
        ASSERT_TRUE(QDir().mkpath(backup));
        // an earlier backup's file stays as it was
        ASSERT_TRUE(writeFile(backup + QStringLiteral("/current.bin"), QByteArray("old")));
        QProcess ctlProcess;
        ctlProcess.start(SimProcess::ctlPath(), {QStringLiteral("--target"), sim->tcpTarget(), QStringLiteral("--timeout"),
                                                 QStringLiteral("1500"), QStringLiteral("backup"), QStringLiteral("--dir"),
                                                 backup});
        ASSERT_TRUE(ctlProcess.waitForFinished(20000));
        const QString err = QString::fromUtf8(ctlProcess.readAllStandardError());
        EXPECT_EQ(ctlProcess.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(c.message))) << err.toStdString();
        const QStringList files = QDir(backup).entryList(QDir::Files | QDir::Hidden);
        ParameterImage factory;
        factory.loadFactoryDefaults();
        // More than two answers means the current settings arrived and a recall went out, so the
        // unit may need putting back.
        const bool recalled = c.answers > 2;
        if (c.saved) {
            // a put-back that fails leaves the complete backup
            // with SHA256SUMS and the memories' names
            EXPECT_TRUE(files.contains(QStringLiteral("memory-names.json")));
            // 4 + 2 * kMemories: current.bin, current.toa, SHA256SUMS and memory-names.json, plus
            // a .bin and a .toa for each memory.
            EXPECT_EQ(files.size(), 4 + 2 * kMemories) << files.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(readAll(backup + QLatin1Char('/') + mode(9)), deviceBytes(factory));
            EXPECT_EQ(readAll(backup + QStringLiteral("/current.bin")), deviceBytes(factory));
        } else if (recalled) {
            // the live settings, saved before the first recall, and nothing of the memories
            EXPECT_EQ(files, (QStringList{QStringLiteral("current.bin"), QStringLiteral("current.toa")}));
            EXPECT_EQ(readAll(backup + QStringLiteral("/current.bin")), deviceBytes(factory));
        } else {
            // The current settings never came, so the old current.bin stays as it was and no .toa
            // is written.
            EXPECT_EQ(files, QStringList{QStringLiteral("current.bin")});
            EXPECT_EQ(readAll(backup + QStringLiteral("/current.bin")), QByteArray("old"));
        }
        // a unit that cannot be put back: the last line says how to do it later
        const QString last = err.trimmed().section(QLatin1Char('\n'), -1);
        EXPECT_EQ(last.contains(QStringLiteral("restore --current --from ")), recalled) << err.toStdString();
    }
}

// A unit that takes parameter commands without acting on them cannot be
// put back: the command says which parameters still differ.
TEST_F(Installer, APutBackThatLeavesDifferencesNamesThemAndFails) {
    struct Case {
        QStringList command;
        QStringList differ;
    };
    const QString backup = file(QStringLiteral("differ"));
    // (A backup no longer gets here: it recalls the memory most like the
    // current settings last, which on this unit is mode 4 itself; see
    // ABackupRecallsTheClosestMemoryLastAndSendsNothingMore.)
    const Case cases[] = {
        // mode 2 is restored and read back last
        {{QStringLiteral("restore"), QStringLiteral("--dir"), backup, QStringLiteral("--modes"), QStringLiteral("2")},
         {QStringLiteral("out-eq-freq output 3 band 12"), QStringLiteral("out-eq-freq output 3 band 14"),
          QStringLiteral("out-eq-gain output 2 band 2"), QStringLiteral("out-eq-gain output 4 band 4")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.front().toStdString());
        // With --ignore-params the unit takes parameter commands without acting on them.
        startSim({QStringLiteral("--ignore-params")});
        // the unit runs mode 4's settings (a store is also what the unit runs)
        storeAll(memoryImage, {9, 1, 3});
        if (c.command.front() == QLatin1String("restore")) {
            ASSERT_TRUE(QDir().mkpath(backup));
            ASSERT_TRUE(writeFile(backup + QLatin1Char('/') + mode(1), memoryImage(1)));
            ASSERT_TRUE(writeFile(backup + QStringLiteral("/SHA256SUMS"),
                                  QCryptographicHash::hash(memoryImage(1), QCryptographicHash::Sha256).toHex() + "  " +
                                      mode(1).toUtf8() + '\n'));
        }
        QString err, out;
        // Restoring mode 2 reads it back last, so the unit runs mode 2. The commands meant to
        // return it to mode 4 are ignored, and the put-back fails with exit 1.
        EXPECT_EQ(ctl(c.command, &err, &out), 1) << err.toStdString() << out.toStdString();
        const auto at = err.indexOf(QLatin1String("these parameters differ from before: "));
        ASSERT_GE(at, 0) << err.toStdString();
        // The names run from the marker to the end of its line, split on ", " and sorted before
        // the comparison.
        QStringList named =
            err.mid(at).section(QLatin1Char('\n'), 0, 0).section(QLatin1String(": "), 1).trimmed().split(QLatin1String(", "));
        named.sort();
        EXPECT_EQ(named, c.differ);
        EXPECT_TRUE(err.trimmed().section(QLatin1Char('\n'), -1).contains(QStringLiteral("restore --current --from ")))
            << err.toStdString();
    }
}

// The unit ignores parameter commands and runs mode 4's settings, so the backup must recall mode 4
// last. The live settings then equal memoryImage(3) exactly, including the byte no command sets.
TEST_F(Installer, ABackupRecallsTheClosestMemoryLastAndSendsNothingMore) {
    // The unit takes no parameter commands: only a recall can put it back.
    startSim({QStringLiteral("--ignore-params"), QStringLiteral("--verbose")});
    storeAll(memoryImage, {9, 1, 3}); // it runs mode 4's settings
    QString err, out;
    const QString backup = file(QStringLiteral("closest"));
    ASSERT_EQ(ctl({QStringLiteral("backup"), QStringLiteral("--dir"), backup}, &err, &out), 0) << err.toStdString();
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file(QStringLiteral("after.bin"))}, &err), 0);
    EXPECT_EQ(readAll(file(QStringLiteral("after.bin"))), memoryImage(3));
}

// The put-back sends the unit's own bytes, also those no knob reaches.
TEST_F(Installer, ABackupOfAFactoryUnitPutsBackItsOwnOutOfRangeValues) {
    ParameterImage factory;
    factory.loadFactoryDefaults();
    ParameterImage low = factory;
    // Every output's limiter threshold field gets 99 in the image stored as memory 10.
    for (int ch = 0; ch < kOutputs; ++ch)
        low.set(field::limThreshold(ch), 99);
    ASSERT_TRUE(writeFile(file(QStringLiteral("in.bin")), deviceBytes(low)));
    QString err, out;
    // memory 10 with the limiters at -1 dB; then the unit runs the factory settings again
    ASSERT_EQ(ctl({QStringLiteral("store"), QStringLiteral("--mode"), QStringLiteral("10"), QStringLiteral("--image"),
                   file(QStringLiteral("in.bin"))}, &err), 0) << err.toStdString();
    ASSERT_EQ(ctl({QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral("1")}, &err), 0);
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file(QStringLiteral("before.bin"))}, &err), 0);
    // The backup recalls the memories, memory 10 among them.
    ASSERT_EQ(ctl({QStringLiteral("backup"), QStringLiteral("--dir"), file(QStringLiteral("factory"))}, &err, &out), 0)
        << err.toStdString() << out.toStdString();
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file(QStringLiteral("after.bin"))}, &err), 0);
    // The put-back must leave the live settings byte for byte as before, even though values from
    // memory 10 passed through the unit.
    EXPECT_EQ(readAll(file(QStringLiteral("after.bin"))), readAll(file(QStringLiteral("before.bin"))));
}

TEST_F(Installer, ABackupIntoAFolderThatCannotBeWrittenRecallsNothing) {
    QString err;
    // send a change so that any recall would show
    ASSERT_EQ(ctl({QStringLiteral("send"), QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("0"),
                   QStringLiteral("50"), QStringLiteral("0")}, &err), 0);
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file(QStringLiteral("before.bin"))}, &err), 0);
    // a file where the folder should be: nothing can be created in it
    ASSERT_TRUE(writeFile(file(QStringLiteral("notadir")), QByteArray("x")));
    // The folder fails with exit 2.
    EXPECT_EQ(ctl({QStringLiteral("backup"), QStringLiteral("--dir"), file(QStringLiteral("notadir"))}, &err), 2);
    EXPECT_FALSE(err.isEmpty());
    // The framed image request for 0, as upper-case hex with spaces, must not show in the log
    // within 200 ms.
    EXPECT_FALSE(sim->waitForLog(QString::fromLatin1(packetBytes(imageRequest(0)).toHex(' ').toUpper()), 200));
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file(QStringLiteral("after.bin"))}, &err), 0);
    // The live settings must be unchanged after the refused backup.
    EXPECT_EQ(readAll(file(QStringLiteral("after.bin"))), readAll(file(QStringLiteral("before.bin"))));
}

TEST_F(Installer, FetchOfAMemoryPutsTheUnitBack) {
    QString err;
    // Memory 4 gets its own image; the send then makes the live settings differ from it.
    storeAll(memoryImage, {3});
    ASSERT_EQ(ctl({QStringLiteral("send"), QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("0"),
                   QStringLiteral("50"), QStringLiteral("0")}, &err), 0);
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file(QStringLiteral("before.bin"))}, &err), 0);
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--mode"), QStringLiteral("4"), QStringLiteral("--out"),
                   file(QStringLiteral("m4.bin"))}, &err), 0) << err.toStdString();
    // Reading memory 4 returns its own image.
    EXPECT_EQ(readAll(file(QStringLiteral("m4.bin"))), memoryImage(3));
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file(QStringLiteral("after.bin"))}, &err), 0);
    const QByteArray before = readAll(file(QStringLiteral("before.bin")));
    const QByteArray after = readAll(file(QStringLiteral("after.bin")));
    // The live settings afterwards must match those before on every commanded byte.
    EXPECT_TRUE(commandedDifferences(DeviceImageSpan(reinterpret_cast<const std::uint8_t*>(after.constData()), kDeviceImageSize),
                                     DeviceImageSpan(reinterpret_cast<const std::uint8_t*>(before.constData()), kDeviceImageSize))
                    .empty());
}

TEST_F(Installer, ARestoreRefusesADamagedBackupBeforeTouchingTheUnit) {
    QString err, out;
    storeAll(memoryImage, {0, 1, 2});
    const QString backup = file(QStringLiteral("damaged"));
    ASSERT_EQ(ctl({QStringLiteral("backup"), QStringLiteral("--dir"), backup}, &err, &out), 0) << err.toStdString();
    // the sums are in the form sha256sum -c reads
    QProcess check;
    check.setWorkingDirectory(backup);
    check.start(QStringLiteral("sha256sum"), {QStringLiteral("--quiet"), QStringLiteral("-c"), QStringLiteral("SHA256SUMS")});
    ASSERT_TRUE(check.waitForFinished(10000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();

    // Noise of image size in a fixed pattern replaces mode03.bin, so its digest no longer matches
    // SHA256SUMS.
    QByteArray noise(qsizetype(kDeviceImageSize), '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 131 + 17) & 0xFF);
    ASSERT_TRUE(writeFile(backup + QLatin1Char('/') + mode(2), noise));
    ParameterImage factory;
    factory.loadFactoryDefaults();
    // Memories 1 to 3 are overwritten with the factory image, so any write by the refused restore
    // would show in memory 1.
    storeAll([&](int) { return deviceBytes(factory); }, {0, 1, 2});
    // Refused with exit 2, and the damaged file is named.
    EXPECT_EQ(ctl({QStringLiteral("restore"), QStringLiteral("--dir"), backup}, &err), 2);
    EXPECT_TRUE(err.contains(mode(2))) << err.toStdString();
    // nothing was written
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--mode"), QStringLiteral("1"), QStringLiteral("--out"),
                   file(QStringLiteral("m1.bin"))}, &err), 0);
    // Memory 1 still holds the factory image: the check ran before anything was written.
    EXPECT_EQ(readAll(file(QStringLiteral("m1.bin"))), deviceBytes(factory));
}

// SHA256SUMS as sha256sum writes it on any system; a file that only names
// a device is no image.
TEST_F(Installer, ARestoreTakesSumsWithCrLfAndRefusesALinkToADevice) {
    QString err, out;
    storeAll(memoryImage, {0});
    const QString backup = file(QStringLiteral("crlf"));
    ASSERT_EQ(ctl({QStringLiteral("backup"), QStringLiteral("--dir"), backup}, &err, &out), 0) << err.toStdString();
    QByteArray sums = readAll(backup + QStringLiteral("/SHA256SUMS"));
    // CRLF line ends and the binary-mode mark are both forms sha256sum writes; a restore of modes
    // 1 to 2 must still accept them.
    sums.replace("\n", "\r\n");
    sums.replace("  mode02.bin", " *mode02.bin"); // the binary-mode mark
    ASSERT_TRUE(writeFile(backup + QStringLiteral("/SHA256SUMS"), sums));
    ASSERT_EQ(ctl({QStringLiteral("restore"), QStringLiteral("--dir"), backup, QStringLiteral("--modes"),
                   QStringLiteral("1-2")}, &err, &out), 0)
        << err.toStdString();

    ASSERT_TRUE(QFile::remove(backup + QLatin1Char('/') + mode(0)));
    // mode01.bin becomes a symbolic link to a device.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), backup + QLatin1Char('/') + mode(0)));
    EXPECT_EQ(ctl({QStringLiteral("restore"), QStringLiteral("--dir"), backup, QStringLiteral("--modes"), QStringLiteral("1")},
                  &err),
              2);
    // The restore must refuse the link by its file type, not by a size read through it.
    EXPECT_TRUE(err.contains(mode(0) + QStringLiteral(" is not a regular file"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("holds 0 bytes"))) << err.toStdString();
    // The refusal is a file error, not a usage message with the help hint.
    EXPECT_FALSE(err.contains(QStringLiteral("Try 'qr5530ctl --help'"))) << err.toStdString();
}

TEST_F(Installer, RestoreWithCurrentPutsBackTheBackupsCurrentSettings) {
    QString err, out;
    ASSERT_EQ(ctl({QStringLiteral("send"), QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("0"),
                   QStringLiteral("50"), QStringLiteral("0")}, &err), 0);
    const QString backup = file(QStringLiteral("withcurrent"));
    // The backup holds byte 825 at 50.
    ASSERT_EQ(ctl({QStringLiteral("backup"), QStringLiteral("--dir"), backup}, &err, &out), 0) << err.toStdString();
    // The live settings change to 20 after the backup.
    ASSERT_EQ(ctl({QStringLiteral("send"), QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("0"),
                   QStringLiteral("20"), QStringLiteral("0")}, &err), 0);
    // --current sends the backup's current settings as well, so byte 825 reads 50 again.
    ASSERT_EQ(ctl({QStringLiteral("restore"), QStringLiteral("--dir"), backup, QStringLiteral("--modes"),
                   QStringLiteral("1"), QStringLiteral("--current")}, &err, &out), 0) << err.toStdString();
    // The progress line "writing mode 1" is expected on the error stream.
    EXPECT_TRUE(err.contains(QStringLiteral("writing mode 1"))) << err.toStdString();
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file(QStringLiteral("after.bin"))}, &err), 0);
    EXPECT_EQ(static_cast<int>(readAll(file(QStringLiteral("after.bin"))).at(825)), 50);
}

TEST_F(Installer, BackupCurrentOnlyRecallsNothing) {
    QString err;
    const QString backup = file(QStringLiteral("current"));
    // --current-only writes exactly current.bin, current.toa and SHA256SUMS.
    ASSERT_EQ(ctl({QStringLiteral("backup"), QStringLiteral("--dir"), backup, QStringLiteral("--current-only")}, &err), 0)
        << err.toStdString();
    EXPECT_EQ(QDir(backup).entryList(QDir::Files),
              (QStringList{QStringLiteral("current.bin"), QStringLiteral("current.toa"), QStringLiteral("SHA256SUMS")}));
    // No image request for 0 appears in the log.
    EXPECT_FALSE(sim->waitForLog(QString::fromLatin1(packetBytes(imageRequest(0)).toHex(' ').toUpper()), 200));
}

// ---- curve export ---------------------------------------------------------------------

class CurveExport : public test::OutputPanelFixture {};

TEST_F(CurveExport, EqualsThePanelsDrawnPoints) {
    const int out = 2;
    // Frequency, gain and Q codes for five bands of output 3 (index 2).
    const std::uint8_t bands[][3] = {{19, 24, 2}, {36, 6, 0}, {60, 30, 4}, {5, 0, 1}, {69, 12, 3}};
    for (int b = 0; b < 5; ++b) {
        poke().set(field::outEqFreq(out, b), bands[b][0]);
        poke().set(field::outEqGain(out, b), bands[b][1]);
        poke().set(field::outEqQ(out, b), bands[b][2]);
    }
    refreshAll();
    // Selects that output on the panel, so the curve it draws is the one the export is compared
    // with.
    panel->ImgPEQNum_Click(out);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("img.bin"));
    ASSERT_TRUE(writeFile(path, deviceBytes(image)));

    QString err, text;
    ASSERT_EQ(runCtl({QStringLiteral("curve"), QStringLiteral("--image"), path, QStringLiteral("--output"),
                      QString::number(out + 1)}, &err, &text), 0) << err.toStdString();
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The default export has kPlotPoints rows of "frequency level".
    ASSERT_EQ(lines.size(), curves::kPlotPoints);
    // Row m - 1 pairs with plot point m. Frequencies must agree within 0.006 and levels within
    // 0.00006 dB.
    for (int m = 1; m <= curves::kPlotPoints; ++m) {
        const QStringList cols = lines[m - 1].split(QLatin1Char(' '));
        ASSERT_EQ(cols.size(), 2);
        EXPECT_NEAR(cols[0].toDouble(), curves::PlotFreq()[std::size_t(m)], 0.006) << m;
        // the panel's point in twips: y = 1300 - 100 dB
        const double drawnDb = (1300.0 - panel->curve().point(m).y) / 100.0;
        EXPECT_NEAR(cols[1].toDouble(), drawnDb, 0.00006) << m;
    }

    ASSERT_EQ(runCtl({QStringLiteral("curve"), QStringLiteral("--image"), path, QStringLiteral("--output"),
                      QString::number(out + 1), QStringLiteral("--points"), QStringLiteral("31"), QStringLiteral("--csv")},
                     &err, &text), 0);
    const QStringList csv = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // With --csv there is one header line above the 31 rows, and the last row is at 20 kHz.
    ASSERT_EQ(csv.size(), 32);
    EXPECT_EQ(csv[0], QStringLiteral("frequency_hz,level_db"));
    EXPECT_TRUE(csv.last().startsWith(QStringLiteral("20000.00,")));

    // --points N: N points from 20 Hz to 20 kHz, both ends included, evenly
    // spaced on the log scale
    for (const int n : {2, 4, 31}) {
        ASSERT_EQ(runCtl({QStringLiteral("curve"), QStringLiteral("--image"), path, QStringLiteral("--output"),
                          QString::number(out + 1), QStringLiteral("--points"), QString::number(n)},
                         &err, &text), 0) << err.toStdString();
        const QStringList rows = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(rows.size(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(rows[i].section(QLatin1Char(' '), 0, 0).toDouble(), 20.0 * std::pow(1000.0, double(i) / (n - 1)),
                        0.006) << n << ' ' << i;
        EXPECT_TRUE(rows.first().startsWith(QStringLiteral("20.00 "))) << rows.first().toStdString();
        EXPECT_TRUE(rows.last().startsWith(QStringLiteral("20000.00 "))) << rows.last().toStdString();
    }

    // usage errors
    for (const QStringList& bad : {QStringList{QStringLiteral("curve"), QStringLiteral("--output"), QStringLiteral("1")},
                                   QStringList{QStringLiteral("curve"), QStringLiteral("--image"), path},
                                   QStringList{QStringLiteral("curve"), QStringLiteral("--image"), path, QStringLiteral("--output"),
                                               QStringLiteral("9")},
                                   QStringList{QStringLiteral("curve"), QStringLiteral("--image"), path, QStringLiteral("--input"),
                                               QStringLiteral("1"), QStringLiteral("--output"), QStringLiteral("1")}})
        EXPECT_EQ(runCtl(bad, &err), 2) << bad.join(QLatin1Char(' ')).toStdString();
}

TEST_F(Installer, CurveFromTheUnitsCurrentSettings) {
    QString err, text;
    // Without --image the curve is computed from the unit's current settings, with --input
    // choosing an input.
    ASSERT_EQ(ctl({QStringLiteral("curve"), QStringLiteral("--input"), QStringLiteral("1"), QStringLiteral("--points"),
                   QStringLiteral("10")}, &err, &text), 0) << err.toStdString();
    EXPECT_EQ(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 10);
}

// ---- import of a measured EQ ----------------------------------------------------------

TEST(ImportEq, ThreePeakingFiltersGoToBandsOneToThree) {
    QTemporaryDir dir;
    const QString eq = dir.filePath(QStringLiteral("room.txt"));
    ASSERT_TRUE(writeFile(eq, "Filter Settings file\r\n\r\nPreamp: -6.0 dB\r\n"
                              "Filter 1: ON PK Fc 100 Hz Gain -4.0 dB Q 1.00\r\n"
                              "Filter 2: ON PK Fc 1000 Hz Gain 6.0 dB Q 1.00\r\n"
                              "Filter 3: ON HP Fc 80 Hz\r\n"
                              "Filter 4: ON PK Fc 8000 Hz Gain -3.0 dB Q 2.00\r\n"));
    ParameterImage image;
    image.loadFactoryDefaults();
    const QString in = dir.filePath(QStringLiteral("in.bin"));
    const QString outFile = dir.filePath(QStringLiteral("out.bin"));
    ASSERT_TRUE(writeFile(in, deviceBytes(image)));
    QString err, text;
    // Imports into output 4. The Preamp line and filter 3, a high-pass, are skipped, so the three
    // peaking filters take bands 1 to 3.
    ASSERT_EQ(runCtl({QStringLiteral("import-eq"), QStringLiteral("--output"), QStringLiteral("4"), QStringLiteral("--image"),
                      in, QStringLiteral("--out"), outFile, eq}, &err, &text), 0) << err.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("skipped line 6: Filter 3: ON HP Fc 80 Hz (not a peaking filter or a shelf (HP))")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("filters in the file: 3 (peaking 3, shelves 0)")));
    EXPECT_TRUE(text.contains(QStringLiteral("skipped line 3: Preamp: -6.0 dB")));
    // each band by its knob label, and the frequency the curve draws it at
    EXPECT_TRUE(text.contains(QStringLiteral("band 1: 93Hz [100Hz] -4 dB Q "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("band 2: 900Hz [1kHz] 6 dB Q 1.414")));
    EXPECT_TRUE(text.contains(QStringLiteral("bands 4-15: flat")));
    const auto at = text.indexOf(QStringLiteral("largest difference: "));
    ASSERT_GE(at, 0);
    // The number after the 20 characters of "largest difference: " must stay below 1 dB.
    EXPECT_LT(text.mid(at + 20).section(QLatin1Char(' '), 0, 0).toDouble(), 1.0);

    const QByteArray written = readAll(outFile);
    ASSERT_EQ(written.size(), qsizetype(kDeviceImageSize));
    ParameterImage result;
    result.setDeviceImage(DeviceImageSpan(reinterpret_cast<const std::uint8_t*>(written.constData()), kDeviceImageSize));
    // Output 4 is index 3. Band 0 holds 100 Hz at 4 dB below flat gain, band 2 holds the 8 kHz
    // filter, and band 3 onward stays flat.
    const auto bands = curves::outEqBands(result, 3);
    EXPECT_EQ(scales::freqHz(bands[0].freq), 100);
    EXPECT_EQ(int{bands[0].gain} - kFlatEqGain, -4);
    EXPECT_EQ(scales::freqHz(bands[2].freq), 8000);
    for (std::size_t b = 3; b < bands.size(); ++b)
        EXPECT_EQ(bands[b].gain, kFlatEqGain) << b;
    // nothing else changed
    for (int o = 0; o < kOutputs; ++o) {
        if (o != 3) {
            EXPECT_EQ(curves::outEqBands(result, o), curves::outEqBands(image, o));
        }
    }
}

TEST(ImportEq, SpareBandsAreMarkedAddedAndTheLargestGoalIsAnOption) {
    QTemporaryDir dir;
    const QString eq = dir.filePath(QStringLiteral("room.txt"));
    // five filters the unit cannot follow closely with five bands
    ASSERT_TRUE(writeFile(eq, "Filter 1: ON PK Fc 63 Hz Gain -5.0 dB Q 1.00\n"
                              "Filter 2: ON PK Fc 125 Hz Gain 3.0 dB Q 2.00\n"
                              "Filter 3: ON PK Fc 400 Hz Gain -2.5 dB Q 1.41\n"
                              "Filter 4: ON PK Fc 2200 Hz Gain -3.0 dB Q 4.00\n"
                              "Filter 7: ON PK Fc 6300 Hz Gain 2.0 dB Q 0.70\n"));
    const auto figures = [&](const QStringList& extra, QString* text) {
        QString err;
        EXPECT_EQ(runCtl(QStringList{QStringLiteral("import-eq"), QStringLiteral("--output"), QStringLiteral("1")} +
                             extra + QStringList{eq},
                         &err, text),
                  0)
            << err.toStdString();
        const auto at = text->indexOf(QStringLiteral("largest difference: "));
        EXPECT_GE(at, 0) << text->toStdString();
        const QString line = text->mid(at).section(QLatin1Char('\n'), 0, 0);
        // "largest difference: L dB, rms R dB (20 Hz to 20 kHz)"
        return std::pair{line.section(QLatin1Char(' '), 2, 2).toDouble(), line.section(QLatin1Char(' '), 5, 5).toDouble()};
    };
    QString rmsText, largestText;
    const auto [rmsLargest, rmsRms] = figures({}, &rmsText);
    const auto [largestLargest, largestRms] = figures({QStringLiteral("--largest")}, &largestText);
    EXPECT_TRUE(rmsText.contains(QStringLiteral("band 5: ")) && rmsText.contains(QStringLiteral("(line 5: Fc 6300 Hz")))
        << rmsText.toStdString();
    EXPECT_TRUE(rmsText.contains(QStringLiteral("band 6: ")) && rmsText.contains(QStringLiteral("(added)")))
        << rmsText.toStdString();
    EXPECT_GT(rmsLargest, 0.0);
    EXPECT_GT(rmsRms, 0.0);
    // --largest keeps the largest difference no higher than the default fit does.
    EXPECT_LE(largestLargest, rmsLargest);
    EXPECT_GT(largestRms, 0.0);
}

TEST(ImportEq, RefusesMalformedLinesAndFitsAnyNumberOfFilters) {
    QTemporaryDir dir;
    const QString eq = dir.filePath(QStringLiteral("bad.txt"));
    QString err, text;
    ASSERT_TRUE(writeFile(eq, "Filter 1: ON PK Fc 100 Hz Gain -4.0 dB Q 1.00\nFilter 2: ON PK Fc 1k Hz Gain 6.0 dB Q 1.00\n"));
    // "1k" is refused with exit 2; the message gives the line, the rule for the frequency and the
    // token found.
    EXPECT_EQ(runCtl({QStringLiteral("import-eq"), QStringLiteral("--output"), QStringLiteral("1"), eq}, &err, &text), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("line 2: Filter 2: ON PK Fc 1k Hz Gain 6.0 dB Q 1.00 (expected the frequency "
                                            "after Fc (a number, then Hz or kHz), found \"1k\")")))
        << err.toStdString();

    // sixteen filters and a shelf in decimal commas: fitted into the 15 bands
    QByteArray many;
    for (int i = 1; i <= 16; ++i)
        many += "Filter " + QByteArray::number(i) + ": ON PK Fc " + QByteArray::number(50 * i) + ",0 Hz Gain 1,0 dB Q 1,00\n";
    // The low shelf is counted but left unmatched.
    many += "Filter 17: ON LSC 12 dB Fc 60,0 Hz Gain 4,0 dB\n";
    ASSERT_TRUE(writeFile(eq, many));
    EXPECT_EQ(runCtl({QStringLiteral("import-eq"), QStringLiteral("--output"), QStringLiteral("1"), eq}, &err, &text), 0)
        << err.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("filters in the file: 17 (peaking 16, shelves 1)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("not matched: line 17: low shelf LSC 12 dB Fc 60 Hz Gain 4.0 dB")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("largest difference: ")));
    // More filters than bands are fitted into the bands, not refused, and no band past 15 is
    // listed.
    EXPECT_FALSE(text.contains(QStringLiteral("band 16:")));
}

} // namespace
} // namespace qr

namespace qr {
namespace {

// The names this computer keeps for the unit's memories, as qr5530ctl lists them.
QStringList listedNames(const QString& out) {
    QStringList names;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names << line.section(QLatin1Char('\t'), 1, 1);
    return names;
}

TEST_F(Installer, MemoryNamesGoIntoTheBackupAndComeBackWithTheRestore) {
    // a configuration folder of this test's own
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Names are kept under this test's own configuration folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(file(QStringLiteral("config"))));
    // The guard sets the old value back when the test ends, also after a failed assertion.
    struct Restore {
        QByteArray value;
        ~Restore() { qputenv("XDG_CONFIG_HOME", value); }
    } const restoreConfig{oldConfig};

    QString err, out;
    storeAll(memoryImage, {1, 4});
    ASSERT_EQ(ctl({QStringLiteral("memories"), QStringLiteral("--name"), QStringLiteral("2"), QStringLiteral("Main show"),
                   QStringLiteral("--note"), QStringLiteral("FOH")}, &err), 0) << err.toStdString();
    ASSERT_EQ(ctl({QStringLiteral("memories"), QStringLiteral("--name"), QStringLiteral("5"), QStringLiteral("Rehearsal")},
                  &err), 0);
    const QString backup = file(QStringLiteral("named"));
    ASSERT_EQ(ctl({QStringLiteral("backup"), QStringLiteral("--dir"), backup}, &err, &out), 0) << err.toStdString();
    // The names file is listed in SHA256SUMS and checked like the images.
    EXPECT_TRUE(readAll(backup + QStringLiteral("/SHA256SUMS")).contains("  memory-names.json\n"));

    // renamed and cleared since; the restore of mode 2 puts its name back
    ASSERT_EQ(ctl({QStringLiteral("memories"), QStringLiteral("--name"), QStringLiteral("2"), QStringLiteral("Other")}, &err),
              0);
    // An empty name clears mode 5's name.
    ASSERT_EQ(ctl({QStringLiteral("memories"), QStringLiteral("--name"), QStringLiteral("5"), QString()}, &err), 0);
    // Restoring mode 2 alone brings back only mode 2's name; mode 5 stays cleared.
    ASSERT_EQ(ctl({QStringLiteral("restore"), QStringLiteral("--dir"), backup, QStringLiteral("--modes"), QStringLiteral("2")},
                  &err, &out), 0) << err.toStdString();
    ASSERT_EQ(ctl({QStringLiteral("memories")}, &err, &out), 0);
    QStringList expected(kMemories);
    expected[1] = QStringLiteral("Main show");
    EXPECT_EQ(listedNames(out), expected);
    EXPECT_TRUE(out.contains(QStringLiteral("2\tMain show\tFOH\n"))) << out.toStdString();

    // all ten: mode 5's name as well
    ASSERT_EQ(ctl({QStringLiteral("restore"), QStringLiteral("--dir"), backup}, &err, &out), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("and their names"))) << out.toStdString();
    ASSERT_EQ(ctl({QStringLiteral("memories")}, &err, &out), 0);
    expected[4] = QStringLiteral("Rehearsal");
    EXPECT_EQ(listedNames(out), expected);

    // a names file that is not what was saved is refused before the unit is touched
    ASSERT_TRUE(writeFile(backup + QStringLiteral("/memory-names.json"), MemoryNames::toBackupText({})));
    EXPECT_EQ(ctl({QStringLiteral("restore"), QStringLiteral("--dir"), backup}, &err), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("memory-names.json is damaged"))) << err.toStdString();
}

// The names of the unit's channels: set and listed by qr5530ctl, refused
// when they cannot be kept, carried by backup and restore; a backup from
// before channels had names leaves them as they are.
TEST_F(Installer, ChannelNamesAreSetListedAndCarriedByBackupAndRestore) {
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(file(QStringLiteral("config"))));
    struct Restore {
        QByteArray value;
        ~Restore() { qputenv("XDG_CONFIG_HOME", value); }
    } const restoreConfig{oldConfig};

    QString err, out;
    // Channels go by labels such as IN1 and OUT3, in either case. OUT9, MASTER, a line break, an
    // escape sequence and 65 characters are each refused with exit 2.
    struct Case {
        QString channel;
        QString name;
        int status;
    } const cases[] = {
        {QStringLiteral("OUT3"), QStringLiteral("Sub L"), 0},
        {QStringLiteral("in1"), QStringLiteral("Kick"), 0},
        {QStringLiteral("OUT9"), QStringLiteral("x"), 2},
        {QStringLiteral("MASTER"), QStringLiteral("x"), 2},
        {QStringLiteral("OUT4"), QStringLiteral("two\nlines"), 2},
        {QStringLiteral("OUT4"), QStringLiteral("\x1b[2J"), 2},
        {QStringLiteral("OUT4"), QString(65, QLatin1Char('x')), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel.toStdString() + " " + c.name.left(10).toStdString());
        EXPECT_EQ(ctl({QStringLiteral("channels"), QStringLiteral("--name"), c.channel, c.name}, &err), c.status)
            << err.toStdString();
    }
    ASSERT_EQ(ctl({QStringLiteral("channels")}, &err, &out), 0) << err.toStdString();
    QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sixteen lines, eight inputs and then eight outputs: IN1 at 0, OUT3 at 10, OUT4 at 11 and
    // OUT8 at 15.
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], QStringLiteral("IN1\tKick"));
    EXPECT_EQ(lines[10], QStringLiteral("OUT3\tSub L"));
    EXPECT_EQ(lines[11], QStringLiteral("OUT4\t"));
    // a TEXT without --name, or --name without TEXT, is a usage error
    EXPECT_EQ(ctl({QStringLiteral("channels"), QStringLiteral("Sub L")}, &err), 2);

    const QString backup = file(QStringLiteral("named"));
    ASSERT_EQ(ctl({QStringLiteral("backup"), QStringLiteral("--dir"), backup}, &err), 0) << err.toStdString();
    ASSERT_EQ(ctl({QStringLiteral("channels"), QStringLiteral("--name"), QStringLiteral("OUT3"), QStringLiteral("Fill")}, &err),
              0);
    ASSERT_EQ(ctl({QStringLiteral("channels"), QStringLiteral("--name"), QStringLiteral("IN1"), QString()}, &err), 0);
    ASSERT_EQ(ctl({QStringLiteral("channels"), QStringLiteral("--name"), QStringLiteral("OUT8"), QStringLiteral("New")}, &err),
              0);
    // The restore puts back the backup's whole set of channel names. Kick and Sub L return, and
    // OUT8, named only after the backup, is empty again.
    ASSERT_EQ(ctl({QStringLiteral("restore"), QStringLiteral("--dir"), backup, QStringLiteral("--modes"), QStringLiteral("1")},
                  &err, &out), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("channels' names"))) << out.toStdString();
    ASSERT_EQ(ctl({QStringLiteral("channels")}, &err, &out), 0);
    lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], QStringLiteral("IN1\tKick"));
    EXPECT_EQ(lines[10], QStringLiteral("OUT3\tSub L"));
    EXPECT_EQ(lines[15], QStringLiteral("OUT8\t")); // named after the backup: the restore puts back the backup's set

    // a backup written before channels had names: its names file holds
    // memories only; the restore reads it and leaves the channels alone
    const QByteArray older = R"({"format":"qr5530-memory-names","version":1,"memories":[{"mode":1,"name":"Day"}]})";
    ASSERT_TRUE(writeFile(backup + QStringLiteral("/memory-names.json"), older));
    QByteArray sums = readAll(backup + QStringLiteral("/SHA256SUMS"));
    const int at = sums.indexOf("  memory-names.json\n");
    ASSERT_GE(at, 64);
    // Its digest takes the place of the 64 hex characters before "  memory-names.json" in
    // SHA256SUMS.
    sums.replace(at - 64, 64, QCryptographicHash::hash(older, QCryptographicHash::Sha256).toHex());
    ASSERT_TRUE(writeFile(backup + QStringLiteral("/SHA256SUMS"), sums));
    ASSERT_EQ(ctl({QStringLiteral("channels"), QStringLiteral("--name"), QStringLiteral("OUT3"), QStringLiteral("Fill")}, &err),
              0);
    ASSERT_EQ(ctl({QStringLiteral("restore"), QStringLiteral("--dir"), backup, QStringLiteral("--modes"), QStringLiteral("1")},
                  &err, &out), 0) << err.toStdString();
    // This restore leaves the channels alone, so OUT3 keeps Fill, while memory 1 takes the name
    // Day from the file.
    EXPECT_FALSE(out.contains(QStringLiteral("channels' names"))) << out.toStdString();
    ASSERT_EQ(ctl({QStringLiteral("channels")}, &err, &out), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("OUT3\tFill\n"))) << out.toStdString();
    ASSERT_EQ(ctl({QStringLiteral("memories")}, &err, &out), 0);
    EXPECT_TRUE(out.startsWith(QStringLiteral("1\tDay\t"))) << out.toStdString();
}

} // namespace
} // namespace qr
