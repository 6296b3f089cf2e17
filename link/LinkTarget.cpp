/*
 * Turns a target text into a LinkTarget by testing it in a fixed order: the exact text "NONE",
 * then a device name, then a network host, which is either a dotted IPv4 address with an optional
 * port after the last colon or a name left to the resolver.
 */
#include "link/LinkTarget.h"

#include "core/netconfig/Ipv4.h"

#include <QCoreApplication>

namespace qr {

namespace {

bool digitsAndDots(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c != QLatin1Char('.') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    return true;
}

} // namespace

LinkTarget LinkTarget::parse(const QString& text, quint16 defaultTcpPort) {
    LinkTarget t;
    t.text = text;
    if (text == QStringLiteral("NONE"))
        return t;
    // A device keeps the text exactly as given, untrimmed, as its port.
    if (text.contains(QLatin1Char('/')) || !text.contains(QLatin1Char('.'))) {
        t.kind = Kind::Serial;
        t.port = text;
        return t;
    }
    t.kind = Kind::Network;
    const QString trimmed = text.trimmed();
    // The last colon splits host from port. A colon at position 0 leaves no host before it, so the
    // whole trimmed text is then the host part.
    const int colon = trimmed.lastIndexOf(QLatin1Char(':'));
    const QString hostPart = colon > 0 ? trimmed.left(colon) : trimmed;
    // For example, "unit.local:9000" holds letters, so it is a name: the host is the whole text
    // and tcpPort is the default, not 9000.
    if (!digitsAndDots(hostPart)) {
        // A name: the resolver gets the whole text, as typed.
        t.host = trimmed;
        t.tcpPort = defaultTcpPort;
        t.named = true;
        t.problem = QCoreApplication::translate("LinkTarget",
                                                "'%1' is not a dotted address (four numbers 0..255, as 192.168.1.100)")
                        .arg(hostPart);
        return t;
    }
    const auto address = parseIpv4(hostPart.toStdString());
    // Digits and dots that parseIpv4 rejects make the target Invalid, with no host or port set.
    if (!address) {
        t.kind = Kind::Invalid;
        t.problem = QCoreApplication::translate("LinkTarget",
                                                "'%1' is not a dotted address (four numbers 0..255, as 192.168.1.100)")
                        .arg(hostPart);
        return t;
    }
    // host is ipv4Text's rendering of the parsed address, not the typed text.
    t.host = QString::fromStdString(ipv4Text(*address));
    t.tcpPort = defaultTcpPort;
    if (colon > 0) {
        const QString portText = trimmed.mid(colon + 1);
        const auto port = parsePort(portText.toStdString());
        if (!port) {
            // Not a port: the text goes to the resolver as typed, which
            // finds nothing; a tool refuses it.
            t.host = trimmed;
            t.named = true;
            t.problem = QCoreApplication::translate("LinkTarget", "'%1' is not a port (1..65535)").arg(portText);
            return t;
        }
        t.tcpPort = *port;
    }
    return t;
}

} // namespace qr
