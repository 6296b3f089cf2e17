#pragma once

#include "core/model/ParameterImage.h"
#include "core/protocol/BulkFrames.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/TransportKind.h"

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace qr {

// The unit as the panel sees it: a current parameter image, ten memories,
// and the answers to the link probe, image requests and bulk writes. Plain
// logic with no I/O, shared by the standalone simulator and the tests.
class UnitSimulator {
public:
    using Chunk = std::vector<std::uint8_t>;
    // Replies in the order they go out; each chunk is meant as one write.
    using Replies = std::vector<Chunk>;

    // Ways a unit can misbehave.
    struct Faults {
        bool noAnswer = false;    // commands still act, but nothing is sent back
        bool badChecksum = false; // image frames carry a wrong checksum
        bool trickle = false;     // every reply byte is a chunk of its own
        bool noStoreAck = false;  // bulk writes are stored but not acknowledged
        // After this many answers the unit stops, as one switched off: it
        // reads and sends nothing more. Negative: no limit.
        int answerLimit = -1;
        bool ignoreParams = false; // parameter commands are taken but change nothing
    };

    // What one connection has received and not yet acted on. Each TCP
    // connection and the serial line need their own.
    class Connection {
    public:
        std::size_t pendingBytes() const { return buffer_.size(); }
        bool partAPending() const { return partAMemory_ >= 0; }

    private:
        friend class UnitSimulator;
        std::vector<std::uint8_t> buffer_;
        int partAMemory_ = -1; // memory of a taken part A waiting for part B
        std::array<std::uint8_t, kTcpPartABytes> partA_{};
    };

    // A message at which a test makes something go wrong: the n-th of its
    // kind that arrives (whatever the connection).
    struct Trigger {
        enum class Kind { None, Probe, Current, Memory, Param, Store };
        Kind kind = Kind::None;
        int memory = 0;     // Memory: the recall of this memory, 0..9
        int occurrence = 1; // 1: the first such message
    };

    UnitSimulator() : UnitSimulator(Faults{}) {}
    explicit UnitSimulator(Faults faults);

    // Takes one read in any split and returns what the unit sends back.
    // The first form uses the simulator's own connection.
    Replies feed(TransportKind kind, std::span<const std::uint8_t> bytes);
    Replies feed(Connection& conn, TransportKind kind, std::span<const std::uint8_t> bytes);
    // Throws away an incomplete message, as a unit does after a quiet
    // interval, so that the next message is read from its start. A taken
    // part A keeps waiting for its part B. Returns the bytes dropped.
    static std::size_t dropPartial(Connection& conn);

    const ParameterImage& currentImage() const { return current_; }
    ParameterImage& currentImage() { return current_; }
    // Memory m, 0..9 (modes 1..10).
    DeviceImageView memory(int m) const;
    std::span<std::uint8_t, kDeviceImageSize> memory(int m);

    const Faults& faults() const { return faults_; }
    // The answer limit has been reached.
    bool stopped() const { return faults_.answerLimit >= 0 && answered_ >= faults_.answerLimit; }

    // Arms the trigger. When its message arrives, feed() stops just before
    // acting on it and keeps it, with whatever followed, for the next
    // feed() on that connection (an empty one resumes); tripped() is then
    // true until takeTripped(). A trigger trips once.
    void setTrigger(Trigger trigger) { trigger_ = trigger; seen_ = 0; }
    bool tripped() const { return tripped_; }
    bool takeTripped() { return std::exchange(tripped_, false); }

    // All chunks as one byte string.
    static Chunk joined(const Replies& replies);

private:
    // Acts on a complete frame; false when it fails its checks, so that the
    // search for the next header resumes right after this one's.
    bool handleCommand(std::span<const std::uint8_t> frame, Replies& out);
    // Whether the frame is the trigger's message (and counts it).
    bool trips(std::span<const std::uint8_t> frame);
    bool handleSerialBulk(std::span<const std::uint8_t> frame, Replies& out);
    bool handlePartA(Connection& conn, std::span<const std::uint8_t> frame, Replies& out);
    bool handlePartB(Connection& conn, std::span<const std::uint8_t> frame, Replies& out);
    void sendImage(Replies& out);
    void send(std::span<const std::uint8_t> bytes, Replies& out);

    Faults faults_;
    ParameterImage current_;
    std::array<DeviceImageBytes, kMemories> memories_{};
    Connection own_;
    int answered_ = 0;
    Trigger trigger_;
    int seen_ = 0;
    bool tripped_ = false;
};

} // namespace qr
