#include "apps/ctl/UnitConversation.h"

#include "core/protocol/Catalogue.h"
#include "link/SerialAccess.h"
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"

#include <QTimer>

namespace qr {

namespace {
QByteArray toBytes(std::span<const std::uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}
} // namespace

UnitConversation::UnitConversation(const ctl::Target& target, int timeoutMs, QObject* parent)
    : QObject(parent), target_(target), timeoutMs_(timeoutMs), exchange_(*this, *this), timer_(new QTimer(this)),
      pacer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    // One tick per time-out: the wait's count-down is zero.
    connect(timer_, &QTimer::timeout, this, [this] {
        if (exchange_.waitAction() == WaitAction::None)
            finish(1, timeoutMessage_);
        else
            exchange_.tick();
    });
    pacer_->setSingleShot(true);
    connect(pacer_, &QTimer::timeout, this, &UnitConversation::paceNext);
}

UnitConversation::~UnitConversation() = default;

void UnitConversation::finish(int code, const QString& message) {
    if (done_)
        return;
    done_ = true;
    timer_->stop();
    pacer_->stop();
    exchange_.cancelWait();
    step_ = Step::Idle;
    // Nothing more is read: a hung-up device keeps reporting errors.
    if (transport_)
        transport_->close();
    emit finished(code, message);
}

void UnitConversation::arm(WaitAction action, const QString& timeoutMessage) {
    timeoutMessage_ = timeoutMessage;
    if (action != WaitAction::None)
        exchange_.startWait(action, 0);
    timer_->start(timeoutMs_);
}

void UnitConversation::write(const QByteArray& bytes) {
    if (!transport_ || !transport_->write(bytes))
        finish(1, QStringLiteral("cannot write to %1").arg(target_.text));
}

void UnitConversation::start(std::function<void()> then) {
    next_ = std::move(then);
    step_ = Step::Connecting;
    arm(WaitAction::None, QStringLiteral("no connection to %1 within %2 ms").arg(target_.text).arg(timeoutMs_));
    if (serial()) {
        auto* port = new SerialTransport(this);
        transport_ = port;
        port->setPortName(target_.port);
    } else {
        auto* socket = new TcpTransport(this);
        transport_ = socket;
        socket->setRemote(target_.host, target_.tcpPort);
        connect(socket, &SocketTransport::connectEvent, this, [this, socket] {
            if (socket->state() == SocketTransport::Connected)
                onOpened();
            else
                finish(1, QStringLiteral("cannot connect to %1: %2").arg(target_.text, socket->errorString()));
        });
    }
    connect(transport_, &Transport::bytesReceived, this, [this](const QByteArray& bytes) {
        if (done_)
            return;
        exchange_.feed(serial() ? TransportKind::Serial : TransportKind::Tcp,
                       std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 static_cast<std::size_t>(bytes.size())));
    });
    connect(transport_, &Transport::errorOccurred, this, [this](const QString& what) { lostDetail_ = what; });
    connect(transport_, &Transport::closed, this, &UnitConversation::onLost);
    if (!serial()) {
        static_cast<TcpTransport*>(transport_)->connectToRemote();
        return;
    }
    if (!transport_->open()) {
        QString why = transport_->errorString();
        if (serialAccessDenied(target_.port))
            why += QStringLiteral(". ") + serialPermissionHint(target_.port);
        finish(1, QStringLiteral("cannot open serial device %1: %2").arg(target_.port, why));
        return;
    }
    onOpened();
}

void UnitConversation::onOpened() {
    if (done_)
        return;
    probe(std::exchange(next_, nullptr));
}

void UnitConversation::onLost() {
    if (serial())
        // A pseudo-terminal whose other end closed and an unplugged adapter
        // both end here; the platform's words for it ("Inappropriate ioctl
        // for device") say nothing useful.
        finish(1, QStringLiteral("serial device %1 hung up or went away").arg(target_.port));
    else if (lostDetail_.isEmpty())
        finish(1, QStringLiteral("the connection to %1 was closed by the unit").arg(target_.text));
    else
        finish(1, QStringLiteral("the connection to %1 was lost: %2").arg(target_.text, lostDetail_));
}

void UnitConversation::probe(std::function<void()> then) {
    next_ = std::move(then);
    step_ = Step::Probing;
    arm(WaitAction::Probe, QStringLiteral("the unit did not answer the link probe within %1 ms").arg(timeoutMs_));
    exchange_.probe();
}

void UnitConversation::onLinkAnswer() {
    if (step_ != Step::Probing || done_)
        return;
    handOn();
}

void UnitConversation::handOn() {
    timer_->stop();
    exchange_.cancelWait();
    step_ = Step::Idle;
    // The exchange has dropped what is left of the read that held the
    // answer, so the next step may start here.
    if (auto then = std::exchange(next_, nullptr))
        then();
}

void UnitConversation::read(int r, std::function<void(const QByteArray&)> then) {
    if (done_)
        return;
    if (!serial()) {
        requestOnce(r, std::move(then));
        return;
    }
    requestOnce(r, [this, r, then = std::move(then)](const QByteArray& first) {
        requestOnce(r, [this, r, first, then](const QByteArray& second) {
            if (second != first) {
                fail(QStringLiteral("the unit sent two different images for %1: a late reply to an earlier "
                                    "request was in the line; try again")
                         .arg(r == kCurrentSettings ? QStringLiteral("its current settings")
                                                    : QStringLiteral("memory mode %1").arg(r + 1)));
                return;
            }
            then(second);
        });
    });
}

void UnitConversation::requestOnce(int r, std::function<void(const QByteArray&)> then) {
    if (done_)
        return;
    onImage_ = std::move(then);
    image_.clear();
    step_ = Step::Requesting;
    const bool current = r == kCurrentSettings;
    arm(current ? WaitAction::Update : WaitAction::Recall,
        current ? QStringLiteral("the unit did not send its current settings within %1 ms").arg(timeoutMs_)
                : QStringLiteral("the unit did not send memory mode %1 within %2 ms").arg(r + 1).arg(timeoutMs_));
    exchange_.request(r);
}

void UnitConversation::onImage(DeviceImageView image) {
    if (step_ == Step::Requesting && !done_)
        image_ = toBytes(image);
}

void UnitConversation::onImageDone() {
    if (step_ != Step::Requesting || done_ || image_.isEmpty())
        return;
    timer_->stop();
    step_ = Step::Idle;
    if (auto then = std::exchange(onImage_, nullptr))
        then(std::exchange(image_, QByteArray()));
}

void UnitConversation::onChecksumError(int received, int computed) {
    if (step_ == Step::Requesting)
        fail(QStringLiteral("image checksum error: received %1, computed %2").arg(received).arg(computed));
}

void UnitConversation::store(int m, const QByteArray& image, std::function<void()> then) {
    if (done_)
        return;
    DeviceImageBytes bytes{};
    std::copy(image.begin(), image.begin() + qsizetype(kDeviceImageSize), bytes.begin());
    next_ = std::move(then);
    step_ = Step::Storing;
    arm(WaitAction::Store,
        QStringLiteral("the unit did not acknowledge the store into mode %1 within %2 ms").arg(m + 1).arg(timeoutMs_));
    exchange_.store(serial() ? TransportKind::Serial : TransportKind::Tcp, m, bytes);
}

void UnitConversation::onStoreAcknowledged() {
    if (step_ != Step::Storing || done_)
        return;
    handOn();
}

void UnitConversation::onTimedOut(WaitAction) { finish(1, timeoutMessage_); }

void UnitConversation::discardInput() {
    if (transport_)
        transport_->discardInput();
}

bool UnitConversation::sendPacket(Payload p) {
    write(toBytes(framePacket(p)));
    return !done_;
}

bool UnitConversation::sendFrame(std::span<const std::uint8_t> frame) {
    write(toBytes(frame));
    return !done_;
}

void UnitConversation::sendPaced(const QList<QByteArray>& packets, int intervalMs, std::function<void()> then) {
    if (done_)
        return;
    pending_ = packets;
    next_ = std::move(then);
    step_ = Step::Pacing;
    pacer_->setInterval(intervalMs);
    paceNext();
}

void UnitConversation::paceNext() {
    if (done_)
        return;
    if (pending_.isEmpty()) {
        probe(std::exchange(next_, nullptr));
        return;
    }
    write(pending_.takeFirst());
    if (!done_)
        pacer_->start();
}

} // namespace qr
