/*
 * Checks the link indicator in the status line. First its text, built from the target, the link
 * state and a MAC when known. Then the window's indicator as it follows a serial link that answers
 * and drops, a probe that times out, and a scan that finds the typed unit. The last test checks
 * that each status-line field carries a tooltip.
 */
#include "core/netconfig/NetRecord.h"
#include "link/Discovery.h"
#include "link/LinkProbe.h"
#include "tests/support/Bytes.h"
#include "tests/support/LoopbackUnits.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/app/LinkIndicator.h"

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace qr {
namespace {

TEST(LinkIndicatorText, TargetStateAndMac) {
    struct Case {
        const char* target;
        LinkState state;
        const char* mac;
        const char* text;
    };
    // A network target without a port gets :8233 added, while one with a port keeps it. Serial
    // paths and names are shown as they are. Probing and Connecting both read as linking, NONE
    // reads as no target, and the MAC is added only when it is non-empty.
    const Case cases[] = {
        {"192.168.1.7", LinkState::Linked, "", "192.168.1.7:8233 · linked"},
        {"192.168.1.7:9000", LinkState::Demo, "00:1A:2B:3C:4D:5E",
         "192.168.1.7:9000 · demonstration · MAC 00:1A:2B:3C:4D:5E"},
        {"/dev/ttyUSB0", LinkState::Lost, "", "/dev/ttyUSB0 · link lost"},
        {"ttyS0", LinkState::Probing, "", "ttyS0 · linking..."},
        {"ttyS0", LinkState::Connecting, "", "ttyS0 · linking..."},
        {"NONE", LinkState::Idle, "", "no target · demonstration"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkIndicator::text(QString::fromUtf8(c.target), c.state, QString::fromUtf8(c.mac)),
                  QString::fromUtf8(c.text))
            << c.target;
}

class LinkIndicatorWindow : public ::testing::Test, protected test::WindowRig {
protected:
    QString shown() const { return w->LblLink()->text(); }
};

TEST_F(LinkIndicatorWindow, FollowsTheLinkOfTheSerialPort) {
    FrmMain::Options options;
    options.ports = QStringList{QStringLiteral("ttyUSB0")};
    open(options);
    // With a port given, the window is already linking when it opens.
    EXPECT_EQ(shown(), QStringLiteral("ttyUSB0 · linking..."));
    serial.receive(test::kLinkAnswerBytes);
    EXPECT_EQ(shown(), QStringLiteral("ttyUSB0 · linked"));
    // Dropping the fake serial connection turns the indicator to link lost.
    serial.dropConnection();
    EXPECT_EQ(shown(), QStringLiteral("ttyUSB0 · link lost"));
    // The indicator lies in the window's own status line.
    EXPECT_TRUE(w->statusBar()->isAncestorOf(w->LblLink()));
}

TEST_F(LinkIndicatorWindow, AnUnansweredProbeShowsDemonstration) {
    FrmMain::Options options;
    options.ports = QStringList{QStringLiteral("ttyUSB0")};
    open(options);
    // Firing the probe timer by hand stands for an unanswered probe.
    session.Timer1_Timer();
    EXPECT_EQ(shown(), QStringLiteral("ttyUSB0 · demonstration"));
}

TEST_F(LinkIndicatorWindow, ShowsTheUnitsMacOnceAScanFoundIt) {
    test::LoopbackUnit hub(QStringLiteral("127.0.0.2"));
    Discovery discovery(test::loopbackOptions(hub));
    FrmMain::Options options;
    options.discovery = &discovery;
    open(options);
    w->Combo1()->setEditText(QStringLiteral("127.0.0.7"));
    // The typed address has no port, so 8233 is added, and with no link the indicator shows
    // demonstration.
    w->Combo1_Click();
    EXPECT_EQ(shown(), QStringLiteral("127.0.0.7:8233 · demonstration"));

    ASSERT_TRUE(discovery.scan());
    // The scanned unit reports the same address that was typed, so its MAC is joined to the
    // indicator once Timer6 is fired.
    const NetRecord unit = test::unitRecord(0x3D, {127, 0, 0, 7});
    discovery.Winsock2_DataArrival(test::datagramOf(unit), QHostAddress(QStringLiteral("127.0.0.2")));
    discovery.Timer6_Timer();
    EXPECT_EQ(shown(), QStringLiteral("127.0.0.7:8233 · demonstration · MAC ") +
                           QString::fromStdString(macText(unit.mac())));
}

TEST_F(LinkIndicatorWindow, EveryFieldOfTheStatusLineSaysWhatItIs) {
    open();
    // The four status fields are each checked for a non-empty tooltip, and a failure names the
    // field.
    for (QLabel* field : std::initializer_list<QLabel*>{w->Text2(), w->LblStatus(), w->LblLink(), w->Label6()})
        EXPECT_FALSE(field->toolTip().isEmpty()) << field->objectName().toStdString();
}

} // namespace
} // namespace qr
