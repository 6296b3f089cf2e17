/*
 * Keeps a lock on the unit the panel links to, so it does not link to a unit another program
 * holds. The keys come from UnitLock::keysOf, given the target and the unit's MAC when the
 * callback knows one. take claims them before linking, and heldElsewhere only tests them. follow,
 * hooked to the session's state changes, adds a newly found MAC on Linked and drops the lock on
 * Demo or Lost. A refusal records a text for the user naming the holder.
 */
#include "ui/app/LinkLock.h"

#include "link/LinkProbe.h"
#include "link/LinkSession.h"
#include "store/UnitLock.h"

#include <QCoreApplication>

namespace qr {

LinkLock::LinkLock(LinkSession& session, QString folder, std::function<QString()> unitMac, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), unitMac_(std::move(unitMac)) {
    connect(&session, &LinkSession::linkStateChanged, this, &LinkLock::follow);
}

LinkLock::~LinkLock() = default;

bool LinkLock::held() const { return lock_ && lock_->held(); }

bool LinkLock::take(const QString& target) {
    refused_ = false;
    refusal_.clear();
    const QStringList keys = UnitLock::keysOf(target, unitMac_ ? unitMac_() : QString());
    // On the same target, if every key is already in the held lock, nothing is acquired again.
    if (lock_ && target == target_) {
        bool all = true;
        for (const QString& k : keys)
            all = all && lock_->keys().contains(k);
        if (all)
            return true; // linking again to the unit the panel has
    }
    // The unit linked before is let go only once the next one is taken.
    auto next = std::make_unique<UnitLock>(folder_);
    // With no keys the new, empty lock still replaces the old one. On refusal next is discarded,
    // so the old lock stays held.
    if (!keys.isEmpty() && !next->acquire(keys)) {
        refuse(target, *next);
        return false;
    }
    lock_ = std::move(next);
    target_ = target;
    return true;
}

bool LinkLock::heldElsewhere(const QString& target) {
    UnitLock probe(folder_); // let go again as it goes
    const QStringList keys = UnitLock::keysOf(target, unitMac_ ? unitMac_() : QString());
    // A holder with this process's own pid is the panel itself, so that does not count as held
    // elsewhere.
    if (keys.isEmpty() || probe.acquire(keys) || probe.holder().pid == QCoreApplication::applicationPid())
        return false;
    refuse(target, probe);
    return true;
}

void LinkLock::refuse(const QString& target, const UnitLock& lock) {
    refused_ = true;
    refusal_ = tr("The unit at %1 is %2: the panel did not link to it. Press Link again once that program has "
                  "finished with it.")
                   .arg(target, lock.refusal());
}

void LinkLock::follow(LinkState state) {
    switch (state) {
    case LinkState::Linked:
        // A MAC a scan has found since is held as well.
        if (lock_ && unitMac_)
            lock_->acquire(UnitLock::keysOf(target_, unitMac_()));
        break;
    case LinkState::Demo:
    case LinkState::Lost:
        lock_.reset();
        target_.clear();
        break;
    default: break;
    }
}

} // namespace qr
