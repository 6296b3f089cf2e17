#pragma once

#include "core/sim/NetResponder.h"

#include <QCommandLineOption>
#include <QHostAddress>
#include <QObject>

#include <functional>
#include <memory>

class QCommandLineParser;
class QUdpSocket;

namespace qr {

// The simulator's discovery and settings side: a UDP socket on the unit's
// own address, answering through NetResponder. When a settings command
// moves the unit, the socket moves to the new address and the reply goes
// out from there, as a real unit's would.
class UdpUnit : public QObject {
    Q_OBJECT
public:
    using Log = std::function<void(const QString&)>;

    UdpUnit(const NetResponder& responder, Log log, bool verbose, QObject* parent = nullptr);
    ~UdpUnit() override;

    // Binds address:port (0 picks a free port); false with the reason.
    bool bind(const QHostAddress& address, quint16 port, QString& error);
    QHostAddress address() const;
    quint16 port() const;
    const NetResponder& responder() const { return responder_; }

signals:
    // The unit now answers on this address, on TCP at this port.
    void moved(const QHostAddress& address, quint16 tcpPort);

private:
    void readPending();
    std::unique_ptr<QUdpSocket> open(const QHostAddress& address, quint16 port, QString& error);

    NetResponder responder_;
    Log log_;
    bool verbose_;
    std::unique_ptr<QUdpSocket> socket_;
};

// The simulator's options for its UDP side.
struct UdpOptions {
    QCommandLineOption port;
    QCommandLineOption noUdp;
    QCommandLineOption mac;
    QCommandLineOption code;
    UdpOptions();
    void addTo(QCommandLineParser& cli) const;
};

// Starts the UDP side of the unit at address (its TCP port goes into its
// record) and prints "udp ADDRESS:PORT"; null with --no-udp or when the
// port cannot be bound. Returns 2 for a usage error, 0 otherwise.
int startUdpUnit(const QCommandLineParser& cli, const UdpOptions& options, const QHostAddress& address,
                 quint16 tcpPort, bool verbose, const UdpUnit::Log& say, const UdpUnit::Log& complain,
                 std::unique_ptr<UdpUnit>& out);

} // namespace qr
