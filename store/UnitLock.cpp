/*
 * Locks a unit for one program by holding one lock file per key of the unit, a target key and a
 * MAC key, in folder_. acquire() takes every key or none, release() and the destructor let all of
 * them go, and refusal() turns the last failure into text.
 */
#include "store/UnitLock.h"

#include "store/MemoryNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QUrl>

namespace qr {

QStringList UnitLock::keysOf(const QString& target, const QString& mac) {
    QStringList keys;
    QString key = MemoryNames::targetKey(target);
    // One device under several names (/dev/serial/by-id/..., /dev/ttyUSB0)
    // is one unit.
    if (key.startsWith(QLatin1Char('/'))) {
        // canonicalFilePath() is empty when the device does not exist, and then the unresolved key
        // is kept.
        const QString canonical = QFileInfo(key).canonicalFilePath();
        if (!canonical.isEmpty())
            key = canonical;
    }
    // The "target " and "mac " prefixes keep a target and a MAC from ever sharing a lock file.
    if (!key.isEmpty())
        keys << QStringLiteral("target ") + key;
    if (!mac.trimmed().isEmpty())
        keys << QStringLiteral("mac ") + mac.trimmed().toUpper();
    return keys;
}

QString UnitLock::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/qr5530-panel");
}

UnitLock::UnitLock(QString folder) : folder_(std::move(folder)) {}

UnitLock::~UnitLock() { release(); }

QString UnitLock::fileOf(const QString& key) const {
    // Percent-encoded: a device's '/' and an address's ':' make no folders
    // and no two keys share a file.
    return folder_ + QStringLiteral("/unit-") + QString::fromLatin1(QUrl::toPercentEncoding(key)) +
           QStringLiteral(".lock");
}

QStringList UnitLock::keys() const {
    QStringList out;
    for (const Held& h : locks_)
        out << h.key;
    return out;
}

bool UnitLock::acquire(const QStringList& keys) {
    holder_ = {};
    problem_.clear();
    if (!QDir().mkpath(folder_)) {
        problem_ = QCoreApplication::translate("UnitLock", "cannot create the lock folder %1").arg(folder_);
        return false;
    }
    std::vector<Held> taken;
    for (const QString& key : keys) {
        // A key this object already holds is skipped, so a repeated call adds only the new keys.
        if (this->keys().contains(key))
            continue;
        auto file = std::make_unique<QLockFile>(fileOf(key));
        // Held for as long as a backup takes: only a dead holder makes a
        // lock stale, never its age.
        file->setStaleLockTime(0);
        // tryLock(0) does not wait. LockFailedError means another process holds the file; its PID
        // and program are read for refusal(), and pid stays 0 when that read fails. Any other
        // error is reported through problem_.
        if (!file->tryLock(0)) {
            if (file->error() == QLockFile::LockFailedError) {
                if (!file->getLockInfo(&holder_.pid, nullptr, &holder_.program))
                    holder_ = {};
            } else {
                problem_ = QCoreApplication::translate("UnitLock", "cannot make the lock file %1").arg(fileOf(key));
            }
            return false; // the locks of this call go with `taken`
        }
        taken.push_back({key, std::move(file)});
    }
    // Keys move to locks_ only after every key has succeeded; on an early return, destroying taken
    // unlocks the ones already locked.
    for (Held& h : taken)
        locks_.push_back(std::move(h));
    return true;
}

void UnitLock::release() {
    for (Held& h : locks_)
        h.file->unlock();
    locks_.clear();
}

// problem_ is checked first, because holder_ stays empty when the failure was not caused by
// another holder.
QString UnitLock::refusal() const {
    if (!problem_.isEmpty())
        return problem_;
    if (holder_.pid == 0)
        return QCoreApplication::translate("UnitLock", "in use by another program");
    if (holder_.program.isEmpty())
        return QCoreApplication::translate("UnitLock", "in use by PID %1").arg(holder_.pid);
    return QCoreApplication::translate("UnitLock", "in use by PID %1 (%2)").arg(holder_.pid).arg(holder_.program);
}

} // namespace qr
