#include "core/protocol/ReceiveParser.h"

#include "core/protocol/Catalogue.h"
#include "core/protocol/Packet.h"

#include <algorithm>
#include <utility>

namespace qr {

namespace {

template <std::size_t N>
constexpr std::uint64_t word(const std::array<std::uint8_t, N>& bytes) {
    std::uint64_t w = 0;
    for (std::uint8_t b : bytes)
        w = (w << 8) | b;
    return w;
}

constexpr std::uint64_t kMask5 = 0xFF'FFFF'FFFFull;
constexpr std::uint64_t kMask2 = 0xFFFFull;
constexpr std::uint64_t kLinkAnswerWord = word(kLinkAnswer);
constexpr std::uint64_t kStoreAckWord = word(kStoreAck);
constexpr std::uint64_t kPartAAckWord = word(kPartAAck);
constexpr std::uint64_t kImageHeaderWord = word(kImageHeader);

// The zero fill after a clear can never stand for a pattern's header byte.
static_assert(kLinkAnswer[0] != 0 && kStoreAck[0] != 0 && kPartAAck[0] != 0 &&
              kImageHeader[0] != 0);

} // namespace

void ReceiveParser::append(std::uint8_t b) {
    recent_[sinceClear_ % kRecentBytes] = b;
    ++sinceClear_;
    window_ = (window_ << 8) | b;
    // Compared without branches: on ordinary data every test fails, and a
    // data-dependent branch per byte would cost more than the tests.
    const std::uint64_t last5 = window_ & kMask5;
    const std::uint64_t last2 = window_ & kMask2;
    seen_ |= static_cast<std::uint8_t>((last5 == kLinkAnswerWord ? SeenLinkAnswer : 0) |
                                       (last5 == kStoreAckWord ? SeenStoreAck : 0) |
                                       (last5 == kPartAAckWord ? SeenPartAAck : 0) |
                                       (last2 == kImageHeaderWord ? SeenImageHeader : 0));
}

void ReceiveParser::clearText() {
    window_ = 0;
    sinceClear_ = 0;
    seen_ = 0;
}

void ReceiveParser::prepareImageRequest() {
    bulkActive_ = false;
    clearText();
    unitAnswered_ = true;
}

std::size_t ReceiveParser::feed(TransportKind kind, std::span<const std::uint8_t> oneRead) {
    endRead_ = false;
    for (std::size_t i = 0; i < oneRead.size(); ++i) {
        const std::uint8_t b = oneRead[i];
        append(b);
        // Nothing found and nothing collected: the byte only joins the text.
        if (seen_ == 0 && !bulkActive_) [[likely]]
            continue;
        // Only a callback asks to end the read, and callbacks run in step().
        if (!step(kind, b) || std::exchange(endRead_, false))
            return i + 1;
    }
    return oneRead.size();
}

bool ReceiveParser::step(TransportKind kind, std::uint8_t b) {
    // Each test reads the live state: a callback may have changed it.
    if (seen_ & SeenLinkAnswer) {
        clearText();
        bulkActive_ = false;
        unitAnswered_ = true;
        if (listener_)
            listener_->onLinkAnswer();
    }
    if (kind == TransportKind::Tcp && (seen_ & SeenPartAAck)) {
        clearText();
        if (listener_)
            listener_->onPartATaken();
        return false;
    }
    if (seen_ & SeenStoreAck) {
        if (listener_)
            listener_->onStoreAck();
        clearText();
        if (kind == TransportKind::Tcp)
            return false;
    }
    if (bulkActive_) {
        if (rxCount_ < rxImage_.size())
            rxImage_[rxCount_] = b;
        ++rxCount_;
        if (rxCount_ >= rxExpected_) {
            rxCount_ = 0;
            clearText();
            bulkActive_ = false;
            // A copy, so that a nested feed cannot overwrite what the
            // listener is looking at.
            std::array<std::uint8_t, kRxImageBytes> image;
            std::copy_n(rxImage_.begin(), kRxImageBytes, image.begin());
            if (listener_)
                listener_->onImage(image);
        }
    } else if ((seen_ & SeenImageHeader) && unitAnswered_) {
        bulkActive_ = true;
        rxCount_ = 0;
        clearText();
        rxExpected_ = static_cast<std::uint16_t>(kRxImageBytes);
    }
    return true;
}

std::string ReceiveParser::recentText() const {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(sinceClear_, kRecentBytes));
    std::string out;
    out.reserve(n * 3);
    for (std::uint64_t k = sinceClear_ - n; k < sinceClear_; ++k)
        appendHex(out, recent_[k % kRecentBytes]);
    return out;
}

} // namespace qr
