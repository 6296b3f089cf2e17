/*
 * Serves the remote page from one TCP listener. Each incoming connection is held as a Request
 * until its bytes show either a plain HTTP request, which is answered and closed, or a WebSocket
 * upgrade, which is handed to the socket server with its bytes still unread. Upgraded connections
 * become Clients, and must give the gate's code before anything but a pair message is acted on;
 * every message first passes the client's rate window. The model's signals fan out as replies to
 * paired clients, except equaliser changes, which only set a bit per output and are sent together
 * when a zero-interval single-shot timer fires. A periodic sweep ends late requests, deletes
 * handed-off sockets that closed, and sends away pages that did not pair in time.
 */
#include "remote/RemoteServer.h"

#include "core/remote/RemoteMessage.h"
#include "remote/HttpResponder.h"
#include "remote/RemoteModel.h"
#include "remote/RemoteReplies.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

#include <algorithm>

namespace qr {

// A connection that has not become a page: a browser asking for a file, or
// the start of a WebSocket handshake.
struct RemoteServer::Request {
    QTcpSocket* socket = nullptr;
    // The server clock when the connection was taken; sweep drops the request once requestWithinMs
    // has passed since then.
    qint64 since = 0;
};

struct RemoteServer::Client {
    explicit Client(int perSecond) : rate(perSecond) {}
    quint64 id = 0;
    QWebSocket* socket = nullptr;
    QString peer;
    // Set only by a Paired verdict and cleared by sendAway; sendToPaired skips clients where it is
    // false.
    bool paired = false;
    bool leaving = false; // sent away: what it still sends is not read
    // Counted by the gate through the pointer given to attempt; triesLeft reads it back for the
    // reply.
    int wrongCodes = 0;
    // Every message must be admitted here before it is read; a refused one gets a too-fast error,
    // or the page is sent away once the window reports flooding.
    RateWindow rate;
    // The equaliser this page shows, set by Watch; output 0, band 0 until then, and flushEq sends
    // only when this output's bit is dirty.
    int watchOutput = 0;
    int watchBand = 0;
    // Connect time; sweep sends the page away if it has not paired within pairWithinMs of it.
    qint64 since = 0;
};

namespace {
QString fromStd(const std::string& s) { return QString::fromStdString(s); }
} // namespace

RemoteServer::RemoteServer(RemoteModel& model, QObject* parent) : QObject(parent), model_(model) {
    // Without a clock from setClock, now() counts milliseconds from construction.
    clock0_.start();
    eqTimer_ = new QTimer(this);
    // Single-shot with interval 0: it fires once control returns to the event loop, so every
    // markEq in one turn, such as one per output after a replace, ends in one send per watching
    // page.
    eqTimer_->setSingleShot(true);
    eqTimer_->setInterval(0);
    connect(eqTimer_, &QTimer::timeout, this, &RemoteServer::flushEq);
    sweepTimer_ = new QTimer(this);
    sweepTimer_->setInterval(kSweepMs);
    connect(sweepTimer_, &QTimer::timeout, this, &RemoteServer::sweep);

    // Equaliser commands only mark their output; other changes reach paired pages only when the
    // command is listed in remoteParams, and the rest are not sent at all.
    connect(&model_, &RemoteModel::changed, this, [this](Cmd cmd, int channel, int index) {
        const Group g = commandInfo(cmd).group;
        if (g == Group::OutEq) {
            markEq(channel);
            return;
        }
        if (std::find(remote::remoteParams().begin(), remote::remoteParams().end(), cmd) !=
            remote::remoteParams().end())
            sendToPaired(replies::change(model_, cmd, channel, index));
    });
    // A replaced model gets a full state, and every output is marked so watched equalisers follow
    // on the next turn.
    connect(&model_, &RemoteModel::replaced, this, [this] {
        sendToPaired(replies::state(model_));
        for (int o = 0; o < kOutputs; ++o)
            markEq(o);
    });
    // The signal's value is taken as the output; markEq ignores any outside 0..kOutputs-1.
    connect(&model_, &RemoteModel::eqBypassChanged, this, &RemoteServer::markEq);
    connect(&model_, &RemoteModel::linkChanged, this, [this] { sendToPaired(replies::link(model_)); });
    connect(&model_, &RemoteModel::memoryNamesChanged, this, [this] {
        sendToPaired(replies::names(model_));
        // The A/B's memories are named too.
        sendToPaired(replies::ab(model_));
    });
    connect(&model_, &RemoteModel::abChanged, this, [this] { sendToPaired(replies::ab(model_)); });
    // Only "done" or "failed" come from here; "started" is sent when a page's recall is taken.
    connect(&model_, &RemoteModel::recallEnded, this,
            [this](int memory, bool ok) { sendToPaired(replies::recall(memory, ok ? "done" : "failed")); });
}

RemoteServer::~RemoteServer() {
    // Pages get their bye before the model's connections go.
    stop();
    // Said here, so the model knows nobody listens any more.
    disconnect(&model_, nullptr, this, nullptr);
}

bool RemoteServer::running() const { return tcp_ && tcp_->isListening(); }

QString RemoteServer::pairingCode() const { return gate_ ? gate_->code() : QString(); }

// False while stopped, since the gate exists only between start and stop.
bool RemoteServer::pairingPaused() const { return gate_ && gate_->paused(now()); }

bool RemoteServer::start(const RemoteEndpoint& endpoint, QString* error) {
    // A restart drops every page and request first, so on failure below the server is left
    // stopped.
    stop();
    auto* tcp = new QTcpServer(this);
    if (!tcp->listen(endpoint.address, endpoint.port)) {
        if (error)
            *error = QCoreApplication::translate("RemoteServer", "The remote page cannot be served on %1: %2")
                         .arg(endpoint.hostAndPort(), tcp->errorString());
        delete tcp;
        return false;
    }
    // The listener's queue is bounded by the same count as requests held at once.
    tcp->setMaxPendingConnections(limits_.maxRequests);
    tcp_ = tcp;
    endpoint_ = endpoint;
    // Port 0 (tests): the port the system chose.
    endpoint_.port = tcp_->serverPort();
    http_ = std::make_unique<HttpResponder>(endpoint_);
    // A new code on every start; the gate's wrong-code counts and pause begin afresh with it.
    gate_.emplace(PairingGate::newCode(), limits_.pairing);
    connect(tcp_, &QTcpServer::newConnection, this, &RemoteServer::onConnection);

    // This server never listens itself; it only receives connections through handleConnection.
    ws_ = new QWebSocketServer(QStringLiteral("qr5530-panel"), QWebSocketServer::NonSecureMode, this);
    // A handed-off socket has as long to finish its handshake as a browser has to send its
    // request.
    ws_->setHandshakeTimeout(limits_.requestWithinMs);
    // Only the page's own scripts may open the socket: a page of another
    // site the user visits would send its own Origin.
    connect(ws_, &QWebSocketServer::originAuthenticationRequired, this,
            [this](QWebSocketCorsAuthenticator* auth) { auth->setAllowed(endpoint_.isOrigin(auth->origin())); });
    connect(ws_, &QWebSocketServer::newConnection, this, &RemoteServer::onPage);
    sweepTimer_->start();
    emit runningChanged(true);
    return true;
}

void RemoteServer::stop() {
    // Taken before teardown so the signals fire only when something was running.
    const bool was = running();
    sweepTimer_->stop();
    eqTimer_->stop();
    for (auto& c : clients_) {
        if (c->socket) {
            // This object's slots are cut first so no queued removeClient or message handler runs
            // for a socket being torn down.
            c->socket->disconnect(this);
            // A page already sent away had its bye from sendAway.
            if (!c->leaving)
                c->socket->sendTextMessage(replies::bye("the panel stopped the remote page"));
            c->socket->close(QWebSocketProtocol::CloseCodeGoingAway);
            c->socket->deleteLater();
        }
    }
    clients_.clear();
    for (auto& r : requests_) {
        r->socket->disconnect(this);
        r->socket->abort();
        r->socket->deleteLater();
    }
    requests_.clear();
    // Only the guards are dropped; the handed-off sockets are children of the listener deleted
    // below.
    handedOff_.clear();
    delete ws_;
    ws_ = nullptr;
    delete tcp_;
    tcp_ = nullptr;
    http_.reset();
    gate_.reset();
    // Marks still pending are dropped along with the stopped timer.
    dirtyEq_ = 0;
    if (was) {
        emit pagesChanged();
        emit runningChanged(false);
    }
}

// ---- the web server ----------------------------------------------------------------

void RemoteServer::onConnection() {
    while (tcp_ && tcp_->hasPendingConnections()) {
        QTcpSocket* socket = tcp_->nextPendingConnection();
        // Beyond maxRequests held at once, a new connection is aborted at once and never read.
        if (static_cast<int>(requests_.size()) >= limits_.maxRequests) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto r = std::make_unique<Request>();
        r->socket = socket;
        r->since = now();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRequestData(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { dropRequest(socket); });
        requests_.push_back(std::move(r));
        // Bytes may already be buffered, and no further readyRead would come for them.
        onRequestData(socket);
    }
}

void RemoteServer::dropRequest(QTcpSocket* socket) {
    const auto it = std::find_if(requests_.begin(), requests_.end(),
                                 [socket](const auto& r) { return r->socket == socket; });
    // An unknown socket is ignored, so a late disconnected after sweep dropped it does nothing.
    if (it == requests_.end())
        return;
    requests_.erase(it);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void RemoteServer::onRequestData(QTcpSocket* socket) {
    const auto it = std::find_if(requests_.begin(), requests_.end(),
                                 [socket](const auto& r) { return r->socket == socket; });
    if (it == requests_.end() || !http_)
        return;
    // Peeked, not read: a WebSocket handshake goes on to the socket server
    // with its bytes still in the socket.
    const QByteArray head = socket->peek(HttpResponder::kMaxHeadBytes + 4);
    const HttpResponder::Outcome out = http_->answer(head);
    // The request stays held, each readyRead peeks again, and sweep ends it if it never completes.
    if (out.verdict == HttpResponder::Verdict::NeedMore)
        return;
    std::unique_ptr<Request> r = std::move(*it);
    requests_.erase(it);
    // Once decided, this server's slots leave the socket: an upgrade belongs to the socket server,
    // a plain reply deletes itself on disconnect.
    socket->disconnect(this);
    if (out.verdict == HttpResponder::Verdict::Upgrade) {
        // Kept so sweep can delete it if its handshake fails.
        handedOff_.emplace_back(socket);
        ws_->handleConnection(socket);
        return;
    }
    // The request was only peeked; its bytes are discarded before the reply is written.
    socket->readAll();
    socket->write(out.response);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The write is flushed before the connection ends, and disconnected then deletes the socket.
    socket->disconnectFromHost();
}

// ---- pages --------------------------------------------------------------------------

void RemoteServer::onPage() {
    while (ws_ && ws_->hasPendingConnections()) {
        QWebSocket* socket = ws_->nextPendingConnection();
        socket->setParent(this);
        // Both limits are set before the first read, so an oversized message ends the connection
        // instead of reaching onMessage.
        socket->setMaxAllowedIncomingMessageSize(static_cast<quint64>(limits_.maxFrameBytes));
        socket->setMaxAllowedIncomingFrameSize(static_cast<quint64>(limits_.maxFrameBytes));
        // Over maxPages, the page gets the error and is closed without becoming a client.
        if (static_cast<int>(clients_.size()) >= limits_.maxPages) {
            socket->sendTextMessage(replies::error(
                "too-many-pages", QStringLiteral("%1 pages are open already").arg(limits_.maxPages), std::nullopt));
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            socket->deleteLater();
            continue;
        }
        auto c = std::make_unique<Client>(limits_.messagesPerSecond);
        c->id = nextId_++;
        c->socket = socket;
        c->peer = socket->peerAddress().toString();
        c->since = now();
        // Each message looks its client up again, so one arriving after removal is ignored.
        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
            if (Client* cl = find(socket))
                onMessage(*cl, text, false);
        });
        connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray&) {
            if (Client* cl = find(socket))
                onMessage(*cl, QString(), true);
        });
        // Later, not inside close(): a page is sent away while its message
        // is being read.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { removeClient(socket); },
                Qt::QueuedConnection);
        Client& added = *c;
        clients_.push_back(std::move(c));
        // Every new page gets hello; state and equaliser follow only once it pairs.
        send(added, replies::hello());
        emit pagesChanged();
    }
}

RemoteServer::Client* RemoteServer::find(QWebSocket* socket) {
    for (auto& c : clients_)
        if (c->socket == socket)
            return c.get();
    // The socket was removed already, or was never a page.
    return nullptr;
}

void RemoteServer::removeClient(QWebSocket* socket) {
    const auto it =
        std::find_if(clients_.begin(), clients_.end(), [socket](const auto& c) { return c->socket == socket; });
    if (it == clients_.end())
        return;
    // The list holds the Client; erasing it frees it while the socket is deleted later.
    clients_.erase(it);
    socket->disconnect(this);
    socket->deleteLater();
    emit pagesChanged();
}

QList<RemoteServer::Page> RemoteServer::pages() const {
    QList<Page> out;
    // In connection order, including pages being sent away until their socket disconnects.
    for (const auto& c : clients_)
        out.append({c->id, c->peer, c->paired});
    return out;
}

void RemoteServer::disconnectPage(quint64 id) {
    for (auto& c : clients_) {
        if (c->id == id) {
            // An unknown id does nothing; the page stays listed until its queued removeClient
            // runs.
            sendAway(*c, "disconnected by the panel");
            return;
        }
    }
}

void RemoteServer::send(Client& c, const QString& text) {
    // After sendAway nothing more is sent to the page.
    if (c.socket && !c.leaving)
        c.socket->sendTextMessage(text);
}

void RemoteServer::sendToPaired(const QString& text) {
    for (auto& c : clients_)
        if (c->paired)
            send(*c, text);
}

void RemoteServer::sendAway(Client& c, std::string_view reason, const QString& text) {
    // Repeat calls are ignored, so a page gets one bye.
    if (c.leaving)
        return;
    // The optional error goes before the bye, and both before leaving is set, since send drops
    // text once it is.
    if (!text.isEmpty())
        send(c, text);
    send(c, replies::bye(reason));
    c.leaving = true;
    c.paired = false;
    // The client stays in clients_ until the disconnect reaches removeClient.
    c.socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QString::fromUtf8(reason.data(), qsizetype(reason.size())));
    emit pagesChanged();
}

// ---- messages -----------------------------------------------------------------------

void RemoteServer::onMessage(Client& c, const QString& text, bool binary) {
    // A page being sent away is not rate-counted or answered.
    if (c.leaving)
        return;
    if (!c.rate.admit(now())) {
        if (c.rate.flooding())
            sendAway(c, "too many messages");
        else
            send(c, replies::error("too-fast",
                                   QStringLiteral("at most %1 messages a second").arg(limits_.messagesPerSecond),
                                   std::nullopt));
        return;
    }
    onMessageChecked(c, text, binary);
}

void RemoteServer::onMessageChecked(Client& c, const QString& text, bool binary) {
    if (binary) {
        send(c, replies::error("not-json", QStringLiteral("binary messages are not read"), std::nullopt));
        return;
    }
    const QByteArray bytes = text.toUtf8();
    // A message that fails to parse is answered with the reader's error code and detail, with its
    // id when the reader found one.
    const remote::ReadResult read = remote::readRequest(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!read.request) {
        send(c, replies::error(remote::errorCode(read.error), fromStd(read.detail), read.id));
        return;
    }
    const remote::Request& r = *read.request;
    if (r.type == remote::RequestType::Pair) {
        // Pairing again is answered ok without asking the gate.
        if (c.paired) {
            send(c, replies::ok(r.id));
            return;
        }
        switch (gate_->attempt(r.code, &c.wrongCodes, now())) {
        case PairingGate::Verdict::Paired:
            // Watch needs pairing, so the equaliser sent here is always output 0, band 0.
            c.paired = true;
            send(c, replies::paired());
            send(c, replies::state(model_));
            send(c, replies::eq(model_, c.watchOutput, c.watchBand));
            emit pagesChanged();
            return;
        case PairingGate::Verdict::Wrong:
            send(c, replies::error("bad-code",
                                   QStringLiteral("wrong code; %1 more tries").arg(gate_->triesLeft(c.wrongCodes)),
                                   r.id));
            return;
        // The error reply goes out before the bye, then the connection closes.
        case PairingGate::Verdict::PageSpent:
            sendAway(c, "too many wrong codes",
                     replies::error("bad-code", QStringLiteral("wrong code; no more tries"), r.id));
            return;
        // The page stays open and may try again once the pause ends.
        case PairingGate::Verdict::Paused:
            send(c, replies::error("pairing-paused",
                                   QStringLiteral("too many wrong codes lately; try again in a minute"), r.id));
            return;
        }
        return;
    }
    if (!c.paired) {
        send(c, replies::error("not-paired", QStringLiteral("give the pairing code first"), r.id));
        return;
    }
    switch (r.type) {
    // Pair was answered above.
    case remote::RequestType::Pair: return;
    case remote::RequestType::Watch:
        // Watch changes only this page's view, so it needs neither the link nor an idle model.
        c.watchOutput = r.channel;
        c.watchBand = r.index;
        send(c, replies::eq(model_, c.watchOutput, c.watchBand));
        return;
    case remote::RequestType::Set:
    case remote::RequestType::Recall:
    case remote::RequestType::AbSwitch:
        break;
    }
    // Edits wait for the link: the window edits its own copy while there is
    // none, but a page in the room would tune what nobody hears.
    if (model_.link() != RemoteModel::Link::Linked) {
        send(c, replies::error("no-link", QStringLiteral("the panel is not linked to the unit"), r.id));
        return;
    }
    // An edit waiting on the unit would be refused here rather than queued.
    if (model_.busy()) {
        send(c, replies::error("busy", QStringLiteral("the panel waits for the unit"), r.id));
        return;
    }
    bool taken = false;
    switch (r.type) {
    case remote::RequestType::Set: taken = model_.edit(r.cmd, r.channel, r.index, r.value); break;
    case remote::RequestType::Recall: taken = model_.recall(r.memory); break;
    case remote::RequestType::AbSwitch: {
        using Side = RemoteModel::AbSide;
        // Any side other than A or B switches the compare to None.
        taken = model_.abSwitch(r.side == remote::AbSide::A   ? Side::A
                                : r.side == remote::AbSide::B ? Side::B
                                                              : Side::None);
        break;
    }
    case remote::RequestType::Pair:
    case remote::RequestType::Watch: break;
    }
    if (!taken) {
        send(c, replies::error("refused", QStringLiteral("the panel did not take it"), r.id));
        return;
    }
    // Every paired page, the sender included, hears "started" before the sender's ok.
    if (r.type == remote::RequestType::Recall)
        sendToPaired(replies::recall(r.memory, "started"));
    send(c, replies::ok(r.id));
}

void RemoteServer::sweep() {
    const qint64 t = now();
    std::vector<QTcpSocket*> late;
    // Collected first: dropRequest erases from requests_, which cannot happen while it is
    // iterated.
    for (const auto& r : requests_)
        if (t - r->since >= limits_.requestWithinMs)
            late.push_back(r->socket);
    for (QTcpSocket* socket : late)
        dropRequest(socket);
    // A handshake that failed leaves its socket unconnected; it is deleted here, and its guard
    // goes in the erase below once it has closed or is already null.
    for (QPointer<QTcpSocket>& p : handedOff_)
        if (p && p->state() == QAbstractSocket::UnconnectedState)
            p->deleteLater();
    std::erase_if(handedOff_, [](const QPointer<QTcpSocket>& p) {
        return !p || p->state() == QAbstractSocket::UnconnectedState;
    });
    for (auto& c : clients_)
        if (!c->paired && !c->leaving && t - c->since >= limits_.pairWithinMs)
            sendAway(*c, "no pairing code in time",
                     replies::error("pair-timeout", QStringLiteral("no pairing code in time"), std::nullopt));
}

// ---- equalisers ---------------------------------------------------------------------

void RemoteServer::markEq(int output) {
    // Negative or too-large outputs are ignored, which also keeps the shift in range.
    if (output < 0 || output >= kOutputs)
        return;
    // Output 2 sets bit 0b100; marks repeat harmlessly until the flush.
    dirtyEq_ |= 1u << output;
    eqTimer_->start();
}

void RemoteServer::flushEq() {
    // Cleared before sending, so any mark made while sending starts a new round.
    const unsigned dirty = std::exchange(dirtyEq_, 0u);
    // A direct call cancels a pending timer, so the same marks are not sent twice.
    eqTimer_->stop();
    for (auto& c : clients_)
        if (c->paired && (dirty & (1u << c->watchOutput)))
            send(*c, replies::eq(model_, c->watchOutput, c->watchBand));
}

} // namespace qr
