/*
 * Checks packet framing, the diagnostic text of a packet and the command catalogue. Framing is
 * tested on fixed payloads with their expected wire bytes. The catalogue tests build payloads with
 * makePayload and look rows up by id and by group and sub-function. They also decode payloads back
 * to image elements with decodeParamWrite, which must refuse out-of-range channels and bands and
 * unknown groups.
 */
#include "core/protocol/Catalogue.h"
#include "core/protocol/Packet.h"

#include <gtest/gtest.h>

#include <set>

namespace qr {
namespace {

struct FrameCase {
    Payload payload;
    Packet wire;
};

class Framing : public ::testing::TestWithParam<FrameCase> {};

TEST_P(Framing, HeaderPayloadAndChecksum) {
    EXPECT_EQ(framePacket(GetParam().payload), GetParam().wire);
}

// Each wire packet is EE, the five payload bytes, then their sum mod 256 with EE left out: 16 + 1
// + 20 = 37 = 0x25, and 255 + 255 = 510 wraps to 254 = 0xFE.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, Framing,
    ::testing::Values(FrameCase{{16, 0, 0, 0, 0}, {0xEE, 0x10, 0x00, 0x00, 0x00, 0x00, 0x10}},
                      FrameCase{{16, 1, 20, 0, 0}, {0xEE, 0x10, 0x01, 0x14, 0x00, 0x00, 0x25}},
                      // the sum wraps modulo 256
                      FrameCase{{255, 255, 0, 0, 0}, {0xEE, 0xFF, 0xFF, 0, 0, 0, 0xFE}},
                      FrameCase{{4, 3, 2, 2, 24}, {0xEE, 0x04, 0x03, 0x02, 0x02, 0x18, 0x23}},
                      FrameCase{{15, 2, 0, 1, 0}, {0xEE, 0x0F, 0x02, 0x00, 0x01, 0x00, 0x12}}));

TEST(DiagnosticLine, LinkProbe) {
    // Bytes are shown in hex without leading zeros, each followed by a space. After a second space
    // comes a field that equals the payload's second byte in all three cases, then CR LF.
    EXPECT_EQ(diagnosticLine(framePacket({16, 0, 0, 0, 0})), "EE 10 0 0 0 0 10  0\r\n");
    EXPECT_EQ(diagnosticLine(framePacket({16, 1, 20, 0, 0})), "EE 10 1 14 0 0 25  1\r\n");
    EXPECT_EQ(diagnosticLine(framePacket({10, 3, 0, 1, 4})), "EE A 3 0 1 4 12  3\r\n");
}

TEST(Catalogue, PayloadsOfTheWorkedExamples) {
    EXPECT_EQ(makePayload(Cmd::InEqGain, 2, 2, 24), (Payload{4, 3, 2, 2, 24}));
    EXPECT_EQ(makePayload(Cmd::MatrixLevel, 1, 5, 77), (Payload{8, 1, 1, 5, 77}));
    // With one number after the channel, that number lands in the fourth payload byte and the last
    // byte is 0, as in the OutHpfGain row.
    EXPECT_EQ(makePayload(Cmd::MasterMute, 0, 1), (Payload{15, 2, 0, 1, 0}));
    EXPECT_EQ(makePayload(Cmd::LinkProbe, 0, 0), kLinkProbe);
    EXPECT_EQ(makePayload(Cmd::ImageRequest, 0, kCurrentSettings), imageRequest(20));
    EXPECT_EQ(makePayload(Cmd::OutHpfGain, 7, 3), (Payload{11, 3, 7, 3, 0}));
}

TEST(Catalogue, EachGroupAndSubFunctionIsUnique) {
    std::set<std::pair<int, int>> seen;
    for (const CommandInfo& ci : commandCatalogue()) {
        EXPECT_TRUE(seen.insert({static_cast<int>(ci.group), ci.sub}).second) << ci.name;
        // Lookup by id and by group and sub-function must return the very row being iterated, not
        // an equal copy.
        EXPECT_EQ(&commandInfo(ci.id), &ci);
        EXPECT_EQ(findCommand(static_cast<std::uint8_t>(ci.group), ci.sub), &ci);
    }
    EXPECT_EQ(findCommand(14, 1), nullptr);
    EXPECT_EQ(findCommand(10, 1), nullptr); // the equalisers have no switch
}

TEST(Catalogue, EveryParameterCommandWritesTheElementItIsSentFor) {
    // Each command decoded back lands on the image element whose step it
    // carries; a catalogue row pointing at the wrong element would fail here.
    struct Case {
        Cmd cmd;
        int channel, index;
        Field expected;
    };
    using namespace field;
    const Case cases[] = {
        {Cmd::InHpfFreq, 3, 0, inHpfFreq(3)},        {Cmd::InLpfGain, 7, 0, inLpfGain(7)},
        {Cmd::InEqQ, 2, 4, inEqQ(2, 4)},             {Cmd::CompSideChain, 5, 0, compSideChain(5)},
        {Cmd::GateHold, 1, 0, gateHold(1)},          {Cmd::InLevel, 6, 0, inLevel(6)},
        {Cmd::MatrixLevel, 1, 5, matrix(5, 1)},      {Cmd::OutLpfFreq, 0, 0, outLpfFreq(0)},
        {Cmd::OutEqGain, 4, 14, outEqGain(4, 14)},   {Cmd::OutHpfBypass, 2, 0, outHpfBypass(2)},
        {Cmd::LimRelease, 7, 0, limRelease(7)},      {Cmd::OutMute, 3, 0, outMute(3)},
        {Cmd::MasterLevel, 0, 0, masterLevel()},
    };
    for (const Case& c : cases) {
        // Every command is sent with value 9, so the decoded value shows the payload's last byte
        // carried through unchanged.
        const auto w = decodeParamWrite(makePayload(c.cmd, c.channel, c.index, 9));
        ASSERT_TRUE(w) << commandInfo(c.cmd).name;
        EXPECT_EQ(w->field, c.expected) << commandInfo(c.cmd).name;
        EXPECT_EQ(w->value, 9);
    }
}

TEST(Catalogue, OutOfRangeChannelOrBandIsNotAWrite) {
    // Channels that decode here run 0..7, output EQ bands 0..14 and input EQ bands 0..4.
    EXPECT_FALSE(decodeParamWrite({10, 3, 8, 0, 18}));  // output 9
    EXPECT_FALSE(decodeParamWrite({10, 3, 0, 15, 18})); // band 16
    EXPECT_FALSE(decodeParamWrite({4, 2, 0, 5, 18}));   // input EQ has 5 bands
    EXPECT_FALSE(decodeParamWrite({15, 1, 1, 80, 0}));  // only one master
    EXPECT_FALSE(decodeParamWrite(kLinkProbe));
    EXPECT_FALSE(decodeParamWrite({99, 1, 0, 0, 0}));
}

} // namespace
} // namespace qr
