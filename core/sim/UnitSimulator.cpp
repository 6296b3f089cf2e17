/*
 * Simulates the unit on raw bytes: feed buffers each read per connection and cuts frames by header
 * byte and a length set by type and transport. It passes each frame to the handler for commands,
 * serial bulk writes, or TCP part A and part B. Handlers update the current image and memories and
 * reply through send, which applies the faults and counts answers toward the limit. Part A waits
 * in its Connection until a part B for the same memory completes it.
 */
#include "core/sim/UnitSimulator.h"

#include "core/protocol/Packet.h"

#include <algorithm>

namespace qr {

namespace {

constexpr std::uint8_t kLinkGroup = static_cast<std::uint8_t>(Group::Link);
constexpr std::uint8_t kProbeSub = 0;
constexpr std::uint8_t kRequestSub = 1;

// Part B has its own length only over TCP; every other type, part B on serial included, is read as
// a command packet.
std::size_t frameLength(TransportKind kind, std::uint8_t type) {
    if (type == kBulkWriteA)
        return kind == TransportKind::Serial ? kSerialFrameSize : kTcpFrameASize;
    if (type == kBulkWriteB && kind == TransportKind::Tcp)
        return kTcpFrameBSize;
    return kPacketSize;
}

// Out-of-range indexes clamp: memory(-1) is memory 0.
std::size_t memoryIndex(int m) {
    return static_cast<std::size_t>(std::clamp(m, 0, kMemories - 1));
}

} // namespace

UnitSimulator::UnitSimulator(Faults faults) : faults_(faults) {
    // Defaults load first, since each memory starts as a copy of that image.
    current_.loadFactoryDefaults();
    for (DeviceImageBytes& m : memories_)
        std::ranges::copy(current_.deviceImage(), m.begin());
}

DeviceImageView UnitSimulator::memory(int m) const { return memories_[memoryIndex(m)]; }

std::span<std::uint8_t, kDeviceImageSize> UnitSimulator::memory(int m) {
    return memories_[memoryIndex(m)];
}

UnitSimulator::Chunk UnitSimulator::joined(const Replies& replies) {
    Chunk all;
    for (const Chunk& c : replies)
        all.insert(all.end(), c.begin(), c.end());
    return all;
}

std::size_t UnitSimulator::dropPartial(Connection& conn) {
    const std::size_t n = conn.buffer_.size();
    conn.buffer_.clear();
    return n;
}

UnitSimulator::Replies UnitSimulator::feed(TransportKind kind, std::span<const std::uint8_t> bytes) {
    return feed(own_, kind, bytes);
}

UnitSimulator::Replies UnitSimulator::feed(Connection& conn, TransportKind kind,
                                           std::span<const std::uint8_t> bytes) {
    Replies out;
    std::vector<std::uint8_t>& buf = conn.buffer_;
    // A stopped unit reads nothing, so even buffered bytes are thrown away.
    if (stopped()) {
        buf.clear();
        return out;
    }
    buf.insert(buf.end(), bytes.begin(), bytes.end());

    std::size_t pos = 0;
    while (pos < buf.size()) {
        if (buf[pos] != kHeader) {
            ++pos; // noise between frames
            continue;
        }
        if (buf.size() - pos < 2)
            break;
        const std::uint8_t type = buf[pos + 1];
        const std::size_t len = frameLength(kind, type);
        if (buf.size() - pos < len)
            break; // wait for the rest of the frame
        const std::span<const std::uint8_t> frame(buf.data() + pos, len);
        if (trips(frame)) {
            tripped_ = true;
            break; // the frame waits in the buffer
        }
        bool ok = false;
        if (len == kPacketSize)
            ok = handleCommand(frame, out);
        else if (type == kBulkWriteB)
            ok = handlePartB(conn, frame, out);
        else if (kind == TransportKind::Serial)
            ok = handleSerialBulk(frame, out);
        else
            ok = handlePartA(conn, frame, out);
        // A frame that fails its checks consumes only its header byte, so a real header inside it
        // can still be found.
        pos += ok ? len : 1;
        if (stopped()) {
            pos = buf.size(); // the rest of the read is never looked at
            break;
        }
    }
    // Only the handled prefix goes. An incomplete or tripping frame stays at the front, and since
    // the trigger is spent, the next feed acts on it.
    buf.erase(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(pos));
    return out;
}

bool UnitSimulator::trips(std::span<const std::uint8_t> frame) {
    using Kind = Trigger::Kind;
    if (trigger_.kind == Kind::None)
        return false;
    bool match = false;
    // Command packets count only with a correct check byte. For Store, bulk part A or serial
    // frames count whatever their content, and part B never does.
    if (frame.size() == kPacketSize) {
        const Payload p{frame[1], frame[2], frame[3], frame[4], frame[5]};
        if (framePacket(p)[6] != frame[6])
            return false;
        const bool request = p.b1 == kLinkGroup && p.b2 == kRequestSub;
        switch (trigger_.kind) {
        case Kind::Probe: match = p.b1 == kLinkGroup && p.b2 == kProbeSub; break;
        case Kind::Current: match = request && p.b3 == kCurrentSettings; break;
        case Kind::Memory: match = request && p.b3 == trigger_.memory; break;
        case Kind::Param: match = decodeParamWrite(p).has_value(); break;
        default: break;
        }
    } else {
        match = trigger_.kind == Kind::Store && frame[1] == kBulkWriteA;
    }
    // seen_ rises only on matches: with occurrence 2, the first match gives 1 and passes, and the
    // second trips.
    if (!match || ++seen_ < trigger_.occurrence)
        return false;
    trigger_.kind = Kind::None; // spent
    return true;
}

bool UnitSimulator::handleCommand(std::span<const std::uint8_t> frame, Replies& out) {
    const Payload p{frame[1], frame[2], frame[3], frame[4], frame[5]};
    if (framePacket(p)[6] != frame[6])
        return false;
    if (p.b1 == kLinkGroup && p.b2 == kProbeSub) {
        send(kLinkAnswer, out);
    } else if (p.b1 == kLinkGroup && p.b2 == kRequestSub) {
        // A recall makes the memory current before sending it; a request naming neither a memory
        // nor kCurrentSettings gets no reply.
        if (p.b3 < kMemories) {
            current_.setDeviceImage(memories_[p.b3]);
            sendImage(out);
        } else if (p.b3 == kCurrentSettings) {
            sendImage(out);
        }
    } else if (const auto w = decodeParamWrite(p)) {
        if (!faults_.ignoreParams)
            current_.set(w->field, w->value);
    }
    // Anything else is a well-formed packet the unit does not know.
    return true;
}

bool UnitSimulator::handleSerialBulk(std::span<const std::uint8_t> frame, Replies& out) {
    const std::uint8_t m = frame[2];
    // The byte sum runs from index 3 over the image and one byte beyond it. A bad sum or memory
    // number makes feed resync one byte on.
    if (m >= kMemories || byteSum(frame.subspan(3, kDeviceImageSize + 1)) != frame[830])
        return false;
    std::copy_n(frame.begin() + 3, kDeviceImageSize, memories_[m].begin());
    // A written memory is also what the unit now plays.
    current_.setDeviceImage(memories_[m]);
    if (!faults_.noStoreAck)
        send(kStoreAck, out);
    return true;
}

bool UnitSimulator::handlePartA(Connection& conn, std::span<const std::uint8_t> frame,
                                Replies& out) {
    const std::uint8_t m = frame[2];
    if (m >= kMemories)
        return false;
    // A later part A replaces one still waiting, and its acknowledgement ignores noStoreAck.
    std::copy_n(frame.begin() + 3, kTcpPartABytes, conn.partA_.begin());
    conn.partAMemory_ = m;
    send(kPartAAck, out);
    return true;
}

bool UnitSimulator::handlePartB(Connection& conn, std::span<const std::uint8_t> frame,
                                Replies& out) {
    const std::uint8_t m = frame[2];
    // A bad memory number fails. With no part A waiting, partAMemory_ is -1, so a lone part B
    // counts as mismatched and is taken silently.
    if (m >= kMemories)
        return false;
    // A part B without its part A is taken and ignored.
    if (conn.partAMemory_ != m)
        return true;
    DeviceImageBytes& mem = memories_[m];
    std::ranges::copy(conn.partA_, mem.begin());
    std::copy_n(frame.begin() + 3, kTcpPartBBytes, mem.begin() + kTcpPartABytes);
    conn.partAMemory_ = -1;
    current_.setDeviceImage(mem);
    if (!faults_.noStoreAck)
        send(kStoreAck, out);
    return true;
}

void UnitSimulator::sendImage(Replies& out) {
    ImageFrame f = imageFrame(current_.deviceImage());
    if (faults_.badChecksum)
        f.back() = static_cast<std::uint8_t>(f.back() + 1);
    send(f, out);
}

void UnitSimulator::send(std::span<const std::uint8_t> bytes, Replies& out) {
    // Suppressed replies are not counted, so under noAnswer the limit is never reached.
    if (faults_.noAnswer || stopped())
        return;
    // The limit counts replies, not bytes: with answerLimit 2, the second reply stops the unit,
    // even mid-read.
    ++answered_;
    if (faults_.trickle) {
        for (std::uint8_t b : bytes)
            out.push_back(Chunk{b});
    } else {
        out.emplace_back(bytes.begin(), bytes.end());
    }
}

} // namespace qr
