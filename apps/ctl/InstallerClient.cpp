/*
 * Drives a step-by-step exchange with a unit over a CtlChannel. start() opens the channel and
 * probes the link. read(), store() and sendPaced() each send a request and wait for the parser
 * callback that ends it. step_ records which reply is awaited, and parser callbacks that do not
 * match it are ignored. The single-shot timer_, rearmed by arm() with a message for each step,
 * ends the run if a reply is late. The next step runs from a zero-delay timer after the parser has
 * left the reply, and finish() reports one result through finished() and stops both timers.
 */
#include "apps/ctl/InstallerClient.h"

#include "apps/ctl/CtlChannel.h"
#include "core/protocol/BulkFrames.h"
#include "core/protocol/Catalogue.h"

#include <QTimer>

namespace qr {

using ctl::toBytes;

InstallerClient::InstallerClient(const ctl::Target& target, int timeoutMs, QObject* parent)
    : QObject(parent), target_(target), tcp_(target.kind == ctl::Target::Kind::Tcp), timeoutMs_(timeoutMs),
      timer_(new QTimer(this)), pacer_(new QTimer(this)) {
    parser_.setListener(this);
    timer_->setSingleShot(true);
    // The message is read when the timer fires, so it is the one set by the latest arm().
    connect(timer_, &QTimer::timeout, this, [this] { finish(1, timeoutMessage_); });
    pacer_->setSingleShot(true);
    connect(pacer_, &QTimer::timeout, this, &InstallerClient::paceNext);
}

InstallerClient::~InstallerClient() = default;

// Only the first result is emitted. Later timeouts, failures or replies find done_ set and return.
void InstallerClient::finish(int code, const QString& message) {
    if (done_)
        return;
    done_ = true;
    timer_->stop();
    pacer_->stop();
    step_ = Step::Idle;
    emit finished(code, message);
}

// Restarting replaces whatever time the previous step had left.
void InstallerClient::arm(const QString& timeoutMessage) {
    timeoutMessage_ = timeoutMessage;
    timer_->start(timeoutMs_);
}

// A missing channel or a failed or short write ends the run.
void InstallerClient::write(const QByteArray& bytes) {
    if (!channel_ || !channel_->write(bytes))
        finish(1, QStringLiteral("cannot write to %1").arg(target_.text));
}

void InstallerClient::start(std::function<void()> then) {
    channel_ = new ctl::CtlChannel(target_, this);
    connect(channel_, &ctl::CtlChannel::bytesReceived, this, [this](const QByteArray& bytes) {
        if (done_)
            return;
        // The parser is told which transport framing the bytes use; bytes after finish() are
        // dropped.
        parser_.feed(tcp_ ? TransportKind::Tcp : TransportKind::Serial,
                     std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size())));
    });
    connect(channel_, &ctl::CtlChannel::failed, this, [this](const QString& message) { finish(1, message); });
    connect(channel_, &ctl::CtlChannel::opened, this, [this, then] {
        if (!done_)
            probe(then);
    });
    // The timer is armed before open() because a serial channel emits opened() inside open(), and
    // probe() rearms it at once.
    arm(QStringLiteral("no connection to %1 within %2 ms").arg(target_.text).arg(timeoutMs_));
    channel_->open();
}

// The probe is answered through onLinkAnswer. Leftover text and input are cleared first, so an old
// answer is not taken for this one.
void InstallerClient::probe(std::function<void()> then) {
    next_ = std::move(then);
    step_ = Step::Probing;
    parser_.clearText();
    arm(QStringLiteral("the unit did not answer the link probe within %1 ms").arg(timeoutMs_));
    channel_->discardInput();
    write(toBytes(framePacket(kLinkProbe)));
}

void InstallerClient::onLinkAnswer() {
    if (step_ != Step::Probing || done_)
        return;
    handOn();
}

void InstallerClient::handOn() {
    timer_->stop();
    step_ = Step::Idle;
    // The next step starts once the parser has left the reply that ended
    // this one: a request made from inside its callback would reset it.
    if (auto then = std::exchange(next_, nullptr))
        QTimer::singleShot(0, this, [this, then] {
            if (!done_)
                then();
        });
}

void InstallerClient::read(int r, std::function<void(const QByteArray&)> then) {
    if (done_)
        return;
    onImage_ = std::move(then);
    step_ = Step::Requesting;
    // The message names memory mode r + 1, so r is zero-based, with kCurrentSettings as the
    // special case.
    arm(r == kCurrentSettings
            ? QStringLiteral("the unit did not send its current settings within %1 ms").arg(timeoutMs_)
            : QStringLiteral("the unit did not send memory mode %1 within %2 ms").arg(r + 1).arg(timeoutMs_));
    // Image frames carry no request number: a late reply to an earlier
    // request would pass for the answer to this one.
    channel_->discardInput();
    parser_.prepareImageRequest();
    write(toBytes(framePacket(imageRequest(static_cast<std::uint8_t>(r)))));
}

void InstallerClient::onImage(RxImageView image) {
    if (step_ != Step::Requesting || done_)
        return;
    timer_->stop();
    // The frame holds kDeviceImageSize image bytes followed by one checksum byte, and byteSum of
    // the image bytes must equal that byte.
    const auto bytes = image.first<kDeviceImageSize>();
    const int computed = byteSum(bytes);
    const int received = image[kDeviceImageSize];
    if (computed != received) {
        finish(1, QStringLiteral("image checksum error: received %1, computed %2").arg(received).arg(computed));
        return;
    }
    step_ = Step::Idle;
    // The next step starts once the parser has left this frame: a request
    // made from inside its callback would reset it mid-feed.
    if (auto then = std::exchange(onImage_, nullptr))
        QTimer::singleShot(0, this, [this, then, image = toBytes(bytes)] {
            if (!done_)
                then(image);
        });
}

void InstallerClient::store(int m, const QByteArray& image, std::function<void()> then) {
    if (done_)
        return;
    DeviceImageBytes bytes{};
    // Exactly kDeviceImageSize bytes are copied, so the image passed in must hold at least that
    // many.
    std::copy(image.begin(), image.begin() + qsizetype(kDeviceImageSize), bytes.begin());
    const auto mem = static_cast<std::uint8_t>(m);
    next_ = std::move(then);
    parser_.clearText();
    step_ = Step::StoringA;
    arm(QStringLiteral("the unit did not acknowledge the store into mode %1 within %2 ms").arg(m + 1).arg(timeoutMs_));
    channel_->discardInput();
    // Over TCP a store takes two frames: A goes now, and B is kept in frameB_ until onPartATaken.
    // Over serial it is one bulk frame.
    if (tcp_) {
        frameB_ = toBytes(tcpFrameB(mem, bytes));
        write(toBytes(tcpFrameA(mem, bytes)));
    } else {
        write(toBytes(serialBulkFrame(mem, bytes)));
    }
}

void InstallerClient::onPartATaken() {
    if (step_ != Step::StoringA || done_)
        return;
    step_ = Step::StoringB;
    write(frameB_);
}

void InstallerClient::onStoreAck() {
    // The acknowledgement is accepted in either store step, since a serial store never leaves
    // StoringA.
    if ((step_ != Step::StoringA && step_ != Step::StoringB) || done_)
        return;
    handOn();
}

// The packets are copied, so the caller's list may change afterwards. After the last one, a link
// probe runs and then the continuation.
void InstallerClient::sendPaced(const QList<QByteArray>& packets, int intervalMs, std::function<void()> then) {
    if (done_)
        return;
    pending_ = packets;
    next_ = std::move(then);
    step_ = Step::Pacing;
    pacer_->setInterval(intervalMs);
    paceNext();
}

// Each write is followed by a restart of the pacer, so packets go out intervalMs apart. An empty
// list goes straight to the probe.
void InstallerClient::paceNext() {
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
