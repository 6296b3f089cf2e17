#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace qr {

enum class LinkState;
class LinkSession;
class UnitLock;

// The panel's hold on the unit it links to: the unit's lock (shared with
// qr5530ctl) is taken when Link is pressed, before any probe, and kept
// while the panel is linked, so that no other program recalls memories
// under it; it goes when the link does. A unit another program holds is
// not linked to at all.
class LinkLock : public QObject {
    Q_OBJECT
public:
    // folder: where the locks are (UnitLock::defaultFolder() for the
    // user's); unitMac: the MAC a scan found for the linked target, if any.
    LinkLock(LinkSession& session, QString folder, std::function<QString()> unitMac, QObject* parent = nullptr);
    ~LinkLock() override;

    // Takes the lock of the unit at target (none for "NONE"); false when
    // another program holds it, and then refusal() says so.
    bool take(const QString& target);
    // Whether another program holds the unit at target (a serial device is
    // not even opened then); refusal() says who.
    bool heldElsewhere(const QString& target);
    bool refused() const { return refused_; }
    // For the status line: who holds the unit and what to do.
    QString refusal() const { return refusal_; }
    bool held() const;

private:
    void follow(LinkState state);
    void refuse(const QString& target, const UnitLock& lock);

    QString folder_;
    std::function<QString()> unitMac_;
    std::unique_ptr<UnitLock> lock_;
    QString target_;
    bool refused_ = false;
    QString refusal_;
};

} // namespace qr
