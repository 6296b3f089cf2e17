#pragma once

#include "core/protocol/BulkFrames.h"
#include "core/protocol/Packet.h"
#include "core/protocol/ReceiveParser.h"
#include "core/protocol/TransportKind.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qr {

// What a wait for the unit is waiting for.
enum class WaitAction { None, Store, Recall, Update, Probe };

// The whole conversation about images with one unit, for the panel and the
// command-line tool alike: the link probe, image requests and the checked
// image that answers them, the bulk write (one frame on serial, two
// acknowledged parts on TCP), and the count-down of a wait, which moves
// only on the ticks the caller delivers. It writes through a Port and
// reports to a Listener; it knows nothing of sockets, timers or windows.
//
// An answer is taken only from bytes that arrived after its request went
// out: bytes that were waiting in the line are thrown away before the
// request is written, and the rest of a read in which a request was made
// (from a listener's callback) is dropped.
class ImageExchange : private ReceiveParser::Listener {
public:
    class Port {
    public:
        virtual ~Port() = default;
        // Throws away what was received and not yet fed.
        virtual void discardInput() {}
        // A command packet; false when it did not leave.
        virtual bool sendPacket(Payload p) = 0;
        // A bulk frame; false when it reached no unit.
        virtual bool sendFrame(std::span<const std::uint8_t> frame) = 0;
    };

    class Listener {
    public:
        virtual ~Listener() = default;
        // The unit answered the link probe.
        virtual void onLinkAnswer() {}
        // A whole image whose checksum agrees; the wait ends after this.
        virtual void onImage(DeviceImageView image) { (void)image; }
        // The image has been reported and the wait is over.
        virtual void onImageDone() {}
        virtual void onChecksumError(int received, int computed) { (void)received, (void)computed; }
        // An image frame was complete, whatever its checksum.
        virtual void onImageFrameEnded() {}
        // The unit stored the bulk write.
        virtual void onStoreAcknowledged() {}
        virtual void onCountDown(int count) { (void)count; }
        // The wait is over, either way.
        virtual void onWaitEnded() {}
        // The count-down ran out without the answer it waited for.
        virtual void onTimedOut(WaitAction action) { (void)action; }
        // A store that reached the unit had no acknowledgement by the end of
        // its wait; m is the memory 0..9.
        virtual void onStoreUnconfirmed(int m) { (void)m; }
    };

    ImageExchange(Port& port, Listener& listener);

    // One read of the line.
    void feed(TransportKind kind, std::span<const std::uint8_t> oneRead);

    // The link probe goes out; the received text starts afresh.
    void probe();
    // Asks for image r (0..9 recalls a memory, kCurrentSettings the current
    // settings); the next complete image is its answer.
    void request(int r);
    // Writes image into memory m (0..9) as the transport's bulk write.
    void store(TransportKind kind, int m, DeviceImageView image);

    // Starts the count-down: count ticks, then the time-out verdict on the
    // tick after the last.
    void startWait(WaitAction action, int count);
    void tick();
    // Ends the wait without a verdict: its answer came by another way.
    void cancelWait();
    WaitAction waitAction() const { return action_; }
    int countDown() const { return countDown_; }

    // Parser state, for the diagnostic views.
    const ReceiveParser& parser() const { return parser_; }
    ReceiveParser& parser() { return parser_; }

private:
    void onLinkAnswer() override;
    void onPartATaken() override;
    void onStoreAck() override;
    void onImage(RxImageView image) override;

    // Called before a request is written.
    void beforeRequest();
    void endWait();

    Port& port_;
    Listener& listener_;
    ReceiveParser parser_;
    int feeding_ = 0;

    std::vector<std::uint8_t> frameB_; // TCP part B waiting for part A's acknowledgement

    WaitAction action_ = WaitAction::None;
    int countDown_ = 0;
    int storeSlot_ = -1; // memory of the last store that reached a unit, -1 when none
    bool storeAcked_ = false;
};

} // namespace qr
