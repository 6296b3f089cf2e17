/*
 * Parses the text the user gives into an address and port, formats them as host, origin and socket
 * URL, and checks the Host and Origin values that browsers send against them.
 */
#include "remote/RemoteEndpoint.h"

#include <QAbstractSocket>

namespace qr {

std::optional<RemoteEndpoint> RemoteEndpoint::parse(const QString& text, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<RemoteEndpoint> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString t = text.trimmed();
    QString host;
    QString port;
    // In the bracketed form, the address is the text between [ and the first "]:", and the rest is
    // the port; for example [fe80::1]:8530 gives fe80::1 and 8530.
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1String("]:"));
        if (close < 0)
            return fail(tr("The remote page needs ADDRESS:PORT, for example 192.168.1.20:8530, not \"%1\".").arg(text));
        host = t.mid(1, close - 1);
        port = t.mid(close + 2);
    } else {
        const qsizetype colon = t.lastIndexOf(QLatin1Char(':'));
        // Without brackets exactly one colon is allowed, and not as the first character, so an
        // unbracketed IPv6 address such as fe80::1 is refused rather than split.
        if (colon <= 0 || t.indexOf(QLatin1Char(':')) != colon)
            return fail(tr("The remote page needs ADDRESS:PORT, for example 192.168.1.20:8530, not \"%1\".").arg(text));
        host = t.left(colon);
        port = t.mid(colon + 1);
    }
    RemoteEndpoint e;
    // An address with a % scope suffix is refused even when QHostAddress accepts it.
    if (!e.address.setAddress(host) || host.contains(QLatin1Char('%')))
        return fail(tr("\"%1\" is not an address of this computer (a dotted address such as 192.168.1.20).").arg(host));
    if (e.address.isEqual(QHostAddress::AnyIPv4) || e.address.isEqual(QHostAddress::AnyIPv6) ||
        e.address.isBroadcast() || e.address.isMulticast())
        return fail(tr("The remote page is served on one address of this computer; \"%1\" is not one.").arg(host));
    bool ok = false;
    const uint p = port.toUInt(&ok);
    if (!ok || p == 0 || p > 65535 || port.startsWith(QLatin1Char('+')))
        return fail(tr("\"%1\" is not a port (1 to 65535).").arg(port));
    e.port = static_cast<quint16>(p);
    return e;
}

QString RemoteEndpoint::hostAndPort() const {
    const QString a = address.toString();
    return (address.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + a + QLatin1Char(']') : a) +
           QLatin1Char(':') + QString::number(port);
}

QString RemoteEndpoint::url() const { return origin() + QLatin1Char('/'); }
QString RemoteEndpoint::origin() const { return QStringLiteral("http://") + hostAndPort(); }
QString RemoteEndpoint::socketUrl() const { return QStringLiteral("ws://") + hostAndPort() + QStringLiteral("/ws"); }

bool RemoteEndpoint::isHost(const QString& host) const {
    if (host.compare(hostAndPort(), Qt::CaseInsensitive) == 0)
        return true;
    if (port != 80)
        return false;
    const QString bare = hostAndPort().chopped(3);
    return host.compare(bare, Qt::CaseInsensitive) == 0;
}

bool RemoteEndpoint::isOrigin(const QString& o) const {
    const QString scheme = QStringLiteral("http://");
    return o.startsWith(scheme, Qt::CaseInsensitive) && isHost(o.mid(scheme.size()));
}

} // namespace qr
