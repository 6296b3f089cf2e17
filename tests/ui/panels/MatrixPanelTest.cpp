/*
 * Exercises the 8 by 8 matrix panel: which route each knob controls, how dial positions become
 * stored matrix steps and sent payloads, and how focus, the wheel and the keyboard pick and edit a
 * knob. The fixture opens the matrix on the LinkedRig owner before each test. Knob k routes input
 * k % 8 + 1 to output k / 8 + 1. Its dial runs from 0 to 100 and its step from 0 to 80, truncated,
 * so dial 50 stores step 40. In these tests a payload goes out only when the step actually
 * changes.
 */
#include "tests/support/LinkedRig.h"
#include "ui/panels/MatrixPanel.h"
#include "ui/widgets/msDial.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

namespace qr::test {
namespace {

class MatrixPanelTest : public LinkedRig {
protected:
    MatrixPanelTest() {
        panel = std::make_unique<MatrixPanel>(owner);
        panel->OpenMatrix();
    }

    // A drag step of knob k to position v: the knob's value, then its handler.
    void dragTo(int k, int v) {
        panel->msDial_Mix(k)->setValue(v);
        panel->msDial_Mix_DialChange(k, panel->msDial_Mix(k)->Value());
    }

    std::unique_ptr<MatrixPanel> panel;
};

TEST_F(MatrixPanelTest, FactoryDefaultsShowTheDiagonalAtZeroDecibels) {
    for (int k = 0; k < 64; ++k) {
        // The diagonal knobs 0, 9, ..., 63 have equal input and output; knob 9, for example, is
        // input 2 to output 2.
        const bool diagonal = k % 9 == 0;
        EXPECT_EQ(panel->Lbl_Vol(k)->text(), diagonal ? "0" : "OFF") << k;
        EXPECT_EQ(panel->msDial_Mix(k)->Value(), diagonal ? 100 : 0) << k;
        // The caption names the output, k / 8 + 1, so knobs 0 to 7 read ->1.
        EXPECT_EQ(panel->Lbl_Vol1(k)->text(), QStringLiteral("->%1").arg(k / 8 + 1)) << k;
    }
    EXPECT_TRUE(sent().empty());
    // No knob is current until one gets focus.
    EXPECT_EQ(panel->CurMatrixKnob(), MatrixPanel::kNoKnob);
}

TEST_F(MatrixPanelTest, KnobNineAtTheTopSetsInputTwoInOutputTwo) {
    // Knob 9 starts at the top step, so it is first zeroed behind the panel for the drag to make a
    // change.
    poke().set(field::matrix(1, 1), 0);
    panel->RefreshMatrix();
    dragTo(9, 100);
    // Dial 100 gives step 80, the top, which shows as 0 on the label; the payload carries output
    // index 1, input index 1 and step 80.
    EXPECT_EQ(image.channelBlock()[65], 80);
    EXPECT_EQ(sent(), (std::vector<Payload>{{8, 1, 1, 1, 80}}));
    EXPECT_EQ(panel->Lbl_Vol(9)->text(), "0");
    EXPECT_EQ(panel->CurMatrixKnob(), 9);
    EXPECT_TRUE(panel->highlighted(9));
}

TEST_F(MatrixPanelTest, KnobFiftySixRoutesInputOneToOutputEight) {
    // Knob 56 is output 8 (56 / 8 = 7) and input 1 (56 % 8 = 0); dial 50 scales to step 40, shown
    // as -40.
    dragTo(56, 50);
    EXPECT_EQ(image.get(field::matrix(0, 7)), 40);
    EXPECT_EQ(sent(), (std::vector<Payload>{{8, 1, 7, 0, 40}}));
    EXPECT_EQ(panel->Lbl_Vol(56)->text(), "-40");
    // Dial 1 scales to 0.8, which truncates to step 0. That step reads OFF and is still sent,
    // because the step changed.
    dragTo(56, 1);
    EXPECT_EQ(image.get(field::matrix(0, 7)), 0);
    EXPECT_EQ(sent(), (std::vector<Payload>{{8, 1, 7, 0, 0}}));
    EXPECT_EQ(panel->Lbl_Vol(56)->text(), "OFF");
}

TEST_F(MatrixPanelTest, DragWithinOneStepSendsOnce) {
    // Dials 80 and 81 both truncate to step 64, so the second drag stores and sends nothing new.
    dragTo(20, 80);
    dragTo(20, 81);
    EXPECT_EQ(image.get(panel->element(20)), 64);
    EXPECT_EQ(sent(), (std::vector<Payload>{{8, 1, 2, 4, 64}}));
}

TEST_F(MatrixPanelTest, FocusMovesTheHighlight) {
    panel->msDial_Mix_GotFocus(5);
    panel->msDial_Mix_GotFocus(6);
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(panel->highlighted(k), k == 6) << k;
    EXPECT_EQ(panel->Lbl_Vol1(6)->palette().color(QPalette::WindowText), MatrixPanel::kFocusCaptionColour);
    EXPECT_EQ(panel->Lbl_Vol1(5)->palette().color(QPalette::WindowText), MatrixPanel::kCaptionColour);
    EXPECT_EQ(panel->CurMatrixKnob(), 6);
    // The wheel edits the focused knob without moving the highlight or the current knob.
    panel->MatrixWheel(WheelNotch::Towards);
    EXPECT_TRUE(panel->highlighted(6));
    EXPECT_EQ(panel->CurMatrixKnob(), 6);
    // Opening the panel again clears the focus.
    panel->OpenMatrix();
    EXPECT_EQ(panel->CurMatrixKnob(), MatrixPanel::kNoKnob);
    EXPECT_FALSE(panel->highlighted(6));
}

TEST_F(MatrixPanelTest, WheelMovesTheFocusedKnobOnePositionTowardsTheUserRaises) {
    panel->MatrixWheel(WheelNotch::Towards); // no focus yet
    EXPECT_TRUE(sent().empty());
    panel->msDial_Mix_GotFocus(3);
    // Four notches in five change the step.
    for (int n = 0; n < 5; ++n)
        panel->MatrixWheel(WheelNotch::Towards);
    // Five notches take dial 0 up to 5, and the steps run 0, 1, 2, 3, 4, giving four payloads.
    EXPECT_EQ(panel->msDial_Mix(3)->Value(), 5);
    EXPECT_EQ(image.get(panel->element(3)), 4);
    EXPECT_EQ(sent().size(), 4U);
    // One notch away takes dial 5 to 4, which is step 3.
    panel->MatrixWheel(WheelNotch::Away);
    EXPECT_EQ(panel->msDial_Mix(3)->Value(), 4);
    EXPECT_EQ(image.get(panel->element(3)), 3);
    EXPECT_EQ(sent(), (std::vector<Payload>{{8, 1, 0, 3, 3}}));
}

TEST_F(MatrixPanelTest, WheelAtTheEndsDoesNothing) {
    panel->msDial_Mix_GotFocus(0); // step 80
    // Knob 0 already sits at dial 100 and knob 1 at dial 0, so neither notch can move its knob.
    panel->MatrixWheel(WheelNotch::Towards);
    EXPECT_EQ(panel->msDial_Mix(0)->Value(), 100);
    panel->msDial_Mix_GotFocus(1); // step 0
    panel->MatrixWheel(WheelNotch::Away);
    EXPECT_EQ(panel->msDial_Mix(1)->Value(), 0);
    EXPECT_TRUE(sent().empty());
}

TEST_F(MatrixPanelTest, KnobsAreNamedByTheirRouteAndSayTheirValueWithItsUnit) {
    EXPECT_EQ(panel->msDial_Mix(8 * 4 + 1)->accessibleName(), "IN 2 > OUT 5");
    dragTo(33, 75);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(panel->msDial_Mix(33));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), "IN 2 > OUT 5");
    EXPECT_EQ(a->text(QAccessible::Value), "-20 dB");
    EXPECT_EQ(panel->Lbl_Vol(33)->text(), "-20");
    EXPECT_EQ(panel->msDial_Mix(33)->toolTipText(), "IN 2 > OUT 5: -20");
}

TEST_F(MatrixPanelTest, KeyboardFocusAndArrowKeysEditAKnob) {
    // The panel is shown and made active so that setFocus and the key clicks reach the dial.
    panel->show();
    QApplication::setActiveWindow(panel.get());
    panel->msDial_Mix(10)->setFocus();
    // Keyboard focus alone makes knob 10 the current knob.
    EXPECT_EQ(panel->CurMatrixKnob(), 10);
    for (int n = 0; n < 2; ++n)
        QTest::keyClick(panel->msDial_Mix(10), Qt::Key_Up);
    // each press the next level: OFF, -79, -78
    EXPECT_EQ(image.get(panel->element(10)), 2);
    // Knob 10 is output 2 and input 3, so each Up press sends one payload carrying the next step.
    EXPECT_EQ(sent(), (std::vector<Payload>{{8, 1, 1, 2, 1}, {8, 1, 1, 2, 2}}));
}

} // namespace
} // namespace qr::test
