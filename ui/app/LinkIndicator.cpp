/*
 * Builds the one-line text of the status line's link indicator from a target string, a link state
 * and a MAC. It also looks up a network target's MAC among the units a discovery scan listed. Both
 * read the target with the default TCP port, so a target without a port is taken as that port.
 */
#include "ui/app/LinkIndicator.h"

#include "core/netconfig/Ipv4.h"
#include "core/netconfig/NetRecord.h"
#include "link/Discovery.h"
#include "link/LinkProbe.h"
#include "link/LinkSession.h"
#include "link/LinkTarget.h"

namespace qr {

namespace {

// Network targets come out as host:port and serial ones as the port name. None and invalid targets
// give an empty string, which text shows as "no target".
QString targetText(const QString& target) {
    const LinkTarget t = LinkTarget::parse(target, kDefaultTcpPort);
    switch (t.kind) {
    case LinkTarget::Kind::Network: return t.host + QLatin1Char(':') + QString::number(t.tcpPort);
    case LinkTarget::Kind::Serial: return t.port;
    case LinkTarget::Kind::None:
    case LinkTarget::Kind::Invalid: break;
    }
    return {};
}

} // namespace

QString LinkIndicator::text(const QString& target, LinkState state, const QString& mac) {
    QString where = targetText(target);
    if (where.isEmpty())
        where = tr("no target");
    QString how;
    switch (state) {
    case LinkState::Linked: how = tr("linked"); break;
    case LinkState::Lost: how = tr("link lost"); break;
    case LinkState::Connecting:
    case LinkState::Probing: how = tr("linking..."); break;
    // Idle and Demo read the same, "demonstration".
    case LinkState::Idle:
    case LinkState::Demo: how = tr("demonstration"); break;
    }
    // For example, a serial target "COM3" while probing with no MAC gives "COM3 · linking...".
    QString out = where + QStringLiteral(" · ") + how;
    if (!mac.isEmpty())
        out += QStringLiteral(" · ") + tr("MAC %1").arg(mac);
    return out;
}

QString LinkIndicator::unitMac(const Discovery& discovery, const QString& target) {
    const LinkTarget t = LinkTarget::parse(target, kDefaultTcpPort);
    if (t.kind != LinkTarget::Kind::Network)
        return {};
    // This is a linear search in which the first entry whose unit address, as text, equals the
    // target's host wins. The comparison is between strings, not resolved addresses.
    for (int k = 0; k < discovery.entryCount(); ++k) {
        const NetRecord& r = discovery.NetDevices(k);
        if (QString::fromStdString(ipv4Text(r.unitAddress())) == t.host)
            return QString::fromStdString(macText(r.mac()));
    }
    return {};
}

QString LinkIndicator::toolTip() {
    return tr("The link: its target (a unit's network address and port, or a serial device), its state "
              "(linked, demonstration without a unit, link lost) and, when a scan found the unit, its "
              "hardware (MAC) address");
}

} // namespace qr
