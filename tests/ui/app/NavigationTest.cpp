/*
 * Tests the main window's navigation: the seven picture tabs, the click areas of the overview's
 * signal-flow diagram, keyboard and assistive-tool access, and the window's sizing. The fixture
 * opens the window and goes online before each test. `tabs()` pairs each tab button with its unlit
 * and lit pictures and the panel it opens, in tab order. `expectShown` checks that exactly one
 * panel is visible and at most one tab is lit. Tests act through click handlers, area buttons,
 * accessibility actions and simulated keys. They then read panel visibility, pictures, selection
 * state and the serial log, which several tests expect to stay empty.
 */
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/app/TabPictures.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/panels/InputFaderPanel.h"
#include "ui/panels/LevelPictures.h"
#include "ui/panels/MatrixPanel.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/panels/SignalFlowDiagram.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/widgets/EqGraph.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qr {
namespace {

using namespace pictures;
using Area = SignalFlowDiagram::Area;

class Navigation : public ::testing::Test, protected test::WindowRig {
protected:
    // Every test starts from the same state: window open and online, with the Overview panel shown
    // and tab 0 lit, as the first test checks.
    Navigation() {
        open();
        goOnline();
    }

    // One row per tab: the button, the picture it must show when not selected (`off`) and when
    // selected (`on`), and the panel the tab shows.
    struct TabLook {
        PictureButton* button;
        const PictureHolder* off;
        const PictureHolder* on;
        QWidget* panel;
    };
    // The order here defines the tab indices that `expectShown`, `expectSelectedTab` and the
    // diagram cases use: 0 Overview through 6 Utilities. The list is rebuilt from `w` on each
    // call, so it always holds the window's current widgets.
    std::vector<TabLook> tabs() const {
        return {{w->ImgOver(), &ImgOverN, &ImgOverS, w->PicConfigure()},
                {w->ImgMasterI(), &ImgMasterIN, &ImgMasterIS, w->PicIN()},
                {w->ImgFilterin(), &ImgGeqN, &ImgGeqS, w->PicPEQIn()},
                {w->ImgMatrix(), &ImgMatrixN, &ImgMatrixS, w->PicMixer()},
                {w->ImgPEQ(), &ImgPEQN, &ImgPEQS, w->PicPEQ()},
                {w->ImgMasterO(), &ImgMasterON, &ImgMasterOS, w->PicOut()},
                {w->ImgUtilities(), &ImgUtilitiesN, &ImgUtilitiesS, w->PicUtilities()}};
    }

    // Only `shown` is visible, and only tab `selected` (-1: none) is lit.
    void expectShown(QWidget* shown, int selected) {
        // Each panel must be hidden unless it is `shown`. Passing -1 as `selected` requires every
        // tab to show its `off` picture; this is the state after the GEQ area opens the input
        // editor.
        const std::vector<TabLook> all = tabs();
        for (std::size_t t = 0; t < all.size(); ++t) {
            EXPECT_EQ(all[t].panel->isHidden(), all[t].panel != shown) << all[t].panel->objectName().toStdString();
            EXPECT_TRUE(all[t].button->showsPictureOf(static_cast<int>(t) == selected ? *all[t].on
                                                                                       : *all[t].off))
                << all[t].button->objectName().toStdString();
        }
    }

    // Reads isHidden rather than isVisible because most tests never show the window, and isVisible
    // would be false for every child of a hidden window.
    bool modeFrameOpen() const { return !w->PicConfigure()->FrmMode()->isHidden(); }
    // Returns null when the index is past the last area of that kind; for example, Peq index 8 is
    // null.
    ClickArea* area(Area a, int i = 0) const { return w->PicConfigure()->diagram()->area(a, i); }
};

// Checks, in tab order, each tab's label, accessible name and keyboard focus policy, and that
// clicking it shows its own panel and lights only that tab.
TEST_F(Navigation, SevenTabsInOrderEachShowsItsPanel) {
    const std::vector<TabLook> all = tabs();
    ASSERT_EQ(all.size(), 7U);
    const QStringList texts{"Overview", "Master In", "Filter In", "Mix", "Filter Out", "Master Out",
                            "Utilities"};
    expectShown(w->PicConfigure(), 0); // the start
    for (std::size_t t = 0; t < all.size(); ++t) {
        EXPECT_EQ(all[t].button->text(), texts[static_cast<int>(t)]);
        EXPECT_EQ(all[t].button->accessibleName(), texts[static_cast<int>(t)]);
        EXPECT_EQ(all[t].button->focusPolicy(), Qt::StrongFocus);
        all[t].button->click();
        expectShown(all[t].panel, static_cast<int>(t));
    }
    // Switching panels sends nothing.
    EXPECT_TRUE(serial.written.isEmpty());
}

// A click on the tab that is already selected is not a no-op. It closes the mode frame, clears the
// mixer's current knob and rereads values changed while the panel was shown.
TEST_F(Navigation, ClickingTheSelectedTabAgainRunsItsStepsAndClosesTheModeFrame) {
    w->ImgMatrix_Click();
    // Giving dial 3 focus makes it the current knob, so the second tab click has a selection to
    // clear.
    emit w->PicMixer()->msDial_Mix(3)->GotFocus();
    EXPECT_EQ(w->PicMixer()->CurMatrixKnob(), 3);
    // Poked straight into the image, so only a reread can bring 40 into Lbl_Vol(3) as "-40".
    poke().set(field::matrix(3, 0), 40); // changed behind the panel
    w->PicConfigure()->ToggleStore();
    EXPECT_TRUE(modeFrameOpen());

    // Same handler as the first click, but now Mix is the selected tab, so the reset steps run.
    w->ImgMatrix_Click();
    EXPECT_FALSE(modeFrameOpen());
    EXPECT_EQ(w->PicMixer()->CurMatrixKnob(), MatrixPanel::kNoKnob);
    EXPECT_EQ(w->PicMixer()->Lbl_Vol(3)->text(), "-40");
    expectShown(w->PicMixer(), 3);
}

// Pressing input fader 3 at level 50 gives its slider the selected picture. Clicking the selected
// Master In tab again returns all eight sliders to the normal picture. The fader selection itself
// stays at 3.
TEST_F(Navigation, MasterTabsShowEveryKnobNotSelected) {
    w->ImgMasterI_Click();
    w->PicIN()->PicIN_MouseDown(w->PicIN()->geometry().centreX(3), w->PicIN()->geometry().levelY(50));
    w->PicIN()->PicIN_MouseUp();
    ASSERT_TRUE(w->PicIN()->PicInSlider(3)->showsPictureOf(PicEQSliderS));
    w->ImgMasterI_Click();
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(w->PicIN()->PicInSlider(i)->showsPictureOf(PicEQSliderN)) << i;
    // The selection itself stays for the wheel.
    EXPECT_EQ(w->PicIN()->SelInFader(), 3);

    w->ImgMasterO_Click();
    // Only MouseDown here, with no MouseUp: the second tab click must reset the pictures even in
    // the middle of a press. The output side has nine sliders, indices 0 to 8.
    w->PicOut()->PicOut_MouseDown(w->PicOut()->geometry().centreX(8), w->PicOut()->geometry().levelY(50));
    w->ImgMasterO_Click();
    for (int o = 0; o < 9; ++o)
        EXPECT_TRUE(w->PicOut()->PicOutSlider(o)->showsPictureOf(PicEQSliderN)) << o;
}

TEST_F(Navigation, DiagramAreasLeadToTheirPanels) {
    struct Case {
        Area area;
        int index;
        std::function<QWidget*()> panel;
        int tab;
    };
    // Panels are returned through lambdas so that `w` is read when each case runs. A tab of -1
    // means the area opens its panel with no tab lit (the GEQ case).
    const std::vector<Case> cases{
        {Area::Master, 0, [this] { return static_cast<QWidget*>(w->PicIN()); }, 1},
        {Area::OutVol, 0, [this] { return static_cast<QWidget*>(w->PicOut()); }, 5},
        {Area::Matrix, 0, [this] { return static_cast<QWidget*>(w->PicMixer()); }, 3},
        {Area::Peq, 6, [this] { return static_cast<QWidget*>(w->PicPEQIn()); }, 2},
        {Area::Comp, 2, [this] { return static_cast<QWidget*>(w->PicPEQ()); }, 4},
        {Area::Lim, 3, [this] { return static_cast<QWidget*>(w->PicPEQ()); }, 4},
        {Area::InVol, 0, [this] { return static_cast<QWidget*>(w->PicIN()); }, 1},
        {Area::Geq, 1, [this] { return static_cast<QWidget*>(w->PicPEQIn()); }, -1},
    };
    for (const Case& c : cases) {
        // Go back to the Overview first, so that each area is pressed from the panel that holds
        // it, whatever the previous case opened.
        w->ImgOver_Click();
        ClickArea* b = area(c.area, c.index);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->accessibleName().isEmpty());
        b->click();
        expectShown(c.panel(), c.tab);
    }
}

// Walks every area of every kind and checks the panel it opens, the lit tab, that the EQ graphs
// are redrawn, and which channel the editor ends on.
TEST_F(Navigation, EachOverviewAreaOpensItsPanelOnItsChannel) {
    // None: the panel has no channel to pick. Input/Output: the editor moves to the area's index
    // and lights that channel's button. InputAsItWas: the editor keeps its channel. OutputOfPair:
    // areas are one per output pair, and the editor moves only if its output is outside the pair.
    enum class Channel { None, Input, Output, InputAsItWas, OutputOfPair };
    struct Case {
        Area area;
        std::function<QWidget*()> panel;
        int tab;
        Channel channel;
    };
    const auto in = [this] { return static_cast<QWidget*>(w->PicPEQIn()); };
    const auto out = [this] { return static_cast<QWidget*>(w->PicPEQ()); };
    const std::vector<Case> cases{
        {Area::InVol, [this] { return static_cast<QWidget*>(w->PicIN()); }, 1, Channel::None},
        {Area::Master, [this] { return static_cast<QWidget*>(w->PicIN()); }, 1, Channel::None},
        {Area::Geq, in, -1, Channel::InputAsItWas},
        {Area::Peq, in, 2, Channel::Input},
        {Area::InComp, in, 2, Channel::Input},
        {Area::InGate, in, 2, Channel::Input},
        {Area::Matrix, [this] { return static_cast<QWidget*>(w->PicMixer()); }, 3, Channel::None},
        {Area::OutFilter, out, 4, Channel::Output},
        {Area::Comp, out, 4, Channel::Output},
        {Area::Lim, out, 4, Channel::OutputOfPair},
        {Area::OutGate, out, 4, Channel::Output},
        {Area::MasterOut, [this] { return static_cast<QWidget*>(w->PicOut()); }, 5, Channel::None},
        {Area::OutVol, [this] { return static_cast<QWidget*>(w->PicOut()); }, 5, Channel::None},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < SignalFlowDiagram::areaCount(c.area); ++i) {
            // Another channel is shown before, in both editors.
            const int before = (i + 3) % 8;
            // Both editors are set to `before`, because the Input and Output cases must show that
            // the area moved the editor away from it.
            w->PicPEQIn()->ImgGEQNum1_Click(before);
            w->PicPEQ()->ImgPEQNum_Click(before);
            // As before the editors' first opening: nothing drawn yet.
            for (EqGraph* g : {w->PicPEQIn()->Picture11(), w->PicPEQ()->Picture10()}) {
                // Emptying both graphs means the hasCurve and handleCount checks below can pass
                // only if opening the editor drew them again.
                g->clearCurve();
                g->clearHandles();
            }
            w->ImgOver_Click();
            ClickArea* b = area(c.area, i);
            ASSERT_NE(b, nullptr);
            b->click();
            const std::string what = b->objectName().toStdString();
            expectShown(c.panel(), c.tab);
            // An opened editor draws the curve and handles of the channel it shows.
            if (c.panel() == in() || c.panel() == out()) {
                const EqGraph* g = c.panel() == in() ? w->PicPEQIn()->Picture11() : w->PicPEQ()->Picture10();
                EXPECT_TRUE(g->hasCurve()) << what;
                EXPECT_GT(g->handleCount(), 0) << what;
            }
            switch (c.channel) {
            case Channel::None:
                break;
            case Channel::Input:
                EXPECT_EQ(w->PicPEQIn()->CurInput(), i) << what;
                EXPECT_TRUE(w->PicPEQIn()->inputButtons()->isLit(i)) << what;
                break;
            case Channel::Output:
                EXPECT_EQ(w->PicPEQ()->CurOutput(), i) << what;
                EXPECT_TRUE(w->PicPEQ()->outputButtons()->isLit(i)) << what;
                break;
            case Channel::InputAsItWas:
                EXPECT_EQ(w->PicPEQIn()->CurInput(), before) << what;
                break;
            // Example: i = 2 gives before = 5, and 5 / 2 == 2, so output 5 stays. i = 1 gives
            // before = 4, and 4 / 2 == 2 != 1, so the editor moves to 2 * 1 = 2.
            case Channel::OutputOfPair:
                // The output shown stays when it is one of the pair.
                EXPECT_EQ(w->PicPEQ()->CurOutput(), before / 2 == i ? before : 2 * i) << what;
                break;
            }
        }
    }
    // Switching panels sends nothing.
    EXPECT_TRUE(serial.written.isEmpty());
}

// Shows the window at 1000x640 so that the areas get real geometry. It then checks all pairs of
// areas, so no two may touch, even across kinds.
TEST_F(Navigation, AreasLieOverTheirBlocksWithoutOverlapping) {
    w->resize(1000, 640);
    w->show();
    std::vector<ClickArea*> all;
    for (ClickArea* a : w->PicConfigure()->diagram()->findChildren<ClickArea*>())
        all.push_back(a);
    EXPECT_EQ(all.size(), 61u); // 13 kinds, 8 of them one per channel or pair
    for (std::size_t a = 0; a < all.size(); ++a) {
        EXPECT_FALSE(all[a]->geometry().isEmpty()) << all[a]->objectName().toStdString();
        for (std::size_t b = a + 1; b < all.size(); ++b)
            EXPECT_FALSE(all[a]->geometry().intersects(all[b]->geometry()))
                << all[a]->objectName().toStdString() << " " << all[b]->objectName().toStdString();
    }
    // A channel's blocks lie in one row, in the order of the flow.
    for (int ch = 0; ch < 8; ++ch) {
        // The six per-channel kinds in flow order. Each neighbour must share a centre line and lie
        // strictly to the right of the one before.
        const Area row[] = {Area::Peq, Area::InComp, Area::InGate, Area::OutFilter, Area::Comp, Area::OutGate};
        for (std::size_t k = 1; k < std::size(row); ++k) {
            const QRect left = area(row[k - 1], ch)->geometry(), right = area(row[k], ch)->geometry();
            EXPECT_EQ(left.center().y(), right.center().y()) << ch;
            EXPECT_LT(left.right(), right.left()) << ch;
        }
    }
    // The input levels' heading lies above the inputs, the master between
    // the output gates and the outputs.
    EXPECT_LT(area(Area::InVol)->geometry().bottom(), area(Area::Master)->geometry().top());
    // Only channel 0's output gate is compared against the single master-out area.
    EXPECT_LT(area(Area::OutGate, 0)->geometry().right(), area(Area::MasterOut)->geometry().left());
    EXPECT_LT(area(Area::MasterOut)->geometry().right(), area(Area::OutVol)->geometry().left());
}

// These eight kinds must sum to 28 areas. Each one needs a non-empty accessible name and the
// Tab-focus bit, so both StrongFocus and TabFocus pass.
TEST_F(Navigation, EveryAreaIsANamedPressableControl) {
    int count = 0;
    for (Area a : {Area::InVol, Area::Geq, Area::Peq, Area::Comp, Area::Matrix, Area::Lim,
                   Area::Master, Area::OutVol}) {
        for (int i = 0; i < SignalFlowDiagram::areaCount(a); ++i, ++count) {
            ClickArea* b = area(a, i);
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(b->accessibleName().isEmpty());
            EXPECT_NE(b->focusPolicy() & Qt::TabFocus, 0);
        }
    }
    EXPECT_EQ(count, 28);
    // Object names follow the kind and the index, e.g. index 2 of Peq is "LblPEQ2".
    EXPECT_EQ(area(Area::Peq, 2)->objectName(), "LblPEQ2");
    EXPECT_EQ(area(Area::Matrix)->objectName(), "LblMatrix");
    EXPECT_EQ(area(Area::Peq, 8), nullptr);
}

TEST_F(Navigation, TabsAndAreasArePressableByAssistiveTools) {
    const std::vector<TabLook> all = tabs();
    // `t-- > 0` tests before it decrements, so the body sees 6 down to 0 and the unsigned counter
    // never wraps. Going backwards from the start state (tab 0) makes every press a real switch.
    for (std::size_t t = all.size(); t-- > 0;) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(all[t].button);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::PageTab);
        EXPECT_EQ(a->text(QAccessible::Name), all[t].button->text());
        ASSERT_NE(a->actionInterface(), nullptr);
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        expectShown(all[t].panel, static_cast<int>(t));
    }
    // The Matrix area is reported as a Button, not a tab, but its press action opens the mixer
    // with tab 3 lit, just as a click does.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(area(Area::Matrix));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), "Matrix");
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    expectShown(w->PicMixer(), 3);
}

// Only tab `selected` reads as selected, in a tab list that holds all seven.
void expectSelectedTab(const std::vector<PictureButton*>& tabs, int selected) {
    // An ASSERT here returns only from this helper; the calling test goes on. The parent's
    // childCount must equal the number of tabs, so nothing else sits in the tab list.
    for (std::size_t t = 0; t < tabs.size(); ++t) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(tabs[t]);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::PageTab);
        EXPECT_TRUE(a->state().selectable);
        EXPECT_EQ(a->state().selected, static_cast<int>(t) == selected)
            << tabs[t]->objectName().toStdString() << " with tab " << selected << " shown";
        ASSERT_NE(a->parent(), nullptr);
        EXPECT_EQ(a->parent()->role(), QAccessible::PageTabList);
        EXPECT_EQ(a->parent()->childCount(), static_cast<int>(tabs.size()));
    }
}

// For each tab: click it, then for each of the four shortcuts click it again and press the keys.
// The next tab, wrapping at both ends, must then be shown, read as selected and hold focus.
TEST_F(Navigation, EachTabReadsSelectedAfterAClickAndAfterTheTabKeys) {
    std::vector<PictureButton*> buttons;
    for (const TabLook& t : tabs())
        buttons.push_back(t.button);
    const int n = static_cast<int>(buttons.size());
    w->show();
    // The window must be active for focus and key events to reach its widgets.
    QApplication::setActiveWindow(w.get());
    struct Keys {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int delta;
    };
    const Keys keys[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                         {Qt::Key_PageDown, Qt::ControlModifier, 1},
                         {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
                         {Qt::Key_PageUp, Qt::ControlModifier, -1}};
    for (int t = 0; t < n; ++t) {
        buttons[static_cast<std::size_t>(t)]->click();
        expectSelectedTab(buttons, t);
        for (const Keys& k : keys) {
            // Clicking again before each key makes every shortcut start from tab `t`, not from
            // where the previous key left off.
            buttons[static_cast<std::size_t>(t)]->click();
            // Keys go to the focused widget, or to the window when nothing has focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), k.key,
                            k.modifiers);
            // Adding n before the last modulo keeps the result in 0..n-1, because % can be
            // negative in C++. For example, t = 0 and delta = -1 give (-1 + 7) % 7 = 6, the last
            // tab; t = 6 and delta = 1 give 0.
            const int next = ((t + k.delta) % n + n) % n;
            expectShown(tabs()[static_cast<std::size_t>(next)].panel, next);
            expectSelectedTab(buttons, next);
            EXPECT_TRUE(buttons[static_cast<std::size_t>(next)]->hasFocus()) << t << " key " << k.key;
        }
    }
    // Enter on a focused tab acts as Space: the tab opens.
    buttons[2]->setFocus();
    // Return, and keypad Enter below, each open the focused tab.
    QTest::keyClick(buttons[2], Qt::Key_Return);
    expectSelectedTab(buttons, 2);
    buttons[4]->setFocus();
    QTest::keyClick(buttons[4], Qt::Key_Enter, Qt::KeypadModifier);
    expectSelectedTab(buttons, 4);
}

// Plain push and tool buttons take Enter as Space, as the tabs and the
// picture buttons do; a modified Enter is left alone.
TEST_F(Navigation, EnterPressesAFocusedPushOrToolButton) {
    w->show();
    w->ImgPEQ()->click();
    // The CopyTo button of the output editor opens the CopyChooser frame. Ctrl+Return must leave
    // the frame hidden, and a plain Return must open it.
    auto* copyTo = w->PicPEQ()->findChild<QToolButton*>(QStringLiteral("CopyTo"));
    auto* copyChooser = w->findChild<QFrame*>(QStringLiteral("CopyChooser"));
    ASSERT_NE(copyTo, nullptr);
    ASSERT_NE(copyChooser, nullptr);
    copyTo->setFocus();
    QTest::keyClick(copyTo, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(copyChooser->isHidden());
    QTest::keyClick(copyTo, Qt::Key_Return);
    EXPECT_FALSE(copyChooser->isHidden());

    // the chooser's All, a push button, ticks every other output
    auto* all = copyChooser->findChild<QPushButton*>();
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->text(), QStringLiteral("All"));
    all->setFocus();
    QTest::keyClick(all, Qt::Key_Enter, Qt::KeypadModifier);
    int ticked = 0;
    for (QCheckBox* box : copyChooser->findChildren<QCheckBox*>())
        ticked += box->isChecked();
    // Seven outputs ticked by keypad Enter on All.
    EXPECT_EQ(ticked, 7);
}

TEST_F(Navigation, TheWindowOpensAtTheSizeEveryPanelNeedsAndKeepsIt) {
    w->show();
    QApplication::processEvents();
    // Read after one event pass, so the size is the one the window settled on when shown.
    const QSize opened = w->size();
    // The window opens at least at its natural size, and no tab change may alter that size
    // afterwards.
    EXPECT_GE(opened.width(), w->naturalSize().width());
    EXPECT_GE(opened.height(), w->naturalSize().height());
    for (const TabLook& t : tabs()) {
        t.button->click();
        // The shown panel's texts, then the layouts above it, settle.
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
        EXPECT_EQ(w->size(), opened) << t.button->objectName().toStdString();
        // The shown panel has at least the room it asks for: nothing in it overlaps.
        EXPECT_GE(t.panel->width(), t.panel->minimumSizeHint().width()) << t.button->objectName().toStdString();
        EXPECT_GE(t.panel->height(), t.panel->minimumSizeHint().height()) << t.button->objectName().toStdString();
    }
    // Smaller than that, the panel keeps its room and the content scrolls.
    w->resize(opened / 2);
    w->ImgPEQ_Click();
    QApplication::processEvents();
    EXPECT_GE(w->PicPEQ()->height(), w->PicPEQ()->minimumSizeHint().height());
    EXPECT_GE(w->PicPEQ()->width(), w->PicPEQ()->minimumSizeHint().width());
}

// A 1280x800 screen at scale 2 leaves 640x400 logical pixels: the window
// fits, its content scrolls, and the row with the tabs, the target, Link and
// Menu stays in view.
TEST_F(Navigation, TheWholeWindowFitsASmallScreenAtScaleTwo) {
    w->show();
    QApplication::processEvents();
    // The least size the window accepts is the larger of its size hint and its set minimum, in
    // each dimension, and it must fit in 640x400.
    const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
    EXPECT_LE(least.width(), 640);
    EXPECT_LE(least.height(), 400);
    w->resize(640, 400);
    QApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(640, 400));
    // The right end of the top row: the target combo, Link and Menu. Each must be visible and lie
    // fully inside the window's own rect.
    QWidget* const rowEnd[] = {w->Combo1(), w->ImgLink(), w->ImgExit()};
    for (QWidget* c : rowEnd) {
        EXPECT_TRUE(c->isVisible()) << c->objectName().toStdString();
        EXPECT_TRUE(w->rect().contains(QRect(c->mapTo(w.get(), QPoint()), c->size())))
            << c->objectName().toStdString();
    }
    // Each tab can be brought into view, and the panel it opens scrolls.
    for (const TabLook& t : tabs()) {
        // Giving each tab focus with TabFocusReason must scroll the tab row so that the button at
        // least partly overlaps its viewport.
        t.button->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // qobject_cast yields null if "TabScroll" is not a QScrollArea, which fails the assertion.
        auto* row = qobject_cast<QScrollArea*>(w->findChild<QWidget*>(QStringLiteral("TabScroll")));
        ASSERT_NE(row, nullptr);
        const QRect at(t.button->mapTo(row->viewport(), QPoint()), t.button->size());
        EXPECT_TRUE(row->viewport()->rect().intersects(at)) << t.button->objectName().toStdString();
    }
    auto* content = w->findChild<QScrollArea*>(QStringLiteral("ContentScroll"));
    ASSERT_NE(content, nullptr);
    w->ImgPEQ_Click();
    QApplication::processEvents();
    EXPECT_GE(w->PicPEQ()->height(), w->PicPEQ()->minimumSizeHint().height());
    // At 640x400 the content must have a scroll range in at least one direction.
    EXPECT_TRUE(content->verticalScrollBar()->maximum() > 0 || content->horizontalScrollBar()->maximum() > 0);
}

// Unlike a second click on the selected tab, the input level area opens Master In and leaves the
// Recall mode frame open and fader 5's selected picture in place.
TEST_F(Navigation, InputLevelAreaKeepsTheModeFrameAndTheKnobPictures) {
    w->PicIN()->PicIN_MouseDown(w->PicIN()->geometry().centreX(5), w->PicIN()->geometry().levelY(50));
    w->PicConfigure()->ToggleRecall();
    w->lblInVol_Click();
    expectShown(w->PicIN(), 1);
    EXPECT_TRUE(modeFrameOpen());
    EXPECT_TRUE(w->PicIN()->PicInSlider(5)->showsPictureOf(PicEQSliderS));
}

// The GEQ area of input 0 opens the input editor with no tab lit, and the Store mode frame stays
// open.
TEST_F(Navigation, InputFilterAreaShowsTheInputEditorWithNoTabSelected) {
    w->PicConfigure()->ToggleStore();
    w->LblGEQ_Click(0);
    expectShown(w->PicPEQIn(), -1);
    EXPECT_TRUE(modeFrameOpen());
}

// A real mouse click at the area's centre, with the window shown, so the click reaches the area as
// a widget event.
TEST_F(Navigation, AreasAnswerThePointerOverTheDrawnDiagram) {
    w->resize(1000, 640);
    w->show();
    ClickArea* b = area(Area::OutVol);
    ASSERT_FALSE(b->geometry().isEmpty());
    QTest::mouseClick(b, Qt::LeftButton);
    expectShown(w->PicOut(), 5);
}

// Values poked behind the panels must appear after RefreshAllEditors without anything being
// written to the serial line.
TEST_F(Navigation, WholeImageRefreshShowsLevelsMutesAndMatrix) {
    poke().set(field::inMute(1), 1);
    poke().set(field::inLevel(1), 0);
    poke().set(field::matrix(2, 5), 60);
    // The log is cleared so that the check after the refresh sees only what the refresh itself
    // wrote.
    serial.written.clear();
    w->RefreshAllEditors();
    EXPECT_TRUE(w->PicIN()->ImgMuteIn(1)->showsPictureOf(ImgMOn));
    EXPECT_EQ(w->PicIN()->Lbl_inVol(1)->text(), "OFF");
    // Mixer labels are indexed 8 × second + first, so matrix(2, 5) is label 42, just as matrix(3,
    // 0) is label 3.
    EXPECT_EQ(w->PicMixer()->Lbl_Vol(8 * 5 + 2)->text(), "-20");
    EXPECT_TRUE(serial.written.isEmpty());
    // ResetButtonImages returns the mute to its off picture while the poked mute stays 1, and puts
    // the tabs back to their start state: Overview lit and Mix unlit.
    w->ResetButtonImages();
    EXPECT_TRUE(w->PicIN()->ImgMuteIn(1)->showsPictureOf(ImgMOff));
    EXPECT_TRUE(w->ImgOver()->showsPictureOf(ImgOverS));
    EXPECT_TRUE(w->ImgMatrix()->showsPictureOf(ImgMatrixN));
}

} // namespace
} // namespace qr
