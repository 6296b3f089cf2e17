#include "core/protocol/ImageExchange.h"

#include "core/protocol/Catalogue.h"

namespace qr {

ImageExchange::ImageExchange(Port& port, Listener& listener) : port_(port), listener_(listener) {
    parser_.setListener(this);
}

void ImageExchange::feed(TransportKind kind, std::span<const std::uint8_t> oneRead) {
    ++feeding_;
    parser_.feed(kind, oneRead);
    --feeding_;
}

void ImageExchange::beforeRequest() {
    // Whatever waits in the line arrived before this request: a late reply
    // to an earlier one must not pass for its answer. Image frames carry no
    // request number, so this is the only way to tell them apart.
    port_.discardInput();
    if (feeding_ > 0)
        parser_.endRead();
}

void ImageExchange::probe() {
    beforeRequest();
    port_.sendPacket(kLinkProbe);
    parser_.clearText();
}

void ImageExchange::request(int r) {
    beforeRequest();
    parser_.prepareImageRequest();
    port_.sendPacket(imageRequest(static_cast<std::uint8_t>(r)));
}

void ImageExchange::store(TransportKind kind, int m, DeviceImageView image) {
    beforeRequest();
    const auto memory = static_cast<std::uint8_t>(m);
    parser_.clearText();
    storeAcked_ = false;
    bool reached = false;
    if (kind == TransportKind::Tcp) {
        const TcpFrameB b = tcpFrameB(memory, image);
        frameB_.assign(b.begin(), b.end());
        reached = port_.sendFrame(tcpFrameA(memory, image));
    } else {
        frameB_.clear();
        reached = port_.sendFrame(serialBulkFrame(memory, image));
    }
    storeSlot_ = reached ? m : -1;
}

void ImageExchange::onLinkAnswer() { listener_.onLinkAnswer(); }

void ImageExchange::onPartATaken() {
    if (frameB_.empty())
        return;
    const std::vector<std::uint8_t> b = std::move(frameB_);
    frameB_.clear();
    port_.sendFrame(b);
}

void ImageExchange::onStoreAck() {
    storeAcked_ = true;
    listener_.onStoreAcknowledged();
}

void ImageExchange::onImage(RxImageView frame) {
    // ReceiveImageDone
    const auto image = frame.first<kDeviceImageSize>();
    const int computed = byteSum(image);
    const int received = frame[kDeviceImageSize];
    if (computed != received) {
        listener_.onChecksumError(received, computed);
    } else {
        listener_.onImage(image);
        // The wait ends before the success is told: a message left open
        // past the count-down must not be followed by a time-out verdict.
        // A store waits for its acknowledgement, not for an image.
        if (action_ != WaitAction::Store && action_ != WaitAction::Probe)
            endWait();
        listener_.onImageDone();
    }
    listener_.onImageFrameEnded();
}

void ImageExchange::startWait(WaitAction action, int count) {
    action_ = action;
    countDown_ = count;
    if (action != WaitAction::Store)
        storeSlot_ = -1;
    listener_.onCountDown(countDown_);
}

void ImageExchange::endWait() {
    action_ = WaitAction::None;
    storeSlot_ = -1;
    listener_.onWaitEnded();
}

void ImageExchange::cancelWait() {
    action_ = WaitAction::None;
    storeSlot_ = -1;
}

void ImageExchange::tick() {
    if (action_ == WaitAction::None)
        return; // ended already: a late tick gives no second verdict
    if (countDown_ > 0) {
        --countDown_;
        listener_.onCountDown(countDown_);
        return;
    }
    const WaitAction action = action_;
    const int unconfirmed = action == WaitAction::Store && !storeAcked_ ? storeSlot_ : -1;
    action_ = WaitAction::None;
    storeSlot_ = -1;
    listener_.onWaitEnded();
    listener_.onTimedOut(action);
    if (unconfirmed >= 0)
        listener_.onStoreUnconfirmed(unconfirmed);
}

} // namespace qr
