#include "link/LinkSession.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakeTransport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace qr {
namespace {

using test::bytes;
using test::FakeTransport;

// The fake port the panel's tests send through judges the framing of every
// packet, so a test whose code frames one badly fails, saying which.

TEST(FakeTransport, PacketsOfTheSendPathPassAsTheirPayloads) {
    FakeTransport serial(Transport::Kind::Serial);
    LinkSession session;
    session.setSerialTransport(&serial);
    session.resumeSends();
    session.assumeOnline();
    session.useSerialPath();
    session.SendOut(7, 1, 2, 81, 0);
    session.SendOut(0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
    int others = 0;
    EXPECT_EQ(serial.takePayloads(&others),
              (std::vector<Payload>{{7, 1, 2, 81, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}));
    EXPECT_EQ(others, 0);
}

TEST(FakeTransport, AWrongHeaderFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            FakeTransport tcp(Transport::Kind::Tcp);
            tcp.write(bytes({0xEF, 7, 1, 2, 81, 0, 91}));
        },
        "badly framed packet EF 07 01 02 51 00 5B: header EF, expected EE");
}

TEST(FakeTransport, AWrongChecksumFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            FakeTransport tcp(Transport::Kind::Tcp);
            tcp.write(bytes({0xEE, 7, 1, 2, 81, 0, 90}));
        },
        "checksum 5A, the payload sums to 5B");
    // the sum is taken modulo 256
    EXPECT_NONFATAL_FAILURE(FakeTransport::checkFraming(bytes({0xEE, 0xFF, 0xFF, 0, 0, 0, 0xFF})),
                            "the payload sums to FE");
}

TEST(FakeTransport, WritesOfOtherLengthsAreNoPackets) {
    FakeTransport tcp(Transport::Kind::Tcp);
    // a bulk frame's part, which has its own framing
    EXPECT_TRUE(tcp.write(bytes({0x55, 1, 2, 3, 4, 5, 6, 7})));
    int others = 0;
    EXPECT_TRUE(tcp.takePayloads(&others).empty());
    EXPECT_EQ(others, 1);
}

} // namespace
} // namespace qr
