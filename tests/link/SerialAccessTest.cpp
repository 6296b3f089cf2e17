/*
 * Checks when a serial device counts as refused for lack of rights, and that the command-line tool
 * then tells the user which group to join. LockedDevice builds a device file that no other user
 * may open. When the test runs as root, it starts the tool as another user, since root could open
 * the file anyway.
 */
#include "link/SerialAccess.h"
#include "tests/rig/SimProcess.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A device file only its owner may open, in a folder anyone may search.
struct LockedDevice {
    QTemporaryDir dir;
    QString path;
    LockedDevice() {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                              QFile::ExeGroup);
        path = dir.filePath(QStringLiteral("ttyLOCKED"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // As root, the owner keeps read and write; for anyone else the file gets no rights at all,
        // so the current user is refused.
        QFile::setPermissions(path, geteuid() == 0 ? (QFile::ReadOwner | QFile::WriteOwner)
                                                   : QFile::Permissions{});
    }
};

} // namespace

TEST(SerialAccess, OnlyMissingRightsCountAsAPermissionProblem) {
    // A missing file or an empty path is not a rights problem, so no group hint applies to them.
    EXPECT_FALSE(qr::serialAccessDenied(QStringLiteral("/nonexistent/ttyUSB9")));
    EXPECT_FALSE(qr::serialAccessDenied(QString()));
    QTemporaryDir dir;
    const QString usable = dir.filePath(QStringLiteral("ttyOK"));
    QFile f(usable);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(qr::serialAccessDenied(usable));
    EXPECT_TRUE(qr::serialPermissionHint(QStringLiteral("/dev/ttyUSB0")).contains(QStringLiteral("dialout")));
}

// The command-line tool, run by a user who may not open the device, names
// the remedy; as root the test runs it as an unprivileged user.
TEST(SerialAccess, CtlTellsAUserWithoutRightsToJoinTheGroup) {
    LockedDevice device;
    QStringList command;
    if (geteuid() == 0)
        command << QStringLiteral("setpriv") << QStringLiteral("--reuid=65534")
                << QStringLiteral("--regid=65534") << QStringLiteral("--clear-groups");
    else
        EXPECT_TRUE(qr::serialAccessDenied(device.path));
    command << QStringLiteral(QR_CTL_PATH) << QStringLiteral("--target") << device.path
            << QStringLiteral("--timeout") << QStringLiteral("500") << QStringLiteral("probe");
    QProcess ctl;
    ctl.start(command.takeFirst(), command);
    ASSERT_TRUE(ctl.waitForFinished(10000));
    const QString err = QString::fromLocal8Bit(ctl.readAllStandardError());
    // These exit codes, or a setpriv message, mean the tool never ran as the other user, so its
    // own output cannot be checked.
    if (ctl.exitCode() == 126 || ctl.exitCode() == 127 || err.contains(QStringLiteral("setpriv:")))
        GTEST_SKIP() << "the tool cannot run as another user here: " << err.toStdString();
    EXPECT_EQ(ctl.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("dialout"))) << err.toStdString();
}
