#pragma once

#include <QCoreApplication>
#include <QString>

namespace qr {

enum class LinkState;
class Discovery;

// The link indicator of the status line: the target (a unit's address and
// port, or a serial device), the state of the link and, when a scan found
// the unit, its hardware address.
class LinkIndicator {
    Q_DECLARE_TR_FUNCTIONS(LinkIndicator)

public:
    // "192.168.1.7:8233 · linked · MAC 00:1A:2B:3C:4D:5E"
    static QString text(const QString& target, LinkState state, const QString& mac = {});
    // The MAC of the unit at the target's address; empty when no scan found
    // one there or the target is no network address.
    static QString unitMac(const Discovery& discovery, const QString& target);
    static QString toolTip();
};

} // namespace qr
