#pragma once

#include <QString>

namespace qr {

// What a target names, for the panel's target list, its --target option
// and qr5530ctl alike: no transport ("NONE"), a serial device, or a unit on
// the network.
//
// - A text with a '/' is a device (/dev/serial/by-path/ names hold ':' and '.').
// - A text without a full stop is a device ("ttyUSB0", "COM3").
// - Digits and full stops, optionally followed by ":port", must be a dotted
//   IPv4 address, else the text is refused: a typing error never reaches a
//   name resolver.
// - Any other text with a full stop is a host name for the resolver.
struct LinkTarget {
    enum class Kind { None, Serial, Network, Invalid };

    Kind kind = Kind::None;
    QString port;          // serial device name
    QString host;          // network host: a normalised dotted address, or a name
    quint16 tcpPort = 0;   // network port
    bool named = false;    // host is a name for the resolver, not an address
    QString problem;       // why the text is refused (Invalid), or why a name is one
    QString text;          // as given

    static LinkTarget parse(const QString& text, quint16 defaultTcpPort);
    static bool isNetwork(const QString& text) { return parse(text, 1).kind == Kind::Network; }

    bool operator==(const LinkTarget&) const = default;
};

} // namespace qr
