/*
 * Puts a QTcpSocket or a QSerialPort behind one interface. open() builds the one the target asks
 * for and wires its signals to opened(), bytesReceived() and failed(), and write() and
 * discardInput() act on whichever exists. Failure is one-way: fail() sets failed_, shuts the line
 * and emits failed() once. After that, incoming bytes are dropped and write() returns false.
 * connected_ marks the line as usable and picks the wording of TCP errors.
 */
#include "apps/ctl/CtlChannel.h"

#include "link/SerialAccess.h"

#include <QHostAddress>
#include <QSerialPort>
#include <QTcpSocket>

namespace qr::ctl {

CtlChannel::CtlChannel(Target target, QObject* parent) : QObject(parent), target_(std::move(target)) {}

CtlChannel::~CtlChannel() = default;

// Only the first failure is reported; for example, errorOccurred followed by disconnected yields
// one message.
void CtlChannel::fail(const QString& message) {
    if (failed_)
        return;
    // failed_ is set before closing, so any signal raised by close() or abort() re-enters here and
    // returns at once.
    failed_ = true;
    // Stop reading: a hung-up device keeps reporting errors or empty reads.
    if (port_ && port_->isOpen())
        port_->close();
    // abort() drops any pending output and closes at once, with no orderly shutdown.
    if (socket_)
        socket_->abort();
    emit failed(message);
}

void CtlChannel::open() {
    if (isTcp()) {
        // Parented to the channel, so it is destroyed with it. LowDelayOption turns off Nagle's
        // algorithm, so short frames go out without waiting to be merged.
        socket_ = new QTcpSocket(this);
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket_, &QTcpSocket::connected, this, [this] {
            connected_ = true;
            emit opened();
        });
        connect(socket_, &QTcpSocket::readyRead, this, [this] {
            const QByteArray bytes = socket_->readAll();
            if (!bytes.isEmpty() && !failed_)
                emit bytesReceived(bytes);
        });
        // The closed-by-peer case has its own wording. Otherwise connected_ tells a lost
        // connection from one that never came up.
        connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::RemoteHostClosedError)
                fail(QStringLiteral("the connection to %1 was closed by the unit").arg(target_.text));
            else if (connected_)
                fail(QStringLiteral("the connection to %1 was lost: %2").arg(target_.text, socket_->errorString()));
            else
                fail(QStringLiteral("cannot connect to %1: %2").arg(target_.text, socket_->errorString()));
        });
        // After an errorOccurred report this call does nothing, because fail() has already run.
        connect(socket_, &QTcpSocket::disconnected, this, [this] {
            fail(QStringLiteral("the connection to %1 was closed by the unit").arg(target_.text));
        });
        // An address, never a name: nothing goes to a resolver.
        socket_->connectToHost(QHostAddress(target_.host), target_.port);
        return;
    }
    port_ = new QSerialPort(target_.device, this);
    if (!port_->open(QIODevice::ReadWrite)) {
        QString why = port_->errorString();
        // The permission hint is added only when serialAccessDenied says access was the problem.
        if (serialAccessDenied(target_.device))
            why += QStringLiteral(". ") + serialPermissionHint(target_.device);
        fail(QStringLiteral("cannot open serial device %1: %2").arg(target_.device, why));
        return;
    }
    // 115200 baud, 8 data bits, no parity, 1 stop bit, no flow control. The && chain stops at the
    // first setter that fails, and errorString then describes that one.
    const bool ok = port_->setBaudRate(QSerialPort::Baud115200) && port_->setDataBits(QSerialPort::Data8) &&
                    port_->setParity(QSerialPort::NoParity) && port_->setStopBits(QSerialPort::OneStop) &&
                    port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        fail(QStringLiteral("cannot set up serial device %1: %2").arg(target_.device, port_->errorString()));
        return;
    }
    connect(port_, &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = port_->readAll();
        if (!bytes.isEmpty() && !failed_)
            emit bytesReceived(bytes);
    });
    // QSerialPort has no hang-up signal: a pty whose other end closed, or an
    // unplugged adapter, shows as a read or resource error.
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // NoError and TimeoutError do not end the line; every other serial error counts as a
        // hang-up.
        if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
            return;
        fail(QStringLiteral("serial device %1 hung up or failed: %2").arg(target_.device, port_->errorString()));
    });
    // Stale bytes are dropped before opened(), and all of this happens inside open(), so a serial
    // opened() comes before open() returns.
    discardInput();
    connected_ = true;
    emit opened();
}

// On serial, the driver's input buffer is also cleared. On TCP, only what Qt has buffered is
// drained, and bytes still in transit arrive later.
void CtlChannel::discardInput() {
    if (port_ && port_->isOpen()) {
        port_->readAll();
        port_->clear(QSerialPort::Input);
    } else if (socket_) {
        socket_->readAll();
    }
}

// A short write counts as failure, as does a write before the TCP connection is up or after
// fail().
bool CtlChannel::write(const QByteArray& bytes) {
    if (failed_)
        return false;
    if (port_ && port_->isOpen())
        return port_->write(bytes) == bytes.size();
    if (socket_ && connected_)
        return socket_->write(bytes) == bytes.size();
    return false;
}

} // namespace qr::ctl
