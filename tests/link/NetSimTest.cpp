/*
 * Runs the unit simulator as a separate process with its UDP side on loopback, and drives the
 * control tool through runCtl, checking its output, error text and exit code. Each fixture test
 * starts the simulator with a fixed hardware address and a UDP port of 0, then reads back the UDP
 * and TCP ports it chose from its targets. The tool is aimed at one loopback host. The tests
 * expect exit code 0 for success, 1 when no unit replies or none matches, and 2 for bad arguments.
 */
#include "tests/rig/SimProcess.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

namespace qr {
namespace {

using test::runCtl;
using test::SimProcess;

const QString kMac = QStringLiteral("02:00:00:55:30:07");

// The simulator with its UDP side on a free port of 127.0.0.2.
class NetSim : public ::testing::Test {
protected:
    // A UDP port of 0 lets the simulator choose a free one, which SetUp then reads back from its
    // target text.
    NetSim() : sim({QStringLiteral("--no-pty"), QStringLiteral("--udp-port"), QStringLiteral("0"),
                    QStringLiteral("--mac"), kMac}) {}
    void SetUp() override {
        ASSERT_TRUE(sim.ready()) << qPrintable(sim.errorText());
        ASSERT_TRUE(sim.udpTarget().startsWith(QStringLiteral("127.0.0.2:"))) << qPrintable(sim.udpTarget());
        // section(':', 1) takes the text after the first colon, so udpPort and tcpPort hold only
        // the port numbers, as text.
        udpPort = sim.udpTarget().section(QLatin1Char(':'), 1);
        tcpPort = sim.tcpTarget().section(QLatin1Char(':'), 1);
    }
    // Options that keep the tool on loopback.
    QStringList at(const QString& host) const {
        // Broadcasts to host at the simulator's UDP port, with a local port of 0 so the system
        // picks one.
        return {QStringLiteral("--broadcast"), host, QStringLiteral("--port"), udpPort,
                QStringLiteral("--local-port"), QStringLiteral("0")};
    }

    SimProcess sim;
    QString udpPort;
    QString tcpPort;
};

TEST_F(NetSim, DiscoverListsTheUnitWithItsMacAddressAndPort) {
    QString out, err;
    EXPECT_EQ(runCtl(QStringList{QStringLiteral("discover"), QStringLiteral("--wait-ms"), QStringLiteral("400")} +
                         at(QStringLiteral("127.0.0.2")),
                     &err, &out),
              0)
        << qPrintable(err);
    // The output is one line: hardware address, host and the simulator's TCP port, separated by
    // single spaces.
    EXPECT_EQ(out, kMac + QStringLiteral(" 127.0.0.2 ") + tcpPort + QLatin1Char('\n'));
}

TEST_F(NetSim, SetIpMovesTheUnitWhichThenAnswersAtItsNewAddress) {
    QString out, err;
    ASSERT_EQ(runCtl(QStringList{QStringLiteral("set-ip"), QStringLiteral("--mac"), kMac, QStringLiteral("--ip"),
                                 QStringLiteral("127.0.0.77")} +
                         at(QStringLiteral("127.0.0.2")),
                     &err, &out),
              0)
        << qPrintable(err);
    // The command gives every unit port 8233.
    EXPECT_EQ(out, kMac + QStringLiteral(" 127.0.0.77 8233\n"));
    // Discovery and the link now go to the new address.
    EXPECT_EQ(runCtl(QStringList{QStringLiteral("discover"), QStringLiteral("--wait-ms"), QStringLiteral("400")} +
                         at(QStringLiteral("127.0.0.77")),
                     &err, &out),
              0)
        << qPrintable(err);
    EXPECT_TRUE(out.contains(QStringLiteral(" 127.0.0.77 "))) << qPrintable(out);
    // The probe over TCP to the new address on 8233 must succeed once the unit has moved.
    EXPECT_EQ(runCtl({QStringLiteral("--target"), QStringLiteral("127.0.0.77:8233"), QStringLiteral("probe")},
                     &err),
              0)
        << qPrintable(err);
}

TEST_F(NetSim, SetIpFailsWithoutAReplyOrWithoutTheUnit) {
    QString out, err;
    // A wrong code: the unit keeps quiet and the tool gives up.
    EXPECT_EQ(runCtl(QStringList{QStringLiteral("set-ip"), QStringLiteral("--mac"), kMac, QStringLiteral("--ip"),
                                 QStringLiteral("127.0.0.78"), QStringLiteral("--settings-code"),
                                 QStringLiteral("999999"), QStringLiteral("--wait-ms"), QStringLiteral("300")} +
                         at(QStringLiteral("127.0.0.2")),
                     &err, &out),
              1);
    // A settings code the unit does not accept gets no reply, so the tool exits 1 after its 300 ms
    // wait; the code given must not appear in the error text.
    EXPECT_TRUE(err.contains(QStringLiteral("no reply"))) << qPrintable(err);
    EXPECT_FALSE(err.contains(QStringLiteral("999999")));
    // Another hardware address.
    EXPECT_EQ(runCtl(QStringList{QStringLiteral("set-ip"), QStringLiteral("--mac"), QStringLiteral("02:00:00:00:00:01"),
                                 QStringLiteral("--ip"), QStringLiteral("127.0.0.78")} +
                         at(QStringLiteral("127.0.0.2")),
                     &err, &out),
              1);
    // A hardware address that no unit has also exits 1, with its own message.
    EXPECT_TRUE(err.contains(QStringLiteral("no unit with hardware address"))) << qPrintable(err);
    // Nobody there at all.
    EXPECT_EQ(runCtl(QStringList{QStringLiteral("discover"), QStringLiteral("--wait-ms"), QStringLiteral("200")} +
                         at(QStringLiteral("127.0.0.79")),
                     &err, &out),
              1);
    // A host with no simulator at all makes discovery exit 1.
    EXPECT_TRUE(err.contains(QStringLiteral("no unit answered"))) << qPrintable(err);
}

TEST(NetCtlUsage, BadValuesAreUsageErrors) {
    // Each list is malformed in one way: an octet above 255, a short hardware address, a code with
    // letters, a host name instead of an address, port 0, and set-ip without --mac.
    const QStringList cases[] = {
        {QStringLiteral("set-ip"), QStringLiteral("--mac"), kMac, QStringLiteral("--ip"), QStringLiteral("127.0.0.300")},
        {QStringLiteral("set-ip"), QStringLiteral("--mac"), QStringLiteral("02:00"), QStringLiteral("--ip"),
         QStringLiteral("127.0.0.3")},
        {QStringLiteral("set-ip"), QStringLiteral("--mac"), kMac, QStringLiteral("--ip"), QStringLiteral("127.0.0.3"),
         QStringLiteral("--settings-code"), QStringLiteral("12ab56")},
        {QStringLiteral("discover"), QStringLiteral("--broadcast"), QStringLiteral("localhost")},
        {QStringLiteral("discover"), QStringLiteral("--port"), QStringLiteral("0")},
        {QStringLiteral("set-ip"), QStringLiteral("--ip"), QStringLiteral("127.0.0.3")},
    };
    for (const auto& args : cases) {
        QString err;
        EXPECT_EQ(runCtl(args, &err), 2) << qPrintable(args.join(QLatin1Char(' ')));
        // Even the usage error must not echo the settings code given.
        EXPECT_FALSE(err.contains(QStringLiteral("12ab56")));
    }
}

} // namespace
} // namespace qr
