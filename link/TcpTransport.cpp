#include "link/TcpTransport.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace qr {

TcpTransport::TcpTransport(QObject* parent) : SocketTransport(parent), socket_(new QTcpSocket(this)) {
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket_, &QTcpSocket::connected, this, &SocketTransport::connectEvent);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        const bool connecting = !failed_ && socket_->state() != QAbstractSocket::ConnectedState;
        failed_ = true;
        if (connecting)
            emit connectEvent();
    });
    connect(socket_, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = socket_->readAll();
        if (!bytes.isEmpty())
            emit bytesReceived(bytes);
    });
}

bool TcpTransport::isOpen() const { return socket_->state() == QAbstractSocket::ConnectedState; }

bool TcpTransport::open() { return isOpen(); }

void TcpTransport::close() {
    failed_ = false;
    socket_->abort();
}

bool TcpTransport::write(const QByteArray& bytes) {
    if (socket_->state() != QAbstractSocket::ConnectedState)
        return false;
    return socket_->write(bytes) == bytes.size();
}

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
    failed_ = false;
    socket_->abort();
    socket_->connectToHost(host_, port_);
}

QString TcpTransport::localAddressText() const { return socket_->localAddress().toString(); }

QString TcpTransport::peerAddressText() const { return socket_->peerAddress().toString(); }

} // namespace qr
