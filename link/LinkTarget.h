#pragma once

#include <QString>

namespace qr {

// What a text of the target list names: no transport ("NONE"), a serial
// port, or a unit on the network. A text with a full stop is a network
// address; a dotted IPv4 address may carry ":port", anything else uses the
// default port.
struct LinkTarget {
    enum class Kind { None, Serial, Network };

    Kind kind = Kind::None;
    QString port;          // serial port name
    QString host;          // network host
    quint16 tcpPort = 0;   // network port

    static LinkTarget parse(const QString& text, quint16 defaultTcpPort);
    static bool isNetwork(const QString& text) { return text.contains(QLatin1Char('.')); }

    bool operator==(const LinkTarget&) const = default;
};

} // namespace qr
