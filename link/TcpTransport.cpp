#include "link/TcpTransport.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace qr {

namespace {

SocketTransport::Failure failureOf(QAbstractSocket::SocketError error) {
    using F = SocketTransport::Failure;
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return F::Refused;
    case QAbstractSocket::SocketTimeoutError: return F::TimedOut;
    // Qt reports an unreachable host or network as a network error.
    case QAbstractSocket::NetworkError: return F::Unreachable;
    case QAbstractSocket::HostNotFoundError: return F::HostNotFound;
    default: return F::Other;
    }
}

} // namespace

TcpTransport::TcpTransport(QObject* parent) : SocketTransport(parent), socket_(new QTcpSocket(this)) {
    socket_->setReadBufferSize(kReadBufferSize);
    connect(socket_, &QTcpSocket::connected, this, [this] {
        // Each packet goes out as it is written, not held back until the
        // unit acknowledges the one before. The option takes hold only on a
        // socket that exists, so it is set here, once connected.
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        emit connectEvent();
    });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        const bool connected = socket_->state() == QAbstractSocket::ConnectedState;
        const bool connecting = !failed_ && !connected;
        if (connecting)
            failure_ = failureOf(error);
        failed_ = true;
        if (connecting)
            emit connectEvent();
        else if (connected && !closing_)
            emit errorOccurred(socket_->errorString());
    });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        if (!closing_)
            emit closed();
    });
    connect(socket_, &QTcpSocket::readyRead, this, &TcpTransport::readAvailable);
}

void TcpTransport::readAvailable() {
    // The socket raises no readyRead while a handler of it runs, and a
    // handler may open a message box whose event loop lets more bytes in.
    // Those are read here, as reads of their own, once the handler is back.
    while (socket_->bytesAvailable() > 0) {
        const QByteArray bytes = socket_->readAll();
        if (bytes.isEmpty())
            break;
        emit bytesReceived(bytes);
    }
}

bool TcpTransport::isOpen() const { return socket_->state() == QAbstractSocket::ConnectedState; }

bool TcpTransport::open() { return isOpen(); }

void TcpTransport::close() {
    failed_ = false;
    closing_ = true;
    socket_->abort();
    closing_ = false;
}

bool TcpTransport::write(const QByteArray& bytes) {
    if (socket_->state() != QAbstractSocket::ConnectedState)
        return false;
    return socket_->write(bytes) == bytes.size();
}

void TcpTransport::discardInput() { socket_->readAll(); }

QString TcpTransport::errorString() const { return socket_->errorString(); }

int TcpTransport::state() const {
    if (failed_)
        return Error;
    switch (socket_->state()) {
    case QAbstractSocket::UnconnectedState: return Closed;
    case QAbstractSocket::HostLookupState: return ResolvingHost;
    case QAbstractSocket::ConnectingState: return Connecting;
    case QAbstractSocket::ConnectedState: return Connected;
    case QAbstractSocket::BoundState: return 1;
    case QAbstractSocket::ListeningState: return Listening;
    case QAbstractSocket::ClosingState: return Closing;
    }
    return Closed;
}

void TcpTransport::setRemote(const QString& host, quint16 port) {
    host_ = host;
    port_ = port;
}

void TcpTransport::connectToRemote() {
    close();
    socket_->connectToHost(host_, port_);
}

QString TcpTransport::localAddressText() const { return socket_->localAddress().toString(); }

QString TcpTransport::peerAddressText() const { return socket_->peerAddress().toString(); }

} // namespace qr
