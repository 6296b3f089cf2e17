#include "core/protocol/PutBack.h"
#include "tests/support/SimulatorRig.h"
#include "ui/app/OfflineSettings.h"
#include "ui/editing/PacedJob.h"
#include "ui/editing/PacedProgress.h"
#include "ui/editing/ParamOwner.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/history/EditHistory.h"
#include "ui/panels/InputFaderPanel.h"
#include "ui/panels/MatrixPanel.h"
#include "ui/panels/OutputFaderPanel.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace qr {
namespace {

using test::waitFor;

// Settings prepared in demonstration mode, then the link to the unit
// simulator over loopback TCP.
class OfflinePush : public ::testing::Test, protected test::SimulatorRig {
protected:
    struct Edit {
        Cmd cmd;
        int channel;
        int index;
        int step;
    };
    // One element of each panel's edit path, and one no command sets.
    static constexpr Edit kEdits[] = {
        {Cmd::OutEqGain, 0, 3, 30},  {Cmd::OutEqFreq, 5, 14, 20}, {Cmd::LimThreshold, 7, 0, 90},
        {Cmd::InHpfFreq, 2, 0, 40},  {Cmd::InEqQ, 1, 4, 4},       {Cmd::MatrixLevel, 3, 6, 70},
        {Cmd::InLevel, 4, 0, 60},    {Cmd::OutLevel, 6, 0, 75},   {Cmd::MasterLevel, 0, 0, 66},
    };
    static constexpr int kEditCount = static_cast<int>(std::size(kEdits));

    OfflinePush() {
        startSimulator();
        openWindow(QString()); // no target: demonstration mode
    }
    void SetUp() override {
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
        ASSERT_FALSE(session.Online());
        for (const Edit& e : kEdits)
            ASSERT_TRUE(owner.edit(e.cmd, e.channel, e.index, e.step)) << commandInfo(e.cmd).name;
        poke().set(field::gateDepth(1), 3);
        offlineImage = image;
        connect();
    }
    void connect() {
        QObject::connect(&session, &LinkSession::packetHandedOver, [this] { ++packets; });
        w->Combo1()->setEditText(sim->tcpTarget());
        w->ImgLink_Click();
        ASSERT_TRUE(waitFor([&] { return receivedImages() >= 1; }));
        unitBefore = image;
    }
    OfflineSettings& offline() { return *w->offlineSettings(); }
    void tick(int n = 1000) {
        for (int i = 0; i < n && offline().running(); ++i)
            job().PaceTimer_Timer();
    }
    // Every element a command sets, in the unit's image and the panel's.
    static std::vector<ElementValue> differ(const ParameterImage& a, const ParameterImage& b) {
        return differingElements(a.deviceImage(), b.deviceImage());
    }

    ParameterImage offlineImage;
    ParameterImage unitBefore;
    int packets = 0;
};

TEST_F(OfflinePush, LinkShowsTheUnitAndCountsTheOfflineDifferences) {
    // the panel shows the unit's settings, as a link always does
    EXPECT_TRUE(differ(image, fetchUnitAside()).empty());
    EXPECT_EQ(image.get(field::outEqGain(0, 3)), unitBefore.get(field::outEqGain(0, 3)));
    EXPECT_EQ(offline().count(), kEditCount);
    EXPECT_TRUE(w->LblStatus()->text().contains(QString::number(kEditCount))) << w->LblStatus()->text().toStdString();
    EXPECT_TRUE(w->menuSendOffline()->isEnabled());
    EXPECT_EQ(offline().notSent(), QStringList{QStringLiteral("gate depth of input 2")});
}

TEST_F(OfflinePush, SendsExactlyTheDifferingValuesAsOneUndoStep) {
    packets = 0;
    const int steps = w->history()->count();
    w->menuSendOffline_Click();
    ASSERT_FALSE(notifier.shown.isEmpty());
    const QString question = notifier.shown.last().text;
    EXPECT_TRUE(notifier.shown.last().question);
    EXPECT_TRUE(question.contains(QString::number(kEditCount))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("0.5 s"))) << question.toStdString(); // 9 × 50 ms
    EXPECT_TRUE(question.contains(QStringLiteral("gate depth of input 2"))) << question.toStdString();
    EXPECT_FALSE(w->pacedProgress()->isHidden());
    tick();
    EXPECT_FALSE(offline().running());
    EXPECT_TRUE(w->pacedProgress()->isHidden());
    EXPECT_EQ(packets, kEditCount);
    EXPECT_EQ(w->history()->count(), steps + 1);
    // the unit and the panel run the offline settings on every element a command sets
    const ParameterImage unit = fetchUnitAside();
    EXPECT_TRUE(differ(image, unit).empty());
    EXPECT_TRUE(differ(offlineImage, unit).empty());
    EXPECT_EQ(offline().count(), 0);
    EXPECT_FALSE(w->menuSendOffline()->isEnabled());
    // the byte no command sets stays the unit's
    EXPECT_EQ(image.get(field::gateDepth(1)), unitBefore.get(field::gateDepth(1)));

    // one undo puts the unit back
    w->history()->undo();
    tick();
    EXPECT_TRUE(differ(unitBefore, fetchUnitAside()).empty());
    EXPECT_TRUE(differ(unitBefore, image).empty());
    EXPECT_EQ(offline().count(), kEditCount);
}

TEST_F(OfflinePush, CancelStopsWhatWasSentIsOneUndoStep) {
    w->menuSendOffline_Click(); // the first value goes at once
    tick(3);
    ASSERT_TRUE(offline().running());
    w->pacedProgress()->cancelButton()->click();
    EXPECT_FALSE(offline().running());
    EXPECT_EQ(offline().done(), 4);
    tick(); // a tick after the cancel sends nothing
    EXPECT_EQ(offline().count(), kEditCount - 4);
    EXPECT_TRUE(w->LblStatus()->text().contains(QStringLiteral("4 of %1").arg(kEditCount)))
        << w->LblStatus()->text().toStdString();
    const ParameterImage unit = fetchUnitAside();
    EXPECT_TRUE(differ(image, unit).empty());
    EXPECT_EQ(differ(unitBefore, unit).size(), 4u);

    w->history()->undo();
    tick();
    EXPECT_TRUE(differ(unitBefore, fetchUnitAside()).empty());
    EXPECT_FALSE(w->history()->canUndo());
}

TEST_F(OfflinePush, DeclinedQuestionSendsNothing) {
    packets = 0;
    notifier.answers = {false};
    w->menuSendOffline_Click();
    EXPECT_FALSE(offline().running());
    EXPECT_EQ(packets, 0);
    EXPECT_EQ(offline().count(), kEditCount);
}

} // namespace
} // namespace qr
