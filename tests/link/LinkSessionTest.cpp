/*
 * Drives LinkSession against fake serial and socket transports and checks how it probes, links,
 * receives and stores images, times out and loses its link, using the bytes the fakes record and
 * the signals the session emits. Each test starts from factory defaults with both transports
 * attached. It picks a target with selectTarget, calls link, then feeds the unit's replies through
 * receive or, for TCP, through finishConnect. Timer slots such as Timer1_Timer and Timer3_Timer
 * are called directly rather than waited for, so each call is one tick. Parameterised suites cover
 * each way a link can go away and which stores report an unconfirmed memory; the last two tests
 * check target text parsing on its own.
 */
#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/BulkFrames.h"
#include "core/protocol/Catalogue.h"
#include "link/LinkSession.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakeSocket.h"
#include "tests/support/FakeTransport.h"

#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace qr {
namespace {

using test::FakeSocket;
using test::FakeTransport;

using test::bytes;
using test::packet;
// Shared reply bytes from the test support code, held by reference: the unit's answer to a probe,
// its store acknowledgement, and the acknowledgement after which a TCP store sends its second
// part.
const QByteArray& kAnswer = test::kLinkAnswerBytes;
const QByteArray& kStored = test::kStoreAckBytes;
const QByteArray& kTakeB = test::kPartAAckBytes;

// Builds the bytes of an image frame for image; a nonzero checksumDelta shifts the checksum byte
// so it no longer matches, as the checksum test does with 3.
QByteArray frameOf(const ParameterImage& image, int checksumDelta = 0) {
    return test::imageFrameOf(image, checksumDelta);
}

class Session : public ::testing::Test {
protected:
    // Both transports are given to the session before any test runs, so a test chooses between
    // them only through the target text it selects.
    Session() {
        image.loadFactoryDefaults();
        session.setSerialTransport(&serial);
        session.setTcpTransport(&socket);
        session.resumeSends();
    }
    // What the panel stores: its image, bypassed equalisers flat.
    DeviceImageBytes toStore() const {
        // The panel's image is not changed here; only the returned bytes carry the flattened
        // gains, which the serial store test checks on both sides.
        return imageWithFlatGains(image.deviceImage(), bypass.InEqBypass, bypass.OutEqBypass);
    }
    // The ASSERT returns from this helper only, so a caller keeps running even when the name was
    // not read as a serial target.
    void linkSerial() {
        ASSERT_EQ(session.selectTarget(QStringLiteral("ttyUSB0")), LinkSession::Selection::Serial);
        session.link();
    }

    ParameterImage image;
    EqBypass bypass;
    FakeTransport serial{Transport::Kind::Serial};
    FakeSocket socket;
    // Declared after the transports it points at, so it is constructed after them and destroyed
    // before them.
    LinkSession session;
};

// A serial link writes exactly one probe and then waits offline with Timer1 running until the
// answer arrives.
TEST_F(Session, SerialLinkProbesAndWaitsForTheAnswer) {
    linkSerial();
    ASSERT_EQ(serial.written.size(), 1);
    EXPECT_EQ(serial.written[0], packet(kLinkProbe));
    EXPECT_FALSE(session.Online());
    EXPECT_TRUE(session.Timer1()->isActive());
}

// Two bytes alone must not complete the answer, so partial reads are buffered; the rest then
// links, stops Timer1 and writes the image request as the second packet.
TEST_F(Session, AnswerSplitOverTwoReadsLinksAndRequestsTheImage) {
    linkSerial();
    QSignalSpy answered(&session, &LinkSession::linkAnswered);
    serial.receive(kAnswer.left(2));
    EXPECT_EQ(answered.count(), 0);
    serial.receive(kAnswer.mid(2));
    ASSERT_EQ(answered.count(), 1);
    EXPECT_TRUE(answered[0][0].toBool()); // first answer: "success!"
    EXPECT_TRUE(session.Online());
    EXPECT_FALSE(session.Timer1()->isActive());
    ASSERT_EQ(serial.written.size(), 2);
    EXPECT_EQ(serial.written[1], packet(imageRequest(20)));
}

// An answer that arrives while already online reports false on linkAnswered but is not ignored:
// the image request still goes out.
TEST_F(Session, AnswerWhileOnlineStillRequestsTheImage) {
    linkSerial();
    session.assumeOnline(); // as after start-up on the first port
    QSignalSpy answered(&session, &LinkSession::linkAnswered);
    serial.receive(kAnswer);
    ASSERT_EQ(answered.count(), 1);
    EXPECT_FALSE(answered[0][0].toBool());
    EXPECT_EQ(serial.written.last(), packet(imageRequest(20)));
}

// Calling the Timer1 slot stands in for the probe period running out; the session stays offline
// and the timer is stopped.
TEST_F(Session, ProbeTimeOutEntersDemoMode) {
    linkSerial();
    QSignalSpy timedOut(&session, &LinkSession::probeTimedOut);
    session.Timer1_Timer();
    EXPECT_EQ(timedOut.count(), 1);
    EXPECT_FALSE(session.Online());
    EXPECT_FALSE(session.Timer1()->isActive());
}

// Two fields are changed so the unit's image differs from the defaults; imageArrived must carry
// exactly those device image bytes, compared element by element over the arrived length.
TEST_F(Session, CorrectImageIsReportedWithItsBytes) {
    linkSerial();
    serial.receive(kAnswer);
    ParameterImage unit;
    unit.loadFactoryDefaults();
    unit.set(field::outEqGain(3, 4), 27);
    unit.set(field::masterLevel(), 44);
    std::optional<DeviceImageBytes> arrived;
    QObject::connect(&session, &LinkSession::imageArrived, [&](const DeviceImageBytes& b) { arrived = b; });
    QSignalSpy received(&session, &LinkSession::imageReceived);
    serial.receive(frameOf(unit));
    EXPECT_EQ(received.count(), 1);
    ASSERT_TRUE(arrived.has_value());
    EXPECT_TRUE(std::equal(arrived->begin(), arrived->end(), unit.deviceImage().begin()));
}

// frameOf with delta 3 raises the checksum byte by 3, so the session's own sum is the received
// byte minus 3, wrapped into 0..255; a received 1 gives a computed 254. checksumError carries the
// received sum first and the computed one second, and no imageArrived and no change to the
// fixture's image may follow.
TEST_F(Session, WrongChecksumLeavesTheImageAndReportsBothSums) {
    linkSerial();
    serial.receive(kAnswer);
    ParameterImage unit;
    unit.loadFactoryDefaults();
    unit.set(field::masterLevel(), 44);
    const ParameterImage before = image;
    QSignalSpy bad(&session, &LinkSession::checksumError);
    int applied = 0;
    QObject::connect(&session, &LinkSession::imageArrived, [&] { ++applied; });
    const QByteArray frame = frameOf(unit, 3);
    serial.receive(frame);
    ASSERT_EQ(bad.count(), 1);
    const int computed = static_cast<std::uint8_t>(frame.back()) - 3;
    EXPECT_EQ(bad[0][0].toInt(), static_cast<std::uint8_t>(frame.back()));
    EXPECT_EQ(bad[0][1].toInt(), (computed + 256) % 256);
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(image, before);
}

TEST_F(Session, SerialStoreIsOneFrameWithFlatGainsOfBypassedEqualisers) {
    linkSerial();
    session.assumeOnline();
    serial.written.clear();
    image.set(field::inEqGain(2, 3), 25);
    bypass.InEqBypass[2] = true;
    // Memory 2 is stored with input equaliser 2 bypassed while band 3 of that channel holds 25.
    session.WriteImage(2, toStore());
    ASSERT_EQ(serial.written.size(), 1);
    const QByteArray frame = serial.written[0];
    // Over serial the store is a single 831-byte frame whose header is 0xEE 0x11 and the memory
    // number; byte 829 must be zero.
    ASSERT_EQ(frame.size(), 831);
    EXPECT_EQ(frame.left(3), bytes({0xEE, 0x11, 0x02}));
    EXPECT_EQ(frame[829], 0);
    // The checksum in byte 830 is the low eight bits of the sum of bytes 3 through 829, so the
    // 3-byte header is left out.
    int sum = 0;
    for (int i = 3; i < 830; ++i)
        sum += static_cast<std::uint8_t>(frame[i]);
    EXPECT_EQ(static_cast<std::uint8_t>(frame[830]), sum % 256);
    // Field offsets count from the end of the 3-byte header; every one of the five bands of the
    // bypassed channel must go out as the flat value 18.
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ(frame[3 + int(field::inEqGain(2, b).offset())], 18) << b;
    EXPECT_EQ(image.get(field::inEqGain(2, 3)), 25); // the program keeps the real gain
    EXPECT_TRUE(session.Text2().isEmpty());
}

TEST_F(Session, TcpStoreSendsPartBOnlyAfterTheUnitTookPartA) {
    // A port after the colon overrides the default one; the host and port are handed to the socket
    // at selection time.
    session.selectTarget(QStringLiteral("127.0.0.2:9000"));
    EXPECT_EQ(socket.remoteHost(), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(socket.remotePort(), 9000);
    session.link();
    EXPECT_EQ(socket.connects, 1);
    socket.finishConnect(true);
    ASSERT_EQ(socket.written.size(), 1); // the probe from the connect event
    socket.receive(kAnswer);
    socket.written.clear();

    // Over TCP the same store is split in two: a 517-byte part with 0x11 in its header goes first,
    // and the 319-byte part with 0x12 is written only after the part A acknowledgement arrives.
    session.WriteImage(0, toStore());
    ASSERT_EQ(socket.written.size(), 1);
    EXPECT_EQ(socket.written[0].size(), 517);
    EXPECT_EQ(socket.written[0].left(3), bytes({0xEE, 0x11, 0x00}));
    socket.receive(kTakeB);
    ASSERT_EQ(socket.written.size(), 2);
    EXPECT_EQ(socket.written[1].size(), 319);
    EXPECT_EQ(socket.written[1].left(3), bytes({0xEE, 0x12, 0x00}));
}

// One read holds a store acknowledgement followed by an answer. The socket path handles the
// acknowledgement and discards the rest of that read, while the serial path goes on to parse the
// answer as well, so storeAcknowledged reaches 2 but linkAnswered only 1.
TEST_F(Session, TcpDropsTheRestOfAReadAfterTheStoreAckSerialDoesNot) {
    session.selectTarget(QStringLiteral("127.0.0.2"));
    // Without a port in the text the session's kDefaultTcpPort is used.
    EXPECT_EQ(socket.remotePort(), kDefaultTcpPort);
    session.link();
    socket.finishConnect(true);
    QSignalSpy stored(&session, &LinkSession::storeAcknowledged);
    QSignalSpy answered(&session, &LinkSession::linkAnswered);
    socket.receive(kStored + kAnswer);
    EXPECT_EQ(stored.count(), 1);
    EXPECT_EQ(answered.count(), 0);

    linkSerial();
    serial.receive(kStored + kAnswer);
    EXPECT_EQ(stored.count(), 2);
    EXPECT_EQ(answered.count(), 1);
}

TEST_F(Session, DataFromOurOwnAddressIsIgnored) {
    session.selectTarget(QStringLiteral("127.0.0.1"));
    session.link();
    // With the peer address equal to the local one, the reply looks like the session's own traffic
    // and is dropped, so the answer links nothing.
    socket.peer = socket.local;
    socket.finishConnect(true);
    QSignalSpy answered(&session, &LinkSession::linkAnswered);
    socket.receive(kAnswer);
    EXPECT_EQ(answered.count(), 0);
}

TEST_F(Session, LinkOnAConnectedSocketProbesTwice) {
    session.selectTarget(QStringLiteral("127.0.0.2"));
    session.link();
    socket.finishConnect(true);
    socket.written.clear();
    // link on a socket that is already connected writes the probe twice, as the two recorded
    // packets show.
    session.link();
    ASSERT_EQ(socket.written.size(), 2);
    EXPECT_EQ(socket.written[0], packet(kLinkProbe));
    EXPECT_EQ(socket.written[1], packet(kLinkProbe));
}

TEST_F(Session, LinkOnASocketInAnotherStateClosesItOnly) {
    session.selectTarget(QStringLiteral("127.0.0.2"));
    session.link(); // connecting
    QSignalSpy label6(&session, &LinkSession::socketReported);
    // A second link while the first connect is still pending does not connect again: it closes the
    // socket, reports the socket state once with the value 0, and leaves Timer1 stopped.
    session.link();
    EXPECT_EQ(socket.state(), SocketTransport::Closed);
    ASSERT_EQ(label6.count(), 1);
    EXPECT_EQ(label6[0][0].value<LinkSession::SocketReport>(), LinkSession::SocketReport::State);
    EXPECT_EQ(label6[0][1].toInt(), 0);
    EXPECT_FALSE(session.Timer1()->isActive());
}

TEST_F(Session, ConnectEventMessages) {
    session.selectTarget(QStringLiteral("127.0.0.2"));
    session.link();
    QSignalSpy label6(&session, &LinkSession::socketReported);
    // A failed connect is reported as an Error and no probe goes out, unlike the successful
    // connect event, which writes one.
    socket.finishConnect(false);
    ASSERT_EQ(label6.count(), 1);
    EXPECT_EQ(label6[0][0].value<LinkSession::SocketReport>(), LinkSession::SocketReport::Error);
    EXPECT_TRUE(socket.written.isEmpty());
}

TEST_F(Session, RecallRequestsTheMemoryAndCountsDown) {
    linkSerial();
    serial.receive(kAnswer);
    serial.written.clear();
    // A wait of 10 counts down on Timer3: ten ticks bring CountDown to 0 with no time-out yet, and
    // the eleventh reports waitTimedOut with the Recall action and waitEnded, stopping the timer.
    session.startWait(LinkSession::WaitAction::Recall, 10);
    session.RequestImage(9);
    // The requested memory, 9, travels as the third byte of the recall request.
    EXPECT_EQ(serial.written.last(), packet({16, 1, 9, 0, 0}));
    QSignalSpy timedOut(&session, &LinkSession::waitTimedOut);
    QSignalSpy ended(&session, &LinkSession::waitEnded);
    for (int tick = 0; tick < 10; ++tick)
        session.Timer3_Timer();
    EXPECT_EQ(session.CountDown(), 0);
    EXPECT_EQ(timedOut.count(), 0);
    session.Timer3_Timer(); // the eleventh tick ends the wait
    ASSERT_EQ(timedOut.count(), 1);
    EXPECT_EQ(timedOut[0][0].value<LinkSession::WaitAction>(), LinkSession::WaitAction::Recall);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(session.Timer3()->isActive());
}

TEST_F(Session, MessageBoxDuringAReplyKeepsLaterBytesInOrder) {
    linkSerial();
    // A handler that runs a nested event loop (as a message box does) and
    // receives more data meanwhile must not re-enter the parser.
    bool nested = false;
    // The handler feeds a store acknowledgement before it returns. The session must finish the
    // answer first and still handle the nested bytes afterwards, so linked and storeAcknowledged
    // each fire once.
    QObject::connect(&session, &LinkSession::linkAnswered, [&] {
        if (!nested) {
            nested = true;
            serial.receive(kStored);
        }
    });
    QSignalSpy stored(&session, &LinkSession::storeAcknowledged);
    QSignalSpy linked(&session, &LinkSession::linked);
    serial.receive(kAnswer);
    EXPECT_EQ(linked.count(), 1);
    EXPECT_EQ(stored.count(), 1);
}

TEST_F(Session, ProbeTimeOutIsDemoModeBeforeTheBoxOpens) {
    linkSerial();
    EXPECT_EQ(session.linkState(), LinkState::Probing);
    bool demoFirst = false;
    // The handler runs while probeTimedOut is emitted, so it sees whether the session is already
    // offline in Demo state at that moment.
    QObject::connect(&session, &LinkSession::probeTimedOut, [&] {
        demoFirst = !session.Online() && session.linkState() == LinkState::Demo;
    });
    session.Timer1_Timer();
    EXPECT_TRUE(demoFirst);
}

TEST_F(Session, AnswerLinksAndRequestsTheImageBeforeTheSuccessBox) {
    linkSerial();
    bool linkedFirst = false;
    // Checked inside the handler: by the time linkAnswered is emitted, the session must already be
    // online and Linked and the image request already written.
    QObject::connect(&session, &LinkSession::linkAnswered, [&] {
        linkedFirst = session.Online() && session.linkState() == LinkState::Linked &&
                      serial.written.last() == packet(imageRequest(20));
    });
    serial.receive(kAnswer);
    EXPECT_TRUE(linkedFirst);
}

TEST_F(Session, ImageEndsTheWaitBeforeTheSuccessIsAnnounced) {
    linkSerial();
    serial.receive(kAnswer);
    session.startWait(LinkSession::WaitAction::Update, 2);
    session.RequestImage(20);
    bool waitOver = false;
    // With an Update wait running, the image must stop Timer3 and clear the wait action before
    // imageReceived is emitted. Later ticks then find no wait and give no waitTimedOut.
    QObject::connect(&session, &LinkSession::imageReceived, [&] {
        waitOver = !session.Timer3()->isActive() &&
                   session.waitAction() == LinkSession::WaitAction::None;
    });
    QSignalSpy timedOut(&session, &LinkSession::waitTimedOut);
    serial.receive(frameOf(image));
    EXPECT_TRUE(waitOver);
    for (int tick = 0; tick < 5; ++tick)
        session.Timer3_Timer(); // late ticks give no second verdict
    EXPECT_EQ(timedOut.count(), 0);
}

// The unit's side of a link goes away, by each way a transport reports it.
struct LossCase {
    // name labels the instance; tcp picks the socket over the serial port; withError chooses an
    // injected error over a plain drop; detail is the text linkLost must carry, empty for a drop.
    const char* name;
    bool tcp;
    bool withError;
    const char* detail;
};

class LostLink : public Session, public ::testing::WithParamInterface<LossCase> {};

// Links over the chosen transport and then loses it. Expects Lost with one state change and one
// linkLost, no probe time-out, both transports closed and SendOut writing nothing; one more link
// must then reconnect or reopen, probe and link again.
TEST_P(LostLink, EndsTheLinkQuietlyAndLinkingAgainWorks) {
    const LossCase c = GetParam();
    if (c.tcp) {
        session.selectTarget(QStringLiteral("127.0.0.2"));
        session.link();
        socket.finishConnect(true);
        socket.receive(kAnswer);
    } else {
        linkSerial();
        serial.receive(kAnswer);
    }
    ASSERT_EQ(session.linkState(), LinkState::Linked);
    ASSERT_TRUE(session.Online());
    QSignalSpy lost(&session, &LinkSession::linkLost);
    QSignalSpy states(&session, &LinkSession::linkStateChanged);
    QSignalSpy timedOut(&session, &LinkSession::probeTimedOut);
    if (c.tcp)
        c.withError ? socket.injectError(QString::fromLatin1(c.detail)) : socket.dropConnection();
    else
        c.withError ? serial.injectError(QString::fromLatin1(c.detail)) : serial.dropConnection();

    EXPECT_FALSE(session.Online());
    EXPECT_EQ(session.linkState(), LinkState::Lost);
    ASSERT_EQ(lost.count(), 1);
    EXPECT_EQ(lost[0][0].toString(), QString::fromLatin1(c.detail));
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(timedOut.count(), 0);
    EXPECT_FALSE(serial.isOpen());
    EXPECT_EQ(socket.state(), SocketTransport::Closed);

    // Nothing more goes out until the user links again.
    serial.written.clear();
    socket.written.clear();
    session.SendOut(13, 1, 0, 70, 0);
    EXPECT_TRUE(serial.written.isEmpty());
    EXPECT_TRUE(socket.written.isEmpty());

    session.link(); // one click links again
    if (c.tcp) {
        EXPECT_EQ(socket.connects, 2);
        socket.finishConnect(true);
        ASSERT_EQ(socket.written.size(), 1);
        EXPECT_EQ(socket.written[0], packet(kLinkProbe));
        socket.receive(kAnswer);
    } else {
        EXPECT_TRUE(serial.isOpen());
        ASSERT_EQ(serial.written.size(), 1);
        EXPECT_EQ(serial.written[0], packet(kLinkProbe));
        serial.receive(kAnswer);
    }
    EXPECT_EQ(session.linkState(), LinkState::Linked);
    EXPECT_TRUE(session.Online());
}

// The name field of each row becomes the instance's test name.
INSTANTIATE_TEST_SUITE_P(
    Ways, LostLink,
    ::testing::Values(LossCase{"TcpPeerClosed", true, false, ""},
                      LossCase{"TcpError", true, true, "Connection reset by peer"},
                      LossCase{"SerialHungUp", false, false, ""},
                      LossCase{"SerialError", false, true, "Input/output error"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Session, TransportNotInUseGoingAwayChangesNothing) {
    linkSerial();
    serial.receive(kAnswer);
    QSignalSpy lost(&session, &LinkSession::linkLost);
    // Dropping the socket while linked over serial must emit nothing and keep the link.
    socket.dropConnection();
    EXPECT_EQ(lost.count(), 0);
    EXPECT_TRUE(session.Online());
    EXPECT_EQ(session.linkState(), LinkState::Linked);
}

TEST_F(Session, LossInDemoModeOnlyClosesTheTransport) {
    linkSerial();
    // The probe time-out puts the session in Demo; a serial error then closes the port without
    // linkLost and without leaving Demo.
    session.Timer1_Timer();
    QSignalSpy lost(&session, &LinkSession::linkLost);
    serial.injectError();
    EXPECT_EQ(lost.count(), 0);
    EXPECT_EQ(session.linkState(), LinkState::Demo);
    EXPECT_FALSE(serial.isOpen());
}

// Which stores end with the unit's silence reported.
struct StoreCase {
    const char* name;
    // online chooses an answered probe over a probe time-out; acknowledged feeds a store
    // acknowledgement; reported is the memory storeUnconfirmed must carry, or -1 for no signal.
    bool online;
    bool acknowledged;
    int reported; // memory reported unconfirmed, -1 for none
};

class StoreConfirmation : public Session, public ::testing::WithParamInterface<StoreCase> {};

// Memory 6 is stored and a 5-tick Store wait begins. Six ticks time it out once in every case, and
// storeUnconfirmed fires with 6 only when linked and unacknowledged.
TEST_P(StoreConfirmation, OnlyASentStoreWithoutAcknowledgementIsReported) {
    const StoreCase c = GetParam();
    linkSerial();
    if (c.online)
        serial.receive(kAnswer);
    else
        session.Timer1_Timer();
    QSignalSpy unconfirmed(&session, &LinkSession::storeUnconfirmed);
    QSignalSpy timedOut(&session, &LinkSession::waitTimedOut);
    session.WriteImage(6, toStore());
    session.startWait(LinkSession::WaitAction::Store, 5);
    if (c.acknowledged)
        serial.receive(kStored);
    for (int tick = 0; tick < 6; ++tick)
        session.Timer3_Timer();
    EXPECT_EQ(timedOut.count(), 1);
    if (c.reported < 0) {
        EXPECT_EQ(unconfirmed.count(), 0);
    } else {
        ASSERT_EQ(unconfirmed.count(), 1);
        EXPECT_EQ(unconfirmed[0][0].toInt(), c.reported);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreConfirmation,
                         ::testing::Values(StoreCase{"LinkedNoAck", true, false, 6},
                                           StoreCase{"LinkedAck", true, true, -1},
                                           StoreCase{"DemoMode", false, false, -1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LinkTargetParse, NamesTransportAndAddress) {
    using K = LinkTarget::Kind;
    struct Row {
        const char* text;
        K kind;
        const char* host;
        quint16 port;
    };
    // Rows give text, kind, host and TCP port, with 8233 as the default. A port of 0 or a named
    // host leaves the whole text as host with the default port, an out-of-range dotted address is
    // Invalid, and leading zeros in an octet are dropped.
    const Row rows[] = {
        {"NONE", K::None, "", 0},
        {"ttyUSB0", K::Serial, "", 0},
        {"/dev/pts/4", K::Serial, "", 0},
        {"192.168.1.7", K::Network, "192.168.1.7", 8233},
        {"127.0.0.2:9100", K::Network, "127.0.0.2", 9100},
        {"127.0.0.2:0", K::Network, "127.0.0.2:0", 8233},
        {"unit.local:9100", K::Network, "unit.local:9100", 8233},
        // a '/' names a device, whatever else the name holds
        {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", K::Serial, "", 0},
        // digits and full stops are an address or nothing: never a name
        {"999.1.1.1", K::Invalid, "", 0},
        {"127.0.0", K::Invalid, "", 0},
        {"192.168.001.007", K::Network, "192.168.1.7", 8233},
    };
    for (const Row& r : rows) {
        const LinkTarget t = LinkTarget::parse(QString::fromLatin1(r.text), 8233);
        EXPECT_EQ(t.kind, r.kind) << r.text;
        EXPECT_EQ(t.host, QString::fromLatin1(r.host)) << r.text;
        EXPECT_EQ(t.tcpPort, r.port) << r.text;
        // A serial target keeps the whole text as its port name, even a path with colons in it.
        if (r.kind == K::Serial) {
            EXPECT_EQ(t.port, QString::fromLatin1(r.text));
        }
    }
}

TEST(NetworkTarget, AddressWithOptionalPort) {
    using P = std::pair<QString, quint16>;
    EXPECT_EQ(LinkSession::parseNetworkTarget(QStringLiteral("192.168.1.7"), 8233),
              P(QStringLiteral("192.168.1.7"), 8233));
    EXPECT_EQ(LinkSession::parseNetworkTarget(QStringLiteral("127.0.0.2:9100"), 8233),
              P(QStringLiteral("127.0.0.2"), 9100));
    // A port above 65535 is not split off: the whole text stays as host, with the default port.
    EXPECT_EQ(LinkSession::parseNetworkTarget(QStringLiteral("127.0.0.2:99999"), 8233),
              P(QStringLiteral("127.0.0.2:99999"), 8233));
    EXPECT_TRUE(LinkSession::isNetworkTarget(QStringLiteral("10.0.0.1")));
    // A device path and a bare port name both count as serial, not network, targets.
    EXPECT_FALSE(LinkSession::isNetworkTarget(QStringLiteral("/dev/pts/3")));
    EXPECT_FALSE(LinkSession::isNetworkTarget(QStringLiteral("COM3")));
}

} // namespace
} // namespace qr
