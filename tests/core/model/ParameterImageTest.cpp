/*
 * Pins the byte layout of ParameterImage, the values loadFactoryDefaults writes, and how the
 * device image is kept apart from the net record. Layout tests check each field's absolute offset
 * and its position within its block, as well as the order of the blocks. The FactoryImage fixture
 * loads the defaults before each test, so those tests read known values through get() and the
 * block views.
 */
#include "core/model/ParameterImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace qr {
namespace {

// Fixture whose image holds the factory defaults; loadFactoryDefaults must run before any value is
// read.
class FactoryImage : public ::testing::Test {
protected:
    void SetUp() override { image.loadFactoryDefaults(); }
    ParameterImage image;
};

TEST(ImageLayout, BlocksLieInDeviceImageOrder) {
    // inHpfBypass(0) sits at offset 8, right after the eight reserved leading bytes checked below.
    EXPECT_EQ(field::gateBypass(0).offset(), 232u);  // ChannelBlock[0]
    EXPECT_EQ(field::masterLevel().offset(), 825u);  // OutputBlock[25]
    EXPECT_EQ(field::inHpfBypass(0).offset(), 8u);
    EXPECT_EQ(field::compBypass(0).offset(), 176u);
    EXPECT_EQ(field::limBypass(0).offset(), 760u);
    // Channel, OutLimiter and Output blocks follow one another with no gap between them.
    EXPECT_EQ(blockBase(Block::OutLimiter) + blockSize(Block::OutLimiter), blockBase(Block::Output));
    EXPECT_EQ(blockBase(Block::Channel) + blockSize(Block::Channel), blockBase(Block::OutLimiter));
    // the gains the bulk write flattens for bypassed equalisers
    EXPECT_EQ(field::inEqGain(2, 0).offset(), 57u + 15 * 2);
    // The expression gives output EQ gains a stride of 45 bytes per channel and 3 per band from
    // base 377, while input EQ gains step 15 bytes per channel from 57.
    EXPECT_EQ(field::outEqGain(3, 4).offset(), 377u + 45 * 3 + 3 * 4);
}

// pos is a field's position within its block, and channel 7's highest-indexed fields give the
// largest position each block's layout reaches.
TEST(ImageLayout, LastFieldsOfEachBlockStayInsideIt) {
    EXPECT_EQ(field::inEqQ(7, 4).pos, 167);
    EXPECT_EQ(field::compSideChain(7).pos, 55);
    EXPECT_EQ(field::outHpfGain(7).pos, 527);
    EXPECT_EQ(field::limRelease(7).pos, 39);
    EXPECT_EQ(field::matrix(7, 7).pos, 119);
    EXPECT_EQ(field::outEqQ(7, 14).pos, 503);
}

TEST_F(FactoryImage, ReservedBytesAreZero) {
    auto dev = image.deviceImage();
    // The reserved bytes are the device image's first eight, bytes 16 to 23 of the output block,
    // and every output byte from 26 on.
    EXPECT_TRUE(std::all_of(dev.begin(), dev.begin() + 8, [](auto b) { return b == 0; }));
    auto out = image.outputBlock();
    EXPECT_TRUE(std::all_of(out.begin() + 16, out.begin() + 24, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(out.begin() + 26, out.end(), [](auto b) { return b == 0; }));
}

TEST_F(FactoryImage, MatrixRowOfInput3) {
    auto ch = image.channelBlock();
    // The channel block holds 8-byte rows from byte 56, so input 3's row starts at 56 + 8 × 2.
    std::vector<std::uint8_t> row(ch.begin() + 56 + 16, ch.begin() + 56 + 24);
    EXPECT_EQ(row, (std::vector<std::uint8_t>{0, 0, 80, 0, 0, 0, 0, 0}));
}

TEST_F(FactoryImage, CompressorSideChainIsOwnInputAndLimitersAt120) {
    for (int ch = 0; ch < kInputs; ++ch) {
        // Compressor records are 7 bytes per channel, and byte 6 of each one holds the channel's
        // own index.
        EXPECT_EQ(image.compBlock()[static_cast<std::size_t>(7 * ch + 6)], ch);
        EXPECT_EQ(image.get(field::limThreshold(ch)), 120);
    }
}

TEST_F(FactoryImage, InputLevelTripleOfInput8) {
    auto ch = image.channelBlock();
    EXPECT_EQ(ch[53], 0);
    EXPECT_EQ(ch[54], 80);
    EXPECT_EQ(ch[55], 1);
}

TEST_F(FactoryImage, EveryRecordMatchesItsTable) {
    for (int ch = 0; ch < 8; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(image.get(field::inHpfBypass(ch)), 1);
        EXPECT_EQ(image.get(field::inHpfFreq(ch)), 12);
        EXPECT_EQ(image.get(field::inLpfGain(ch)), 70);
        EXPECT_EQ(image.get(field::inEqFreq(ch, 4)), 49);
        EXPECT_EQ(image.get(field::inEqGain(ch, 2)), 18);
        EXPECT_EQ(image.get(field::inEqQ(ch, 0)), 2);
        // Only the first six bytes of each 7-byte compressor record are compared, because the side
        // chain byte differs by channel.
        const std::vector<std::uint8_t> comp(image.compBlock().begin() + 7 * ch,
                                             image.compBlock().begin() + 7 * ch + 6);
        EXPECT_EQ(comp, (std::vector<std::uint8_t>{1, 100, 11, 85, 0, 33}));
        EXPECT_EQ(image.get(field::gateDepth(ch)), 85);
        EXPECT_EQ(image.get(field::gateHold(ch)), 0);
        EXPECT_EQ(image.get(field::outLpfBypass(ch)), 1);
        EXPECT_EQ(image.get(field::outEqFreq(ch, 0)), 6);
        EXPECT_EQ(image.get(field::outEqFreq(ch, 14)), 65);
        EXPECT_EQ(image.get(field::outEqGain(ch, 14)), 18);
        EXPECT_EQ(image.get(field::outHpfGain(ch)), 70);
        // Limiter records are 5 bytes per channel.
        const std::vector<std::uint8_t> lim(image.outLimiterBlock().begin() + 5 * ch,
                                            image.outLimiterBlock().begin() + 5 * ch + 5);
        EXPECT_EQ(lim, (std::vector<std::uint8_t>{1, 120, 0, 6, 10}));
        EXPECT_EQ(image.get(field::outLevel(ch)), 80);
        EXPECT_EQ(image.get(field::outMute(ch)), 0);
    }
    EXPECT_EQ(image.get(field::masterLevel()), 80);
    EXPECT_EQ(image.get(field::masterMute()), 0);
}

TEST_F(FactoryImage, NetRecordLiesOutsideDeviceImage) {
    const std::vector<std::uint8_t> before(image.deviceImage().begin(), image.deviceImage().end());
    // Filling the net record with 0xAB leaves the device image byte for byte unchanged, so the two
    // never share storage.
    std::fill(image.netRecord().begin(), image.netRecord().end(), 0xAB);
    const std::vector<std::uint8_t> after(image.deviceImage().begin(), image.deviceImage().end());
    EXPECT_EQ(before, after);
}

TEST_F(FactoryImage, SetDeviceImageReplacesAll826BytesOnly) {
    std::fill(image.netRecord().begin(), image.netRecord().end(), 7);
    std::array<std::uint8_t, kDeviceImageSize> received{};
    for (std::size_t i = 0; i < received.size(); ++i)
        received[i] = static_cast<std::uint8_t>(i * 31);
    image.setDeviceImage(received);
    EXPECT_TRUE(std::equal(received.begin(), received.end(), image.deviceImage().begin()));
    // The net record keeps its 7s, which shows setDeviceImage writes only the kDeviceImageSize
    // bytes.
    EXPECT_EQ(image.netRecord()[0], 7);
}

} // namespace
} // namespace qr
