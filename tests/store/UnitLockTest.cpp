/*
 * Tests UnitLock, which claims a unit through the lock folder it is given and refuses a second
 * holder. keysOf names a unit by its target, filling in port 8233 when none is given and writing
 * the MAC in capitals. A lock is refused whether the target or the MAC matches an existing one. A
 * lock left by a process that no longer runs is taken over. A lock folder that cannot be created
 * is reported by its path.
 */
#include "store/UnitLock.h"

#include "tests/support/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qr {
namespace {

TEST(UnitLock, KeysNameTheTargetAsTheNamesFileDoesAndTheMac) {
    EXPECT_EQ(UnitLock::keysOf(QStringLiteral("127.0.0.2")), QStringList{QStringLiteral("target 127.0.0.2:8233")});
    EXPECT_EQ(UnitLock::keysOf(QStringLiteral("127.0.0.2:9000"), QStringLiteral("02:00:00:55:30:0a")),
              (QStringList{QStringLiteral("target 127.0.0.2:9000"), QStringLiteral("mac 02:00:00:55:30:0A")}));
    // The target "NONE" gives no keys at all.
    EXPECT_EQ(UnitLock::keysOf(QStringLiteral("NONE")), QStringList{});
    // one device under two names is one unit
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("ttyTEST0"));
    ASSERT_TRUE(test::writeFile(device, "x"));
    const QString alias = dir.filePath(QStringLiteral("by-id-unit"));
    ASSERT_TRUE(QFile::link(device, alias));
    // A symbolic link to the device gives the same keys as the device itself.
    EXPECT_EQ(UnitLock::keysOf(alias), UnitLock::keysOf(device));
}

TEST(UnitLock, ASecondHolderIsRefusedWithThePidAndProgramOfTheFirst) {
    QTemporaryDir dir;
    const QStringList keys = UnitLock::keysOf(QStringLiteral("127.0.0.2:8233"), QStringLiteral("02:00:00:55:30:01"));
    UnitLock first(dir.path());
    ASSERT_TRUE(first.acquire(keys)) << first.refusal().toStdString();
    EXPECT_TRUE(first.held());

    // by the target alone, or by the MAC alone (the same unit at another address)
    for (const QStringList& other : {UnitLock::keysOf(QStringLiteral("127.0.0.2")),
                                     UnitLock::keysOf(QStringLiteral("127.0.0.9"), QStringLiteral("02:00:00:55:30:01"))}) {
        UnitLock second(dir.path());
        // The second loop pass shares only the MAC key with the first holder, and that is enough
        // to refuse it.
        EXPECT_FALSE(second.acquire(other));
        EXPECT_FALSE(second.held());
        EXPECT_EQ(second.holder().pid, QCoreApplication::applicationPid());
        EXPECT_EQ(second.refusal(), QStringLiteral("in use by PID %1 (%2)")
                                        .arg(QCoreApplication::applicationPid())
                                        .arg(second.holder().program));
        EXPECT_FALSE(second.holder().program.isEmpty());
    }
    // another unit is free; a refused attempt kept none of its other keys
    UnitLock third(dir.path());
    EXPECT_TRUE(third.acquire(UnitLock::keysOf(QStringLiteral("127.0.0.9"))));
    third.release();
    EXPECT_TRUE(third.acquire(UnitLock::keysOf(QStringLiteral("127.0.0.9"))));

    first.release();
    UnitLock again(dir.path());
    EXPECT_TRUE(again.acquire(keys));
}

TEST(UnitLock, ALockLeftByAProgramThatDiedIsTakenOver) {
    QTemporaryDir dir;
    const QStringList keys = UnitLock::keysOf(QStringLiteral("127.0.0.2"));
    QStringList files;
    {
        UnitLock probe(dir.path());
        ASSERT_TRUE(probe.acquire(keys));
        // The block ends probe's scope before the file is rewritten, and the one lock file it
        // created is noted.
        files = QDir(dir.path()).entryList({QStringLiteral("unit-*.lock")}, QDir::Files);
    }
    // a child that has ended: its PID names no running program
    QProcess child;
    child.start(QStringLiteral("true"), {});
    ASSERT_TRUE(child.waitForFinished(5000));
    // QProcess gives a process id of 0 when it has none, so a number taken to belong to no running
    // process is used instead.
    const qint64 deadPid = child.processId() ? child.processId() : 999999;
    ASSERT_EQ(files.size(), 1);
    // The lock file is rewritten as a PID line, a program line and this machine's host name, as if
    // a process on this host that has ended held it.
    ASSERT_TRUE(test::writeFile(dir.filePath(files.front()),
                                QByteArray::number(deadPid) + "\nqr5530ctl\n" + QSysInfo::machineHostName().toUtf8() + '\n'));
    UnitLock lock(dir.path());
    EXPECT_TRUE(lock.acquire(keys)) << lock.refusal().toStdString();
}

TEST(UnitLock, AFolderThatCannotBeMadeIsSaid) {
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeFile(dir.filePath(QStringLiteral("file")), "x"));
    // The path runs through an ordinary file, so the folder can never be created.
    UnitLock lock(dir.filePath(QStringLiteral("file/locks")));
    EXPECT_FALSE(lock.acquire(UnitLock::keysOf(QStringLiteral("127.0.0.2"))));
    EXPECT_TRUE(lock.refusal().contains(QStringLiteral("file/locks"))) << lock.refusal().toStdString();
}

} // namespace
} // namespace qr
