#pragma once

#include "remote/PairingGate.h"
#include "remote/RemoteEndpoint.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTcpServer;
class QTimer;
class QWebSocket;
class QWebSocketServer;

namespace qr {

class HttpResponder;
class RemoteModel;

// The remote page: a small web server for the page's files and a WebSocket
// for its live messages, on one address and port of this computer. Off
// until started; each start has a new pairing code. A page is acted on
// only once it gave the code; it then hears every change of what it shows
// and may edit through the model. What a page sends is read strictly (one
// JSON object of at most 4 kB, a known type, every value in its range);
// anything else gets an error reply and changes nothing.
class RemoteServer : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int maxPages = 8;
        int messagesPerSecond = 20;
        PairingGate::Limits pairing{};
        // A page that has not paired by then is sent away (it holds a place).
        int pairWithinMs = 60000;
        // A browser's request must have arrived whole by then.
        int requestWithinMs = 5000;
        // Connections that have not become pages yet, at once.
        int maxRequests = 16;
        // A WebSocket message bigger than this ends the connection; those
        // above the 4 kB of a message and below it get an error reply.
        qint64 maxFrameBytes = 65536;
    };
    // The server's clock in milliseconds; tests give their own.
    using Clock = std::function<qint64()>;

    struct Page {
        quint64 id = 0;
        QString peer; // the address the page connects from
        bool paired = false;
    };

    explicit RemoteServer(RemoteModel& model, QObject* parent = nullptr);
    ~RemoteServer() override;

    void setLimits(const Limits& limits) { limits_ = limits; }
    const Limits& limits() const { return limits_; }
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // Listens on the endpoint with a new pairing code; false with *error
    // set when it cannot (the address is not this computer's, the port is
    // taken). Port 0 takes a free one; endpoint() names it.
    bool start(const RemoteEndpoint& endpoint, QString* error);
    // Says goodbye to every page and stops listening.
    void stop();
    bool running() const;
    const RemoteEndpoint& endpoint() const { return endpoint_; }
    QString pairingCode() const;
    // Too many wrong codes lately: none is taken for a while.
    bool pairingPaused() const;

    QList<Page> pages() const;
    void disconnectPage(quint64 id);

    // The equalisers pages watch are sent once per turn of the event loop
    // (a copy changes many bands); callable directly.
    void flushEq();
    // Once a second: ends requests that did not arrive in time and sends
    // away pages that did not pair in time; callable directly.
    void sweep();
    static constexpr int kSweepMs = 1000;

signals:
    void pagesChanged();
    void runningChanged(bool running);

private:
    struct Client;
    struct Request;

    qint64 now() const { return clock_ ? clock_() : clock0_.elapsed(); }
    void onConnection();
    void onRequestData(QTcpSocket* socket);
    void dropRequest(QTcpSocket* socket);
    void onPage();
    void onMessage(Client& c, const QString& text, bool binary);
    void onMessageChecked(Client& c, const QString& text, bool binary);
    void send(Client& c, const QString& text);
    void sendToPaired(const QString& text);
    void sendAway(Client& c, std::string_view reason, const QString& text = {});
    void removeClient(QWebSocket* socket);
    Client* find(QWebSocket* socket);
    void markEq(int output);

    RemoteModel& model_;
    Limits limits_;
    Clock clock_;
    QElapsedTimer clock0_;
    RemoteEndpoint endpoint_;
    QTcpServer* tcp_ = nullptr;
    QWebSocketServer* ws_ = nullptr;
    std::unique_ptr<HttpResponder> http_;
    std::optional<PairingGate> gate_;
    std::vector<std::unique_ptr<Request>> requests_;
    std::vector<std::unique_ptr<Client>> clients_;
    // Connections handed to the socket server; one whose handshake failed
    // is closed there but never deleted.
    std::vector<QPointer<QTcpSocket>> handedOff_;
    quint64 nextId_ = 1;
    unsigned dirtyEq_ = 0; // one bit per output
    QTimer* eqTimer_ = nullptr;
    QTimer* sweepTimer_ = nullptr;
};

} // namespace qr
