#pragma once

#include "core/protocol/Packet.h"

#include <QObject>
#include <QString>

namespace qr {

class Transport;

// The send path: frames every command packet, shows it in the diagnostic
// line and hands it to the active transport unless a flag holds it back.
class LinkSession : public QObject {
    Q_OBJECT
public:
    explicit LinkSession(QObject* parent = nullptr);

    // Transports are owned elsewhere; null means the transport is absent,
    // which behaves as one that fails.
    void setSerialTransport(Transport* t) { serial_ = t; }
    void setTcpTransport(Transport* t) { tcp_ = t; }
    Transport* serialTransport() const { return serial_; }
    Transport* tcpTransport() const { return tcp_; }

    // Link flags.
    bool Online = false;        // false = demonstration mode
    bool UseSerial = false;     // false = TCP
    bool SerialBlocked = false; // the serial path sends nothing
    bool SendEnabled = false;   // false while the editors are refreshed

    void SendOut(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                 std::uint8_t b5);
    void SendOut(Payload p) { SendOut(p.b1, p.b2, p.b3, p.b4, p.b5); }

    const Packet& TxPacket() const { return txPacket_; }
    // The last packet as shown on the diagnostic line, CR LF included.
    const QString& Text2() const { return text2_; }
    void clearText2();

signals:
    void text2Changed(const QString& text);
    // A packet left the computer through a transport.
    void packetHandedOver();

private:
    void TransmitPacket();

    Transport* serial_ = nullptr;
    Transport* tcp_ = nullptr;
    Packet txPacket_{};
    QString text2_;
};

} // namespace qr
