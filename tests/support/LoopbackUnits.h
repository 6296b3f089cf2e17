#pragma once

#include "link/Bytes.h"
#include "core/netconfig/NetCommands.h"
#include "core/netconfig/NetRecord.h"
#include "link/Discovery.h"
#include "tests/rig/SimProcess.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <memory>

namespace qr::test {

// A unit's record: the given MAC's last byte, address and port 8233.
inline NetRecord unitRecord(std::uint8_t macLast, const Ipv4& address, std::uint16_t port = 8233) {
    NetRecord r;
    r.setMac({0x00, 0x1A, 0x2B, 0x3C, 0x4D, macLast});
    r.setServer({192, 168, 1, 2}, 1500);
    r.setUnit(address, port);
    r.setGateway({address[0], address[1], address[2], 1});
    r.setMode(3);
    r.setBaudRate(115200);
    r.setSerialFormat(3);
    r.setIdentifier({0xA1, 0xB2, macLast});
    r.setSubnetMask({255, 255, 255, 0});
    return r;
}

inline QByteArray datagramOf(const NetRecord& r) {
    return toByteArray(r.bytes);
}

// A stand-in unit: a UDP socket on a loopback address of its own and a free
// port. Everything stays on 127.0.0.0/8.
class LoopbackUnit {
public:
    explicit LoopbackUnit(const QString& address) {
        bound_ = socket_.bind(QHostAddress(address), 0);
    }
    bool bound() const { return bound_; }
    quint16 port() const { return socket_.localPort(); }
    QHostAddress address() const { return socket_.localAddress(); }

    // The next datagram that arrives, with its sender.
    bool receive(QNetworkDatagram& out, int ms = 5000) {
        if (!waitFor([this] { return socket_.hasPendingDatagrams(); }, ms))
            return false;
        out = socket_.receiveDatagram();
        return true;
    }
    void sendTo(const QByteArray& bytes, const QHostAddress& to, quint16 port) {
        socket_.writeDatagram(bytes, to, port);
    }

private:
    QUdpSocket socket_;
    bool bound_ = false;
};

// Discovery options for tests: the probe goes to the hub unit, the socket
// binds 127.0.0.1 on a free port. Never the broadcast address.
inline Discovery::Options loopbackOptions(const LoopbackUnit& hub, const char* code = "246810") {
    Discovery::Options o;
    o.broadcast = hub.address();
    o.remotePort = hub.port();
    o.localPort = 0;
    o.bindAddress = QHostAddress(QStringLiteral("127.0.0.1"));
    o.code = *SettingsCode::parse(code);
    return o;
}

} // namespace qr::test
