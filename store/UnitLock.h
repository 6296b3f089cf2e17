#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QLockFile;

namespace qr {

// The advisory lock of one unit, shared by the panel and qr5530ctl: a
// program that changes what a unit runs holds it, so that a second one is
// refused at once instead of both recalling and putting back over each
// other. A unit is known by its target and, once a scan has found it, by
// its MAC; the lock takes a file for each in the user's runtime folder.
// A lock left by a program that died is taken over.
class UnitLock {
public:
    // Who holds a unit that could not be locked.
    struct Holder {
        qint64 pid = 0;  // 0 when the lock file could not be read
        QString program; // the holder's program name, when known
    };

    // The keys of a unit: its target as the names file keys it (address:port
    // or the serial device, symbolic links resolved) and its MAC when given.
    static QStringList keysOf(const QString& target, const QString& mac = {});
    // The folder of the lock files: qr5530-panel in the runtime folder.
    static QString defaultFolder();

    explicit UnitLock(QString folder = defaultFolder());
    ~UnitLock();
    UnitLock(const UnitLock&) = delete;
    UnitLock& operator=(const UnitLock&) = delete;

    // Locks every key not held yet. False when another program holds one
    // (holder() says who; the keys taken by this call are let go again) or
    // when a lock file cannot be made (problem() says why).
    bool acquire(const QStringList& keys);
    void release();
    bool held() const { return !locks_.empty(); }
    QStringList keys() const;

    const Holder& holder() const { return holder_; }
    QString problem() const { return problem_; }
    // "in use by PID 1234 (qr5530-panel)", or why the lock failed.
    QString refusal() const;

private:
    struct Held {
        QString key;
        std::unique_ptr<QLockFile> file;
    };

    QString fileOf(const QString& key) const;

    QString folder_;
    std::vector<Held> locks_;
    Holder holder_;
    QString problem_;
};

} // namespace qr
