#include "apps/ctl/UnitClient.h"

#include "apps/ctl/CtlChannel.h"
#include "core/protocol/BulkFrames.h"
#include "core/protocol/Catalogue.h"

#include <QSaveFile>
#include <QTimer>

#include <unistd.h>

namespace qr {

using ctl::toBytes;

UnitClient::UnitClient(const ctl::Target& target, int timeoutMs, QObject* parent)
    : QObject(parent), target_(target), tcp_(target.kind == ctl::Target::Kind::Tcp),
      timeoutMs_(timeoutMs), timer_(new QTimer(this)) {
    parser_.setListener(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { finish(Exit::UnitFailed, timeoutMessage_); });
}

UnitClient::~UnitClient() = default;

void UnitClient::finish(Exit code, const QString& message) {
    if (done_)
        return;
    done_ = true;
    timer_->stop();
    step_ = Step::Idle;
    out_.reset(); // an uncommitted output is discarded; the old file stays
    emit finished(static_cast<int>(code), message);
}

void UnitClient::arm(const QString& timeoutMessage) {
    timeoutMessage_ = timeoutMessage;
    timer_->start(timeoutMs_);
}

void UnitClient::write(const QByteArray& bytes) {
    if (!channel_ || !channel_->write(bytes))
        finish(Exit::UnitFailed, QStringLiteral("cannot write to %1").arg(target_.text));
}

void UnitClient::exchange(const QByteArray& bytes) {
    // Image frames carry no request number: a late reply to an earlier
    // request would pass for the answer to this one.
    channel_->discardInput();
    write(bytes);
}

void UnitClient::onBytes(const QByteArray& bytes) {
    if (done_)
        return;
    parser_.feed(tcp_ ? TransportKind::Tcp : TransportKind::Serial,
                 std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           static_cast<std::size_t>(bytes.size())));
}

void UnitClient::open(std::function<void()> then) {
    channel_ = new ctl::CtlChannel(target_, this);
    connect(channel_, &ctl::CtlChannel::bytesReceived, this, &UnitClient::onBytes);
    connect(channel_, &ctl::CtlChannel::failed, this,
            [this](const QString& message) { finish(Exit::UnitFailed, message); });
    connect(channel_, &ctl::CtlChannel::opened, this, [this, then] {
        if (!done_)
            then();
    });
    step_ = Step::Connecting;
    arm(QStringLiteral("no connection to %1 within %2 ms").arg(target_.text).arg(timeoutMs_));
    channel_->open();
}

void UnitClient::linkThen(std::function<void()> then) {
    open([this, then] {
        afterLink_ = then;
        step_ = Step::Probing;
        parser_.clearText();
        arm(QStringLiteral("the unit did not answer the link probe within %1 ms").arg(timeoutMs_));
        exchange(toBytes(framePacket(kLinkProbe)));
    });
}

void UnitClient::onLinkAnswer() {
    if (step_ != Step::Probing)
        return;
    timer_->stop();
    if (afterLink_) {
        auto then = std::move(afterLink_);
        afterLink_ = nullptr;
        then();
    }
}

void UnitClient::request(int r) {
    step_ = Step::Requesting;
    arm(QStringLiteral("the unit did not send its image within %1 ms").arg(timeoutMs_));
    channel_->discardInput();
    parser_.prepareImageRequest();
    write(toBytes(framePacket(imageRequest(static_cast<std::uint8_t>(r)))));
}

void UnitClient::onImage(RxImageView image) {
    if (step_ != Step::Requesting || !onImage_)
        return;
    const auto bytes = image.first<kDeviceImageSize>();
    const int computed = byteSum(bytes);
    const int received = image[kDeviceImageSize];
    if (computed != received) {
        finish(Exit::UnitFailed,
               QStringLiteral("image checksum error: received %1, computed %2").arg(received).arg(computed));
        return;
    }
    onImage_(image);
}

void UnitClient::onPartATaken() {
    if (step_ != Step::StoringA)
        return;
    step_ = Step::StoringB;
    write(frameB_);
}

void UnitClient::onStoreAck() {
    if (step_ == Step::StoringA || step_ == Step::StoringB)
        finish(Exit::Ok, QStringLiteral("stored"));
}

void UnitClient::probe() {
    linkThen([this] { finish(Exit::Ok, QStringLiteral("unit answered")); });
}

void UnitClient::fetch(int memory, const QString& outFile, ImageEncoder encode) {
    // The output is opened before the unit is asked anything, so a recall
    // never happens for an image that could not be saved. The new bytes go
    // to a temporary file that replaces the old one only once all is on disk.
    out_ = std::make_unique<QSaveFile>(outFile);
    if (!out_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QString why = out_->errorString();
        finish(Exit::Usage, QStringLiteral("cannot write %1: %2").arg(outFile, why));
        return;
    }
    onImage_ = [this, outFile, encode](RxImageView image) {
        QSaveFile& file = *out_;
        const QByteArray raw = toBytes(image.first<kDeviceImageSize>());
        const QByteArray bytes = encode ? encode(raw) : raw;
        const bool ok = file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError &&
                        ::fsync(file.handle()) == 0 && file.commit();
        if (!ok) {
            const QString why = file.errorString();
            finish(Exit::Usage, QStringLiteral("cannot write %1: %2").arg(outFile, why));
            return;
        }
        finish(Exit::Ok, QStringLiteral("saved %1 bytes to %2").arg(bytes.size()).arg(outFile));
    };
    linkThen([this, memory] { request(memory < 0 ? kCurrentSettings : memory); });
}

void UnitClient::recall(int memory) {
    onImage_ = [this, memory](RxImageView) {
        finish(Exit::Ok, QStringLiteral("recalled mode %1").arg(memory + 1));
    };
    linkThen([this, memory] { request(memory); });
}

void UnitClient::store(int memory, const QByteArray& image) {
    const auto m = static_cast<std::uint8_t>(memory);
    linkThen([this, m, image] { startStore(m, image); });
}

void UnitClient::storeOver(int memory, ImageEditor edit) {
    const auto m = static_cast<std::uint8_t>(memory);
    onImage_ = [this, m, edit](RxImageView image) {
        QString error;
        const auto edited = edit(toBytes(image.first<kDeviceImageSize>()), &error);
        if (!edited || edited->size() != qsizetype(kDeviceImageSize)) {
            finish(Exit::Usage, error);
            return;
        }
        // Out of the parser's call: the store starts a new exchange.
        step_ = Step::Idle;
        QMetaObject::invokeMethod(this, [this, m, bytes = *edited] { startStore(m, bytes); }, Qt::QueuedConnection);
    };
    linkThen([this] { request(kCurrentSettings); });
}

void UnitClient::startStore(std::uint8_t m, const QByteArray& image) {
    if (done_)
        return;
    DeviceImageBytes bytes{};
    std::copy(image.begin(), image.begin() + qsizetype(kDeviceImageSize), bytes.begin());
    parser_.clearText();
    step_ = Step::StoringA;
    arm(QStringLiteral("the unit did not acknowledge the store within %1 ms").arg(timeoutMs_));
    if (tcp_) {
        frameB_ = toBytes(tcpFrameB(m, bytes));
        exchange(toBytes(tcpFrameA(m, bytes)));
    } else {
        exchange(toBytes(serialBulkFrame(m, bytes)));
    }
}

void UnitClient::send(const QByteArray& packet) {
    // A second probe after the packet: its answer shows the unit has read
    // everything before it.
    linkThen([this, packet] {
        write(packet);
        if (done_)
            return;
        afterLink_ = [this] { finish(Exit::Ok, QStringLiteral("sent")); };
        step_ = Step::Probing;
        parser_.clearText();
        arm(QStringLiteral("the unit did not answer after the packet within %1 ms").arg(timeoutMs_));
        write(toBytes(framePacket(kLinkProbe)));
    });
}

} // namespace qr
