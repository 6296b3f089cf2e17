/*
 * Tests storing and recalling the unit's memories, updating the image and choosing ports, with the
 * window linked over a fake serial port. The MemoryModes fixture opens the window, delivers the
 * link answer and clears what was written and shown, so each test begins linked with empty
 * records. A test clicks through OverviewPanel, with ToggleStore or ToggleRecall followed by
 * ImgNumber_Click with a zero-based index. It then drives the wait that follows by feeding bytes
 * to the port or calling Timer3_Timer directly. Finally it checks the packets written, the boxes
 * shown, the wait panel, whether the window is enabled and the MODE label.
 */
#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/BulkFrames.h"
#include "core/protocol/Catalogue.h"
#include "link/LinkSession.h"
#include "ui/editing/PacedJob.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/RecordingNotifier.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/services/Pictures.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/panels/OverviewPanel.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace qr {
namespace {

using namespace pictures;

using test::bytes;
using test::packet;

// The window linked over a fake serial port to a unit that has answered.
class MemoryModes : public ::testing::Test, protected test::WindowRig {
protected:
    // Receiving the link answer here makes every test start linked; clearing the records
    // afterwards hides the probe and any box of the start-up.
    MemoryModes() {
        FrmMain::Options options;
        options.ports = QStringList{QStringLiteral("ttyUSB0")};
        open(options);
        serial.receive(test::kLinkAnswerBytes);
        serial.written.clear();
        notifier.shown.clear();
    }
    OverviewPanel& overview() { return *w->PicConfigure(); }
};

TEST_F(MemoryModes, StartUpOnTheFirstPortIsLinkedWithoutSuccessMessage) {
    // the fixture's answer arrived while Online was already true
    EXPECT_TRUE(session.Online());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QR5530管理软件 V1.0--联机调试"));
    EXPECT_TRUE(w->ImgLink()->showsPictureOf(ImgLinkS));
    // The port list holds the configured ttyUSB0 at index 0 and NONE after it.
    EXPECT_EQ(w->Combo1()->itemText(1), QStringLiteral("NONE"));
}

TEST_F(MemoryModes, StoreModeThreeOverSerial) {
    overview().ToggleStore();
    EXPECT_FALSE(overview().FrmMode()->isHidden());
    EXPECT_TRUE(overview().ImgDnload()->showsPictureOf(ImgStoreOn));
    // Index 2 is mode 3: the question names mode 3 and, after the acknowledgement, the label reads
    // MODE:  3.
    overview().ImgNumber_Click(2);
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].text, QStringLiteral("你确定下载模式 3吗？"));
    EXPECT_EQ(notifier.shown[0].title, QStringLiteral("QR5530"));
    // The store goes out as one write of 831 bytes, starting with the three header bytes checked
    // next.
    ASSERT_EQ(serial.written.size(), 1);
    EXPECT_EQ(serial.written[0].size(), 831);
    EXPECT_EQ(serial.written[0].left(3), bytes({0xEE, 0x11, 0x02}));
    // the mode shows once the unit has confirmed the store
    EXPECT_EQ(w->Label1()->text(), QStringLiteral("MODE:  "));
    EXPECT_FALSE(w->isEnabled());
    EXPECT_FALSE(overview().PicDialog()->isHidden());
    // The wait panel counts down from 5; the six Timer3 ticks below take the timer through to
    // stopped.
    EXPECT_EQ(overview().LblTimer()->text(), QStringLiteral("5"));
    EXPECT_TRUE(overview().FrmMode()->isHidden());
    EXPECT_TRUE(overview().ImgDnload()->showsPictureOf(ImgStoreOff));

    // the unit acknowledges: the wait panel goes, the count-down runs on silently
    serial.receive(bytes({0xEE, 0x03, 0x5B, 0x00, 0x5B}));
    EXPECT_EQ(w->Label1()->text(), QStringLiteral("MODE:  3"));
    EXPECT_TRUE(w->Label1()->isEnabledTo(w.get()));
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(overview().PicDialog()->isHidden());
    EXPECT_EQ(notifier.texts().last(), QStringLiteral("下载完毕"));
    // Timer3 keeps running after the acknowledgement; running it out adds no box, so the count
    // stays at the question plus the acknowledgement box.
    EXPECT_TRUE(session.Timer3()->isActive());
    for (int i = 0; i < 6; ++i)
        session.Timer3_Timer();
    EXPECT_FALSE(session.Timer3()->isActive());
    EXPECT_EQ(notifier.shown.size(), 2);

    // the first packet handed over afterwards greys the mode label
    session.SendOut(13, 1, 0, 70, 0);
    EXPECT_FALSE(w->Label1()->isEnabled());
}

TEST_F(MemoryModes, EqualiserBypassedOnTheOutputPanelIsStoredFlat) {
    // The output equaliser gain is set away from flat, to 26, before the bypass is switched on.
    poke().set(field::outEqGain(0, 6), 26);
    w->ImgPEQ_Click();
    w->PicPEQ()->ImgPEQbyPass_Click();
    EXPECT_TRUE(bypass.OutEqBypass[0]);
    // Stopping owner.job()'s Timer2 and clearing written leave only the store's write to check.
    owner.job().Timer2()->stop();
    serial.written.clear();
    overview().ToggleStore();
    overview().ImgNumber_Click(0);
    ASSERT_EQ(serial.written.size(), 1);
    // Image bytes follow the frame's three-byte header, so the gain sits at 3 plus its offset; the
    // bypassed gain goes out as 18 while the window's image keeps 26.
    EXPECT_EQ(serial.written[0][3 + int(field::outEqGain(0, 6).offset())], 18);
    EXPECT_EQ(image.get(field::outEqGain(0, 6)), 26);
}

TEST_F(MemoryModes, CancelClosesTheFrameAndLeavesLabel1) {
    overview().ToggleRecall();
    // answers = {false} declines the confirmation question, so nothing is sent and the mode frame
    // closes.
    notifier.answers = {false};
    overview().ImgNumber_Click(4);
    EXPECT_EQ(notifier.shown[0].text, QStringLiteral("你确定上传模式 5吗？"));
    EXPECT_TRUE(overview().FrmMode()->isHidden());
    EXPECT_FALSE(overview().RecallMode());
    EXPECT_TRUE(serial.written.isEmpty());
    EXPECT_EQ(w->Label1()->text(), QStringLiteral("MODE:  "));
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(MemoryModes, RecallOfModeTenTimesOutWithTheWindowEnabledAgain) {
    overview().ToggleRecall();
    // Index 9 appears as mode 10 in the question, while the recall packet carries the index 9
    // itself.
    overview().ImgNumber_Click(9);
    EXPECT_EQ(notifier.shown[0].text, QStringLiteral("你确定上传模式 10吗？"));
    ASSERT_EQ(serial.written.size(), 1);
    EXPECT_EQ(serial.written[0], packet({16, 1, 9, 0, 0}));
    EXPECT_FALSE(w->isEnabled());
    // Eleven ticks run out the recall's count-down; the failure box then has an empty title,
    // unlike the question titled QR5530.
    for (int i = 0; i < 11; ++i)
        session.Timer3_Timer();
    // no image came: the label stays as it was
    EXPECT_EQ(w->Label1()->text(), QStringLiteral("MODE:  "));
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(overview().PicDialog()->isHidden());
    EXPECT_EQ(notifier.texts().last(), QStringLiteral("上传数据错误"));
    EXPECT_EQ(notifier.shown.last().title, QString());
}

TEST_F(MemoryModes, CancelEndsTheWaitAsItsTimeOutWouldWithoutTheFailureBox) {
    struct Case {
        bool store;
        int mode;
        QString failureBox; // what the time-out shows and Cancel does not
        QString status;     // the status line after the wait
    };
    // A recall of index 3 ends with a failure box and no status; a store of index 6 ends with no
    // box but a status line. Each runs once to its time-out and once cancelled, and both must
    // leave the same end state.
    const Case cases[] = {
        {false, 3, QStringLiteral("上传数据错误"), QString()},
        {true, 6, QString(), QStringLiteral("The unit did not confirm")},
    };
    for (const Case& c : cases) {
        for (bool cancel : {false, true}) {
            notifier.shown.clear();
            w->LblStatus()->clear();
            // Each round toggles the mode again, as the mode frame is hidden after every click.
            c.store ? overview().ToggleStore() : overview().ToggleRecall();
            overview().ImgNumber_Click(c.mode);
            ASSERT_FALSE(w->isEnabled());
            ASSERT_FALSE(overview().PicDialog()->isHidden());
            // Only the wait panel answers while the window is disabled.
            EXPECT_TRUE(overview().CancelWait()->isEnabled());
            EXPECT_TRUE(overview().CancelWait()->isVisibleTo(overview().PicDialog()));
            if (cancel) {
                overview().CancelWait()->click();
            } else {
                // Up to twelve ticks, stopping once Timer3 is inactive, cover the count-down of
                // either action.
                for (int i = 0; i < 12 && session.Timer3()->isActive(); ++i)
                    session.Timer3_Timer();
            }
            const std::string what = (c.store ? "store" : "recall") + std::string(cancel ? ", cancelled" : "");
            EXPECT_TRUE(w->isEnabled()) << what;
            EXPECT_TRUE(overview().PicDialog()->isHidden()) << what;
            EXPECT_FALSE(session.Timer3()->isActive()) << what;
            // Both endings must leave no pending wait action and the Recall picture off.
            EXPECT_EQ(session.waitAction(), LinkSession::WaitAction::None) << what;
            EXPECT_TRUE(overview().ImgUpload()->showsPictureOf(imgRecallOff)) << what;
            // mid(1) drops the confirmation question, leaving only the boxes caused by the end of
            // the wait.
            const QStringList boxes = notifier.texts().mid(1); // after the question
            if (cancel || c.failureBox.isEmpty())
                EXPECT_TRUE(boxes.isEmpty()) << what << ": " << boxes.join('|').toStdString();
            else
                EXPECT_EQ(boxes, QStringList{c.failureBox}) << what;
            if (!c.status.isEmpty()) {
                EXPECT_TRUE(w->LblStatus()->text().contains(c.status))
                    << what << ": " << w->LblStatus()->text().toStdString();
            }
            // A late tick gives no second verdict.
            session.Timer3_Timer();
            // A stray tick after the end must add no box.
            EXPECT_EQ(notifier.texts().mid(1), boxes) << what;
        }
    }
}

TEST_F(MemoryModes, RecalledImageIsAppliedAndEndsTheWait) {
    overview().ToggleRecall();
    overview().ImgNumber_Click(0);
    ParameterImage unit;
    unit.loadFactoryDefaults();
    unit.set(field::outLevel(2), 50);
    // The bypass flag is set before the frame arrives; receiving the image must clear it.
    pokeBypass().OutEqBypass[0] = true;
    const ImageFrame frame = imageFrame(unit.deviceImage());
    // The frame is copied byte for byte into a QByteArray so the fake port delivers it in one
    // receive call.
    serial.receive(QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size())));
    EXPECT_EQ(image, unit);
    EXPECT_FALSE(bypass.OutEqBypass[0]);
    EXPECT_TRUE(w->isEnabled());
    // The recall ends on receipt: Timer3 stops at once rather than running out, and the box is an
    // information box.
    EXPECT_FALSE(session.Timer3()->isActive());
    EXPECT_TRUE(overview().PicDialog()->isHidden());
    EXPECT_FALSE(w->PicConfigure()->isHidden());
    EXPECT_EQ(notifier.texts().last(), QStringLiteral("接收正确数据!"));
    EXPECT_EQ(notifier.shown.last().icon, Notifier::Icon::Information);
}

// A store or recall chosen from the keyboard: the memory buttons are gone
// when the wait ends, so the keyboard comes back to Store or Recall rather
// than to the first tab.
TEST_F(MemoryModes, TheKeyboardComesBackToStoreOrRecallAfterTheWait) {
    // The window must be shown and active, or setFocus and hasFocus would not reflect keyboard
    // focus.
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    overview().ToggleStore();
    // Focus starts on the memory button, as for a keyboard user; that button is gone after the
    // wait, and focus must land on ImgDnload.
    overview().ImgNumber(2)->setFocus();
    overview().ImgNumber_Click(2);
    EXPECT_FALSE(w->isEnabled());
    serial.receive(bytes({0xEE, 0x03, 0x5B, 0x00, 0x5B}));
    ASSERT_TRUE(w->isEnabled());
    EXPECT_TRUE(overview().ImgDnload()->hasFocus());

    overview().ToggleRecall();
    overview().ImgNumber(0)->setFocus();
    // Same for a recall: focus must land on ImgUpload once the received image ends the wait.
    overview().ImgNumber_Click(0);
    ParameterImage unit;
    unit.loadFactoryDefaults();
    const ImageFrame frame = imageFrame(unit.deviceImage());
    serial.receive(QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size())));
    ASSERT_TRUE(w->isEnabled());
    EXPECT_TRUE(overview().ImgUpload()->hasFocus());

    // a recall clicked with the focus elsewhere leaves the focus to Qt
    w->Combo1()->setFocus();
    overview().ToggleRecall();
    overview().ImgNumber_Click(1);
    // Up to 101 ticks, stopping as soon as the window is enabled, run the recall out whatever its
    // count-down length.
    for (int i = 0; i <= 100 && !w->isEnabled(); ++i)
        session.Timer3_Timer();
    ASSERT_TRUE(w->isEnabled());
    EXPECT_FALSE(overview().ImgUpload()->hasFocus());
}

TEST_F(MemoryModes, WrongChecksumKeepsTheImageAndTheWindowWaiting) {
    // The press shows the On picture; the release sends imageRequest(20) and opens no wait panel.
    overview().ImgGetData_MouseDown();
    EXPECT_TRUE(overview().ImgGetData()->showsPictureOf(ImgUpdateOn));
    overview().ImgGetData_MouseUp();
    EXPECT_EQ(serial.written.last(), packet(imageRequest(20)));
    EXPECT_TRUE(overview().PicDialog()->isHidden()); // no wait panel for an update
    ParameterImage unit;
    unit.loadFactoryDefaults();
    unit.set(field::outLevel(2), 50);
    ImageFrame frame = imageFrame(unit.deviceImage());
    // The last frame byte is its checksum; replacing it with 3 makes the received and computed
    // values differ, and both appear in the error text.
    const int computed = frame.back();
    frame.back() = 3;
    const ParameterImage before = image;
    serial.receive(QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size())));
    EXPECT_EQ(image, before);
    ASSERT_FALSE(notifier.shown.isEmpty());
    EXPECT_EQ(notifier.shown.last().text,
              QStringLiteral("Error：接收校验和为- 3 ,计算校验和- ") + QString::number(computed));
    // A bad frame does not end the wait: the window stays disabled until three ticks run the
    // update's count-down out.
    EXPECT_FALSE(w->isEnabled());
    for (int i = 0; i < 3; ++i)
        session.Timer3_Timer();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(notifier.texts().last(), QStringLiteral("无法更新数据"));
    EXPECT_TRUE(overview().ImgGetData()->showsPictureOf(ImgUpdateOff));
}

TEST_F(MemoryModes, SelectingNoneStopsAllSendingSilently) {
    // Choosing NONE closes the port; SendOut then writes nothing and shows no box.
    w->Combo1()->setCurrentIndex(w->Combo1()->findText(QStringLiteral("NONE")));
    w->Combo1_Click();
    EXPECT_FALSE(serial.isOpen());
    session.SendOut(13, 1, 0, 70, 0);
    EXPECT_TRUE(serial.written.isEmpty());
    EXPECT_TRUE(notifier.shown.isEmpty());
}

TEST_F(MemoryModes, PortThatDoesNotOpenIsReported) {
    // failOpen makes the port refuse to open; the window reports it, falls back to NONE and marks
    // the serial path blocked.
    serial.failOpen = true;
    w->Combo1()->setCurrentIndex(0);
    w->Combo1_Click();
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].text, QStringLiteral("Error Selection Comport"));
    EXPECT_EQ(w->Combo1()->currentText(), QStringLiteral("NONE"));
    EXPECT_TRUE(session.SerialBlocked());
}

TEST_F(MemoryModes, SilentUnitGivesTheDemoMessage) {
    // Pressing Link writes the probe and shows the unlinked picture, but the caption changes only
    // when the probe timer runs out.
    w->ImgLink_Click();
    EXPECT_EQ(serial.written.last(), packet(kLinkProbe));
    EXPECT_TRUE(w->ImgLink()->showsPictureOf(ImgLinkN));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QR5530管理软件 V1.0--联机调试")); // the button alone changes nothing
    session.Timer1_Timer();
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].text, QStringLiteral("未能联机!进入演示模式"));
    EXPECT_EQ(notifier.shown[0].icon, Notifier::Icon::Information);
    EXPECT_EQ(notifier.shown[0].title, QStringLiteral("QR5530"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QR5530管理软件 V2.1--演示模式"));
    EXPECT_FALSE(session.Online());
}

} // namespace
} // namespace qr
