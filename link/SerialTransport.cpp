#include "link/SerialTransport.h"

#include <QSerialPort>
#include <QTimer>

namespace qr {

SerialTransport::SerialTransport(QObject* parent) : PortTransport(parent), port_(new QSerialPort(this)) {
    port_->setReadBufferSize(kReadBufferSize);
    connect(port_, &QSerialPort::readyRead, this, &SerialTransport::readAvailable);
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A hung-up or unplugged device keeps the port readable and every
        // read fails: left open, it would be polled without end.
        if ((error == QSerialPort::ReadError || error == QSerialPort::ResourceError) &&
            port_->isOpen() && !failing_) {
            failing_ = true;
            // A device that hung up or went away: the platform's words for
            // it ("No such file or directory") would mislead.
            wentAway_ = error == QSerialPort::ResourceError;
            // Closed once the port's own notification is over.
            QTimer::singleShot(0, this, &SerialTransport::fail);
        }
    });
}

void SerialTransport::readAvailable() {
    // The port raises no readyRead while a handler of it runs, and a
    // handler may open a message box whose event loop lets more bytes in.
    // Those are read here, as reads of their own, once the handler is back.
    while (port_->isOpen() && port_->bytesAvailable() > 0) {
        const QByteArray bytes = port_->readAll();
        if (bytes.isEmpty())
            break;
        emit bytesReceived(bytes);
    }
}

void SerialTransport::fail() {
    failing_ = false;
    if (!port_->isOpen())
        return;
    const QString what = wentAway_ ? QString() : port_->errorString();
    port_->close();
    emit errorOccurred(what);
    emit closed();
}

bool SerialTransport::isOpen() const { return port_->isOpen(); }

bool SerialTransport::open() {
    if (port_->isOpen())
        return true;
    port_->clearError();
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

void SerialTransport::discardInput() {
    if (!port_->isOpen())
        return;
    port_->readAll();
    port_->clear(QSerialPort::Input);
}

QString SerialTransport::errorString() const { return port_->errorString(); }

void SerialTransport::setPortName(const QString& name) {
    if (port_->isOpen())
        port_->close();
    port_->setPortName(name);
}

QString SerialTransport::portName() const { return port_->portName(); }

} // namespace qr
