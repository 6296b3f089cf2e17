#include "link/LinkTarget.h"

#include <QHostAddress>

namespace qr {

LinkTarget LinkTarget::parse(const QString& text, quint16 defaultTcpPort) {
    LinkTarget t;
    if (text == QStringLiteral("NONE"))
        return t;
    if (!isNetwork(text)) {
        t.kind = Kind::Serial;
        t.port = text;
        return t;
    }
    t.kind = Kind::Network;
    const QString trimmed = text.trimmed();
    t.host = trimmed;
    t.tcpPort = defaultTcpPort;
    const int colon = trimmed.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const uint port = trimmed.mid(colon + 1).toUInt(&ok);
        const QString host = trimmed.left(colon);
        if (ok && port > 0 && port <= 65535 &&
            QHostAddress(host).protocol() == QAbstractSocket::IPv4Protocol) {
            t.host = host;
            t.tcpPort = static_cast<quint16>(port);
        }
    }
    return t;
}

} // namespace qr
