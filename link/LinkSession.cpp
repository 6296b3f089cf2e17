#include "link/LinkSession.h"

#include "link/Transport.h"

namespace qr {

LinkSession::LinkSession(QObject* parent) : QObject(parent) {}

void LinkSession::SendOut(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                          std::uint8_t b5) {
    txPacket_ = framePacket({b1, b2, b3, b4, b5});
    TransmitPacket();
}

void LinkSession::clearText2() {
    text2_.clear();
    emit text2Changed(text2_);
}

void LinkSession::TransmitPacket() {
    if (!SendEnabled)
        return;

    text2_ = QString::fromStdString(diagnosticLine(txPacket_));
    emit text2Changed(text2_);

    const QByteArray bytes(reinterpret_cast<const char*>(txPacket_.data()),
                           static_cast<qsizetype>(txPacket_.size()));
    if (!UseSerial) {
        if (!Online)
            return;
        if (!tcp_ || !tcp_->write(bytes)) {
            // The packet is lost; later packets take the serial path, which
            // is blocked while TCP is selected, until the link is made again.
            UseSerial = true;
            return;
        }
    } else {
        if (SerialBlocked || !Online)
            return;
        const bool ok = serial_ && (serial_->isOpen() || serial_->open()) && serial_->write(bytes);
        if (!ok) {
            SerialBlocked = true;
            return;
        }
    }
    emit packetHandedOver();
}

} // namespace qr
