/*
 * Tests the main window's start-up and window-wide behaviour against a real LinkSession and
 * ParamOwner, with a recording notifier and a fake file chooser. Each window is built through
 * open(), which supplies an exit handler that counts calls, and the fake chooser, unless the
 * options give their own. Tests that depend on the port list or on packets being handed over give
 * the session a fake serial transport before calling open().
 */
#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "tests/support/FakeFileChooser.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/RecordingNotifier.h"
#include "ui/app/FrmMain.h"
#include "ui/editing/ParamOwner.h"
#include "ui/services/Pictures.h"
#include "ui/panels/OverviewPanel.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

namespace qr {
namespace {

class MainWindow : public ::testing::Test {
protected:
    std::unique_ptr<FrmMain> open(FrmMain::Options options = {}) {
        if (!options.exit)
            options.exit = [this] { ++exits; };
        if (!options.fileChooser)
            options.fileChooser = &chooser;
        return std::make_unique<FrmMain>(owner, session, notifier, std::move(options));
    }

    LinkSession session;
    // Declared after session, which it is built on, because members are initialised in declaration
    // order.
    ParamOwner owner{session};
    test::RecordingNotifier notifier;
    test::FakeFileChooser chooser; // no real dialog ever blocks a test
    int exits = 0;
};

// With no port table only NONE is listed and the title carries the demo-mode suffix. The serial
// path stays blocked, and the port is never opened.
TEST_F(MainWindow, StartsInDemoModeWithoutSerialPorts) {
    test::FakeTransport serial{Transport::Kind::Serial};
    session.setSerialTransport(&serial);
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QR5530管理软件 V2.1--演示模式"));
    EXPECT_EQ(w->Combo1()->count(), 1);
    EXPECT_EQ(w->Combo1()->currentText(), QStringLiteral("NONE"));
    EXPECT_TRUE(session.UseSerial());
    EXPECT_TRUE(session.SerialBlocked());
    EXPECT_FALSE(session.Online());
    EXPECT_TRUE(session.SendEnabled());
    EXPECT_TRUE(serial.written.isEmpty());
    EXPECT_EQ(serial.opens, 0);
    EXPECT_TRUE(notifier.shown.isEmpty());
    EXPECT_TRUE(session.Text2().isEmpty());
}

TEST_F(MainWindow, ListsEveryPortOfTheTableThenNone) {
    // The table's ports keep their order, and NONE follows them.
    auto w = open({PortTable{QStringLiteral("COM1"), QStringLiteral("COM3")}, {}, {}});
    ASSERT_EQ(w->Combo1()->count(), 3);
    EXPECT_EQ(w->Combo1()->itemText(0), QStringLiteral("COM1"));
    EXPECT_EQ(w->Combo1()->itemText(1), QStringLiteral("COM3"));
    EXPECT_EQ(w->Combo1()->itemText(2), QStringLiteral("NONE"));
}

TEST_F(MainWindow, ShowsOverviewSelectedAfterLoad) {
    auto w = open();
    EXPECT_FALSE(w->PicConfigure()->isHidden());
    EXPECT_TRUE(w->ImgOver()->showsPictureOf(pictures::ImgOverS));
    EXPECT_TRUE(w->PicNote()->isHidden());
    // Timer5 is already running at 5000 ms after start-up.
    EXPECT_TRUE(w->Timer5()->isActive());
    EXPECT_EQ(w->Timer5()->interval(), 5000);
}

TEST_F(MainWindow, RefreshSendsNothingAndReenablesSending) {
    auto w = open();
    session.assumeOnline();
    // Any text2Changed signal during the refresh fails the test, since a refresh must display no
    // packet.
    QObject::connect(&session, &LinkSession::text2Changed, [](const QString&) {
        ADD_FAILURE() << "a refresh displayed a packet";
    });
    // The overview picture is knocked back to unselected, so the refresh has to put it back.
    w->ImgOver()->setPictureOf(pictures::ImgOverN);
    w->RefreshAllEditors();
    EXPECT_TRUE(session.SendEnabled());
    EXPECT_TRUE(w->ImgOver()->showsPictureOf(pictures::ImgOverS));
    EXPECT_FALSE(w->PicConfigure()->isHidden());
}

TEST_F(MainWindow, Timer5HidesTheNoticeAndStops) {
    auto w = open();
    w->PicNote()->show();
    // Calling the handler directly hides the notice and stops the timer.
    w->Timer5_Timer();
    EXPECT_TRUE(w->PicNote()->isHidden());
    EXPECT_FALSE(w->Timer5()->isActive());
}

TEST_F(MainWindow, Text2IsShownOnTheDiagnosticLine) {
    auto w = open();
    session.SendOut(16, 0, 0, 0, 0);
    // The diagnostic line shows the values in hex after EE, so the first value, 16, appears as 10.
    EXPECT_EQ(w->Text2()->text(), QStringLiteral("EE 10 0 0 0 0 10  0"));
}

TEST_F(MainWindow, Label1GreysAtTheFirstHandedOverPacketOnly) {
    test::FakeTransport serial{Transport::Kind::Serial};
    session.setSerialTransport(&serial);
    auto w = open();
    w->Label1()->setEnabled(true); // as after a store or recall

    session.SendOut(7, 1, 0, 80, 0); // demo mode: displayed, not handed over
    EXPECT_TRUE(w->Label1()->isEnabled());

    // Only once the session is online and on the serial path is the packet written, and only then
    // does Label1 grey.
    session.assumeOnline();
    session.useSerialPath();
    session.SendOut(7, 1, 0, 80, 0);
    EXPECT_EQ(serial.written.size(), 1);
    EXPECT_FALSE(w->Label1()->isEnabled());
}

TEST_F(MainWindow, MenuHoldsExitWhichEndsAtOnce) {
    auto w = open();
    w->ImgExit_Click();
    EXPECT_EQ(w->frmmenu()->title(), QStringLiteral("Menu"));
    QStringList items;
    for (QAction* a : w->frmmenu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("-"),
                                  QStringLiteral("Save Total"), QStringLiteral("Load Total"),
                                  QStringLiteral("Send offline settings to the unit…"),
                                  QStringLiteral("A/B compare…"), QStringLiteral("Switch A/B"),
                                  QStringLiteral("Channel names…"), QStringLiteral("Remote page…"),
                                  QStringLiteral("Language"), QStringLiteral("Message log…"), QStringLiteral("Exit")}));
    // The popup is hidden before Exit, its last action, is triggered. The counting exit handler
    // must then run once, with no notice shown.
    w->frmmenu()->hide();
    w->frmmenu()->actions().last()->trigger();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(notifier.shown.isEmpty());
}

} // namespace
} // namespace qr
