/*
 * Tests the discovery of units over UDP on loopback addresses. A LoopbackUnit named hub receives
 * the probe and answers it, other LoopbackUnits play more units or echoes, and Discovery keeps
 * what they answer in a table of devices. Replies either arrive as real datagrams sent to the
 * probe's source, or are handed straight to Winsock2_DataArrival with a sender address. A test
 * ends a scan by calling Timer6_Timer itself. After SendDeviceSettings, the next datagram is taken
 * as the settings reply.
 */
#include "core/netconfig/NetCommands.h"
#include "link/Discovery.h"
#include "tests/support/LoopbackUnits.h"

#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace qr {
namespace {

using test::datagramOf;
using test::LoopbackUnit;
using test::unitRecord;
using test::waitFor;

// The computer's own address on loopback; the probe must come from it.
const QHostAddress kComputer(QStringLiteral("127.0.0.1"));

class DiscoveryTest : public ::testing::Test {
protected:
    // Every recordReceived overwrites last, so it holds the newest record reported.
    DiscoveryTest() : hub(QStringLiteral("127.0.0.2")), discovery(test::loopbackOptions(hub)) {
        QObject::connect(&discovery, &Discovery::recordReceived, [this](const NetRecord& r) { last = r; });
    }
    // Starts a scan and takes the probe off the hub.
    void scanAndTakeProbe() {
        ASSERT_TRUE(hub.bound());
        ASSERT_TRUE(discovery.scan()) << qPrintable(discovery.failure().detail);
        QNetworkDatagram probe;
        ASSERT_TRUE(hub.receive(probe));
        // The probe must be exactly the first 40 bytes of ProbeText.
        EXPECT_EQ(probe.data(), QByteArray(ProbeText.data(), 40));
        // Units must answer to the probe's source address and port.
        probeFrom = probe.senderAddress();
        probePort = static_cast<quint16>(probe.senderPort());
    }
    void deliver(const NetRecord& r, const char* sender) {
        // Skips the socket, so the record is handled before this call returns.
        discovery.Winsock2_DataArrival(datagramOf(r), QHostAddress(QLatin1String(sender)));
    }

    NetRecord last; // the last record reported
    LoopbackUnit hub;
    Discovery discovery;
    QHostAddress probeFrom;
    quint16 probePort = 0;
};

// By default the address is that of the interface reaching the probe target; an address given in
// the options takes its place.
TEST_F(DiscoveryTest, TheComputersAddressIsThatOfTheInterfaceReachingTheProbeTarget) {
    EXPECT_EQ(discovery.computerAddress(), QStringLiteral("127.0.0.1"));
    Discovery::Options o = test::loopbackOptions(hub);
    o.computerAddress = QHostAddress(QStringLiteral("127.0.0.7"));
    EXPECT_EQ(Discovery(o).computerAddress(), QStringLiteral("127.0.0.7"));
}

TEST_F(DiscoveryTest, TwoUnitsAnswerInArrivalOrderAndTheOtherSubnetIsMarked) {
    LoopbackUnit other(QStringLiteral("127.0.1.3"));
    ASSERT_TRUE(other.bound());
    QSignalSpy found(&discovery, &Discovery::deviceFound);
    scanAndTakeProbe();
    EXPECT_EQ(probeFrom, kComputer);
    EXPECT_TRUE(discovery.Scanning());
    // The scan stays open while its timer runs.
    EXPECT_TRUE(discovery.Timer6()->isActive());

    hub.sendTo(datagramOf(unitRecord(1, {192, 168, 1, 7})), probeFrom, probePort);
    ASSERT_TRUE(waitFor([&] { return found.count() == 1; }));
    other.sendTo(datagramOf(unitRecord(2, {192, 168, 2, 9})), probeFrom, probePort);
    ASSERT_TRUE(waitFor([&] { return found.count() == 2; }));

    // Each deviceFound carries the entry index and whether the sender lies in another subnet than
    // the computer.
    EXPECT_EQ(found[0], (QList<QVariant>{0, false}));
    EXPECT_EQ(found[1], (QList<QVariant>{1, true})); // 127.0.1.3 against 127.0.0.1
    EXPECT_EQ(discovery.DeviceCount(), 2);
    EXPECT_EQ(DeviceLabelText(discovery.NetDevices(0)), "\r\ndevice IP:192.168.1.7 PORT: 8233");
    EXPECT_EQ(DeviceLabelText(discovery.NetDevices(1)), "\r\ndevice IP:192.168.2.9 PORT: 8233");
    // The last record is reported, for the panel's scratch record.
    EXPECT_EQ(last, unitRecord(2, {192, 168, 2, 9}));
    EXPECT_EQ(discovery.RxText().left(7), QStringLiteral("0 1A 2B"));

    QSignalSpy ended(&discovery, &Discovery::scanEnded);
    // Calling the timer slot ends the scan without waiting for the timer: scanEnded fires once and
    // the timer stops.
    discovery.Timer6_Timer();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(discovery.Scanning());
    EXPECT_FALSE(discovery.Timer6()->isActive());
}

TEST_F(DiscoveryTest, EchoesShortDatagramsAndTheComputerItselfMakeNoEntry) {
    QSignalSpy found(&discovery, &Discovery::deviceFound);
    scanAndTakeProbe();
    // The probe as another machine (or the network) echoes it.
    LoopbackUnit echo(QStringLiteral("127.0.0.3"));
    echo.sendTo(QByteArray(ProbeText.data(), 40), probeFrom, probePort);
    // A record that the computer itself sends.
    LoopbackUnit self(QStringLiteral("127.0.0.1"));
    self.sendTo(datagramOf(unitRecord(3, {192, 168, 1, 3})), probeFrom, probePort);
    // One byte too short.
    echo.sendTo(datagramOf(unitRecord(4, {192, 168, 1, 4})).left(34), probeFrom, probePort);
    // Then a real unit: it is entry 0.
    hub.sendTo(datagramOf(unitRecord(5, {192, 168, 1, 5})), probeFrom, probePort);
    // After the first find, processEvents lets any datagram still queued be handled, so an entry
    // made from one of the ignored datagrams would still show in the counts.
    ASSERT_TRUE(waitFor([&] { return found.count() >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(found.count(), 1);
    EXPECT_EQ(discovery.DeviceCount(), 1);
    EXPECT_EQ(discovery.NetDevices(0).unitAddress(), (Ipv4{192, 168, 1, 5}));
}

TEST_F(DiscoveryTest, AReplyAfterTheScanEndedIsDropped) {
    scanAndTakeProbe();
    discovery.Timer6_Timer();
    QSignalSpy found(&discovery, &Discovery::deviceFound);
    deliver(unitRecord(1, {192, 168, 1, 7}), "127.0.0.2");
    EXPECT_EQ(found.count(), 0);
    EXPECT_EQ(discovery.DeviceCount(), 0);
    EXPECT_EQ(discovery.entryCount(), 0);
    EXPECT_TRUE(discovery.RxText().isEmpty());
}

// A second scan refills the table from entry 0. Entry 1 from the first scan stays, so DeviceCount
// is 1 and entryCount 2, and the edited device goes back to 0.
TEST_F(DiscoveryTest, ANewScanRefillsFromEntryZeroAndKeepsOlderEntries) {
    scanAndTakeProbe();
    deliver(unitRecord(1, {192, 168, 1, 7}), "127.0.0.2");
    deliver(unitRecord(2, {192, 168, 1, 8}), "127.0.0.3");
    discovery.setEditedDevice(1);
    discovery.Timer6_Timer();
    scanAndTakeProbe();
    EXPECT_EQ(discovery.DeviceCount(), 0);
    deliver(unitRecord(3, {192, 168, 1, 9}), "127.0.0.4");
    EXPECT_EQ(discovery.DeviceCount(), 1);
    EXPECT_EQ(discovery.entryCount(), 2);
    EXPECT_EQ(discovery.EditedDevice(), 0);
    EXPECT_EQ(discovery.NetDevices(0).unitAddress(), (Ipv4{192, 168, 1, 9}));
    EXPECT_EQ(discovery.NetDevices(1).unitAddress(), (Ipv4{192, 168, 1, 8}));
}

TEST_F(DiscoveryTest, TheTableHolds21UnitsAndIgnoresMore) {
    scanAndTakeProbe();
    QSignalSpy found(&discovery, &Discovery::deviceFound);
    // 22 replies: the 22nd is ignored.
    for (int i = 0; i < 22; ++i)
        deliver(unitRecord(static_cast<std::uint8_t>(i), {192, 168, 1, static_cast<std::uint8_t>(10 + i)}),
                "127.0.0.2");
    EXPECT_EQ(found.count(), 21);
    EXPECT_EQ(discovery.DeviceCount(), 21);
    EXPECT_EQ(discovery.entryCount(), 21);
    // Entry 20, the last one kept, holds the 21st record.
    EXPECT_EQ(discovery.NetDevices(20).unitAddress(), (Ipv4{192, 168, 1, 30}));
}

TEST_F(DiscoveryTest, SettingsGoOutAndTheReplyFromTheNewAddressReplacesTheRecord) {
    scanAndTakeProbe();
    const NetRecord unit = unitRecord(1, {127, 0, 0, 2});
    deliver(unit, "127.0.0.2");
    discovery.Timer6_Timer();
    discovery.setEditedDevice(0);

    // Sends the settings and waits for a reply from the new address.
    ASSERT_TRUE(discovery.SendDeviceSettings({127, 0, 0, 9}));
    EXPECT_TRUE(discovery.AwaitingSetReply());
    EXPECT_EQ(discovery.ExpectedReplyAddress(), QStringLiteral("127.0.0.9"));
    QNetworkDatagram cmd;
    ASSERT_TRUE(hub.receive(cmd));
    // The expected packet is rebuilt from the record, the parsed settings code, the computer's
    // address, the command's source port and the new address. The command sent must match its 40
    // bytes.
    const auto expected = buildSetPacket(unit, *SettingsCode::parse("246810"), {127, 0, 0, 1},
                                         static_cast<std::uint16_t>(cmd.senderPort()), {127, 0, 0, 9});
    EXPECT_EQ(cmd.data(), QByteArray(reinterpret_cast<const char*>(expected.data()), 40));

    // The unit answers from its new address.
    LoopbackUnit moved(QStringLiteral("127.0.0.9"));
    NetRecord after = unit;
    after.setUnit({127, 0, 0, 9}, 8233);
    QSignalSpy accepted(&discovery, &Discovery::settingsAccepted);
    // The reply comes from the new address and goes to the command's source.
    moved.sendTo(datagramOf(after), cmd.senderAddress(), static_cast<quint16>(cmd.senderPort()));
    ASSERT_TRUE(waitFor([&] { return accepted.count() == 1; }));
    // The reply replaces entry 0 and is reported through last as well.
    EXPECT_EQ(accepted[0], (QList<QVariant>{0, false}));
    EXPECT_FALSE(discovery.AwaitingSetReply());
    EXPECT_EQ(discovery.NetDevices(0), after);
    EXPECT_EQ(last, after);
}

// The first datagram after SendDeviceSettings is the reply, whoever sends it. From a wrong address
// it raises settingsReplyWrong and ends the wait; entry 0 is left as it was and nothing is counted
// as found.
TEST_F(DiscoveryTest, WhileAwaitingTheFirstDatagramIsTheReplyAndOneFromElsewhereChangesNothing) {
    scanAndTakeProbe();
    const NetRecord unit = unitRecord(1, {192, 168, 1, 7});
    deliver(unit, "127.0.0.2");
    ASSERT_TRUE(discovery.SendDeviceSettings({192, 168, 1, 70}));
    QSignalSpy wrong(&discovery, &Discovery::settingsReplyWrong);
    QSignalSpy accepted(&discovery, &Discovery::settingsAccepted);
    QSignalSpy found(&discovery, &Discovery::deviceFound);
    // Even a discovery reply during the scan is taken as the settings reply.
    deliver(unitRecord(2, {192, 168, 1, 8}), "127.0.0.3");
    EXPECT_EQ(wrong.count(), 1);
    EXPECT_EQ(found.count(), 0);
    EXPECT_FALSE(discovery.AwaitingSetReply());
    EXPECT_EQ(discovery.NetDevices(0), unit);
    // The next one is a discovery reply again.
    deliver(unitRecord(2, {192, 168, 1, 8}), "127.0.0.3");
    EXPECT_EQ(found.count(), 1);
    // A reply from the right address but too short for a record.
    ASSERT_TRUE(discovery.SendDeviceSettings({127, 0, 0, 70}));
    // Ten bytes from the expected address are too short for a record, so this is a wrong reply
    // too.
    discovery.Winsock2_DataArrival(QByteArray(10, '\x01'), QHostAddress(QStringLiteral("127.0.0.70")));
    EXPECT_EQ(wrong.count(), 2);
    EXPECT_EQ(accepted.count(), 0);
}

TEST_F(DiscoveryTest, AReplyInAnotherSubnetIsTakenAndMarked) {
    scanAndTakeProbe();
    deliver(unitRecord(1, {127, 0, 0, 2}), "127.0.0.2");
    ASSERT_TRUE(discovery.SendDeviceSettings({127, 0, 2, 70}));
    QSignalSpy accepted(&discovery, &Discovery::settingsAccepted);
    deliver(unitRecord(1, {127, 0, 2, 70}), "127.0.2.70");
    ASSERT_EQ(accepted.count(), 1);
    // The new address lies in another subnet than the computer, so settingsAccepted reports true.
    EXPECT_EQ(accepted[0], (QList<QVariant>{0, true}));
}

TEST(DiscoveryPort, ABusyPortIsReported) {
    LoopbackUnit hub(QStringLiteral("127.0.0.2"));
    QUdpSocket taken;
    ASSERT_TRUE(taken.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    Discovery::Options o = test::loopbackOptions(hub);
    // Binding to the port another socket already holds makes scan fail.
    o.localPort = taken.localPort();
    Discovery d(o);
    QSignalSpy failed(&d, &Discovery::failed);
    EXPECT_FALSE(d.scan());
    EXPECT_EQ(failed.count(), 1);
    // Scanning stays true after the failure, until the timer slot runs.
    EXPECT_TRUE(d.Scanning()); // the scan still ends by its timer
    d.Timer6_Timer();
    EXPECT_FALSE(d.Scanning());
}

} // namespace
} // namespace qr
