/*
 * Declares the TCP client link over one QTcpSocket. The socket's signals are turned into
 * connectEvent, errorOccurred, closed and bytesReceived, and two flags tell apart a failed
 * attempt, a lost link and the transport's own close.
 */
#pragma once

#include "link/SocketTransport.h"

class QTcpSocket;

namespace qr {

class TcpTransport : public SocketTransport {
    Q_OBJECT
public:
    explicit TcpTransport(QObject* parent = nullptr);

    bool isOpen() const override;
    bool open() override;
    void close() override;
    bool write(const QByteArray& bytes) override;
    void discardInput() override;
    QString errorString() const override;

    int state() const override;
    void setRemote(const QString& host, quint16 port) override;
    QString remoteHost() const override { return host_; }
    quint16 remotePort() const override { return port_; }
    void connectToRemote() override;
    QString localAddressText() const override;
    QString peerAddressText() const override;
    // The reason is reported only while failed_ is set. close() clears failed_, so a reason left
    // over from an earlier attempt reads as None.
    Failure failure() const override { return failed_ ? failure_ : Failure::None; }

private:
    void readAvailable();

    QTcpSocket* socket_;
    QString host_;
    quint16 port_ = 0;
    bool failed_ = false;  // an error stays visible until the socket is closed
    bool closing_ = false; // our own close: not a lost link
    Failure failure_ = Failure::None;
};

} // namespace qr
