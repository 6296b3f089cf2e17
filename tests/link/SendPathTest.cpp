/*
 * Drives LinkSession::SendOut against two fake transports to pin down where a five-value packet
 * goes. The fixture wires a serial and a TCP fake, allows sends and assumes the unit is online, so
 * each test only picks a path. Together, the send, online and path settings decide whether Text2
 * shows the packet, which fake receives it and whether packetHandedOver fires. A failed open or
 * write leaves the session on a blocked serial path; later packets still reach Text2 but no
 * transport.
 */
#include "link/LinkSession.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakeTransport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace qr {
namespace {

using test::FakeTransport;

using test::bytes;

class SendPath : public ::testing::Test {
protected:
    SendPath() {
        session.setSerialTransport(&serial);
        session.setTcpTransport(&tcp);
        session.resumeSends();
        session.assumeOnline();
    }
    void selectSerial() {
        session.useSerialPath();
    }
    void selectTcp() {
        session.useTcpPath();
    }

    FakeTransport serial{Transport::Kind::Serial};
    FakeTransport tcp{Transport::Kind::Tcp};
    LinkSession session;
};

TEST_F(SendPath, LinkProbeTextAndPacket) {
    selectSerial();
    session.SendOut(16, 0, 0, 0, 0);
    // The frame is 0xEE, the five values, then their byte sum: 16+0+0+0+0 gives 0x10. Text2 shows
    // the same bytes in hex.
    EXPECT_EQ(session.Text2(), QStringLiteral("EE 10 0 0 0 0 10  0\r\n"));
    ASSERT_EQ(serial.written.size(), 1);
    EXPECT_EQ(serial.written[0], bytes({0xEE, 0x10, 0, 0, 0, 0, 0x10}));
    EXPECT_TRUE(tcp.written.isEmpty());
}

TEST_F(SendPath, SerialOpensAClosedPortBeforeWriting) {
    selectSerial();
    EXPECT_FALSE(serial.isOpen());
    // The fake starts closed, so the one open counted here is made by SendOut itself before it
    // writes.
    session.SendOut(13, 2, 1, 1, 0);
    EXPECT_EQ(serial.opens, 1);
    EXPECT_EQ(serial.written.size(), 1);
}

TEST_F(SendPath, TcpSendsWhenUseSerialIsFalse) {
    selectTcp();
    session.SendOut(16, 1, 20, 0, 0);
    ASSERT_EQ(tcp.written.size(), 1);
    // Checksum traced: 0x10 + 0x01 + 0x14 = 0x25.
    EXPECT_EQ(tcp.written[0], bytes({0xEE, 0x10, 0x01, 0x14, 0, 0, 0x25}));
    EXPECT_TRUE(serial.written.isEmpty());
}

// Flag combinations: which transport gets the packet, and whether Text2 shows it.
struct FlagCase {
    const char* name;
    bool sendEnabled, online, useSerial, serialBlocked;
    bool expectText, expectSerial, expectTcp;
};

class SendFlags : public SendPath, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(SendFlags, DecideDisplayAndTransport) {
    const FlagCase& c = GetParam();
    if (c.sendEnabled)
        session.resumeSends();
    else
        session.holdSends();
    if (c.online)
        session.assumeOnline();
    else
        session.enterDemoMode();
    if (c.useSerial && c.serialBlocked)
        session.useNoPath();
    else if (c.useSerial)
        session.useSerialPath();
    else
        session.useTcpPath();
    QSignalSpy handed(&session, &LinkSession::packetHandedOver);
    session.SendOut(7, 1, 0, 80, 0);
    EXPECT_EQ(!session.Text2().isEmpty(), c.expectText);
    EXPECT_EQ(serial.written.size(), c.expectSerial ? 1 : 0);
    EXPECT_EQ(tcp.written.size(), c.expectTcp ? 1 : 0);
    // packetHandedOver counts only real writes, so it fires exactly when one fake got the packet.
    EXPECT_EQ(handed.count(), (c.expectSerial || c.expectTcp) ? 1 : 0);
    // nothing here is an error: the flags stay as they were
    EXPECT_EQ(session.UseSerial(), c.useSerial);
    EXPECT_EQ(session.SerialBlocked(), c.serialBlocked);
}

// Only an online session with sends allowed and a usable path writes. Demo mode and a blocked
// serial path still fill Text2, and held sends leave it empty.
INSTANTIATE_TEST_SUITE_P(
    AllCombinations, SendFlags,
    ::testing::Values(
        FlagCase{"serial", true, true, true, false, true, true, false},
        FlagCase{"tcp", true, true, false, true, true, false, true},
        FlagCase{"noTransport", true, true, true, true, true, false, false},
        FlagCase{"demoSerial", true, false, true, false, true, false, false},
        FlagCase{"demoTcp", true, false, false, true, true, false, false},
        FlagCase{"refreshing", false, true, true, false, false, false, false},
        FlagCase{"refreshingTcp", false, true, false, true, false, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SendPath, RefreshLeavesPreviousText2) {
    selectSerial();
    session.SendOut(16, 0, 0, 0, 0);
    const QString before = session.Text2();
    session.holdSends();
    // With sends held the packet is neither shown nor written, so Text2 keeps the probe's text.
    session.SendOut(7, 1, 0, 3, 0);
    EXPECT_EQ(session.Text2(), before);
    EXPECT_EQ(serial.written.size(), 1);
}

TEST_F(SendPath, TcpErrorSwitchesToTheBlockedSerialPathSilently) {
    selectTcp();
    tcp.failWrite = true;
    QSignalSpy handed(&session, &LinkSession::packetHandedOver);
    // The failed TCP write moves the session onto the serial path and marks it blocked, without
    // emitting packetHandedOver.
    session.SendOut(13, 1, 0, 70, 0);
    EXPECT_TRUE(session.UseSerial());
    EXPECT_TRUE(session.SerialBlocked());
    EXPECT_EQ(handed.count(), 0);

    // later packets are dropped until the link is made again
    tcp.failWrite = false;
    session.SendOut(13, 1, 0, 71, 0);
    EXPECT_TRUE(tcp.written.isEmpty());
    EXPECT_TRUE(serial.written.isEmpty());
    // Text2 still shows the dropped packet: 13, 1, 0, 71, 0 in hex, summing to 0x55.
    EXPECT_EQ(session.Text2(), QStringLiteral("EE D 1 0 47 0 55  1\r\n"));
}

TEST_F(SendPath, SerialOpenOrWriteErrorBlocksTheSerialPath) {
    for (bool failOpen : {true, false}) {
        SCOPED_TRACE(failOpen);
        FakeTransport port{Transport::Kind::Serial};
        // Each round gets a fresh fake, so written holds only what that round sent.
        session.setSerialTransport(&port);
        selectSerial();
        port.failOpen = failOpen;
        port.failWrite = !failOpen;
        session.SendOut(2, 1, 0, 0, 0);
        EXPECT_TRUE(session.SerialBlocked());
        EXPECT_TRUE(session.UseSerial());
        port.failOpen = port.failWrite = false;
        // Even once the fake would work, the blocked path stays blocked for later packets.
        session.SendOut(2, 1, 0, 1, 0);
        EXPECT_TRUE(port.written.isEmpty());
    }
}

TEST_F(SendPath, AbsentTransportBehavesAsAFailingOne) {
    // A session with no transports set takes the same route as failing ones: the TCP path falls
    // back to serial, and serial then blocks.
    LinkSession bare;
    bare.resumeSends();
    bare.assumeOnline();
    bare.useTcpPath();
    bare.SendOut(1, 2, 3, 4, 5);
    EXPECT_TRUE(bare.UseSerial());
    bare.useSerialPath();
    bare.SendOut(1, 2, 3, 4, 5);
    EXPECT_TRUE(bare.SerialBlocked());
}

} // namespace
} // namespace qr
