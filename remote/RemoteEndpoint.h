#pragma once

#include <QCoreApplication>
#include <QHostAddress>
#include <QString>

#include <optional>

namespace qr {

// Where the remote page is served: one address of this computer and a
// port. There is no default address: serving on every interface of a
// venue's computer is a choice the user makes by naming one.
struct RemoteEndpoint {
    Q_DECLARE_TR_FUNCTIONS(RemoteEndpoint)

public:
    QHostAddress address;
    quint16 port = 0;

    // "ADDRESS:PORT" ("[ADDRESS]:PORT" for IPv6); the address must be one
    // address, not the any-address; port 1..65535. Nothing with *error set
    // otherwise.
    static std::optional<RemoteEndpoint> parse(const QString& text, QString* error);

    // "192.168.1.20:8530" or "[fe80::1]:8530": the Host header a browser sends.
    QString hostAndPort() const;
    // "http://192.168.1.20:8530/": what the QR code holds.
    QString url() const;
    // "http://192.168.1.20:8530": the Origin of the page's own scripts.
    QString origin() const;
    // "ws://192.168.1.20:8530/ws"
    QString socketUrl() const;

    // Whether a request's Host header, or a WebSocket's Origin, names this
    // endpoint (a browser leaves out port 80). Anything else may be a page
    // of another site reaching in through a name that points here.
    bool isHost(const QString& host) const;
    bool isOrigin(const QString& origin) const;
};

} // namespace qr
