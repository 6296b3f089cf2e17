#pragma once

#include "apps/ctl/CtlArgs.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <span>

class QSerialPort;
class QTcpSocket;

namespace qr::ctl {

// A frame's bytes as the line writes them.
inline QByteArray toBytes(std::span<const std::uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The tool's byte line to a unit: a TCP connection or a serial device.
// It reports a lost line at once (the peer closed the connection, the
// device hung up or failed) and then stops reading, so a command never
// waits out its time-out on a line that is gone.
class CtlChannel : public QObject {
    Q_OBJECT
public:
    explicit CtlChannel(Target target, QObject* parent = nullptr);
    ~CtlChannel() override;

    bool isTcp() const { return target_.kind == Target::Kind::Tcp; }

    // Opens the device or starts connecting; opened() or failed() follows,
    // a serial device's before this returns.
    void open();
    // Throws away every byte that waits in the input: an earlier run's or
    // an earlier exchange's late reply must not be taken for this one's.
    void discardInput();
    bool write(const QByteArray& bytes);

signals:
    void opened();
    void bytesReceived(const QByteArray& bytes);
    void failed(const QString& message);

private:
    void fail(const QString& message);

    Target target_;
    QSerialPort* port_ = nullptr;
    QTcpSocket* socket_ = nullptr;
    bool connected_ = false;
    bool failed_ = false;
};

} // namespace qr::ctl
