/*
 * Checks the byte layout of the frames that carry a whole device image: the serial store frame,
 * the two TCP halves split at image byte 512, the image frame with its sum, a copy with bypassed
 * gains set to 18, and the fixed test pattern. Each test builds a frame from a known image and
 * reads header, image placement, trailer and checksum back by offset, so a one-byte shift fails.
 */
#include "core/model/ParameterImage.h"
#include "core/protocol/BulkFrames.h"

#include <gtest/gtest.h>

#include <set>

namespace qr {
namespace {

// An image whose bytes all differ from their neighbours and from 18, so a
// byte written in the wrong place shows.
DeviceImageBytes patternImage() {
    DeviceImageBytes img;
    // Values run 100 to 249, and neighbours differ by 13 or by -137 after a wrap, never by 0.
    for (std::size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<std::uint8_t>(100 + (i * 13) % 150);
    return img;
}

TEST(ByteSum, WrapsModulo256) {
    EXPECT_EQ(byteSum(std::array<std::uint8_t, 0>{}), 0);
    // 200 + 100 + 1 = 301 and 301 - 256 = 45; 255 + 1 = 256 wraps to 0; an empty array sums to 0.
    EXPECT_EQ(byteSum(std::array<std::uint8_t, 3>{200, 100, 1}), 45);
    EXPECT_EQ(byteSum(std::array<std::uint8_t, 2>{255, 1}), 0);
}

TEST(SerialBulkFrame, StoreOfModeThree) {
    // Mode 3 is memory 2: EE 11 02, the image, 00, checksum of bytes 3..829.
    ParameterImage pi;
    pi.loadFactoryDefaults();
    const SerialFrame f = serialBulkFrame(2, pi.deviceImage());
    // 831 = 3 header bytes + 826 image bytes + one 00 + one checksum byte.
    ASSERT_EQ(f.size(), 831u);
    EXPECT_EQ(f[0], 0xEE);
    EXPECT_EQ(f[1], 0x11);
    EXPECT_EQ(f[2], 0x02);
    EXPECT_TRUE(std::equal(pi.deviceImage().begin(), pi.deviceImage().end(), f.begin() + 3));
    EXPECT_EQ(f[829], 0);
    unsigned sum = 0;
    for (std::size_t i = 3; i <= 829; ++i)
        sum += f[i];
    EXPECT_EQ(f[830], sum % 256);
    EXPECT_EQ(f[830], byteSum(pi.deviceImage())); // the 00 adds nothing
}

TEST(TcpBulkFrames, SplitTheImageAt512WithoutChecksum) {
    const DeviceImageBytes img = patternImage();
    const TcpFrameA a = tcpFrameA(9, img);
    const TcpFrameB b = tcpFrameB(9, img);
    // 517 = 3 header bytes + image bytes 0..511 + two zeros; 319 = 3 header bytes + the remaining
    // 314 bytes + two zeros, and 512 + 314 = 826.
    ASSERT_EQ(a.size(), 517u);
    ASSERT_EQ(b.size(), 319u);
    EXPECT_EQ((std::array<std::uint8_t, 3>{a[0], a[1], a[2]}), (std::array<std::uint8_t, 3>{0xEE, 0x11, 9}));
    EXPECT_EQ((std::array<std::uint8_t, 3>{b[0], b[1], b[2]}), (std::array<std::uint8_t, 3>{0xEE, 0x12, 9}));
    EXPECT_EQ(a[515], 0);
    EXPECT_EQ(a[516], 0);
    EXPECT_EQ(b[317], 0);
    EXPECT_EQ(b[318], 0);
    // Rejoining both payloads must give the image back exactly, so no byte is lost or doubled at
    // the split.
    DeviceImageBytes joined{};
    std::copy(a.begin() + 3, a.begin() + 515, joined.begin());
    std::copy(b.begin() + 3, b.begin() + 317, joined.begin() + 512);
    EXPECT_EQ(joined, img);
}

TEST(ImageFrame, HeaderImageAndSumOfTheImage) {
    const DeviceImageBytes img = patternImage();
    const ImageFrame f = imageFrame(img);
    // 829 = 2 header bytes + 826 image bytes + one sum byte that covers only the image.
    ASSERT_EQ(f.size(), 829u);
    EXPECT_EQ(f[0], 0xEE);
    EXPECT_EQ(f[1], 0x04);
    EXPECT_TRUE(std::equal(img.begin(), img.end(), f.begin() + 2));
    EXPECT_EQ(f[828], byteSum(img));
}

struct BypassCase {
    const char* name;
    std::vector<int> inBypassed, outBypassed;
    std::set<std::size_t> flatBytes; // image offsets that must read 18
};

std::ostream& operator<<(std::ostream& os, const BypassCase& c) { return os << c.name; }

class FlatGains : public ::testing::TestWithParam<BypassCase> {};

TEST_P(FlatGains, OnlyTheBypassedGainsReadFlat) {
    const BypassCase& c = GetParam();
    const DeviceImageBytes img = patternImage();
    BypassFlags in{}, out{};
    for (int ch : c.inBypassed)
        in[static_cast<std::size_t>(ch)] = true;
    for (int ch : c.outBypassed)
        out[static_cast<std::size_t>(ch)] = true;
    // Listed offsets must read 18 and every other byte must keep its pattern value, so a flattened
    // byte in the wrong place, or one too many or too few, fails.
    const DeviceImageBytes sent = imageWithFlatGains(img, in, out);
    for (std::size_t i = 0; i < img.size(); ++i) {
        if (c.flatBytes.count(i))
            EXPECT_EQ(sent[i], 18) << "byte " << i;
        else
            EXPECT_EQ(sent[i], img[i]) << "byte " << i;
    }
    EXPECT_EQ(img, patternImage()); // the program's image keeps its gains
}

// range(57, 3, 5) gives {57, 60, 63, 66, 69}.
std::set<std::size_t> range(std::size_t first, std::size_t step, std::size_t count) {
    std::set<std::size_t> s;
    for (std::size_t k = 0; k < count; ++k)
        s.insert(first + step * k);
    return s;
}

std::set<std::size_t> both(std::set<std::size_t> a, const std::set<std::size_t>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Each input has five bytes three apart, starting at 57 plus 15 per input (input 7: 57 + 105 =
// 162). Each output has fifteen, starting at 377 plus 45 per output (output 7: 377 + 315 = 692;
// output 3: 512).
INSTANTIATE_TEST_SUITE_P(
    Bypass, FlatGains,
    ::testing::Values(BypassCase{"NothingBypassed", {}, {}, {}},
                      // input 2 (shown as input 3): bytes 87, 90, 93, 96, 99
                      BypassCase{"InputTwo", {2}, {}, {87, 90, 93, 96, 99}},
                      BypassCase{"FirstAndLastInput", {0, 7}, {}, both(range(57, 3, 5), range(162, 3, 5))},
                      // output 0: bytes 377 .. 419 in steps of 3
                      BypassCase{"OutputZero", {}, {0}, range(377, 3, 15)},
                      BypassCase{"LastOutput", {}, {7}, range(692, 3, 15)},
                      BypassCase{"InputAndOutput", {4}, {3}, both(range(117, 3, 5), range(512, 3, 15))}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TestPatternFrames, CountingPatternForMemoryThree) {
    const TcpFrames t = testPatternFrames();
    EXPECT_EQ((std::array<std::uint8_t, 3>{t.a[0], t.a[1], t.a[2]}), (std::array<std::uint8_t, 3>{0xEE, 0x11, 3}));
    EXPECT_EQ((std::array<std::uint8_t, 3>{t.b[0], t.b[1], t.b[2]}), (std::array<std::uint8_t, 3>{0xEE, 0x12, 3}));
    EXPECT_EQ(t.a[3], 0);
    // Part A counts 0 to 255 twice over image offsets 0..511.
    EXPECT_EQ(t.a[3 + 255], 255);
    EXPECT_EQ(t.a[3 + 256], 0);
    EXPECT_EQ(t.a[3 + 511], 255);
    EXPECT_EQ(t.a[515], 0);
    EXPECT_EQ(t.a[516], 0);
    // The checked part B values fit 255 minus i mod 255: for example, 826 mod 255 = 61 gives 194.
    EXPECT_EQ(t.b[3], 253);         // i = 512: 255 - 2
    EXPECT_EQ(t.b[3 + 253], 255);   // i = 765 = 3 * 255
    EXPECT_EQ(t.b[3 + 254], 254);   // i = 766
    EXPECT_EQ(t.b[317], 194);       // i = 826 runs into the trailer
    EXPECT_EQ(t.b[318], 0);
}

} // namespace
} // namespace qr
