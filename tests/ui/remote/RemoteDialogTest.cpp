/*
 * Checks the remote-page dialog without a unit: first the QR view's module grid and the image
 * drawn from it, then the dialog opened from the window's menu. The dialog refuses addresses that
 * are not on this computer. Once the page runs on loopback, the dialog shows its URL, QR code and
 * pairing code, and lists the connected page clients. Each dialog test gets a fresh window from
 * WindowRig, and pages join as PageClient WebSocket clients.
 */
#include "remote/RemoteServer.h"
#include "tests/rig/SimProcess.h"
#include "tests/support/PageClient.h"
#include "tests/support/WindowRig.h"
#include "ui/remote/QrCodeView.h"
#include "ui/remote/RemoteDialog.h"
#include "ui/remote/RemotePage.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace qr {
namespace {

using test::PageClient;
using test::waitFor;

TEST(QrCodeView, DrawsTheCodeWithWholePixelsAndItsQuietZone) {
    QrCodeView view;
    view.setText(QStringLiteral("http://192.168.1.20:8530/"));
    // modules() is the side length in modules, and 21 is 17 + 4 × 1, the smallest side a QR code
    // can have.
    const int n = view.modules();
    ASSERT_GE(n, 21);
    EXPECT_EQ((n - 17) % 4, 0); // a QR code is 17 + 4 v modules a side
    // The three finder patterns: a dark ring, a light ring, a dark centre.
    for (auto [ox, oy] : {std::pair{0, 0}, std::pair{n - 7, 0}, std::pair{0, n - 7}}) {
        // Rows 0 and 6 and columns 0 and 6 of the 7×7 square at corner (ox, oy) must all be dark;
        // the bottom-right corner has no finder and is not checked.
        for (int i = 0; i < 7; ++i) {
            EXPECT_TRUE(view.dark(ox + i, oy) && view.dark(ox + i, oy + 6) && view.dark(ox, oy + i) &&
                        view.dark(ox + 6, oy + i));
        }
        // Only row 1 and column 1 of the light ring are sampled, from index 1 to 5.
        for (int i = 1; i < 6; ++i)
            EXPECT_FALSE(view.dark(ox + i, oy + 1) || view.dark(ox + 1, oy + i));
        EXPECT_TRUE(view.dark(ox + 3, oy + 3));
    }
    // Each module is drawn as a 5×5 block of pixels.
    const QImage image = view.toImage(5);
    // For example, a 25-module code with a quiet zone of q modules gives an image (25 + 2q) × 5
    // pixels wide.
    ASSERT_EQ(image.width(), (n + 2 * QrCodeView::kQuietModules) * 5);
    // Every module is one solid block of black or white, the zone white.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixels 0 to 4 map to module -kQuietModules. The check therefore needs dark() to
            // report false outside 0..n-1, and that is what makes the quiet zone white.
            const int mx = x / 5 - QrCodeView::kQuietModules;
            const int my = y / 5 - QrCodeView::kQuietModules;
            const bool black = qGray(image.pixel(x, y)) < 128;
            ASSERT_EQ(black, view.dark(mx, my)) << x << ',' << y;
            // Gray levels may only be 0 or 255, so a smoothed edge would fail here.
            ASSERT_TRUE(qGray(image.pixel(x, y)) == 0 || qGray(image.pixel(x, y)) == 255);
        }
    }
    // Empty text clears the code, leaving no modules.
    view.setText(QString());
    EXPECT_EQ(view.modules(), 0);
}

class RemoteDialogTest : public ::testing::Test, protected test::WindowRig {
protected:
    // Opens the window before each test, so w is set for every TEST_F below.
    RemoteDialogTest() { open(); }
};

TEST_F(RemoteDialogTest, TheMenuItemOpensTheDialogWithThePageOff) {
    ASSERT_TRUE(w->menuRemote());
    EXPECT_EQ(w->menuRemote()->text(), QStringLiteral("Remote page…"));
    EXPECT_TRUE(w->frmmenu()->actions().contains(w->menuRemote()));
    w->menuRemote()->trigger();
    RemoteDialog* d = w->remotePage()->dialog();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    // The dialog is not modal, so the window stays usable while it is open.
    EXPECT_FALSE(d->isModal());
    EXPECT_FALSE(w->remotePage()->running());
    EXPECT_TRUE(d->startButton()->isVisible());
    EXPECT_FALSE(d->qrCode()->isVisible());
    // No address for all interfaces is offered.
    for (int i = 0; i < d->address()->count(); ++i)
        EXPECT_NE(d->address()->itemText(i), QStringLiteral("0.0.0.0"));
    // The loopback address is offered as the last entry.
    EXPECT_EQ(d->address()->itemText(d->address()->count() - 1), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(d->port()->value(), RemoteDialog::kDefaultPort);
}

TEST_F(RemoteDialogTest, AnAddressThatIsNotOneOfThisComputerIsRefusedWithWhy) {
    // showDialog gives the dialog directly, without going through the menu.
    RemoteDialog* d = w->remotePage()->showDialog();
    // An all-interfaces address, a host name and an address not assigned to this computer; each
    // must leave the page stopped and give a reason.
    for (const char* address : {"0.0.0.0", "panel.local", "192.0.2.77"}) {
        d->address()->setCurrentText(QString::fromLatin1(address));
        d->Start_Click();
        EXPECT_FALSE(w->remotePage()->running()) << address;
        EXPECT_FALSE(d->problem()->text().isEmpty()) << address;
    }
}

TEST_F(RemoteDialogTest, ShowsTheAddressItsCodeAndThePagesAndDisconnectsOne) {
    RemoteDialog* d = w->remotePage()->showDialog();
    QString error;
    // Starts through the page object rather than the dialog; on failure, error holds the reason,
    // which is printed.
    ASSERT_TRUE(w->remotePage()->start({QHostAddress(QStringLiteral("127.0.0.1")), 0}, &error)) << error.toStdString();
    RemoteServer& server = *w->remotePage()->server();
    EXPECT_FALSE(d->startButton()->isVisible());
    EXPECT_EQ(d->url()->text(), server.endpoint().url());
    EXPECT_EQ(d->qrCode()->text(), server.endpoint().url());
    EXPECT_GT(d->qrCode()->modules(), 0);
    EXPECT_EQ(d->code()->text(), server.pairingCode());
    // With no pages, the list holds a single placeholder row, and nothing can be disconnected.
    EXPECT_EQ(d->pageList()->count(), 1); // "none"
    EXPECT_FALSE(d->disconnectButton()->isEnabled());

    // a pairs and b only connects, so the list shows both states.
    PageClient a(server.endpoint().origin());
    ASSERT_TRUE(a.open(server.endpoint().socketUrl()));
    ASSERT_FALSE(a.waitForType(QStringLiteral("hello")).isEmpty());
    ASSERT_TRUE(a.pair(server.pairingCode()));
    PageClient b(server.endpoint().origin());
    ASSERT_TRUE(b.open(server.endpoint().socketUrl()));
    // The list follows server events, so the test polls until both rows appear.
    ASSERT_TRUE(waitFor([&] { return d->pageList()->count() == 2; }));
    EXPECT_EQ(d->pageList()->item(0)->text(), QStringLiteral("127.0.0.1 (paired)"));
    EXPECT_EQ(d->pageList()->item(1)->text(), QStringLiteral("127.0.0.1 (waiting for the code)"));
    d->pageList()->setCurrentRow(0);
    EXPECT_TRUE(d->disconnectButton()->isEnabled());
    // Only the selected row's page, a, is closed; b stays connected.
    d->Disconnect_Click();
    EXPECT_TRUE(a.waitClosed());
    EXPECT_TRUE(b.connected());
    ASSERT_TRUE(waitFor([&] { return d->pageList()->count() == 1; }));
    EXPECT_EQ(d->pageList()->item(0)->text(), QStringLiteral("127.0.0.1 (waiting for the code)"));

    // Stopping closes the remaining page and brings back the start controls, with the address
    // kept.
    d->Stop_Click();
    EXPECT_FALSE(w->remotePage()->running());
    EXPECT_TRUE(b.waitClosed());
    EXPECT_TRUE(d->startButton()->isVisible());
    EXPECT_EQ(d->address()->currentText(), QStringLiteral("127.0.0.1"));
}

} // namespace
} // namespace qr
