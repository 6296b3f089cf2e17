/*
 * FakeSocket is a scripted TCP transport for tests. A connect request only moves it to Connecting,
 * and the test then settles the attempt with finishConnect. Writes are recorded only while it is
 * connected. receive, dropConnection and injectError raise the signals a real socket would,
 * setting the state first.
 */
#pragma once

#include "link/SocketTransport.h"

#include <QList>

namespace qr::test {

// In-memory TCP link: connects when told to, records writes, delivers
// bytes on demand.
class FakeSocket : public SocketTransport {
    Q_OBJECT
public:
    using SocketTransport::SocketTransport;

    bool isOpen() const override { return state_ == Connected; }
    // open never starts a connection; it only reports whether one is already up.
    bool open() override { return isOpen(); }
    void close() override { state_ = Closed; }
    bool write(const QByteArray& bytes) override {
        // Writing while connecting, closed or in error fails, as it also does when failWrite is
        // set.
        if (state_ != Connected || failWrite)
            return false;
        written.append(bytes);
        return true;
    }
    int state() const override { return state_; }
    void setRemote(const QString& host, quint16 port) override {
        host_ = host;
        port_ = port;
    }
    QString remoteHost() const override { return host_; }
    quint16 remotePort() const override { return port_; }
    // connects counts the attempts, so tests can check whether a reconnect was made.
    void connectToRemote() override {
        ++connects;
        state_ = Connecting;
    }
    QString localAddressText() const override { return local; }
    QString peerAddressText() const override { return peer; }

    // The pending connection attempt ends.
    void finishConnect(bool ok) {
        state_ = ok ? Connected : Error;
        emit connectEvent();
    }
    void receive(const QByteArray& bytes) { emit bytesReceived(bytes); }
    // The unit closes the connection.
    void dropConnection() {
        state_ = Closed;
        emit closed();
    }
    // The connection fails: the error, then the socket closed.
    void injectError(const QString& what = QStringLiteral("Connection reset by peer")) {
        // Listeners see state Error during errorOccurred and Closed by the time closed is emitted.
        state_ = Error;
        emit errorOccurred(what);
        state_ = Closed;
        emit closed();
    }

    QList<QByteArray> written;
    bool failWrite = false;
    int connects = 0;
    QString local = QStringLiteral("127.0.0.1");
    QString peer = QStringLiteral("127.0.0.2");

private:
    int state_ = Closed;
    QString host_;
    quint16 port_ = 0;
};

} // namespace qr::test
