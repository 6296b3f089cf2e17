#pragma once

#include "link/Transport.h"

#include <QString>

namespace qr {

// A TCP client link to a unit. State numbers are those the status line
// shows: 0 closed, 7 connected, 9 error; the others are transitional.
class SocketTransport : public Transport {
    Q_OBJECT
public:
    enum State { Closed = 0, Listening = 2, ResolvingHost = 4, Connecting = 6, Connected = 7,
                 Closing = 8, Error = 9 };
    // Why the last connection attempt failed, in the terms the user can act on.
    enum class Failure { None, Refused, TimedOut, Unreachable, HostNotFound, Other };
    Q_ENUM(Failure)

    using Transport::Transport;
    Kind kind() const override { return Kind::Tcp; }

    virtual int state() const = 0;
    virtual void setRemote(const QString& host, quint16 port) = 0;
    virtual QString remoteHost() const = 0;
    virtual quint16 remotePort() const = 0;
    // Starts connecting; connectEvent() follows when it succeeds or fails.
    virtual void connectToRemote() = 0;
    virtual QString localAddressText() const = 0;
    virtual QString peerAddressText() const = 0;
    // After a failed connection attempt: why it failed.
    virtual Failure failure() const { return state() == Error ? Failure::Other : Failure::None; }

signals:
    // The connection attempt has ended, either way; state() tells which.
    void connectEvent();
};

// A serial port link to a unit, 115200 baud, 8 data bits, no parity, 1 stop bit.
class PortTransport : public Transport {
    Q_OBJECT
public:
    using Transport::Transport;
    Kind kind() const override { return Kind::Serial; }
    virtual void setPortName(const QString& name) = 0;
    virtual QString portName() const = 0;
};

} // namespace qr
