#pragma once

#include "link/SocketTransport.h"

class QSerialPort;

namespace qr {

class SerialTransport : public PortTransport {
    Q_OBJECT
public:
    explicit SerialTransport(QObject* parent = nullptr);

    bool isOpen() const override;
    bool open() override;
    void close() override;
    bool write(const QByteArray& bytes) override;
    void discardInput() override;
    QString errorString() const override;
    void setPortName(const QString& name) override;
    QString portName() const override;

private:
    void readAvailable();
    void fail();

    QSerialPort* port_;
    bool failing_ = false; // a failed port is being closed
    bool wentAway_ = false; // it failed because the device is gone
};

} // namespace qr
