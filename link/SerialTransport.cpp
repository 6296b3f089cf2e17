#include "link/SerialTransport.h"

#include <QSerialPort>

namespace qr {

SerialTransport::SerialTransport(QObject* parent) : PortTransport(parent), port_(new QSerialPort(this)) {
    connect(port_, &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = port_->readAll();
        if (!bytes.isEmpty())
            emit bytesReceived(bytes);
    });
}

bool SerialTransport::isOpen() const { return port_->isOpen(); }

bool SerialTransport::open() {
    if (port_->isOpen())
        return true;
    if (!port_->open(QIODevice::ReadWrite))
        return false;
    const bool ok = port_->setBaudRate(QSerialPort::Baud115200) &&
                    port_->setDataBits(QSerialPort::Data8) &&
                    port_->setParity(QSerialPort::NoParity) &&
                    port_->setStopBits(QSerialPort::OneStop) &&
                    port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        port_->close();
        return false;
    }
    return true;
}

void SerialTransport::close() {
    if (port_->isOpen())
        port_->close();
}

bool SerialTransport::write(const QByteArray& bytes) {
    if (!port_->isOpen())
        return false;
    return port_->write(bytes) == bytes.size();
}

void SerialTransport::setPortName(const QString& name) {
    if (port_->isOpen())
        port_->close();
    port_->setPortName(name);
}

QString SerialTransport::portName() const { return port_->portName(); }

} // namespace qr
