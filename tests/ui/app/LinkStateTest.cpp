/*
 * Drives the main window, on a fake serial port and a fake socket, through the link states:
 * probing, linked, demonstration mode and lost. Each test starts from WindowLink, which opens the
 * window and discards what start-up wrote and showed. It then feeds answers, errors or timer ticks
 * into the session and checks the caption, the Link picture, the status line and the boxes the
 * notifier recorded. The notifier's whileShown hook runs code while a box is open, so a test can
 * deliver a late answer or run out a count-down at that moment. Two parameterised suites repeat
 * one scenario over update and recall, and over three store outcomes.
 */
#include "core/model/ParameterImage.h"
#include "core/protocol/Catalogue.h"
#include "link/LinkSession.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakeSocket.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/services/Pictures.h"
#include "ui/panels/OverviewPanel.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace qr {
namespace {

using namespace pictures;

// Box texts compared against notifier.texts(): kDemoBox follows an unanswered probe, kSuccessBox
// an answered fresh link, and kImageBox a received parameter image.
const QString kDemoBox = QStringLiteral("未能联机!进入演示模式");
const QString kSuccessBox = QStringLiteral("success!");
const QString kImageBox = QStringLiteral("接收正确数据!");

// The window on a fake serial port, probing after the user pressed Link.
class WindowLink : public ::testing::Test, protected test::WindowRig {
protected:
    // Clearing written and shown after open leaves each test only the bytes and boxes its own
    // steps cause, not those of the start-up probe.
    WindowLink() {
        FrmMain::Options options;
        options.ports = QStringList{QStringLiteral("ttyUSB0")};
        open(options);
        serial.written.clear();
        notifier.shown.clear();
    }
    OverviewPanel& overview() { return *w->PicConfigure(); }
    // All three checks must agree (the session's state, the caption and the picture on the Link
    // button), so a window that changes only one of them fails.
    bool looksLinked() const {
        return session.Online() && w->windowTitle() == FrmMain::linkedCaption() &&
               w->ImgLink()->showsPictureOf(ImgLinkS);
    }
    bool looksDemo() const {
        return !session.Online() && w->windowTitle() == FrmMain::demoCaption() &&
               w->ImgLink()->showsPictureOf(ImgLinkN);
    }
};

// Linked on the serial port, then Link on an address where nothing listens.
TEST_F(WindowLink, AFailedConnectionLeavesTheLinkedStateAsATimeOutDoes) {
    test::FakeSocket socket;
    // The session uses this fake socket for a TCP target, so the test decides when and how the
    // connection ends.
    session.setTcpTransport(&socket);
    serial.receive(test::kLinkAnswerBytes);
    ASSERT_TRUE(looksLinked());
    notifier.shown.clear();
    w->Combo1()->setEditText(QStringLiteral("127.0.0.2:9"));
    w->ImgLink_Click();
    // finishConnect(false) ends the pending connection as failed; the window then drops from
    // linked to demo mode as a probe time-out does, but shows no box, only the socket error in
    // Label6.
    socket.finishConnect(false);
    EXPECT_TRUE(looksDemo());
    EXPECT_EQ(session.linkState(), LinkState::Demo);
    EXPECT_TRUE(notifier.shown.isEmpty());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label6"))->text(), QStringLiteral("sckError  9 错误 "));
    // the next click closes the failed socket first, as before
    w->ImgLink_Click();
    EXPECT_EQ(socket.state(), SocketTransport::Closed);
}

TEST_F(WindowLink, DigitsAndFullStopsThatAreNoAddressAreRefused) {
    test::FakeSocket socket;
    session.setTcpTransport(&socket);
    // 999 is above 255, the largest value of a dotted-quad part, so the text is refused before any
    // connection: connects stays 0 and nothing is written.
    w->Combo1()->setEditText(QStringLiteral("999.1.1.1"));
    w->ImgLink_Click();
    EXPECT_TRUE(w->LblStatus()->text().contains(QStringLiteral("\"999.1.1.1\" is not a network address")))
        << w->LblStatus()->text().toStdString();
    EXPECT_EQ(socket.connects, 0);
    EXPECT_TRUE(socket.written.isEmpty());
}

TEST_F(WindowLink, AnswerWhileTheDemoBoxIsOpenEndsLinked) {
    bool demoWhileShown = false;
    // whileShown runs while each box is open; only while kDemoBox is open does it record that the
    // window already looks like demo mode, then deliver the late answer.
    notifier.whileShown = [&](const QString& text) {
        if (text == kDemoBox) {
            demoWhileShown = looksDemo();
            serial.receive(test::kLinkAnswerBytes); // the unit answers late
        }
    };
    session.Timer1_Timer();
    EXPECT_TRUE(demoWhileShown);
    EXPECT_EQ(notifier.texts(), (QStringList{kDemoBox, kSuccessBox}));
    EXPECT_TRUE(looksLinked());
    // Once linked, the last packet written is the image request, imageRequest(20).
    EXPECT_EQ(serial.written.last(), test::packet(imageRequest(20)));
    // and the packets of an edit reach the unit
    serial.written.clear();
    // In linked state SendOut writes exactly one packet; in UnansweredProbeEndsInDemoMode the same
    // call writes nothing.
    session.SendOut(13, 1, 0, 70, 0);
    EXPECT_EQ(serial.written.size(), 1);
}

TEST_F(WindowLink, UnansweredProbeEndsInDemoMode) {
    // Calling the probe timer's handler by hand ends the probe unanswered; only kDemoBox is shown.
    session.Timer1_Timer();
    EXPECT_EQ(notifier.texts(), QStringList{kDemoBox});
    EXPECT_TRUE(looksDemo());
    serial.written.clear();
    session.SendOut(13, 1, 0, 70, 0);
    EXPECT_TRUE(serial.written.isEmpty());
}

TEST_F(WindowLink, SuccessBoxShowsTheLinkedWindow) {
    w->ImgLink_Click();
    // a fresh link: Online is false, so "success!" is shown
    bool linkedWhileShown = false;
    notifier.whileShown = [&](const QString& text) {
        if (text == kSuccessBox)
            linkedWhileShown = looksLinked();
    };
    // The answer must switch the window to linked before kSuccessBox opens, which linkedWhileShown
    // records.
    serial.receive(test::kLinkAnswerBytes);
    EXPECT_TRUE(linkedWhileShown);
}

// A success box left open longer than the count-down of its action.
struct WaitCase {
    // name labels the instance, recall picks a recall of memory index 3 instead of an update, and
    // timeOutText is the failure box that must never appear.
    const char* name;
    bool recall;
    const char* timeOutText;
};

class SuccessBoxLeftOpen : public WindowLink, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SuccessBoxLeftOpen, GetsNoLaterFailure) {
    // Link first; the success box is cleared so only the action's own boxes are checked.
    serial.receive(test::kLinkAnswerBytes);
    notifier.shown.clear();
    if (GetParam().recall) {
        overview().ToggleRecall();
        overview().ImgNumber_Click(3);
    } else {
        overview().ImgGetData_MouseDown();
        overview().ImgGetData_MouseUp();
    }
    bool enabledWhileShown = false;
    notifier.whileShown = [&](const QString& text) {
        if (text != kImageBox)
            return;
        // The window must already be enabled when kImageBox opens, so the wait ended before the
        // box was shown.
        enabledWhileShown = w->isEnabled();
        // the user reads the box while the count-down would run out
        for (int tick = 0; tick < 20 && session.Timer3()->isActive(); ++tick)
            session.Timer3_Timer();
    };
    // The unit's image differs from factory defaults in outLevel(2), so image equal to unit proves
    // the frame was applied.
    ParameterImage unit;
    unit.loadFactoryDefaults();
    unit.set(field::outLevel(2), 50);
    serial.receive(test::imageFrameOf(unit));
    EXPECT_EQ(image, unit);
    EXPECT_TRUE(enabledWhileShown);
    // Although Timer3 was ticked while the box was open (the loop stops once it is inactive), the
    // action's time-out text must be absent.
    EXPECT_FALSE(notifier.texts().contains(QString::fromUtf8(GetParam().timeOutText)));
    EXPECT_EQ(notifier.texts().last(), kImageBox);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(overview().PicDialog()->isHidden());
}

// The last lambda names each instance from its name field, giving Update and Recall.
INSTANTIATE_TEST_SUITE_P(Actions, SuccessBoxLeftOpen,
                         ::testing::Values(WaitCase{"Update", false, "无法更新数据"},
                                           WaitCase{"Recall", true, "上传数据错误"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(WindowLink, LostSerialLineShowsDemoModeAndTheStatusWithoutABox) {
    serial.receive(test::kLinkAnswerBytes);
    ASSERT_TRUE(looksLinked());
    notifier.shown.clear();
    // injectError makes the serial line fail; the loss is reported on the status line only, with
    // no box, and the port is closed.
    serial.injectError(QStringLiteral("Input/output error"));
    EXPECT_TRUE(looksDemo());
    EXPECT_TRUE(notifier.shown.isEmpty());
    EXPECT_EQ(w->LblStatus()->text(),
              QStringLiteral("Link to the unit lost (Input/output error): demonstration mode. "
                             "Press Link to link again."));
    EXPECT_FALSE(serial.isOpen());

    // Linking again reopens the port and writes the probe; the answer relinks and clears the
    // status line.
    w->ImgLink_Click();
    EXPECT_EQ(serial.written.last(), test::packet(kLinkProbe));
    serial.receive(test::kLinkAnswerBytes);
    EXPECT_TRUE(looksLinked());
    EXPECT_TRUE(w->LblStatus()->text().isEmpty());
}

// A store: what the status line says when its count-down runs out.
struct StoreCase {
    // linked chooses the start (link answer or probe time-out), acknowledged sends kStoreAckBytes,
    // and status is the exact expected status line, empty for a confirmed store.
    const char* name;
    bool linked;
    bool acknowledged;
    const char* status;
};

class StoreStatus : public WindowLink, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreStatus, UnconfirmedStoreIsReportedWhenLinked) {
    const StoreCase c = GetParam();
    // Demo mode is reached by running the probe timer out instead of answering.
    if (c.linked)
        serial.receive(test::kLinkAnswerBytes);
    else
        session.Timer1_Timer();
    notifier.shown.clear();
    overview().ToggleStore();
    // Index 2 is mode 3, as the expected MODE label and status text show.
    overview().ImgNumber_Click(2);
    if (c.acknowledged)
        serial.receive(test::kStoreAckBytes);
    // Six ticks run out the store's count-down, after which Timer3 must be stopped and the window
    // enabled.
    for (int tick = 0; tick < 6; ++tick)
        session.Timer3_Timer();
    EXPECT_FALSE(session.Timer3()->isActive());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->LblStatus()->text(), QString::fromUtf8(c.status));
    // only a confirmed store shows its mode
    EXPECT_EQ(w->Label1()->text(), c.acknowledged ? QStringLiteral("MODE:  3") : QStringLiteral("MODE:  "));
    // still no box beyond the question and the acknowledgement
    EXPECT_EQ(notifier.shown.size(), c.acknowledged ? 2 : 1);
}

// In DemoMode the status keeps the probe time-out text naming ttyUSB0, the fixture's port.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreStatus,
    ::testing::Values(StoreCase{"LinkedNoAck", true, false, "The unit did not confirm the store of mode 3."},
                      StoreCase{"LinkedAck", true, true, ""},
                      // the store adds nothing: the probe's explanation stays
                      StoreCase{"DemoMode", false, false,
                                "Nothing answered the link probe at ttyUSB0 within half a second. Is the unit on "
                                "and connected, and is the target right?"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace qr
