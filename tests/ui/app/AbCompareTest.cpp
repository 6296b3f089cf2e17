#include "tests/support/SimulatorRig.h"
#include "ui/compare/AbCompare.h"
#include "ui/compare/AbDialog.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/panels/OverviewPanel.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace qr {
namespace {

using test::waitFor;
using Side = AbCompare::Side;

// The window linked to the unit simulator over loopback TCP, with two
// memories that differ in OUT 3's level and one of its bands.
class AbWithSimulator : public ::testing::Test, protected test::SimulatorRig {
protected:
    void SetUp() override {
        startSimulator();
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
        openWindow(sim->tcpTarget());
        ASSERT_TRUE(waitFor([&] { return receivedImages() > 0; }));
        storeMemory(2, 70, 18);
        storeMemory(4, 50, 15);
        notifier.shown.clear();
    }
    void storeMemory(int m, std::uint8_t level, std::uint8_t gain) {
        poke().set(field::outLevel(2), level);
        poke().set(field::outEqGain(2, 4), gain);
        storeIntoMemory(m);
    }
    // Switches and waits for the unit's image.
    void switchTo(Side side) {
        ASSERT_TRUE(w->abCompare()->switchTo(side));
        ASSERT_TRUE(waitFor([&] { return !w->abCompare()->pending(); }));
    }
    // The panel holds exactly what the unit runs now.
    void expectPanelIsUnit() {
        const ParameterImage unit = fetchUnitAside();
        const auto mine = image.deviceImage();
        const auto theirs = unit.deviceImage();
        EXPECT_TRUE(std::equal(mine.begin(), mine.end(), theirs.begin()));
    }

};

TEST_F(AbWithSimulator, SwitchMakesTheUnitRunMemoryAOrBExactlyAndOpensNoBox) {
    // the user works on the output panel and stays there
    w->ImgPEQ_Click();
    ASSERT_FALSE(w->PicPEQ()->isHidden());
    AbCompare& ab = *w->abCompare();
    ab.setMemories(2, 4);
    struct Step {
        Side side;
        std::uint8_t level;
        std::uint8_t gain;
    } const steps[] = {{Side::A, 70, 18}, {Side::B, 50, 15}, {Side::A, 70, 18}, {Side::B, 50, 15}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.side == Side::A ? "A" : "B");
        session.clearText2();
        switchTo(s.side);
        EXPECT_EQ(ab.live(), s.side);
        // one recall request of that memory
        EXPECT_EQ(session.Text2(), QStringLiteral("EE 10 1 %1 0 0 %2  1\r\n")
                                       .arg(ab.memory(s.side))
                                       .arg(QString::number(0x11 + ab.memory(s.side), 16).toUpper()));
        EXPECT_EQ(image.get(field::outLevel(2)), s.level);
        EXPECT_EQ(image.get(field::outEqGain(2, 4)), s.gain);
        expectPanelIsUnit();
        EXPECT_TRUE(notifier.shown.isEmpty()) << notifier.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(w->isEnabled());
        EXPECT_FALSE(w->PicPEQ()->isHidden());
        EXPECT_TRUE(w->PicConfigure()->isHidden());
    }
    // both were heard: what differs, as preset diff prints it
    const auto lines = ab.differences({});
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (std::vector<std::string>{"OUT3 PEQ Gain5: 0dB -> -3dB", "OUT 3 level: -10dB -> -30dB"}));
    EXPECT_TRUE(w->abDialog()->differences()->toPlainText().contains(QStringLiteral("OUT 3 level: -10dB -> -30dB")));

    // the window's shortcut, shown in the menu, switches back to A
    QAction* key = w->menuAbSwitch();
    EXPECT_EQ(key->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    key->trigger();
    ASSERT_TRUE(waitFor([&] { return !ab.pending(); }));
    EXPECT_EQ(ab.live(), Side::A);
    expectPanelIsUnit();
    EXPECT_TRUE(notifier.shown.isEmpty());
}

TEST_F(AbWithSimulator, BeforeTheFirstSwitchTheCurrentSettingsCanBeStoredIntoA) {
    AbCompare& ab = *w->abCompare();
    ab.setMemories(2, 4);
    poke().set(field::outLevel(2), 60); // unsaved work
    AbDialog& dialog = *w->abDialog();
    ASSERT_TRUE(dialog.storeButton(Side::A)->isEnabled());
    dialog.store(Side::A);
    // the store's own question, and a line naming the memory
    ASSERT_FALSE(notifier.shown.isEmpty());
    ASSERT_TRUE(notifier.shown.first().question);
    EXPECT_TRUE(notifier.shown.first().text.startsWith(QStringLiteral("你确定下载模式 3吗？\n")))
        << notifier.shown.first().text.toStdString();
    ASSERT_TRUE(waitFor([&] { return notifier.texts().contains(QStringLiteral("下载完毕")); }));
    session.Timer3()->stop();
    notifier.shown.clear();
    switchTo(Side::B);
    switchTo(Side::A);
    EXPECT_EQ(image.get(field::outLevel(2)), 60);
    expectPanelIsUnit();
    EXPECT_FALSE(dialog.storeButton(Side::A)->isEnabled());
}

TEST_F(AbWithSimulator, ASwitchThatGetsNoImageGivesUpOnTheStatusLine) {
    AbCompare& ab = *w->abCompare();
    ab.setMemories(2, 4);
    ASSERT_TRUE(ab.switchTo(Side::A));
    EXPECT_FALSE(ab.switchTo(Side::B)); // one at a time
    // the time-out before the image: nothing taken, said without a box
    ab.Timeout_Tick();
    EXPECT_FALSE(ab.pending());
    EXPECT_EQ(ab.live(), Side::None);
    EXPECT_TRUE(w->LblStatus()->text().contains(QStringLiteral("3"))) << w->LblStatus()->text().toStdString();
    EXPECT_TRUE(notifier.shown.isEmpty());
}

} // namespace
} // namespace qr
