/*
 * Holds the link to one unit over a serial port or a TCP socket. selectTarget picks the path from
 * the target text and opens or addresses it; link connects when needed and sends the probe; the
 * unit's answer or LinkProbe's Timer1 then settles the link state. Outgoing packets pass through
 * TransmitPacket or sendFrame, gated by online_, useSerial_ and serialBlocked_. Incoming bytes
 * from either transport are queued by feed and handed in order to exchange_, whose reports the on*
 * methods turn into signals. Timer3 steps exchange_'s wait count-down, and a close of the
 * transport in use drops the link into demonstration mode.
 */
#include "link/LinkSession.h"
#include "link/Bytes.h"

#include "core/protocol/BulkFrames.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/ReceiveParser.h"
#include "link/SocketTransport.h"

#include <QHostAddress>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace qr {

LinkSession::LinkSession(QObject* parent)
    : QObject(parent), exchange_(*this, *this), probe_(new LinkProbe(this)), timer3_(new QTimer(this)) {
    connect(probe_, &LinkProbe::timeout, this, &LinkSession::Timer1_Timer);
    connect(probe_, &LinkProbe::stateChanged, this, &LinkSession::linkStateChanged);
    timer3_->setObjectName(QStringLiteral("Timer3"));
    timer3_->setInterval(1200);
    connect(timer3_, &QTimer::timeout, this, &LinkSession::Timer3_Timer);
}

QTimer* LinkSession::Timer1() const { return probe_->Timer1(); }
LinkState LinkSession::linkState() const { return probe_->state(); }
QTimer* LinkSession::Timer3() const { return timer3_; }
int LinkSession::CountDown() const { return exchange_.countDown(); }
LinkSession::WaitAction LinkSession::waitAction() const { return exchange_.waitAction(); }

LinkSession::~LinkSession() = default;

void LinkSession::setSerialTransport(Transport* t) {
    // Only this session's connections to the old transport are removed; the old object itself is
    // not closed or deleted here.
    if (serial_)
        disconnect(serial_, nullptr, this, nullptr);
    serial_ = t;
    // port_ stays null when t is not a PortTransport; selectTarget then opens serial_ without
    // giving it a port name.
    port_ = qobject_cast<PortTransport*>(t);
    if (t) {
        connect(t, &Transport::bytesReceived, this, &LinkSession::Serial_DataArrival);
        // The error text is held until the next close, which takes it as the loss detail.
        connect(t, &Transport::errorOccurred, this, [this](const QString& what) { transportError_ = what; });
        // t is captured so that onTransportClosed can compare the closing transport with the one
        // the current target selects.
        connect(t, &Transport::closed, this, [this, t] { onTransportClosed(t); });
    }
}

void LinkSession::setTcpTransport(Transport* t) {
    if (tcp_)
        disconnect(tcp_, nullptr, this, nullptr);
    tcp_ = t;
    socket_ = qobject_cast<SocketTransport*>(t);
    if (t) {
        connect(t, &Transport::bytesReceived, this, &LinkSession::Winsock1_DataArrival);
        connect(t, &Transport::errorOccurred, this, [this](const QString& what) { transportError_ = what; });
        connect(t, &Transport::closed, this, [this, t] { onTransportClosed(t); });
    }
    if (socket_) {
        connect(socket_, &SocketTransport::connectEvent, this, &LinkSession::Winsock1_Connect);
        // Until a target is selected, the socket points at the default unit address and port.
        socket_->setRemote(kDefaultUnitAddress, defaultTcpPort_);
    }
}

// ---- send path -------------------------------------------------------------

void LinkSession::SendOut(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                          std::uint8_t b5) {
    // The framed packet is kept in txPacket_, so TransmitPacket always sends the one framed last.
    txPacket_ = framePacket({b1, b2, b3, b4, b5});
    TransmitPacket();
}

void LinkSession::clearText2() {
    text2_.clear();
    emit text2Changed(text2_);
}

void LinkSession::TransmitPacket() {
    if (!sendEnabled_)
        return;

    // The diagnostic line is shown even when the packet then goes nowhere because the session is
    // offline or the path is blocked.
    text2_ = QString::fromStdString(diagnosticLine(txPacket_));
    emit text2Changed(text2_);

    const QByteArray bytes = toByteArray(txPacket_);
    if (!useSerial_) {
        if (!online_)
            return;
        // A missing TCP transport is handled like a failed write.
        if (!tcp_ || !tcp_->write(bytes)) {
            // The packet is lost; later packets take the serial path, which
            // is blocked while TCP is selected, until the link is made again.
            useSerial_ = true;
            return;
        }
    } else {
        if (serialBlocked_ || !online_)
            return;
        // A closed port is opened on demand. A failed open or write blocks the serial path until
        // useSerialPath clears the block again.
        const bool ok = serial_ && (serial_->isOpen() || serial_->open()) && serial_->write(bytes);
        if (!ok) {
            serialBlocked_ = true;
            return;
        }
    }
    // Emitted only when a transport took the bytes; this says nothing of the unit having received
    // them.
    emit packetHandedOver();
}

// The three paths as flag pairs: serial sends with (true, false); TCP sends with (false, true);
// nothing sends with (true, true). A failed TCP write also ends in (true, true).
void LinkSession::useSerialPath() {
    useSerial_ = true;
    serialBlocked_ = false;
}

void LinkSession::useTcpPath() {
    useSerial_ = false;
    serialBlocked_ = true;
}

void LinkSession::useNoPath() {
    useSerial_ = true;
    serialBlocked_ = true;
}

// ---- target selection and link ----------------------------------------------

std::pair<QString, quint16> LinkSession::parseNetworkTarget(const QString& text, quint16 defaultPort) {
    // Serial text comes back trimmed, together with the default port unchanged.
    if (!LinkTarget::isNetwork(text))
        return {text.trimmed(), defaultPort};
    const LinkTarget t = LinkTarget::parse(text, defaultPort);
    return {t.host, t.tcpPort};
}

Transport* LinkSession::transportInUse() const {
    // The kind is worked out from target_ on each call. After an empty or invalid target, no
    // transport counts as in use, so closes are ignored.
    switch (LinkTarget::parse(target_, defaultTcpPort_).kind) {
    case LinkTarget::Kind::Network: return tcp_;
    case LinkTarget::Kind::Serial: return serial_;
    case LinkTarget::Kind::None:
    case LinkTarget::Kind::Invalid: break;
    }
    return nullptr;
}

QString LinkSession::connectedLocalAddress() const {
    if (!socket_ || socket_->state() != SocketTransport::Connected)
        return {};
    return socket_->localAddressText();
}

void LinkSession::onTransportClosed(Transport* t) {
    // The stored error is taken and cleared even when this close is ignored, so it cannot turn up
    // as the detail of a later loss.
    const QString detail = std::exchange(transportError_, QString());
    if (!t || t != transportInUse())
        return;
    // Closed on our side too, so that the next link starts afresh.
    t->close();
    online_ = false;
    if (socket_ && t == tcp_)
        emit socketReported(SocketReport::State, socket_->state());
    // Only a loss that ended a probe or a link reaches the window. The flag is true for a serial
    // close that came with no error text.
    if (probe_->lost())
        emit linkLost(detail, t == serial_ && detail.isEmpty());
}

LinkSession::Selection LinkSession::selectTarget(const QString& text) {
    target_ = text;
    // Both transports are closed and all paths blocked before the new text is read. An empty or
    // invalid target therefore leaves nothing able to send.
    if (serial_ && serial_->isOpen())
        serial_->close();
    if (socket_ && socket_->state() != SocketTransport::Closed)
        socket_->close();
    useNoPath();
    const LinkTarget t = LinkTarget::parse(text, defaultTcpPort_);
    switch (t.kind) {
    case LinkTarget::Kind::None: return Selection::None;
    case LinkTarget::Kind::Invalid: return Selection::Refused;
    case LinkTarget::Kind::Serial: {
        useSerialPath();
        bool opened = false;
        // A PortTransport is given the port name from the target first; another serial transport
        // is just opened.
        if (port_) {
            port_->setPortName(t.port);
            opened = port_->open();
        } else if (serial_) {
            opened = serial_->open();
        }
        if (!opened) {
            serialBlocked_ = true;
            return Selection::SerialFailed;
        }
        emit socketReported(SocketReport::State, socket_ ? socket_->state() : 0);
        return Selection::Serial;
    }
    case LinkTarget::Kind::Network: break;
    }
    // For a network target only the remote host and port are recorded here; link makes the
    // connection.
    useTcpPath();
    if (socket_)
        socket_->setRemote(t.host, t.tcpPort);
    return Selection::Tcp;
}

void LinkSession::sendProbe() {
    exchange_.probe();
    // exchange_.probe runs while online_ is still what link set it to, so the probe can leave.
    // online_ then stays false until onLinkAnswer.
    online_ = false;
    probe_->probing();
}

void LinkSession::link() {
    online_ = true;
    if (isNetworkTarget(target_)) {
        const int state = socket_ ? socket_->state() : SocketTransport::Closed;
        if (state == SocketTransport::Connected) {
            // A connected socket is probed twice, back to back: here and
            // below. The first probe drops Online, so raise it again for the
            // second one to leave the computer too.
            sendProbe();
            online_ = true;
        } else if (state != SocketTransport::Closed) {
            socket_->close();
            emit socketReported(SocketReport::State, socket_->state());
            return;
        } else {
            useTcpPath();
            if (socket_) {
                const auto [host, port] = parseNetworkTarget(target_, defaultTcpPort_);
                socket_->setRemote(host, port);
                // The link state becomes Connecting, and Winsock1_Connect continues once the
                // socket reports.
                probe_->connecting();
                socket_->connectToRemote();
            }
            // the probe follows the connect event
            return;
        }
    }
    sendProbe();
}

void LinkSession::Winsock1_Connect() {
    const int state = socket_ ? socket_->state() : SocketTransport::Closed;
    if (state == SocketTransport::Connected) {
        emit socketReported(SocketReport::Connected, state);
        emit linkStarted();
        online_ = true;
        sendProbe();
        return;
    }
    // No connection: whatever was linked before, the window is in
    // demonstration mode now, as after an unanswered probe, without a box.
    online_ = false;
    probe_->failed();
    // The failure kind and the error text are read first, because the default branch below closes
    // the socket.
    const SocketTransport::Failure failure = socket_ ? socket_->failure() : SocketTransport::Failure::Other;
    const QString detail = socket_ && state == SocketTransport::Error ? socket_->errorString() : QString();
    switch (state) {
    case SocketTransport::Closed: emit socketReported(SocketReport::Closed, state); break;
    case SocketTransport::Error: emit socketReported(SocketReport::Error, state); break;
    default:
        // Any other state is closed here, so that the next link starts from Closed.
        socket_->close();
        emit socketReported(SocketReport::Failed, state);
        break;
    }
    if (socket_)
        emit connectFailed(socket_->remoteHost(), socket_->remotePort(), failure, detail);
}

void LinkSession::Timer1_Timer() {
    // Demonstration mode is set before the box opens: an answer that comes
    // while it is shown then links cleanly.
    online_ = false;
    probe_->timedOut();
    emit probeTimedOut();
}

// ---- receive path -----------------------------------------------------------

void LinkSession::Serial_DataArrival(const QByteArray& bytes) { feed(false, bytes); }

// A socket whose local and peer address texts are equal is connected to itself; its data is
// dropped.
void LinkSession::Winsock1_DataArrival(const QByteArray& bytes) {
    // Data from a socket whose local and peer addresses agree is our own.
    if (socket_ && socket_->localAddressText() == socket_->peerAddressText())
        return;
    feed(true, bytes);
}

void LinkSession::feed(bool tcp, const QByteArray& bytes) {
    // A message box shown from a reply runs a nested event loop in which
    // more data can arrive; it waits its turn so bytes stay in order.
    if (feeding_) {
        // This is a re-entrant call: the chunk is queued behind the one being fed, and the outer
        // loop below handles it.
        pending_.append({tcp, bytes});
        return;
    }
    feeding_ = true;
    pending_.append({tcp, bytes});
    // Chunks are taken from the front, so serial and TCP bytes reach exchange_ in arrival order.
    // feeding_ is cleared only once the queue is empty.
    while (!pending_.isEmpty()) {
        const auto [isTcp, chunk] = pending_.takeFirst();
        exchange_.feed(isTcp ? TransportKind::Tcp : TransportKind::Serial,
                       byteSpan(chunk));
    }
    feeding_ = false;
}

void LinkSession::onLinkAnswer() {
    // Linked in full before "success!" opens its box.
    const bool first = !online_;
    online_ = true;
    probe_->answered();
    // Once linked, the unit is asked at once for its current settings.
    exchange_.request(kCurrentSettings);
    emit linked();
    emit linkAnswered(first);
}

void LinkSession::onImage(DeviceImageView image) {
    // The view is copied into an owned DeviceImageBytes, so the signal carries its own bytes
    // rather than the view.
    DeviceImageBytes bytes{};
    std::copy(image.begin(), image.end(), bytes.begin());
    emit imageArrived(bytes);
}

void LinkSession::onImageDone() { emit imageReceived(); }

void LinkSession::onChecksumError(int received, int computed) { emit checksumError(received, computed); }

void LinkSession::onImageFrameEnded() { emit imageFrameEnded(); }

void LinkSession::onStoreAcknowledged() { emit storeAcknowledged(); }

void LinkSession::onCountDown(int count) { emit countDownChanged(count); }

void LinkSession::onWaitEnded() {
    // Timer3 stops as soon as exchange_ reports the wait over, so no tick follows the end of the
    // wait.
    timer3_->stop();
    emit waitEnded();
}

void LinkSession::onTimedOut(WaitAction action) { emit waitTimedOut(action); }

void LinkSession::onStoreUnconfirmed(int m) { emit storeUnconfirmed(m); }

// ---- bulk exchange ----------------------------------------------------------

void LinkSession::discardInput() {
    if (Transport* t = transportInUse())
        t->discardInput();
}

// Always true; whether the packet actually left is settled in TransmitPacket and is not passed
// back.
bool LinkSession::sendPacket(Payload p) {
    SendOut(p);
    return true;
}

bool LinkSession::sendFrame(std::span<const std::uint8_t> frame) {
    const QByteArray bytes = toByteArray(frame);
    if (!useSerial_) {
        // Part B answers the unit's taking of part A and goes out as it is.
        if (!online_ && frame[1] == kBulkWriteA)
            return false;
        if (tcp_)
            tcp_->write(bytes);
        return true;
    }
    // On the serial path every frame needs online_ and an unblocked path.
    if (serialBlocked_ || !online_)
        return false;
    if (serial_ && (serial_->isOpen() || serial_->open()))
        serial_->write(bytes);
    return true;
}

void LinkSession::WriteImage(int m, DeviceImageView bytes) {
    // The store goes out on the path selected now. Over serial, the diagnostic line is cleared
    // afterwards.
    exchange_.store(useSerial_ ? TransportKind::Serial : TransportKind::Tcp, m, bytes);
    if (useSerial_)
        clearText2();
}

void LinkSession::RequestImage(int r) { exchange_.request(r); }

void LinkSession::startWait(WaitAction action, int count) {
    exchange_.startWait(action, count);
    // Timer3 runs until a tick or onWaitEnded finds that exchange_ has no wait left.
    timer3_->start();
}

void LinkSession::Timer3_Timer() {
    exchange_.tick();
    if (exchange_.waitAction() == WaitAction::None)
        timer3_->stop();
}

} // namespace qr
