/*
 * Tests how the utilities tab starts a network discovery scan and how the end of that scan fills
 * the main window's target combo. The fixture points the discovery at a loopback unit. Opening the
 * window with a serial port makes the hub receive a probe datagram. Replies are then passed
 * straight into the discovery handler, and the scan-end timer handler is called to rebuild the
 * list. A window with no ports sends nothing.
 */
#include "link/Discovery.h"
#include "tests/support/LoopbackUnits.h"
#include "tests/support/WindowRig.h"
#include "ui/panels/DeviceSettingsPanel.h"
#include "ui/panels/UtilitiesPanel.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/PictureButton.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace qr {
namespace {

using test::datagramOf;
using test::LoopbackUnit;
using test::unitRecord;

class UtilitiesTab : public ::testing::Test, protected test::WindowRig {
protected:
    // The discovery's options are built from hub, which works because hub is declared first.
    UtilitiesTab() : hub(QStringLiteral("127.0.0.2")), discovery(test::loopbackOptions(hub)) {}

    // Hands the fixture's discovery to the window, so the test can feed replies to the same object
    // the window scans with.
    FrmMain& openWith(QStringList ports) {
        FrmMain::Options o;
        o.ports = std::move(ports);
        o.discovery = &discovery;
        return open(std::move(o));
    }
    QStringList items() const {
        QStringList out;
        for (int i = 0; i < w->Combo1()->count(); ++i)
            out << w->Combo1()->itemText(i);
        return out;
    }

    LoopbackUnit hub;
    Discovery discovery;
};

TEST_F(UtilitiesTab, WithASerialPortTheStartUpScansAndTheScanEndRebuildsTheTargetList) {
    openWith({QStringLiteral("ttyS0")});
    ASSERT_TRUE(discovery.Scanning());
    QNetworkDatagram probe;
    ASSERT_TRUE(hub.receive(probe));
    EXPECT_EQ(probe.data(), QByteArray(ProbeText.data(), 40));
    EXPECT_GE(w->utilitiesPanel()->adapterLabelCount(), 1);

    // The computer is 127.0.0.1 for both sockets here (no TCP link).
    discovery.Winsock2_DataArrival(datagramOf(unitRecord(1, {127, 0, 0, 7})), QHostAddress(QStringLiteral("127.0.0.2")));
    // This reply comes from a different sender, and its unit does not appear in the list expected
    // below.
    discovery.Winsock2_DataArrival(datagramOf(unitRecord(2, {10, 0, 0, 1})), QHostAddress(QStringLiteral("127.0.0.3")));
    w->Combo1()->setEditText(QStringLiteral("typed"));
    // Ending the scan by hand rebuilds the combo. The serial port comes first, then the unit
    // found, then NONE; the text typed into the edit field survives the rebuild.
    discovery.Timer6_Timer();
    EXPECT_EQ(items(), (QStringList{QStringLiteral("ttyS0"), QStringLiteral("127.0.0.7"), QStringLiteral("NONE")}));
    EXPECT_EQ(w->Combo1()->currentText(), QStringLiteral("typed"));

    w->ImgUtilities_Click();
    EXPECT_FALSE(w->PicUtilities()->isHidden());
    EXPECT_EQ(w->utilitiesPanel()->Label41(0)->text(), QStringLiteral("device IP:127.0.0.7 PORT: 8233"));
    w->ImgOver_Click();
    EXPECT_TRUE(w->PicUtilities()->isHidden());
}

// With an empty port list, the start-up scan never begins.
TEST_F(UtilitiesTab, WithoutASerialPortNothingIsSentAtStartUp) {
    openWith({});
    EXPECT_FALSE(discovery.Scanning());
    QNetworkDatagram none;
    EXPECT_FALSE(hub.receive(none, 50));
}

} // namespace
} // namespace qr
