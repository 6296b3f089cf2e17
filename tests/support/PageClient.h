#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QWebSocket>

#include <functional>

namespace qr::test {

// A remote page as a test drives it: a WebSocket client that keeps every
// message the panel sent it, in order.
class PageClient : public QObject {
    Q_OBJECT
public:
    using Match = std::function<bool(const QJsonObject&)>;

    // origin: the Origin header the client sends.
    explicit PageClient(const QString& origin);

    // Connects and waits for the socket to open (false when it did not).
    bool open(const QString& url, int ms = 5000);
    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    // Whether the panel closed the connection (or it never opened).
    bool closedByPanel() const { return closed_; }

    void send(const QString& text) { socket_.sendTextMessage(text); }
    void send(const QJsonObject& message);
    void sendBinary(const QByteArray& bytes) { socket_.sendBinaryMessage(bytes); }

    const QList<QJsonObject>& messages() const { return messages_; }
    // The first message from index from on that matches, waiting up to ms
    // for it; an empty object when none came.
    QJsonObject waitFor(const Match& match, int from = 0, int ms = 3000);
    QJsonObject waitForType(const QString& type, int from = 0, int ms = 3000);
    // Pairs with the code and waits for the state that follows.
    bool pair(const QString& code);
    int count() const { return static_cast<int>(messages_.size()); }
    bool waitClosed(int ms = 3000);

    QWebSocket& socket() { return socket_; }

private:
    QWebSocket socket_;
    QList<QJsonObject> messages_;
    bool closed_ = false;
};

// A matcher for a message of a type with the given fields.
PageClient::Match message(const QString& type, const QJsonObject& fields = {});

// A page's "set" message; channel and band 0 are left out.
QJsonObject set(const char* param, int channel, int value, int band = 0);

} // namespace qr::test
