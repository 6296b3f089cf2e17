/*
 * Checks the unit simulator against byte streams sent to it over serial or TCP. The simulator has
 * to find packets and bulk frames in any split of the input and keep separate input per connection
 * while sharing one current image and its memories. It applies parameter commands to the current
 * image, stores and recalls memories, and returns its replies as a list of byte chunks. The small
 * helpers build framed packets, join messages into one read and make repeatable images. Later
 * groups cover fault options, a round trip through ReceiveParser and triggers that pause the unit
 * before a chosen message.
 */
#include "core/protocol/BulkFrames.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/Packet.h"
#include "core/protocol/ReceiveParser.h"
#include "core/sim/UnitSimulator.h"

#include <gtest/gtest.h>

#include <random>

namespace qr {
namespace {

using Bytes = std::vector<std::uint8_t>;
// Short names for the two transports, used by nearly every feed call below.
constexpr auto S = TransportKind::Serial;
constexpr auto T = TransportKind::Tcp;

template <class C>
Bytes bytesOf(const C& c) { return Bytes(c.begin(), c.end()); }
Bytes packet(Payload p) { return bytesOf(framePacket(p)); }
// Joins parts in order so that several messages arrive in a single feed, which is how the tests
// check that the simulator finds each one.
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The same seed always gives the same image, and every byte is kept to 0..119 by the modulo.
DeviceImageBytes someImage(unsigned seed) {
    std::mt19937 rng(seed);
    DeviceImageBytes img;
    for (auto& b : img)
        b = static_cast<std::uint8_t>(rng() % 120);
    return img;
}

// Reference image for a fresh simulator: the device bytes of a ParameterImage after
// loadFactoryDefaults.
Bytes factoryImage() {
    ParameterImage pi;
    pi.loadFactoryDefaults();
    return bytesOf(pi.deviceImage());
}

Bytes currentOf(const UnitSimulator& sim) { return bytesOf(sim.currentImage().deviceImage()); }

TEST(UnitSimulator, StartsWithFactoryDefaultsEverywhere) {
    UnitSimulator sim;
    EXPECT_EQ(currentOf(sim), factoryImage());
    for (int m = 0; m < kMemories; ++m)
        EXPECT_EQ(bytesOf(sim.memory(m)), factoryImage()) << m;
}

// The probe arrives one byte per feed. The check inside the loop runs before each feed, so it sees
// the reply to the byte before, and only the final byte may produce the single link answer.
TEST(UnitSimulator, AnswersTheLinkProbeInAnySplit) {
    const Bytes probe = packet(kLinkProbe);
    for (const TransportKind kind : {S, T}) {
        UnitSimulator sim;
        UnitSimulator::Replies replies;
        for (std::uint8_t b : probe) {
            EXPECT_TRUE(replies.empty());
            replies = sim.feed(kind, Bytes{b});
        }
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0], bytesOf(kLinkAnswer));
    }
}

// One catalogue row: a payload, the single image offset it must write and the value expected
// there.
struct CommandCase {
    const char* name;
    Payload payload;
    std::size_t offset; // image byte it must set
    std::uint8_t value;
};

// Lets gtest print a failing row by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const CommandCase& c) { return os << c.name; }

class Commands : public ::testing::TestWithParam<CommandCase> {};

// Every byte of the image is compared before and after the command, so a command that also touches
// a neighbouring byte fails here.
TEST_P(Commands, SetTheirImageByteAndNothingElse) {
    const CommandCase& c = GetParam();
    UnitSimulator sim;
    const Bytes before = currentOf(sim);
    EXPECT_TRUE(sim.feed(T, packet(c.payload)).empty()); // parameter commands get no answer
    const Bytes after = currentOf(sim);
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i == c.offset)
            EXPECT_EQ(after[i], c.value) << "byte " << i;
        else
            EXPECT_EQ(after[i], before[i]) << "byte " << i;
    }
}

// Offsets are worked out from the layout arithmetic in the rows, for example Matrix 232 + 56 + 40
// + 1 = 329, OutputEqGainLastBand 377 + 315 + 42 = 734, and LimiterRelease 760 + 30 + 4 = 794. The
// last lambda uses the row name as the test suffix.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, Commands,
    ::testing::Values(
        // input 2, band 2, gain 24: image byte 57 + 15*2 + 3*2
        CommandCase{"InputEqGain", {4, 3, 2, 2, 24}, 93, 24},
        // matrix output 1, input 5
        CommandCase{"Matrix", {8, 1, 1, 5, 77}, 232 + 56 + 8 * 5 + 1, 77},
        CommandCase{"MasterMute", {15, 2, 0, 1, 0}, 824, 1},
        CommandCase{"MasterLevel", {15, 1, 0, 44, 0}, 825, 44},
        CommandCase{"OutputEqGainLastBand", {10, 3, 7, 14, 3}, 377 + 45 * 7 + 3 * 14, 3},
        CommandCase{"CompressorSideChain", {5, 7, 3, 6, 0}, 176 + 7 * 3 + 6, 6},
        CommandCase{"LimiterRelease", {12, 5, 6, 40, 0}, 760 + 5 * 6 + 4, 40},
        CommandCase{"InputHpfBypass", {2, 1, 0, 0, 0}, 8, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// Flipping the low bit of byte 6 corrupts the framed mute packet. A stray 0x42 then sits between
// it and a good level packet, so the simulator has to skip both and still act on the packet after
// them.
TEST(UnitSimulator, IgnoresACommandWithAWrongChecksumAndFindsTheNext) {
    UnitSimulator sim;
    Bytes bad = packet({15, 2, 0, 1, 0});
    bad[6] ^= 1;
    const Bytes good = packet({13, 1, 4, 33, 0});
    sim.feed(S, cat({bad, {0x42}, good}));
    EXPECT_EQ(sim.currentImage().get(field::masterMute()), 0);
    EXPECT_EQ(sim.currentImage().get(field::outLevel(4)), 33);
}

// Five packets that fall outside the catalogue. None of them may change a byte of the image or get
// a reply.
TEST(UnitSimulator, IgnoresCommandsOutsideTheCatalogue) {
    UnitSimulator sim;
    const Bytes before = currentOf(sim);
    // unknown group, unknown sub-function, channel out of range, band out of range
    EXPECT_TRUE(sim.feed(S, cat({packet({14, 1, 0, 5, 0}), packet({4, 9, 0, 1, 1}), packet({7, 1, 8, 20, 0}),
                                 packet({4, 3, 0, 5, 10}), packet({16, 1, 10, 0, 0})}))
                    .empty());
    EXPECT_EQ(currentOf(sim), before);
}

// A serial bulk frame writes memory 2 and also makes it the current image. Recalling memory 0,
// still at factory defaults, changes the current image back, and recalling 2 then returns the
// stored image and loads it again.
TEST(UnitSimulator, SerialStoreThenRecallReturnsWhatWasStored) {
    UnitSimulator sim;
    const DeviceImageBytes img = someImage(7);
    const auto ack = sim.feed(S, bytesOf(serialBulkFrame(2, img)));
    EXPECT_EQ(UnitSimulator::joined(ack), bytesOf(kStoreAck));
    EXPECT_EQ(bytesOf(sim.memory(2)), bytesOf(img));
    // A written memory is what the unit plays from then on.
    EXPECT_EQ(currentOf(sim), bytesOf(img));
    EXPECT_EQ(UnitSimulator::joined(sim.feed(S, packet(imageRequest(kCurrentSettings)))), bytesOf(imageFrame(img)));

    sim.feed(S, packet(imageRequest(0)));
    EXPECT_EQ(currentOf(sim), factoryImage());
    const auto image = sim.feed(S, packet(imageRequest(2)));
    EXPECT_EQ(UnitSimulator::joined(image), bytesOf(imageFrame(img)));
    EXPECT_EQ(currentOf(sim), bytesOf(img)); // the recall loads the memory
}

// Incrementing byte 830 of the serial frame makes the frame fail its check. It must be dropped
// without an ack and without writing memory 4, and the probe after it proves the line was not left
// waiting for more bulk data.
TEST(UnitSimulator, SerialBulkWithAWrongChecksumIsIgnored) {
    UnitSimulator sim;
    SerialFrame f = serialBulkFrame(4, someImage(3));
    f[830] = static_cast<std::uint8_t>(f[830] + 1);
    EXPECT_TRUE(sim.feed(S, bytesOf(f)).empty());
    EXPECT_EQ(bytesOf(sim.memory(4)), factoryImage());
    // and the line is usable right after it
    EXPECT_EQ(UnitSimulator::joined(sim.feed(S, packet(kLinkProbe))), bytesOf(kLinkAnswer));
}

// Over TCP a store takes two frames. Part A only gets kPartAAck, and the memory and current image
// stay as they were until part B for the same memory arrives.
TEST(UnitSimulator, TcpStoreTakesPartAThenStoresWithPartB) {
    UnitSimulator sim;
    const DeviceImageBytes img = someImage(11);
    EXPECT_EQ(UnitSimulator::joined(sim.feed(T, bytesOf(tcpFrameA(9, img)))), bytesOf(kPartAAck));
    EXPECT_EQ(bytesOf(sim.memory(9)), factoryImage());
    EXPECT_EQ(currentOf(sim), factoryImage()); // part A alone writes nothing
    EXPECT_EQ(UnitSimulator::joined(sim.feed(T, bytesOf(tcpFrameB(9, img)))), bytesOf(kStoreAck));
    EXPECT_EQ(bytesOf(sim.memory(9)), bytesOf(img));
    EXPECT_EQ(currentOf(sim), bytesOf(img));
}

// The three bytes open a bulk write, so the probe that follows is swallowed as body. dropPartial
// must report 3 + kPacketSize discarded bytes and leave nothing pending, after which a new probe
// is answered and a second drop finds nothing.
TEST(UnitSimulator, AnIncompleteMessageDroppedAfterQuietResynchronises) {
    // The start of a bulk write and nothing more: everything after it would
    // be taken as its body.
    const Bytes partial{kHeader, kBulkWriteA, 2};
    for (const TransportKind kind : {S, T}) {
        SCOPED_TRACE(kind == S ? "serial" : "tcp");
        UnitSimulator sim;
        UnitSimulator::Connection conn;
        EXPECT_TRUE(sim.feed(conn, kind, partial).empty());
        EXPECT_TRUE(sim.feed(conn, kind, packet(kLinkProbe)).empty());
        EXPECT_EQ(UnitSimulator::dropPartial(conn), partial.size() + kPacketSize);
        EXPECT_EQ(conn.pendingBytes(), 0u);
        EXPECT_EQ(UnitSimulator::joined(sim.feed(conn, kind, packet(kLinkProbe))), bytesOf(kLinkAnswer));
        EXPECT_EQ(UnitSimulator::dropPartial(conn), 0u);
    }
}

// Part B counts only after part A for the same memory. B alone, or B for memory 2 after A for
// memory 1, stores nothing.
TEST(UnitSimulator, TcpPartBWithoutPartAStoresNothing) {
    UnitSimulator sim;
    const DeviceImageBytes img = someImage(12);
    EXPECT_TRUE(sim.feed(T, bytesOf(tcpFrameB(1, img))).empty());
    sim.feed(T, bytesOf(tcpFrameA(1, img)));
    EXPECT_TRUE(sim.feed(T, bytesOf(tcpFrameB(2, img))).empty()); // other memory
    EXPECT_EQ(bytesOf(sim.memory(1)), factoryImage());
    EXPECT_EQ(bytesOf(sim.memory(2)), factoryImage());
}

// Connection one holds the first 200 bytes of part A while connection two gets its probe answered.
// Part A state is per connection, so B on two is ignored and B on one stores, but the stored
// memory can be recalled from either connection.
TEST(UnitSimulator, ConnectionsKeepTheirOwnInputButShareTheMemories) {
    UnitSimulator sim;
    UnitSimulator::Connection one, two;
    const DeviceImageBytes img = someImage(5);
    const Bytes a = bytesOf(tcpFrameA(6, img));
    // Half of part A on one connection, a whole probe on the other.
    EXPECT_TRUE(sim.feed(one, T, std::span(a).first(200)).empty());
    EXPECT_EQ(UnitSimulator::joined(sim.feed(two, T, packet(kLinkProbe))), bytesOf(kLinkAnswer));
    EXPECT_EQ(UnitSimulator::joined(sim.feed(one, T, std::span(a).subspan(200))), bytesOf(kPartAAck));
    EXPECT_FALSE(two.partAPending());
    EXPECT_TRUE(sim.feed(two, T, bytesOf(tcpFrameB(6, img))).empty()); // B on the wrong connection
    EXPECT_EQ(UnitSimulator::joined(sim.feed(one, T, bytesOf(tcpFrameB(6, img)))), bytesOf(kStoreAck));
    // the memory is the unit's, so the other connection recalls it
    EXPECT_EQ(UnitSimulator::joined(sim.feed(two, T, packet(imageRequest(6)))), bytesOf(imageFrame(img)));
}

// The command mutes input 3. Image bytes start at index 2 of the reply frame, so the muted byte is
// read at 2 plus the field offset.
TEST(UnitSimulator, RequestForCurrentSettingsSendsTheEditedImage) {
    UnitSimulator sim;
    sim.feed(T, packet({7, 2, 3, 1, 0}));
    const Bytes reply = UnitSimulator::joined(sim.feed(T, packet(imageRequest(kCurrentSettings))));
    ASSERT_EQ(reply.size(), kImageFrameSize);
    EXPECT_EQ(reply[2 + field::inMute(3).offset()], 1);
    EXPECT_EQ(reply, bytesOf(imageFrame(sim.currentImage().deviceImage())));
}

// The script mixes a probe, a command, two stray bytes, a bulk store, a recall, a level change and
// a current-settings request. Fed whole, it gives the reference replies and state that every split
// run must match.
TEST(UnitSimulator, AnySplitGivesTheSameRepliesAndState) {
    const DeviceImageBytes img = someImage(21);
    const Bytes script = cat({packet(kLinkProbe), packet({10, 3, 2, 4, 25}), {0x00, 0x13},
                              bytesOf(serialBulkFrame(5, img)), packet(imageRequest(5)),
                              packet({15, 1, 0, 60, 0}), packet(imageRequest(kCurrentSettings))});
    UnitSimulator whole;
    const Bytes expected = UnitSimulator::joined(whole.feed(S, script));
    ASSERT_FALSE(expected.empty());
    // A fixed seed makes each failing split repeatable.
    std::mt19937 rng(3);
    for (int trial = 0; trial < 40; ++trial) {
        UnitSimulator split;
        Bytes got;
        for (std::size_t pos = 0; pos < script.size();) {
            // Odd trials use chunks of 1 to 3 bytes and even trials chunks of 1 to 300. The min
            // clips the last chunk to what remains, so a 300-byte draw with 40 bytes left feeds
            // 40.
            const std::size_t len = std::min<std::size_t>(1 + rng() % (trial % 2 ? 3 : 300), script.size() - pos);
            const Bytes r = UnitSimulator::joined(split.feed(S, std::span(script).subspan(pos, len)));
            got.insert(got.end(), r.begin(), r.end());
            pos += len;
        }
        EXPECT_EQ(got, expected) << "trial " << trial;
        EXPECT_EQ(currentOf(split), currentOf(whole));
    }
}

// Random noise, with about one byte in four set to 0xEE, is fed in alternately as serial and TCP
// on one connection. After every feed the pending bytes must stay below a serial frame, and a
// probe is still answered at the end.
TEST(UnitSimulator, SurvivesNoiseWithoutGrowingItsBuffer) {
    UnitSimulator sim;
    UnitSimulator::Connection conn;
    std::mt19937 rng(9);
    for (int i = 0; i < 2000; ++i) {
        Bytes noise(1 + rng() % 64);
        for (auto& b : noise)
            b = static_cast<std::uint8_t>(rng() % 4 ? rng() % 256 : 0xEE);
        sim.feed(conn, i % 2 ? S : T, noise);
        // only the start of one frame is ever kept
        ASSERT_LT(conn.pendingBytes(), kSerialFrameSize);
    }
    EXPECT_EQ(UnitSimulator::joined(sim.feed(T, packet(kLinkProbe))), bytesOf(kLinkAnswer));
}

// ---------------------------------------------------------------- faults

TEST(UnitSimulatorFaults, NoAnswerStillActsButSendsNothing) {
    // With noAnswer every message still acts, in order. The store first makes the image current,
    // and the mute then sets its byte on top of it, so memory 0 keeps the stored image while the
    // current image is muted.
    UnitSimulator sim({.noAnswer = true});
    const DeviceImageBytes img = someImage(2);
    // the store first: it makes the stored image the current settings
    EXPECT_TRUE(sim.feed(S, cat({packet(kLinkProbe), bytesOf(serialBulkFrame(0, img)), packet({15, 2, 0, 1, 0}),
                                 packet(imageRequest(20))}))
                    .empty());
    EXPECT_EQ(sim.currentImage().get(field::masterMute()), 1);
    EXPECT_EQ(bytesOf(sim.memory(0)), bytesOf(img));
}

// The frame keeps its full length, but its last byte no longer equals byteSum of the image bytes
// at 2..2+kDeviceImageSize.
TEST(UnitSimulatorFaults, BadChecksumIsCaughtByTheReceiver) {
    UnitSimulator sim({.badChecksum = true});
    const Bytes frame = UnitSimulator::joined(sim.feed(S, packet(imageRequest(20))));
    ASSERT_EQ(frame.size(), kImageFrameSize);
    EXPECT_NE(frame.back(), byteSum(std::span(frame).subspan(2, kDeviceImageSize)));
}

// Trickle splits the same output into one-byte chunks. The 5 counts the link answer bytes and the
// rest count the image frame.
TEST(UnitSimulatorFaults, TrickleSendsTheSameBytesOneChunkEach) {
    UnitSimulator plain;
    UnitSimulator trickle({.trickle = true});
    const Bytes in = cat({packet(kLinkProbe), packet(imageRequest(20))});
    const auto chunks = trickle.feed(T, in);
    EXPECT_EQ(chunks.size(), 5 + kImageFrameSize);
    for (const auto& c : chunks)
        EXPECT_EQ(c.size(), 1u);
    EXPECT_EQ(UnitSimulator::joined(chunks), UnitSimulator::joined(plain.feed(T, in)));
}

// noStoreAck silences only the final store ack. The TCP part A ack is still sent, and both
// memories are written.
TEST(UnitSimulatorFaults, NoStoreAckStoresSilently) {
    UnitSimulator sim({.noStoreAck = true});
    const DeviceImageBytes img = someImage(8);
    EXPECT_TRUE(sim.feed(S, bytesOf(serialBulkFrame(3, img))).empty());
    EXPECT_EQ(UnitSimulator::joined(sim.feed(T, bytesOf(tcpFrameA(4, img)))), bytesOf(kPartAAck));
    EXPECT_TRUE(sim.feed(T, bytesOf(tcpFrameB(4, img))).empty());
    EXPECT_EQ(bytesOf(sim.memory(3)), bytesOf(img));
    EXPECT_EQ(bytesOf(sim.memory(4)), bytesOf(img));
}

// Only messages that get an answer count toward the limit, and the command packet is not one of
// them. The second answer is the image, and the mute-off packet later in that same read is never
// acted on, so mute stays 1. A stopped unit ignores both transports, and a limit of 0 answers
// nothing at all.
TEST(UnitSimulatorFaults, AnswerLimitStopsTheUnitAfterItsLastAnswer) {
    UnitSimulator sim({.answerLimit = 2});
    const DeviceImageBytes img = someImage(9);
    // a command packet is no answer; the probe and the request are
    EXPECT_EQ(UnitSimulator::joined(sim.feed(T, cat({packet({15, 2, 0, 1, 0}), packet(kLinkProbe)}))),
              bytesOf(kLinkAnswer));
    EXPECT_FALSE(sim.stopped());
    // the rest of the read that holds the last answered message is not read
    const Bytes last = UnitSimulator::joined(sim.feed(T, cat({packet(imageRequest(20)), packet({15, 2, 0, 0, 0})})));
    EXPECT_EQ(last.size(), kImageFrameSize);
    EXPECT_TRUE(sim.stopped());
    EXPECT_TRUE(sim.feed(T, packet(kLinkProbe)).empty());
    EXPECT_TRUE(sim.feed(S, bytesOf(serialBulkFrame(0, img))).empty());
    EXPECT_EQ(sim.currentImage().get(field::masterMute()), 1);
    EXPECT_EQ(bytesOf(sim.memory(0)), factoryImage());

    UnitSimulator off({.answerLimit = 0});
    EXPECT_TRUE(off.feed(T, packet(kLinkProbe)).empty());
}

// ignoreParams drops parameter commands but still answers the probe and still applies whole images
// from bulk stores.
TEST(UnitSimulatorFaults, IgnoreParamsTakesParameterCommandsWithoutActing) {
    UnitSimulator sim({.ignoreParams = true});
    const DeviceImageBytes img = someImage(10);
    EXPECT_EQ(UnitSimulator::joined(sim.feed(S, cat({packet({15, 2, 0, 1, 0}), packet(kLinkProbe)}))),
              bytesOf(kLinkAnswer));
    EXPECT_EQ(currentOf(sim), factoryImage());
    // whole images still go in
    EXPECT_EQ(UnitSimulator::joined(sim.feed(S, bytesOf(serialBulkFrame(5, img)))), bytesOf(kStoreAck));
    EXPECT_EQ(currentOf(sim), bytesOf(img));
}

// ------------------------------------------------- the two ends together

TEST(UnitSimulatorWithParser, LinkAnswerThenImageOfTheCurrentSettings) {
    // Counts link answers and keeps the last image that the parser delivers.
    struct Session : ReceiveParser::Listener {
        int answers = 0;
        Bytes image;
        void onLinkAnswer() override { ++answers; }
        void onImage(RxImageView v) override { image.assign(v.begin(), v.end()); }
    } session;
    ReceiveParser parser(&session);
    // Trickle makes the parser see one byte per feed. The command before it sets output 5 HPF
    // frequency to 33.
    UnitSimulator unit({.trickle = true});
    unit.feed(T, packet({11, 2, 5, 33, 0}));
    for (const auto& chunk : unit.feed(T, packet(kLinkProbe)))
        parser.feed(T, chunk);
    ASSERT_EQ(session.answers, 1);
    for (const auto& chunk : unit.feed(T, packet(imageRequest(kCurrentSettings))))
        parser.feed(T, chunk);
    // The parser's image is the device image plus one trailing byte, which must equal byteSum of
    // the device image.
    ASSERT_EQ(session.image.size(), kRxImageBytes);
    EXPECT_TRUE(std::equal(session.image.begin(), session.image.end() - 1, unit.currentImage().deviceImage().begin()));
    EXPECT_EQ(session.image.back(), byteSum(unit.currentImage().deviceImage()));
    EXPECT_EQ(session.image[field::outHpfFreq(5).offset()], 33);
}

// A test's fault strikes at the n-th message of a kind: the unit stops just
// before acting on it, and goes on where it stopped when fed again.
TEST(UnitSimulator, ATriggerStopsBeforeTheNthMessageOfItsKindAndTheNextFeedGoesOn) {
    using Kind = UnitSimulator::Trigger::Kind;
    // recall3 requests memory 2. The stream answers a probe, a recall, a current request, a recall
    // and a probe, while the two level packets get no answer.
    const Bytes probe = packet(kLinkProbe);
    const Bytes recall3 = packet(imageRequest(2));
    const Bytes current = packet(imageRequest(kCurrentSettings));
    const Bytes level = packet({15, 1, 0, 50, 0});
    const Bytes stream = cat({probe, level, recall3, level, current, recall3, probe});
    // what the unit answers to all of it: a link answer, three images, a link answer
    const Bytes all = UnitSimulator::joined(UnitSimulator().feed(T, stream));
    const std::size_t answer = kLinkAnswer.size(), image = kImageFrameSize;
    ASSERT_EQ(all.size(), 2 * answer + 3 * image);
    // For Memory the middle value names the memory that is recalled: {Memory, 2, 2} stops before
    // the second recall of memory 2, after one answer and two images. {Param, 0, 2} stops before
    // the second level packet, which comes after the first image.
    struct Case {
        UnitSimulator::Trigger trigger;
        std::size_t before; // bytes answered before the trigger's message
    } const cases[] = {
        {{Kind::Probe, 0, 2}, answer + 3 * image},
        {{Kind::Memory, 2, 2}, answer + 2 * image},
        {{Kind::Current, 0, 1}, answer + image},
        {{Kind::Param, 0, 2}, answer + image},
        {{Kind::Probe, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.trigger.kind));
        UnitSimulator sim;
        sim.setTrigger(c.trigger);
        UnitSimulator::Connection conn;
        const Bytes first = UnitSimulator::joined(sim.feed(conn, T, stream));
        EXPECT_EQ(first, Bytes(all.begin(), all.begin() + std::ptrdiff_t(c.before)));
        // takeTripped reports the stop and clears it. The unread part of the stream stays in the
        // connection, so pending bytes are non-zero.
        EXPECT_TRUE(sim.takeTripped());
        EXPECT_FALSE(sim.tripped());
        EXPECT_GT(conn.pendingBytes(), 0u);
        // fed again: the rest, and the trigger does not strike twice
        const Bytes rest = UnitSimulator::joined(sim.feed(conn, T, {}));
        EXPECT_FALSE(sim.tripped());
        EXPECT_EQ(conn.pendingBytes(), 0u);
        EXPECT_EQ(cat({first, rest}), all);
    }
    // a trigger whose message never comes stops nothing
    UnitSimulator sim;
    // The stream never requests memory 5, so this trigger never fires.
    sim.setTrigger({Kind::Memory, 5, 1});
    EXPECT_EQ(UnitSimulator::joined(sim.feed(T, stream)), all);
    EXPECT_FALSE(sim.tripped());
}

} // namespace
} // namespace qr
