/*
 * Drives one conversation with a unit as a chain of callback steps over a serial or TCP transport,
 * with an ImageExchange doing the protocol. This object is both the exchange's Port, which writes
 * packets and frames and discards input, and its Listener, which takes answers, images,
 * acknowledgements and time-outs. Each step stores its continuation in next_ or onImage_, sets
 * step_ and arms a wait, and a Listener call that matches step_ hands on through the optional step
 * gate. Three single-shot timers share the waits: silence_ restarts on each byte, overall_ caps a
 * wait at ten timeouts, and pacer_ spaces paced packets. fail and finish act once, guarded by
 * done_.
 */
#include "apps/ctl/UnitConversation.h"

#include "core/protocol/Catalogue.h"
#include "link/Bytes.h"
#include "link/SerialAccess.h"
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"
#include "store/UnitLock.h"

#include <QTimer>

namespace qr {

namespace {

// No wait lasts longer than this many times --timeout, however the bytes
// trickle in.
constexpr int kOverallTimeouts = 10;

} // namespace

// exchange_ is given this object twice, as its Port and as its Listener; the three timers are
// children of this object and are deleted with it.
UnitConversation::UnitConversation(const ctl::Target& target, int timeoutMs, QObject* parent)
    : QObject(parent), target_(target), timeoutMs_(timeoutMs), exchange_(*this, *this), silence_(new QTimer(this)),
      overall_(new QTimer(this)), pacer_(new QTimer(this)) {
    silence_->setSingleShot(true);
    connect(silence_, &QTimer::timeout, this, &UnitConversation::onSilence);
    overall_->setSingleShot(true);
    // overall_ is not restarted by incoming bytes, so with --timeout 3000 a wait ends after 30000
    // ms even on a line that never goes quiet.
    connect(overall_, &QTimer::timeout, this, [this] {
        fail(Failure::Timeout, QStringLiteral("%1 within %2 ms (ten times --timeout), though bytes were still arriving")
                                   .arg(waitingFor_)
                                   .arg(qint64(kOverallTimeouts) * timeoutMs_));
    });
    // The interval comes from sendPaced; being single-shot, the pacer runs again only when
    // paceNext restarts it after a successful write.
    pacer_->setSingleShot(true);
    connect(pacer_, &QTimer::timeout, this, &UnitConversation::paceNext);
}

UnitConversation::~UnitConversation() = default;

// Because of done_, finished is emitted at most once, and a later finish or fail does nothing.
void UnitConversation::finish(int code, const QString& message) {
    if (done_)
        return;
    done_ = true;
    // The timers are stopped first so that no silence or pace tick reaches a conversation that has
    // already ended.
    stopWaiting();
    pacer_->stop();
    step_ = Step::Idle;
    // Nothing more is read: a hung-up device keeps reporting errors.
    if (transport_)
        transport_->close();
    emit finished(code, message);
}

// abandon runs before the handler sees the failure, so a handler that takes over starts from Idle
// with no continuation or pending packet left. A handler that returns false, or no handler, ends
// the run with exit 1.
void UnitConversation::fail(Failure kind, const QString& message) {
    if (done_)
        return;
    abandon();
    // The handler may replace itself while it runs.
    const FailureHandler handler = onFailure_;
    if (handler && handler(kind, message))
        return;
    finish(1, message);
}

// It leaves done_ and the transport as they are. With step_ Idle, the Listener calls that check
// step_ ignore a late answer to the dropped step.
void UnitConversation::abandon() {
    stopWaiting();
    pacer_->stop();
    pending_.clear();
    paceProgress_ = nullptr;
    next_ = nullptr;
    onImage_ = nullptr;
    image_.clear();
    step_ = Step::Idle;
}

// The exchange's own wait is cancelled too, so its count-down cannot report a time-out for a step
// that has already moved on.
void UnitConversation::stopWaiting() {
    silence_->stop();
    overall_->stop();
    exchange_.cancelWait();
}

// WaitAction::None, used while connecting, runs only the local timers. Any other action starts an
// exchange wait with a count of 0, so its verdict comes only when the silence timer calls tick().
void UnitConversation::arm(WaitAction action, const QString& what) {
    waitingFor_ = what;
    if (action != WaitAction::None)
        exchange_.startWait(action, 0);
    silence_->start(timeoutMs_);
    overall_->start(kOverallTimeouts * timeoutMs_);
}

// No exchange wait is armed while connecting, so silence here means the connection never came; the
// message is the one start built.
void UnitConversation::onSilence() {
    if (step_ == Step::Connecting) {
        fail(Failure::Lost, waitingFor_);
        return;
    }
    // The wait's count-down is zero: its verdict comes on this tick.
    if (exchange_.waitAction() != WaitAction::None)
        exchange_.tick();
}

// The result reads, for example, "the unit did not send memory mode 4: nothing arrived for 3000
// ms".
void UnitConversation::onTimedOut(WaitAction) {
    fail(Failure::Timeout, QStringLiteral("%1: nothing arrived for %2 ms").arg(waitingFor_).arg(timeoutMs_));
}

// A missing transport and a refused write both count as a lost link. Callers find out afterwards
// through step_ or done_, as paceNext and sendPacket do.
void UnitConversation::write(const QByteArray& bytes) {
    if (!transport_ || !transport_->write(bytes))
        fail(Failure::Lost, QStringLiteral("cannot write to %1").arg(target_.text));
}

// The wait is armed before open because open may fail or finish opening before it returns. onBytes
// does not restart the silence timer while connecting, so connecting gets a single timeoutMs.
void UnitConversation::start(std::function<void()> then) {
    next_ = std::move(then);
    step_ = Step::Connecting;
    arm(WaitAction::None, QStringLiteral("no connection to %1 within %2 ms").arg(target_.text).arg(timeoutMs_));
    open();
}

// Signals are disconnected first so that closing the old transport cannot reach onLost and fail
// the new attempt. deleteLater postpones the deletion to the event loop.
void UnitConversation::reopen(std::function<void()> then) {
    if (transport_) {
        disconnect(transport_, nullptr, this, nullptr);
        transport_->close();
        transport_->deleteLater();
        transport_ = nullptr;
    }
    // Cleared so that an error text from the old link cannot appear in a loss message for the new
    // one.
    lostDetail_.clear();
    start(std::move(then));
}

// The serial path opens synchronously and calls onOpened at once. The TCP path finishes later
// through connectEvent, which either opens the conversation or fails it.
void UnitConversation::open() {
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
                fail(Failure::Lost, QStringLiteral("cannot connect to %1: %2").arg(target_.text, socket->errorString()));
        });
    }
    // These are connected before the link is opened or connected, so no event from the new
    // transport is missed.
    connect(transport_, &Transport::bytesReceived, this, &UnitConversation::onBytes);
    // An error only records its text; the loss itself is reported when closed arrives, and onLost
    // then includes the text for TCP.
    connect(transport_, &Transport::errorOccurred, this, [this](const QString& what) { lostDetail_ = what; });
    connect(transport_, &Transport::closed, this, &UnitConversation::onLost);
    if (!serial()) {
        static_cast<TcpTransport*>(transport_)->connectToRemote();
        return;
    }
    if (!transport_->open()) {
        QString why = transport_->errorString();
        // A denied permission gets a hint added. Any other open failure tries the unit lock, and
        // if that is refused, its refusal text replaces the platform's message.
        if (serialAccessDenied(target_.port)) {
            why += QStringLiteral(". ") + serialPermissionHint(target_.port);
        } else {
            // Another program has the device: name it when it is one of ours.
            UnitLock probe;
            if (!probe.acquire(UnitLock::keysOf(target_.text)))
                why = QStringLiteral("it is %1").arg(probe.refusal());
        }
        fail(Failure::Lost, QStringLiteral("cannot open serial device %1: %2").arg(target_.port, why));
        return;
    }
    onOpened();
}

// With a 3000 ms timeout, a byte arriving at 2900 ms moves the silence deadline to 5900 ms, while
// the overall deadline stays where arm set it. No restart happens when no wait is armed.
void UnitConversation::onBytes(const QByteArray& bytes) {
    if (done_)
        return;
    // The silence timer counts from the last byte.
    if (silence_->isActive() && step_ != Step::Connecting)
        silence_->start(timeoutMs_);
    exchange_.feed(serial() ? TransportKind::Serial : TransportKind::Tcp,
                   byteSpan(bytes));
}

// The guard drops a connectEvent that arrives after a failure or outside connecting. std::exchange
// empties next_ before probe stores it again.
void UnitConversation::onOpened() {
    if (done_ || step_ != Step::Connecting)
        return;
    probe(std::exchange(next_, nullptr));
}

void UnitConversation::onLost() {
    if (serial())
        // A pseudo-terminal whose other end closed and an unplugged adapter
        // both end here; the platform's words for it ("Inappropriate ioctl
        // for device") say nothing useful.
        fail(Failure::Lost, QStringLiteral("serial device %1 hung up or went away").arg(target_.port));
    else if (lostDetail_.isEmpty())
        fail(Failure::Lost, QStringLiteral("the connection to %1 was closed by the unit").arg(target_.text));
    else
        fail(Failure::Lost, QStringLiteral("the connection to %1 was lost: %2").arg(target_.text, lostDetail_));
}

// Used both to follow start and to close a paced send; the step's continuation runs only once the
// link answer comes.
void UnitConversation::probe(std::function<void()> then) {
    if (done_)
        return;
    next_ = std::move(then);
    step_ = Step::Probing;
    arm(WaitAction::Probe, QStringLiteral("the unit did not answer the link probe"));
    exchange_.probe();
}

// A link answer counts only while probing; at any other step it is ignored.
void UnitConversation::onLinkAnswer() {
    if (step_ != Step::Probing || done_)
        return;
    handOn(std::exchange(next_, nullptr));
}

// A missing gate never closes; the gate is copied before the call, as the failure handler is.
bool UnitConversation::gateCloses() {
    const StepGate gate = gate_;
    return gate && gate();
}

// The waits are stopped and step_ is set to Idle before then runs, so then may begin a new step
// that arms fresh waits.
void UnitConversation::handOn(std::function<void()> then) {
    stopWaiting();
    step_ = Step::Idle;
    // The exchange has dropped what is left of the read that held the
    // answer, so the next step may start here.
    if (gateCloses())
        return;
    if (then)
        then();
}

// Over TCP one request is enough. Over serial, r is requested twice and both images must match
// byte for byte before then runs. For r = 3 a mismatch names "memory mode 4"; for kCurrentSettings
// it names "its current settings".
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

// The current settings are awaited as an Update; any other r is awaited as a Recall.
void UnitConversation::requestOnce(int r, std::function<void(const QByteArray&)> then) {
    if (done_)
        return;
    onImage_ = std::move(then);
    image_.clear();
    step_ = Step::Requesting;
    const bool current = r == kCurrentSettings;
    arm(current ? WaitAction::Update : WaitAction::Recall,
        current ? QStringLiteral("the unit did not send its current settings")
                : QStringLiteral("the unit did not send memory mode %1").arg(r + 1));
    exchange_.request(r);
}

// Each image overwrites the one before, so onImageDone hands on the latest image of this request.
void UnitConversation::onImage(DeviceImageView image) {
    if (step_ == Step::Requesting && !done_)
        image_ = toByteArray(image);
}

// A done signal without an image is ignored, so the wait goes on until an image arrives or the
// time-out comes.
void UnitConversation::onImageDone() {
    if (step_ != Step::Requesting || done_ || image_.isEmpty())
        return;
    stopWaiting();
    step_ = Step::Idle;
    // The continuation and image are taken before the gate is asked, so a closed gate leaves
    // nothing behind to run later.
    auto then = std::exchange(onImage_, nullptr);
    const QByteArray image = std::exchange(image_, QByteArray());
    if (gateCloses())
        return;
    if (then)
        then(image);
}

// Checksum errors fail the run only during a request, as a Refused failure.
void UnitConversation::onChecksumError(int received, int computed) {
    if (step_ == Step::Requesting)
        fail(QStringLiteral("image checksum error: received %1, computed %2").arg(received).arg(computed));
}

// image must hold at least kDeviceImageSize bytes; only the first kDeviceImageSize bytes are
// copied and sent into memory m.
void UnitConversation::store(int m, const QByteArray& image, std::function<void()> then) {
    if (done_)
        return;
    DeviceImageBytes bytes{};
    std::copy(image.begin(), image.begin() + qsizetype(kDeviceImageSize), bytes.begin());
    next_ = std::move(then);
    step_ = Step::Storing;
    arm(WaitAction::Store, QStringLiteral("the unit did not acknowledge the store into mode %1").arg(m + 1));
    exchange_.store(serial() ? TransportKind::Serial : TransportKind::Tcp, m, bytes);
}

void UnitConversation::onStoreAcknowledged() {
    if (step_ != Step::Storing || done_)
        return;
    handOn(std::exchange(next_, nullptr));
}

void UnitConversation::discardInput() {
    if (transport_)
        transport_->discardInput();
}

// Returns whether the conversation is still open with a transport after the write; this is also
// true when a failure handler took over.
bool UnitConversation::sendPacket(Payload p) {
    write(toByteArray(framePacket(p)));
    return !done_ && transport_;
}

bool UnitConversation::sendFrame(std::span<const std::uint8_t> frame) {
    write(toByteArray(frame));
    return !done_ && transport_;
}

// The first packet leaves at once and each later packet follows one interval after the previous
// write. For three packets at 100 ms, writes happen at 0, 100 and 200 ms and the probe at 300 ms.
// An empty list goes straight to the probe.
void UnitConversation::sendPaced(const QList<QByteArray>& packets, int intervalMs, std::function<void()> then,
                                 PaceProgress progress) {
    if (done_)
        return;
    pending_ = packets;
    paced_ = 0;
    paceTotal_ = int(packets.size());
    paceProgress_ = std::move(progress);
    next_ = std::move(then);
    step_ = Step::Pacing;
    pacer_->setInterval(intervalMs);
    paceNext();
}

void UnitConversation::paceNext() {
    if (done_ || step_ != Step::Pacing)
        return;
    // The check comes on the tick after the last write, so the unit gets a full interval before
    // the closing probe.
    if (pending_.isEmpty()) {
        paceProgress_ = nullptr;
        probe(std::exchange(next_, nullptr));
        return;
    }
    write(pending_.takeFirst());
    if (step_ != Step::Pacing)
        return; // the write failed
    // Progress is counted from 1, giving (1,3), (2,3), (3,3) for three packets.
    ++paced_;
    if (paceProgress_)
        paceProgress_(paced_, paceTotal_);
    pacer_->start();
}

} // namespace qr
