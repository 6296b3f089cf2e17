#include "tests/support/SimulatorRig.h"
#include "ui/services/Pictures.h"
#include "ui/panels/OverviewPanel.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace qr {
namespace {

using test::SimProcess;
using test::waitFor;

enum class Via { Tcp, Pty };

// The real panel (window, session, socket and serial transports) linked to
// the unit simulator over loopback TCP or its pseudo-terminal.
class WithSimulator : public ::testing::TestWithParam<Via>, protected test::SimulatorRig {
protected:
    void start(const QStringList& simOptions = {}) {
        startSimulator(simOptions);
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
        // what the unit will send differs from what the panel holds
        poke().set(field::outEqGain(0, 0), 25);
        poke().set(field::masterLevel(), 12);
        pokeBypass().InEqBypass[3] = pokeBypass().OutEqBypass[5] = true;
        openWindow(GetParam() == Via::Tcp ? sim->tcpTarget() : sim->ptyPath());
    }
    bool imageReceived() const { return receivedImages() > 0; }
};

TEST_P(WithSimulator, LinkFetchesAndShowsTheUnitsImage) {
    start();
    ASSERT_TRUE(waitFor([&] { return imageReceived(); }));
    EXPECT_EQ(notifier.texts(),
              (QStringList{QStringLiteral("success!"), QStringLiteral("接收正确数据!")}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QR5530管理软件 V1.0--联机调试"));
    EXPECT_TRUE(w->ImgLink()->showsPictureOf(pictures::ImgLinkS));
    ParameterImage factory;
    factory.loadFactoryDefaults();
    EXPECT_EQ(image, factory);
    EXPECT_FALSE(bypass.InEqBypass[3]);
    EXPECT_FALSE(bypass.OutEqBypass[5]);
    EXPECT_EQ(session.Text2(), QStringLiteral("EE 10 1 14 0 0 25  1\r\n"));
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(w->PicConfigure()->isHidden());
}

TEST_P(WithSimulator, StoreThenRecallBringsBackWhatWasStored) {
    start();
    ASSERT_TRUE(waitFor([&] { return imageReceived(); }));
    poke().set(field::outLevel(4), 33);
    poke().set(field::inEqGain(1, 2), 27);
    pokeBypass().InEqBypass[1] = true; // stored flat, kept real here
    const ParameterImage edited = image;

    OverviewPanel& overview = *w->PicConfigure();
    overview.ToggleStore();
    overview.ImgNumber_Click(2);
    ASSERT_TRUE(waitFor([&] { return notifier.texts().contains(QStringLiteral("下载完毕")); }));
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(image, edited);
    session.Timer3()->stop();

    poke().set(field::outLevel(4), 80);
    overview.ToggleRecall();
    notifier.shown.clear();
    overview.ImgNumber_Click(2);
    ASSERT_TRUE(waitFor([&] { return imageReceived(); }));
    EXPECT_EQ(image.get(field::outLevel(4)), 33);
    EXPECT_EQ(image.get(field::inEqGain(1, 2)), 18); // the unit got the flat gain
    EXPECT_EQ(w->Label1()->text(), QStringLiteral("MODE:  3"));
    EXPECT_TRUE(w->isEnabled());
}

TEST_P(WithSimulator, WrongChecksumLeavesTheImage) {
    start({QStringLiteral("--bad-checksum")});
    ASSERT_TRUE(waitFor([&] {
        return !notifier.shown.isEmpty() && notifier.shown.last().text.startsWith(QStringLiteral("Error："));
    }));
    EXPECT_TRUE(notifier.shown.last().text.startsWith(QStringLiteral("Error：接收校验和为- ")));
    EXPECT_TRUE(notifier.shown.last().text.contains(QStringLiteral(" ,计算校验和- ")));
    EXPECT_EQ(image.get(field::masterLevel()), 12);
    EXPECT_TRUE(bypass.OutEqBypass[5]);
}

TEST_P(WithSimulator, TrickledRepliesStillLink) {
    start({QStringLiteral("--trickle")});
    ASSERT_TRUE(waitFor([&] { return imageReceived(); }, 15000));
    EXPECT_EQ(image.get(field::masterLevel()), 80);
}

TEST_P(WithSimulator, SilentUnitGivesDemoModeThenRecallTimesOut) {
    start({QStringLiteral("--no-answer")});
    // Give the probe time to arrive; then run out the probe timer.
    ASSERT_TRUE(waitFor([&] { return session.Timer1()->isActive(); }));
    session.Timer1_Timer();
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("未能联机!进入演示模式")});
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QR5530管理软件 V2.1--演示模式"));

    OverviewPanel& overview = *w->PicConfigure();
    overview.ToggleRecall();
    overview.ImgNumber_Click(9);
    EXPECT_FALSE(w->isEnabled());
    for (int i = 0; i < 11; ++i)
        session.Timer3_Timer();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(notifier.texts().last(), QStringLiteral("上传数据错误"));
}

TEST_P(WithSimulator, ReplyArrivingWhileABoxIsOpenIsReadWhenItCloses) {
    start();
    ASSERT_TRUE(waitFor([&] { return imageReceived(); }));
    // The device under the transport, where unread bytes wait.
    QIODevice* device = GetParam() == Via::Tcp ? static_cast<QIODevice*>(tcp.findChild<QTcpSocket*>())
                                               : serial.findChild<QSerialPort*>();
    ASSERT_NE(device, nullptr);
    // What waits unread is bounded.
    EXPECT_EQ(GetParam() == Via::Tcp ? static_cast<QTcpSocket*>(device)->readBufferSize()
                                     : static_cast<QSerialPort*>(device)->readBufferSize(),
              Transport::kReadBufferSize);
    const QString done = QStringLiteral("下载完毕");
    bool heldWhileShown = false;
    notifier.whileShown = [&](const QString& text) {
        if (text != done || notifier.texts().count(done) > 1)
            return;
        // While "下载完毕" is open, the next store goes out and the unit's
        // first reply to it arrives.
        session.WriteImage(5, owner.imageToWrite());
        heldWhileShown = waitFor([&] { return device->bytesAvailable() > 0; });
    };
    OverviewPanel& overview = *w->PicConfigure();
    overview.ToggleStore();
    overview.ImgNumber_Click(2);
    ASSERT_TRUE(waitFor([&] { return notifier.texts().count(done) >= 1; }));
    EXPECT_TRUE(heldWhileShown);
    // Read as soon as the box closed: on TCP frame B followed and the unit
    // acknowledged the whole second store.
    EXPECT_TRUE(waitFor([&] { return notifier.texts().count(done) == 2; }));
}

TEST_P(WithSimulator, UnitGoneWhileLinkedGivesDemoModeAndLinkingAgainWorks) {
    start();
    ASSERT_TRUE(waitFor([&] { return imageReceived(); }));
    const int boxes = int(notifier.shown.size());
    const QString port = sim->tcpTarget().section(QLatin1Char(':'), 1);
    sim->stop(); // the unit is switched off: connection closed, line hung up
    ASSERT_TRUE(waitFor([&] { return session.linkState() == LinkState::Lost; }));
    EXPECT_FALSE(session.Online());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QR5530管理软件 V2.1--演示模式"));
    EXPECT_TRUE(w->ImgLink()->showsPictureOf(pictures::ImgLinkN));
    EXPECT_TRUE(w->LblStatus()->text().startsWith(QStringLiteral("Link to the unit lost")));
    EXPECT_EQ(notifier.shown.size(), boxes);
    // Nothing is left open to be polled.
    EXPECT_FALSE(serial.isOpen());
    EXPECT_FALSE(tcp.isOpen());
    EXPECT_EQ(tcp.state(), SocketTransport::Closed);

    // The unit is back (on the same TCP port, on a new line) and the user
    // links again.
    sim = std::make_unique<SimProcess>(QStringList{QStringLiteral("--port"), port});
    ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
    notifier.shown.clear();
    if (GetParam() == Via::Pty)
        w->Combo1()->setEditText(sim->ptyPath());
    w->ImgLink_Click();
    ASSERT_TRUE(waitFor([&] { return imageReceived(); }));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QR5530管理软件 V1.0--联机调试"));
    EXPECT_TRUE(w->ImgLink()->showsPictureOf(pictures::ImgLinkS));
    EXPECT_TRUE(w->LblStatus()->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Transports, WithSimulator, ::testing::Values(Via::Tcp, Via::Pty),
                         [](const auto& row) { return row.param == Via::Tcp ? "Tcp" : "Pty"; });

} // namespace
} // namespace qr
