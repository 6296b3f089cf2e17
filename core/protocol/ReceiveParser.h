#pragma once

#include "core/model/ParameterImage.h"
#include "core/protocol/TransportKind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qr {

// The 826 image bytes and the checksum byte the unit sent after them.
inline constexpr std::size_t kRxImageBytes = kDeviceImageSize + 1;
using RxImageView = std::span<const std::uint8_t, kRxImageBytes>;

// Recognises the unit's replies in the received byte stream and collects
// the parameter image.
//
// The received bytes are conceptually kept as a hex text ("EE 3 5A 0 5A ")
// that is searched for the reply patterns after every byte. Because every
// byte's text ends in a blank, a substring match in that text is exactly a
// match of the byte sequence at byte boundaries, and every pattern is acted
// on (and the text cleared) the moment it completes -- except an image
// header seen while no image may be accepted, and the TCP-only part-A
// acknowledgement arriving on the serial port, which stay in the text until
// the next clear. So the parser keeps only the last bytes since the last
// clear plus one "seen" flag per pattern: constant memory and constant work
// per byte, and a pattern split over any number of reads is still found.
class ReceiveParser {
public:
    // What the parser found. Called synchronously from feed(), in byte
    // order, after the parser has updated its own state for that step. A
    // listener may call back into the parser (clearText, prepareImageRequest,
    // even feed) from inside a callback; the remaining steps then see the
    // state as the callback left it.
    class Listener {
    public:
        virtual ~Listener() = default;
        // EE 03 5A 00 5A. The text is already cleared, BulkActive false and
        // UnitAnswered true; the session requests the image.
        virtual void onLinkAnswer() {}
        // EE 03 5E 00 5E, TCP only: send part B. The rest of the read is dropped.
        virtual void onPartATaken() {}
        // EE 03 5B 00 5B: the bulk write is stored. The text is cleared after
        // this returns; on TCP the rest of the read is dropped.
        virtual void onStoreAck() {}
        // A complete image: 826 image bytes and the received checksum. The
        // collection state is already reset; the bytes are a copy that stays
        // valid for the duration of the call.
        virtual void onImage(RxImageView image) { (void)image; }
    };

    explicit ReceiveParser(Listener* listener = nullptr) : listener_(listener) {}

    void setListener(Listener* listener) { listener_ = listener; }

    // Runs the byte step for each byte of one read. Returns the number of
    // bytes processed: less than oneRead.size() when a TCP read ended early
    // at a part-A or store acknowledgement, the rest being dropped.
    std::size_t feed(TransportKind kind, std::span<const std::uint8_t> oneRead);

    // Empties the received text (link button, socket connected).
    void clearText();
    // What RequestImage does before sending the request: stop any
    // collection, empty the text and allow the next image.
    void prepareImageRequest();
    // Called from a callback: the rest of the read being fed is dropped, as
    // bytes that arrived before whatever the callback sent.
    void endRead() { endRead_ = true; }

    bool bulkActive() const { return bulkActive_; }
    std::uint16_t rxCount() const { return rxCount_; }
    std::uint16_t rxExpected() const { return rxExpected_; }
    bool unitAnswered() const { return unitAnswered_; }
    // The bytes collected so far of the image in progress.
    std::span<const std::uint8_t> collected() const { return {rxImage_.data(), rxCount_}; }

    // Bytes received since the text was last cleared.
    std::uint64_t bytesSinceClear() const { return sinceClear_; }
    // The tail of the received text (at most kRecentBytes bytes) in the
    // diagnostic hex form; the whole text when it is shorter.
    std::string recentText() const;
    static constexpr std::size_t kRecentBytes = 64;

private:
    enum Seen : std::uint8_t {
        SeenLinkAnswer = 1,
        SeenPartAAck = 2,
        SeenStoreAck = 4,
        SeenImageHeader = 8,
    };

    void append(std::uint8_t b);
    // One byte step after the append; false ends the read (TCP).
    bool step(TransportKind kind, std::uint8_t b);

    Listener* listener_;

    // Last eight bytes since the clear, newest in the low byte; zero-filled
    // after a clear, and no pattern contains a zero where its header is.
    std::uint64_t window_ = 0;
    std::uint64_t sinceClear_ = 0;
    std::uint8_t seen_ = 0; // patterns present in the text since the clear
    std::array<std::uint8_t, kRecentBytes> recent_{};

    bool endRead_ = false;
    bool bulkActive_ = false;
    bool unitAnswered_ = false;
    std::uint16_t rxCount_ = 0;
    std::uint16_t rxExpected_ = 0;
    std::array<std::uint8_t, 837> rxImage_{};
};

} // namespace qr
