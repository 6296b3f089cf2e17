/*
 * Drives the utilities panel and its device settings panel against a Discovery bound to a loopback
 * unit, feeding in unit records as if they had arrived by UDP. UtilitiesTest starts scans through
 * the panel's scan button and delivers each record with a chosen sender address; Timer6_Timer ends
 * a scan. The tests check the unit list, the subnet markers and advice, the adapter labels and the
 * target list. SettingsTest opens the settings panel on one unit and checks editing, validation
 * and the SET confirmation. It also checks what reaches the network and how the unit's reply is
 * handled.
 */
#include "core/netconfig/NetCommands.h"
#include "core/netconfig/NetRecord.h"
#include "link/Discovery.h"
#include "tests/support/LoopbackUnits.h"
#include "tests/support/RecordingNotifier.h"
#include "ui/panels/DeviceSettingsPanel.h"
#include "ui/panels/UtilitiesPanel.h"
#include "ui/widgets/ClickLabel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace qr {
namespace {

using test::datagramOf;
using test::LoopbackUnit;
using test::unitRecord;

// The label text is compared after trimming, so leading or trailing spaces in DeviceLabelText do
// not matter.
QString entryText(const NetRecord& r) { return QString::fromStdString(DeviceLabelText(r)).trimmed(); }

class UtilitiesTest : public ::testing::Test {
protected:
    // Members are built in declaration order, and that order is needed: discovery takes its
    // options from hub, and panel takes discovery and notifier.
    UtilitiesTest()
        : hub(QStringLiteral("127.0.0.2")), discovery(test::loopbackOptions(hub)),
          panel(discovery, notifier) {}

    void scan() {
        panel.ImgScan_Click();
        ASSERT_TRUE(discovery.Scanning());
    }
    void deliver(const NetRecord& r, const char* sender) {
        // The sender address is what the subnet marker compares, independent of the address held
        // in the record.
        discovery.Winsock2_DataArrival(datagramOf(r), QHostAddress(QLatin1String(sender)));
    }
    DeviceSettingsPanel& msg() { return *panel.PicMsg(); }

    LoopbackUnit hub;
    Discovery discovery;
    test::RecordingNotifier notifier;
    UtilitiesPanel panel;
};

TEST_F(UtilitiesTest, UnitsAppearInArrivalOrderWithTheSubnetMarkerAndOnlySameSubnetAddressesReachTheList) {
    // The marker compares the sender with the computer's UDP address
    // (127.0.0.1); the target list compares the record's address with the
    // computer's TCP address, here 192.168.1.5. The cases make them disagree.
    scan();
    const NetRecord a = unitRecord(1, {10, 0, 0, 1});      // sender same subnet, record not
    const NetRecord b = unitRecord(2, {192, 168, 1, 8});   // sender other subnet, record same
    const NetRecord c = unitRecord(3, {192, 168, 2, 9});   // both other
    const NetRecord d = unitRecord(4, {192, 168, 1, 7});   // both same
    deliver(a, "127.0.0.2");
    deliver(b, "127.0.1.3");
    deliver(c, "127.0.2.4");
    deliver(d, "127.0.0.5");
    const QStringList markers{QString(), QStringLiteral("!"), QStringLiteral("!"), QString()};
    const NetRecord records[] = {a, b, c, d};
    ASSERT_EQ(panel.entryLabelCount(), 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(panel.Label41(k)->text(), entryText(records[k])) << k;
        EXPECT_EQ(panel.Label5(k)->text(), markers[k]) << k;
        EXPECT_FALSE(panel.Label41(k)->isHidden());
    }
    // Entry 3 shows the exact text for record d, including port 8233.
    EXPECT_EQ(panel.Label41(3)->text(), QStringLiteral("device IP:192.168.1.7 PORT: 8233"));

    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QStringLiteral("ttyS0"), QStringLiteral("NONE")});
    combo.setEditText(QStringLiteral("127.0.0.2:9000"));
    // The rebuild is hooked to scanEnded, so it runs when Timer6_Timer ends the scan.
    QObject::connect(&panel, &UtilitiesPanel::scanEnded, &combo, [&] {
        RebuildTargetList(&combo, {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB1")}, discovery,
                          QStringLiteral("192.168.1.5"));
    });
    discovery.Timer6_Timer();
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    // The given serial ports come first, then the same-subnet units in arrival order (b, then d),
    // then NONE. The combo's earlier items are gone, and its edit text is kept.
    EXPECT_EQ(items, (QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB1"), QStringLiteral("192.168.1.8"),
                                  QStringLiteral("192.168.1.7"), QStringLiteral("NONE")}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("127.0.0.2:9000"));
    EXPECT_EQ(panel.status()->text(), QStringLiteral("4 unit(s) answered."));
}

TEST_F(UtilitiesTest, TheTargetListLeavesOutAddressesWhoseFirstNumberDiffers) {
    scan();
    // This address shares 168.1 with the computer, but its first number is 2 rather than 192, so
    // it never reaches the target list.
    deliver(unitRecord(1, {2, 168, 1, 9}), "127.0.0.2");
    deliver(unitRecord(2, {192, 168, 1, 9}), "127.0.0.3");
    discovery.Timer6_Timer();
    // A second scan with one unit: entry 1 stays and is still offered.
    scan();
    deliver(unitRecord(3, {192, 168, 1, 10}), "127.0.0.4");
    discovery.Timer6_Timer();
    QComboBox combo;
    combo.setEditable(true);
    RebuildTargetList(&combo, {}, discovery, QStringLiteral("192.168.1.5"));
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("192.168.1.10"), QStringLiteral("192.168.1.9"), QStringLiteral("NONE")}));
    EXPECT_EQ(panel.Label41(0)->text(), QStringLiteral("device IP:192.168.1.10 PORT: 8233"));
    EXPECT_EQ(panel.Label41(1)->text(), QStringLiteral("device IP:192.168.1.9 PORT: 8233"));
}

TEST_F(UtilitiesTest, EveryIpv4AddressOfEveryAdapterGetsItsOwnLabel) {
    // eth0 appears twice with two addresses and one MAC; each address gets its own label, so there
    // are three.
    panel.ListAdapters({{QStringLiteral("eth0"), QStringLiteral("192.168.1.5"), QStringLiteral("00:11:22:33:44:55")},
                        {QStringLiteral("eth0"), QStringLiteral("10.0.0.5"), QStringLiteral("00:11:22:33:44:55")},
                        {QStringLiteral("wlan0"), QStringLiteral("192.168.8.20"), QStringLiteral("66:77:88:99:AA:BB")}});
    ASSERT_EQ(panel.adapterLabelCount(), 3);
    EXPECT_EQ(panel.LblMac(0)->text(), QStringLiteral("eth0\nIP:192.168.1.5  -MAC:  00:11:22:33:44:55"));
    EXPECT_EQ(panel.LblMac(2)->text(), QStringLiteral("wlan0\nIP:192.168.8.20  -MAC:  66:77:88:99:AA:BB"));
    EXPECT_FALSE(panel.LblMac(1)->isHidden());
}

TEST_F(UtilitiesTest, MarkerClicksWarnOrTick) {
    scan();
    deliver(unitRecord(1, {192, 168, 1, 7}), "127.0.0.2");
    deliver(unitRecord(2, {192, 168, 2, 9}), "127.0.1.3");
    panel.Label5_Click(1);
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("no same ip band!pls change ip first!")});
    EXPECT_EQ(panel.Label5(1)->text(), QStringLiteral("!"));
    // Entry 0 is on the computer's subnet, so the click only sets a tick and adds no message.
    panel.Label5_Click(0);
    EXPECT_EQ(panel.Label5(0)->text(), QStringLiteral("√"));
    EXPECT_EQ(notifier.shown.size(), 1);
}

TEST_F(UtilitiesTest, TheSubnetAdviceNamesBothAddressesAndWhatToChange) {
    scan();
    deliver(unitRecord(2, {192, 168, 2, 9}), "127.0.1.3");
    panel.Label5_Click(0);
    const QString computer = discovery.computerAddress();
    ASSERT_FALSE(computer.isEmpty());
    const QString network = computer.left(computer.lastIndexOf(QLatin1Char('.')) + 1);
    // The same advice must appear both in the status line and in the marker's tooltip.
    for (const QString& advice : {panel.status()->text(), panel.Label5(0)->toolTip()}) {
        EXPECT_TRUE(advice.contains(QStringLiteral("This computer is %1 and the unit 192.168.2.9").arg(computer)))
            << advice.toStdString();
        EXPECT_TRUE(advice.contains(QStringLiteral("tick Modify, type a free address that starts with %1 and press SET")
                                        .arg(network)))
            << advice.toStdString();
    }
}

TEST_F(UtilitiesTest, EachEntryShowsItsUnitsMac) {
    scan();
    const NetRecord a = unitRecord(1, {192, 168, 1, 7});
    const NetRecord b = unitRecord(0x2C, {192, 168, 1, 8});
    deliver(a, "127.0.0.2");
    deliver(b, "127.0.0.3");
    for (int k = 0; k < 2; ++k) {
        const NetRecord& r = k == 0 ? a : b;
        EXPECT_FALSE(panel.LblUnitMac(k)->isHidden());
        // Each entry reads MAC followed by macText of its own record.
        EXPECT_EQ(panel.LblUnitMac(k)->text(), QStringLiteral("MAC ") + QString::fromStdString(macText(r.mac())));
    }
    // The two records must give different MAC texts, so each label shows its own unit and not a
    // shared value.
    EXPECT_NE(panel.LblUnitMac(0)->text(), panel.LblUnitMac(1)->text());
}

class SettingsTest : public UtilitiesTest {
protected:
    void SetUp() override {
        // Scans and clears the probe, then delivers unit 9 before unit 1 so that unit 1 lands in
        // entry 1. It then ends the scan and opens the settings on entry 1.
        scan();
        QNetworkDatagram probe; // off the hub, so that only the command is left for it
        ASSERT_TRUE(hub.receive(probe));
        deliver(unitRecord(9, {192, 168, 1, 8}), "127.0.0.3");
        deliver(unit, "127.0.0.2");
        discovery.Timer6_Timer();
        // Opening on entry 1 makes entry 1 the edited device.
        panel.Label41_Click(1);
    }
    void tickAndType(const QString& text) {
        // Ticking Modify first enables the address field so the typed text is taken.
        msg().LblEdit_Click(0);
        msg().TxtEdit(1)->setText(text);
    }
    // SET, its confirmation answered OK and taken off the record.
    void pressSet() {
        // Counting from the earlier size lets pressSet work whatever messages were shown before
        // it.
        const qsizetype before = notifier.shown.size();
        msg().LblEdit_Click(1);
        ASSERT_GT(notifier.shown.size(), before);
        EXPECT_TRUE(notifier.shown[before].question);
        EXPECT_TRUE(notifier.shown[before].text.startsWith(QStringLiteral("Change the unit's address from ")));
        // Removing the question leaves only what follows SET, such as the reply message, for the
        // test to check.
        notifier.shown.removeAt(before);
    }
    // A default member initializer, so it is set before SetUp runs.
    const NetRecord unit = unitRecord(1, {192, 168, 1, 7});
};

TEST_F(SettingsTest, OpeningOnAUnitShowsItsAddressAndPortWithSetDark) {
    EXPECT_FALSE(msg().isHidden());
    EXPECT_EQ(discovery.EditedDevice(), 1);
    EXPECT_EQ(msg().TxtEdit(1)->text(), QStringLiteral("192.168.1.7"));
    EXPECT_EQ(msg().TxtEdit(2)->text(), QStringLiteral("8233"));
    // SET stays hidden until Modify is ticked.
    EXPECT_TRUE(msg().ImgSetIP()->isHidden());
    EXPECT_FALSE(msg().TxtEdit(1)->isEnabled());
    // SET while dark does nothing.
    msg().LblEdit_Click(1);
    EXPECT_TRUE(notifier.shown.isEmpty());
    EXPECT_FALSE(discovery.AwaitingSetReply());
    // LblEdit_Click(3) closes the settings panel.
    msg().LblEdit_Click(3);
    EXPECT_TRUE(msg().isHidden());
}

TEST_F(SettingsTest, ModifyTicksEnablesAndUntickRestoresTheStoredValues) {
    msg().LblEdit_Click(0);
    EXPECT_TRUE(msg().modifyTicked());
    EXPECT_TRUE(msg().TxtEdit(1)->isEnabled());
    EXPECT_FALSE(msg().ImgSetIP()->isHidden());
    msg().TxtEdit(1)->setText(QStringLiteral("10.1.1.1"));
    // A second click unticks Modify and puts every field back from the stored record.
    msg().LblEdit_Click(0);
    EXPECT_FALSE(msg().modifyTicked());
    EXPECT_FALSE(msg().TxtEdit(1)->isEnabled());
    EXPECT_EQ(msg().TxtEdit(0)->text(), QStringLiteral("0:1A:2B:3C:4D:1:"));
    EXPECT_EQ(msg().TxtEdit(1)->text(), QStringLiteral("192.168.1.7"));
    EXPECT_EQ(msg().TxtEdit(3)->text(), QStringLiteral("192.168.1.2"));
    EXPECT_EQ(msg().TxtEdit(4)->text(), QStringLiteral("1500"));
    EXPECT_EQ(msg().TxtEdit(5)->text(), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(msg().TxtEdit(6)->text(), QStringLiteral("3"));
    EXPECT_EQ(msg().TxtEdit(7)->text(), QStringLiteral("115200"));
    EXPECT_EQ(msg().TxtEdit(8)->text(), QStringLiteral("A1 B2 1"));
    // The restored text changed, so SET is lit again.
    EXPECT_FALSE(msg().ImgSetIP()->isHidden());
}

TEST_F(SettingsTest, SameSettingAndBadAddressesSendNothing) {
    // Each case pairs a typed address with its exact message, or with null when only the
    // invalid-address wording is checked: 256 is out of range, three parts are too few, and a
    // trailing space or an empty text is refused.
    struct Case {
        const char* typed;
        const char* message;
    } cases[] = {
        {"192.168.1.7", "same setting"},
        {"192.168.1.256", nullptr},
        {"192.168.1", nullptr},
        {"192.168.1.70 ", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        // Clearing for each case means the size check sees exactly the one message from this SET.
        notifier.shown.clear();
        tickAndType(QString::fromLatin1(c.typed));
        msg().LblEdit_Click(1);
        ASSERT_EQ(notifier.shown.size(), 1) << c.typed;
        if (c.message)
            EXPECT_EQ(notifier.shown[0].text, QString::fromLatin1(c.message));
        else
            EXPECT_TRUE(notifier.shown[0].text.contains(QStringLiteral("not a network address"))) << c.typed;
        // Neither a same-setting nor a bad address starts waiting for a reply.
        EXPECT_FALSE(discovery.AwaitingSetReply()) << c.typed;
        msg().LblEdit_Click(0); // untick for the next case
    }
    QNetworkDatagram none;
    // Waiting 50 ms on the hub shows that no case sent a command.
    EXPECT_FALSE(hub.receive(none, 50)) << "nothing reached the network";
}

TEST_F(SettingsTest, OpeningOnAUnitFillsEveryFieldFromItsRecord) {
    msg().Label4_Click(4); // an empty entry first: its fields must not stay
    panel.Label41_Click(1);
    const QStringList expected{QStringLiteral("0:1A:2B:3C:4D:1:"), QStringLiteral("192.168.1.7"),
                               QStringLiteral("8233"),           QStringLiteral("192.168.1.2"),
                               QStringLiteral("1500"),           QStringLiteral("192.168.1.1"),
                               QStringLiteral("3"),              QStringLiteral("115200"),
                               QStringLiteral("A1 B2 1")};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(msg().TxtEdit(i)->text(), expected[i]) << i;
    EXPECT_TRUE(msg().ImgSetIP()->isHidden());
}

TEST_F(SettingsTest, SetAsksFirstNamingTheOldAndTheNewAddress) {
    // The leading zero is dropped in the question, so 070 is asked about as 70.
    tickAndType(QStringLiteral("192.168.1.070"));
    // Answering no leaves nothing awaited and nothing sent.
    notifier.answers = {false};
    msg().LblEdit_Click(1);
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_TRUE(notifier.shown[0].question);
    EXPECT_TRUE(notifier.shown[0].text.startsWith(
        QStringLiteral("Change the unit's address from 192.168.1.7 to 192.168.1.70?")))
        << notifier.shown[0].text.toStdString();
    EXPECT_FALSE(discovery.AwaitingSetReply());
    QNetworkDatagram none;
    EXPECT_FALSE(hub.receive(none, 50)) << "nothing reached the network";

    // Answering yes sends the command to the hub and starts waiting for the reply.
    notifier.answers = {true};
    msg().LblEdit_Click(1);
    EXPECT_TRUE(discovery.AwaitingSetReply());
    QNetworkDatagram cmd;
    EXPECT_TRUE(hub.receive(cmd));
}

TEST_F(SettingsTest, ALeadingZeroIsANewTextAndIsSent) {
    tickAndType(QStringLiteral("192.168.1.07"));
    pressSet();
    EXPECT_TRUE(notifier.shown.isEmpty());
    EXPECT_TRUE(discovery.AwaitingSetReply());
    EXPECT_EQ(discovery.ExpectedReplyAddress(), QStringLiteral("192.168.1.7"));
    QNetworkDatagram cmd;
    ASSERT_TRUE(hub.receive(cmd));
    EXPECT_EQ(cmd.data().left(6), datagramOf(unit).left(6));
}

TEST_F(SettingsTest, TheReplyFromTheNewAddressUpdatesTheEntryAndSaysSettingOk) {
    tickAndType(QStringLiteral("127.0.2.70"));
    pressSet();
    ASSERT_TRUE(discovery.AwaitingSetReply());
    NetRecord after = unit;
    after.setUnit({127, 0, 2, 70}, 8233);
    QStringList shownWhenMoved{QStringLiteral("not yet")};
    // Records what the notifier had shown when unitMoved fires; an empty list there means the
    // entry was updated before the setting ok message.
    QObject::connect(&panel, &UtilitiesPanel::unitMoved, &panel, [&] { shownWhenMoved = notifier.texts(); });
    // The reply carries the new address and comes from that same address, so it counts as the unit
    // having moved.
    deliver(after, "127.0.2.70");
    EXPECT_EQ(shownWhenMoved, QStringList{}) << "the list is rebuilt before the box";
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("setting ok")});
    EXPECT_EQ(panel.Label41(1)->text(), QStringLiteral("device IP:127.0.2.70 PORT: 8233"));
    EXPECT_EQ(panel.Label5(1)->text(), QStringLiteral("!")); // 127.0.2 against 127.0.0.1
    EXPECT_FALSE(msg().modifyTicked());
    EXPECT_FALSE(msg().TxtEdit(1)->isEnabled());
    EXPECT_TRUE(msg().ImgSetIP()->isHidden());
    // Entry 0 is untouched by the move.
    EXPECT_EQ(panel.Label41(0)->text(), QStringLiteral("device IP:192.168.1.8 PORT: 8233"));
}

TEST_F(SettingsTest, AReplyFromAnotherAddressSaysErrorAndChangesNothing) {
    tickAndType(QStringLiteral("192.168.1.70"));
    pressSet();
    deliver(unitRecord(1, {192, 168, 1, 70}), "127.0.0.9");
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("error")});
    EXPECT_EQ(panel.Label41(1)->text(), QStringLiteral("device IP:192.168.1.7 PORT: 8233"));
    EXPECT_EQ(discovery.NetDevices(1), unit);
    EXPECT_TRUE(msg().modifyTicked());
}

TEST_F(SettingsTest, ACaptionClickShowsThatUnitsFieldsAndAScanClosesThePanel) {
    // A caption click switches the edited device to entry 4.
    msg().Label4_Click(4);
    EXPECT_EQ(discovery.EditedDevice(), 4);
    EXPECT_EQ(msg().TxtEdit(1)->text(), QStringLiteral("0.0.0.0")); // no unit 4 yet
    // A new scan hides the settings panel.
    panel.ImgScan_Click();
    EXPECT_TRUE(msg().isHidden());
}

} // namespace
} // namespace qr
