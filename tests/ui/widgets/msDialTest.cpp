/*
 * Drives an msDial through its program writes, user steps, real mouse, key, focus, wheel and
 * tooltip events, and checks its value, the ring cell it shows and the DialChange signals it
 * raises. The value runs from 0 to 100 and is shown as one of 72 cells, 0 to 71: a program write
 * rounds value·71/100 to the nearest cell, with halves going to the even one, while a user step
 * takes the floor. Only user steps (turn, drag, keys) raise DialChange, and they raise it even
 * when the value is clamped and does not change. DialPainter is checked on its own for the ring,
 * the pointer angle and the faces it keeps between paints.
 */
#include "ui/widgets/DialPainter.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <climits>

namespace qr {
namespace {

// The knob plus a recorder of its change events.
class MsDial : public ::testing::Test {
protected:
    // Leaves the drag reference at `from` and the knob at `start`, with no
    // change event recorded yet.
    void placeAt(QPointF from, int start) {
        // The drag may step the knob, but setValue then overwrites that step, and clearing the spy
        // drops any change it raised.
        knob.dragStep(from, Qt::LeftButton);
        knob.setValue(start);
        changes.clear();
    }

    QList<int> changeArgs() const {
        QList<int> args;
        for (const auto& call : changes)
            args.append(call.at(0).toInt());
        return args;
    }

    msDial knob;
    // Records the argument of each DialChange, in order.
    QSignalSpy changes{&knob, &msDial::DialChange};
};

// --- positions written by the program ---------------------------------------

struct Written {
    int written;
    int value;
    int cell;
};

class WrittenValue : public MsDial, public ::testing::WithParamInterface<Written> {};

// Program writes clamp to 0..100, keep the Value property in step with Value(), and raise no
// change.
TEST_P(WrittenValue, ClampsAndShowsTheNearestCellWithoutChangeEvent) {
    knob.setValue(GetParam().written);
    EXPECT_EQ(knob.Value(), GetParam().value);
    EXPECT_EQ(knob.cell(), GetParam().cell);
    EXPECT_EQ(knob.property("Value").toInt(), GetParam().value);
    EXPECT_TRUE(changes.isEmpty());
}

// Examples: 50 gives 35.5, which goes to the even cell 36; 51 gives 36.21 and rounds down; INT_MAX
// and INT_MIN clamp to 100 and 0.
INSTANTIATE_TEST_SUITE_P(MsDial, WrittenValue,
                         ::testing::Values(Written{150, 100, 71}, Written{-5, 0, 0},
                                           Written{50, 50, 36},  // 35.5, the even neighbour
                                           Written{1, 1, 1},     // 0.71 rounds up
                                           Written{99, 99, 70}, Written{100, 100, 71}, Written{0, 0, 0},
                                           Written{51, 51, 36},  // 36.21 rounds down
                                           Written{INT_MAX, 100, 71}, Written{INT_MIN, 0, 0}));

TEST_F(MsDial, StartsAtZeroShowingTheFirstCell) {
    EXPECT_EQ(knob.Value(), 0);
    EXPECT_EQ(knob.cell(), 0);
}

// Value 50 shows cell 35 after a turn (floor of 35.5) but cell 36 after a write (rounded to even);
// 100 gives exactly 71 either way.
TEST_F(MsDial, SameValueShowsRoundedCellWhenWrittenAndFlooredCellWhenTurned) {
    knob.setValue(49);
    EXPECT_EQ(knob.cell(), 35);  // 34.79
    knob.turn(1);
    EXPECT_EQ(knob.Value(), 50);
    EXPECT_EQ(knob.cell(), 35);
    knob.setValue(50);
    EXPECT_EQ(knob.cell(), 36);

    knob.setValue(2);
    knob.turn(-1);
    EXPECT_EQ(knob.cell(), 0);  // 0.71 rounded down
    knob.setValue(99);
    knob.turn(1);
    EXPECT_EQ(knob.cell(), 71);
}

// --- drag steps -----------------------------------------------------------------

struct Move {
    const char* name;
    QPointF from;
    QPointF to;
    int start;
    int expected;
};

class DragStep : public MsDial, public ::testing::WithParamInterface<Move> {};

// A drag is a user step, so the cell is the floor of value·71/100 and exactly one change is
// raised.
TEST_P(DragStep, StepsByTheHalvesThePointerIsIn) {
    const Move& m = GetParam();
    placeAt(m.from, m.start);
    knob.dragStep(m.to, Qt::LeftButton);
    EXPECT_EQ(knob.Value(), m.expected);
    EXPECT_EQ(changeArgs(), QList<int>{m.expected});
    EXPECT_EQ(knob.cell(), m.expected * 71 / 100);
}

// The face is 42 square, centre (21, 21).
INSTANTIATE_TEST_SUITE_P(
    MsDial, DragStep,
    ::testing::Values(
        Move{"UpperRightTowardsLowerRightAddsTwo", {30, 10}, {33, 14}, 50, 52},
        Move{"UpperLeftTowardsUpperRightAddsTwo", {10, 10}, {12, 6}, 50, 52},
        Move{"LowerLeftUpAndLeftIsClockwise", {10, 30}, {8, 28}, 50, 52},
        Move{"LowerRightDownAndLeftIsClockwise", {30, 30}, {28, 33}, 50, 52},
        Move{"UpperRightUpAndLeftIsAnticlockwise", {30, 10}, {28, 7}, 50, 48},
        Move{"LowerLeftDownAndRightIsAnticlockwise", {10, 30}, {12, 33}, 50, 48},
        Move{"RightAboveCentre", {10, 10}, {15, 10}, 50, 51},
        Move{"LeftAboveCentre", {10, 10}, {5, 10}, 50, 49},
        Move{"RightBelowCentre", {10, 30}, {15, 30}, 50, 49},
        Move{"LeftBelowCentre", {10, 30}, {5, 30}, 50, 51},
        Move{"DownLeftOfCentre", {10, 10}, {10, 15}, 50, 49},
        Move{"UpLeftOfCentre", {10, 10}, {10, 5}, 50, 51},
        Move{"DownRightOfCentre", {30, 10}, {30, 15}, 50, 51},
        Move{"UpRightOfCentre", {30, 10}, {30, 5}, 50, 49},
        Move{"FarMoveStillStepsAtMostTwo", {41, 1}, {40, 40}, 50, 52},
        Move{"MoveAlongTheRadiusCancels", {22, 22}, {41, 41}, 50, 50},  // right below -1, down right +1
        Move{"CentreRowCountsAsBelow", {10, 21}, {15, 21}, 50, 49},
        Move{"CentreColumnCountsAsRight", {21, 10}, {21, 15}, 50, 51},
        Move{"NoMoveKeepsValueAndStillRaises", {10, 10}, {10, 10}, 50, 50},
        Move{"ClockwiseAtTopKeepsTopAndStillRaises", {30, 10}, {33, 14}, 100, 100},
        Move{"AnticlockwiseAtBottomKeepsBottomAndStillRaises", {30, 10}, {28, 7}, 0, 0},
        Move{"OneBelowTopClampsAfterBothAxes", {30, 10}, {33, 14}, 99, 100},
        // +1 right above the centre and -1 down left of it: clamping only
        // after both axes leaves the top position where it was.
        Move{"OpposingAxesAtTopCancelBeforeTheClamp", {10, 10}, {12, 12}, 100, 100},
        Move{"OpposingAxesAtBottomCancelBeforeTheClamp", {10, 30}, {12, 28}, 0, 0}),
    [](const ::testing::TestParamInfo<Move>& row) { return std::string(row.param.name); });

// Before any drag the reference is (0, 0), so the first step is measured from there.
TEST_F(MsDial, FirstDragStepComparesWithTheCreationPoint) {
    // The reference starts at (0, 0): down and right, in the upper-left quarter.
    knob.setValue(50);
    knob.dragStep({5, 5}, Qt::LeftButton);
    EXPECT_EQ(knob.Value(), 50);  // +1 right above, -1 down left
    EXPECT_EQ(changeArgs(), QList<int>{50});
}

TEST_F(MsDial, NewDragComparesWithWhereThePreviousDragEnded) {
    // No release or press is modelled: the next drag step is compared with the last accepted
    // point.
    placeAt({30, 10}, 50);
    // the button is released and pressed again elsewhere, to the left
    knob.dragStep({25, 10}, Qt::LeftButton);
    EXPECT_EQ(knob.Value(), 49);
}

class IgnoredButtons : public MsDial, public ::testing::WithParamInterface<Qt::MouseButtons> {};

// Any buttons other than the left one alone neither step the knob nor move the reference.
TEST_P(IgnoredButtons, NeitherStepNorMoveTheReference) {
    placeAt({10, 10}, 50);
    knob.dragStep({30, 30}, GetParam());
    EXPECT_EQ(knob.Value(), 50);
    EXPECT_EQ(knob.cell(), 36);
    EXPECT_TRUE(changes.isEmpty());
    // Still compared with (10, 10): right above the centre only.
    knob.dragStep({12, 10}, Qt::LeftButton);
    EXPECT_EQ(knob.Value(), 51);
}

INSTANTIATE_TEST_SUITE_P(MsDial, IgnoredButtons,
                         ::testing::Values(Qt::MouseButtons(Qt::NoButton), Qt::MouseButtons(Qt::RightButton),
                                           Qt::MouseButtons(Qt::MiddleButton),
                                           Qt::MouseButtons(Qt::LeftButton | Qt::RightButton),
                                           Qt::MouseButtons(Qt::LeftButton | Qt::MiddleButton)));

TEST_F(MsDial, HandlerThatWritesThePositionDecidesTheCellShown) {
    knob.setValue(10);
    // The handler writes 50 during the turn's signal; the cell is then taken as a user step from
    // the final value, floor of 35.5, giving 35 rather than 36.
    QObject::connect(&knob, &msDial::DialChange, &knob, [this](int) { knob.setValue(50); });
    knob.turn(1);
    EXPECT_EQ(knob.Value(), 50);
    EXPECT_EQ(knob.cell(), 35);  // shown after the handler, rounded down
}

TEST_F(MsDial, HandlerMayDeleteTheKnob) {
    // The knob is deleted inside its own DialChange; turn is expected not to touch it after the
    // signal, and the handler saw the stepped value 21.
    auto* owned = new msDial;
    int seen = -1;
    QObject::connect(owned, &msDial::DialChange, owned, [&](int v) {
        seen = v;
        delete owned;
    });
    owned->setValue(20);
    owned->turn(1);
    EXPECT_EQ(seen, 21);
}

// --- disabled knob ----------------------------------------------------------

TEST_F(MsDial, DisabledKnobIgnoresUserInputButTakesProgramWrites) {
    // While disabled, drag, turn and keys are ignored and turn returns false, but setValue and
    // nudge still move it without a change event.
    placeAt({10, 10}, 40);
    knob.setEnabled(false);

    knob.dragStep({12, 10}, Qt::LeftButton);
    EXPECT_FALSE(knob.turn(1));
    QTest::keyClick(&knob, Qt::Key_Up);
    EXPECT_EQ(knob.Value(), 40);
    EXPECT_TRUE(changes.isEmpty());

    knob.setValue(60);
    EXPECT_EQ(knob.Value(), 60);
    EXPECT_EQ(knob.nudge(1), 61);
    EXPECT_TRUE(changes.isEmpty());

    // The ignored move did not become the reference either.
    knob.setEnabled(true);
    // The reference is still (10, 10), so moving to (11, 10) is right above, giving +1 from 61 to
    // 62; a reference of (12, 10) would have given 60.
    knob.dragStep({11, 10}, Qt::LeftButton);
    EXPECT_EQ(knob.Value(), 62);
}

// --- keyboard and owner steps ---------------------------------------------------

struct KeyCase {
    Qt::Key key;
    int expected;  // from 49
};

class KeyStep : public MsDial, public ::testing::WithParamInterface<KeyCase> {};

// Each press is one user step, however far it goes: one change event.
TEST_P(KeyStep, MovesByItsStepAsOneUserStep) {
    knob.setValue(49);
    QTest::keyClick(&knob, GetParam().key);
    EXPECT_EQ(knob.Value(), GetParam().expected);
    EXPECT_EQ(changeArgs(), QList<int>{GetParam().expected});
    EXPECT_EQ(knob.cell(), GetParam().expected * 71 / 100);
}

INSTANTIATE_TEST_SUITE_P(MsDial, KeyStep,
                         ::testing::Values(KeyCase{Qt::Key_Up, 50}, KeyCase{Qt::Key_Right, 50},
                                           KeyCase{Qt::Key_PageUp, 59}, KeyCase{Qt::Key_Down, 48},
                                           KeyCase{Qt::Key_Left, 48}, KeyCase{Qt::Key_PageDown, 39},
                                           KeyCase{Qt::Key_Home, 0}, KeyCase{Qt::Key_End, 100}));

// From 95 two Page Ups both report 100, and from 4 Page Down and Home both report 0: clamped
// presses still raise their change.
TEST_F(MsDial, PageKeysStopAtTheEnds) {
    knob.setValue(95);
    QTest::keyClick(&knob, Qt::Key_PageUp);
    QTest::keyClick(&knob, Qt::Key_PageUp);
    knob.setValue(4);
    QTest::keyClick(&knob, Qt::Key_PageDown);
    QTest::keyClick(&knob, Qt::Key_Home);
    EXPECT_EQ(changeArgs(), (QList<int>{100, 100, 0, 0}));
}

TEST_F(MsDial, KeysAtTheLimitsStillRaiseTheChange) {
    knob.setValue(100);
    QTest::keyClick(&knob, Qt::Key_PageUp);
    knob.setValue(0);
    QTest::keyClick(&knob, Qt::Key_Left);
    EXPECT_EQ(knob.Value(), 0);
    EXPECT_EQ(changeArgs(), (QList<int>{100, 0}));
}

// An arrow with the keypad modifier still steps the knob; Space and Ctrl+Up are left unaccepted
// for the parent, with no change.
TEST_F(MsDial, KeypadArrowsStepOtherKeysAndModifiedArrowsPassOn) {
    knob.setValue(50);
    QTest::keyClick(&knob, Qt::Key_Up, Qt::KeypadModifier);
    EXPECT_EQ(knob.Value(), 51);

    changes.clear();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(&knob, &space);
    EXPECT_FALSE(space.isAccepted());
    QKeyEvent ctrlUp(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier);
    QApplication::sendEvent(&knob, &ctrlUp);
    EXPECT_FALSE(ctrlUp.isAccepted());
    EXPECT_EQ(knob.Value(), 51);
    EXPECT_TRUE(changes.isEmpty());
}

// turn raises a change with the floored cell; nudge returns the new clamped value, shows the
// rounded cell, and raises nothing.
TEST_F(MsDial, TurnIsAUserStepAndNudgeAProgramStep) {
    knob.setValue(49);
    EXPECT_TRUE(knob.turn(1));
    EXPECT_EQ(knob.cell(), 35);
    EXPECT_EQ(changeArgs(), QList<int>{50});

    changes.clear();
    knob.setValue(49);
    EXPECT_EQ(knob.nudge(1), 50);
    EXPECT_EQ(knob.cell(), 36);
    EXPECT_EQ(knob.nudge(-1), 49);
    knob.setValue(100);
    EXPECT_EQ(knob.nudge(1), 100);
    knob.setValue(0);
    EXPECT_EQ(knob.nudge(-1), 0);
    EXPECT_TRUE(changes.isEmpty());

    knob.setValue(5);
    // Extreme turns clamp to 0 and 100 without overflow and each raises its change.
    knob.turn(INT_MIN);
    knob.turn(INT_MAX);
    EXPECT_EQ(changeArgs(), (QList<int>{0, 100}));
}

// --- real events ------------------------------------------------------------

void sendMove(QWidget& w, QPointF pos, Qt::MouseButtons buttons) {
    // A move event with no button causing it and the given buttons held, as a platform drag
    // delivers it.
    QMouseEvent move(QEvent::MouseMove, pos, w.mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
}

TEST_F(MsDial, RealMouseEventsDriveTheDrag) {
    knob.setValue(50);
    QTest::mousePress(&knob, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    // The press does not step; the first move is measured from (0, 0), +1 right above and +1 down
    // right, giving 52.
    sendMove(knob, {30, 10}, Qt::LeftButton);  // from (0, 0): +1 right above, +1 down right
    sendMove(knob, {33, 14}, Qt::LeftButton);  // +2
    // Moves with both left and right held, or no button held, are ignored, and so is the release;
    // the value ends at 54 and the cell at 38, the floor of 38.34.
    sendMove(knob, {36, 20}, Qt::LeftButton | Qt::RightButton);
    sendMove(knob, {36, 20}, Qt::NoButton);
    QTest::mouseRelease(&knob, Qt::LeftButton, Qt::NoModifier, QPoint(33, 14));
    EXPECT_EQ(knob.Value(), 54);
    EXPECT_EQ(knob.cell(), 38);
    EXPECT_EQ(changeArgs(), (QList<int>{52, 54}));
}

TEST_F(MsDial, QTestDragWithTheLeftButtonTurns) {
    knob.setValue(50);
    QTest::mousePress(&knob, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    // This first move steps from (0, 0) to 52; its change is cleared, so only the next step, to
    // 54, is checked.
    QTest::mouseMove(&knob, QPoint(30, 10));
    changes.clear();
    QTest::mouseMove(&knob, QPoint(33, 14));
    QTest::mouseRelease(&knob, Qt::LeftButton, Qt::NoModifier, QPoint(33, 14));
    EXPECT_EQ(changeArgs(), QList<int>{54});
}

TEST_F(MsDial, FocusInRaisesGotFocus) {
    QSignalSpy focus(&knob, &msDial::GotFocus);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&knob, &in);
    // GotFocus is raised on focus in only, not on focus out.
    EXPECT_EQ(focus.count(), 1);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&knob, &out);
    EXPECT_EQ(focus.count(), 1);
}

TEST(MsDialFocus, ClickAndTabGiveTheFocusWhichTheKnobShows) {
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* knob = new msDial(&window);
    knob->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    QSignalSpy focus(knob, &msDial::GotFocus);
    const QImage before = knob->grab().toImage();

    // A click on the face takes the focus from the line edit, raises GotFocus and changes the
    // picture to its focused look.
    QTest::mouseClick(knob, Qt::LeftButton, Qt::NoModifier, QPoint(21, 21));
    EXPECT_TRUE(knob->hasFocus());
    EXPECT_EQ(focus.count(), 1);
    EXPECT_NE(knob->grab().toImage(), before);

    other->setFocus();
    // Losing the focus returns the exact unfocused picture; Tab then brings the focus back and
    // raises GotFocus a second time.
    EXPECT_EQ(knob->grab().toImage(), before);
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(knob->hasFocus());
    EXPECT_EQ(focus.count(), 2);
}

// A button, two knobs, another button, in focus order.
class MsDialArrowFocus : public ::testing::Test {
protected:
    MsDialArrowFocus() {
        // The first button is given a strong focus policy; the other widgets are placed so that
        // the two knobs sit next to the buttons.
        before->setFocusPolicy(Qt::StrongFocus);
        one->move(0, 40);
        two->move(50, 40);
        after->move(0, 90);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    QWidget window;
    PictureButton* before = new PictureButton(&window);
    msDial* one = new msDial(&window);
    msDial* two = new msDial(&window);
    PictureButton* after = new PictureButton(&window);
    QSignalSpy oneChanges{one, &msDial::DialChange};
    QSignalSpy twoChanges{two, &msDial::DialChange};
};

TEST_F(MsDialArrowFocus, ArrowsOnAButtonNextToAKnobNeitherMoveTheFocusNorTurn) {
    // The keys that would carry the focus towards a knob, each pressed twice.
    const std::pair<QWidget*, Qt::Key> cases[] = {
        {before, Qt::Key_Down}, {before, Qt::Key_Right}, {after, Qt::Key_Up}, {after, Qt::Key_Left}};
    // Each key is pressed twice, the second time on whatever holds the focus, so any focus move
    // onto a knob would also turn it.
    for (const auto& [button, key] : cases) {
        button->setFocus();
        ASSERT_TRUE(button->hasFocus());
        QTest::keyClick(button, key);
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_TRUE(button->hasFocus()) << key;
    }
    EXPECT_TRUE(oneChanges.isEmpty());
    EXPECT_TRUE(twoChanges.isEmpty());
}

TEST_F(MsDialArrowFocus, ArrowsTurnOnlyTheFocusedKnobAndTabMovesOn) {
    one->setFocus();
    // Up, Right, Down, Left, Up on the focused knob give +1 +1 -1 -1 +1, so five changes and a
    // value of 1 from 0, with the focus kept.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_TRUE(one->hasFocus()) << key;
    }
    EXPECT_EQ(oneChanges.count(), 5);
    EXPECT_EQ(one->Value(), 1);
    EXPECT_TRUE(twoChanges.isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(two->hasFocus());
}

TEST_F(MsDialArrowFocus, ButtonsAwayFromKnobsKeepQtsArrowMoves) {
    auto* third = new PictureButton(&window);
    third->move(0, 130);
    third->show();
    after->setFocus();
    // A button with no knob next to it still moves the focus down with the arrow key.
    QTest::keyClick(after, Qt::Key_Down);
    EXPECT_TRUE(third->hasFocus());
}

TEST_F(MsDial, WheelIsLeftToTheContainer) {
    knob.setValue(50);
    QWheelEvent wheel({21, 21}, knob.mapToGlobal(QPointF(21, 21)), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // The wheel event is not accepted, so it passes to the container and the value stays 50.
    QApplication::sendEvent(&knob, &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(knob.Value(), 50);
    EXPECT_TRUE(changes.isEmpty());
}

// --- tooltip and size ---------------------------------------------------------

TEST_F(MsDial, TooltipShowsTheOwnersLabelOfTheCurrentPosition) {
    knob.setToolTip(QStringLiteral("GAIN"));
    EXPECT_EQ(knob.toolTipText(), QStringLiteral("GAIN"));

    // Once a label provider is set, the tooltip is its label for the current value: 10 gives
    // "-8dB" and one turn gives "-7dB".
    knob.setLabelProvider([](int v) { return QString::number(v - 18) + QStringLiteral("dB"); });
    knob.setValue(10);
    EXPECT_EQ(knob.toolTipText(), QStringLiteral("-8dB"));
    knob.turn(1);
    EXPECT_EQ(knob.toolTipText(), QStringLiteral("-7dB"));

    knob.show();
    QHelpEvent help(QEvent::ToolTip, {21, 21}, knob.mapToGlobal(QPoint(21, 21)));
    // A real tooltip event is handled and shows the provider's label.
    EXPECT_TRUE(QApplication::sendEvent(&knob, &help));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("-7dB"));
    QToolTip::hideText();
}

TEST_F(MsDial, KeepsItsSizeWhateverTheContainerAsks) {
    knob.resize(200, 120);
    // A resize request is ignored: the size stays kControlWidth by kControlHeight, which is also
    // the size hint.
    EXPECT_EQ(knob.size(), QSize(msDial::kControlWidth, msDial::kControlHeight));
    EXPECT_EQ(knob.sizeHint(), knob.size());
}

// --- drawing ----------------------------------------------------------------

// Renders the face at a device scale, so the probes also check crispness
// on high-density screens.
QImage render(int cell, DialPainter::Look look, qreal scale = 1.0) {
    // The image holds scale times as many pixels but is painted in the face's logical coordinates
    // through the device pixel ratio.
    const int side = msDial::kFaceSize;
    QImage image(QSize(side, side) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter p(&image);
    DialPainter::paint(p, QRectF(0, 0, side, side), cell, look);
    return image;
}

int distance(const QColor& a, const QColor& b) {
    // Sum of the channel differences, used to judge nearness and small rounding gaps.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Whether the ring at that angle is nearer the lit colour than the unlit one.
bool lit(const QImage& image, double degrees) {
    const QRectF face(0, 0, msDial::kFaceSize, msDial::kFaceSize);
    // Ring points are logical, so they are scaled by the ratio to find the device pixel.
    const QPointF at = DialPainter::ringPoint(face, degrees) * image.devicePixelRatio();
    const QColor c = image.pixelColor(QPoint(static_cast<int>(at.x()), static_cast<int>(at.y())));
    return distance(c, DialPainter::litColour(true)) < distance(c, DialPainter::trackColour());
}

class Ring : public ::testing::TestWithParam<qreal> {};

TEST_P(Ring, LightsClockwiseFromTheLowerLeftUpToTheCell) {
    const qreal scale = GetParam();
    // Angles in degrees, with 90 at the top; the pointer runs from 225 at cell 0 to -45 at cell
    // 71, clockwise.
    constexpr double lowerLeft = 223.0, left = 180.0, top = 90.0, right = 0.0, lowerRight = -42.0;

    const QImage first = render(0, {}, scale);
    EXPECT_TRUE(lit(first, lowerLeft));
    EXPECT_FALSE(lit(first, left));
    EXPECT_FALSE(lit(first, top));

    // At cell 36 the ring must be lit through 95 degrees but not at 80, so the lit arc ends
    // between those angles.
    const QImage middle = render(36, {}, scale);
    EXPECT_TRUE(lit(middle, lowerLeft));
    EXPECT_TRUE(lit(middle, left));
    EXPECT_TRUE(lit(middle, top + 5.0));
    EXPECT_FALSE(lit(middle, top - 10.0));
    EXPECT_FALSE(lit(middle, right));

    const QImage full = render(71, {}, scale);
    for (double a : {lowerLeft, left, top, right, lowerRight})
        EXPECT_TRUE(lit(full, a)) << a;

    // The look's fields are enabled, focused and a colour; a disabled look shows no lit colour
    // even at cell 71.
    EXPECT_FALSE(lit(render(71, {false, false, {}}, scale), top));  // a disabled knob shows no lit colour
}

INSTANTIATE_TEST_SUITE_P(MsDial, Ring, ::testing::Values(1.0, 2.0, 3.0));

TEST(MsDialDrawing, PointerFollowsTheCellAndFocusShows) {
    EXPECT_DOUBLE_EQ(DialPainter::pointerDegrees(0), 225.0);
    EXPECT_DOUBLE_EQ(DialPainter::pointerDegrees(71), -45.0);
    EXPECT_NE(render(10, {}), render(11, {}));
    EXPECT_NE(render(10, {true, false, Qt::yellow}), render(10, {true, true, Qt::yellow}));
    // Cells outside 0..71 draw like the nearest end.
    EXPECT_EQ(render(200, {}), render(71, {}));
    EXPECT_EQ(render(-3, {}), render(0, {}));
}

TEST_F(MsDial, PaintsTheCellItShows) {
    knob.setValue(100);
    const QImage shown = knob.grab().toImage();
    // The grab is the control's size times its device pixel ratio; the top of the ring matches a
    // face drawn at cell 71 for value 100, and differs once the value is 0.
    EXPECT_EQ(shown.size(), QSize(msDial::kControlWidth, msDial::kControlHeight) * shown.devicePixelRatio());
    const QPointF top = DialPainter::ringPoint(QRectF(0, 0, msDial::kFaceSize, msDial::kFaceSize), 90.0);
    EXPECT_EQ(shown.pixelColor(top.toPoint()).rgb(), render(71, {}).pixelColor(top.toPoint()).rgb());
    knob.setValue(0);
    EXPECT_NE(knob.grab().toImage().pixelColor(top.toPoint()).rgb(), shown.pixelColor(top.toPoint()).rgb());
}

class KeptFace : public ::testing::TestWithParam<qreal> {};

TEST_P(KeptFace, IsTheFaceThePainterDraws) {
    // the kept face over a background gives the pixels of the face drawn
    // straight onto it, for every look and at every ratio
    const qreal scale = GetParam();
    const int side = msDial::kFaceSize;
    const DialPainter::Look looks[] = {{}, {true, true, Qt::yellow}, {false, false, {}}};
    for (const DialPainter::Look& look : looks) {
        for (const int cell : {0, 35, 71}) {
            QImage direct(QSize(side, side) * scale, QImage::Format_ARGB32_Premultiplied);
            direct.setDevicePixelRatio(scale);
            direct.fill(QColor(40, 60, 80));
            QImage copied = direct;
            {
                QPainter p(&direct);
                DialPainter::paint(p, QRectF(0, 0, side, side), cell, look);
            }
            {
                QPainter p(&copied);
                // The kept face is a pixmap at the given ratio, drawn at the face's origin over
                // the same background.
                p.drawPixmap(0, 0, DialPainter::face(side, cell, look, scale));
            }
            int worst = 0;
            for (int y = 0; y < direct.height(); ++y)
                for (int x = 0; x < direct.width(); ++x)
                    worst = std::max(worst, distance(direct.pixelColor(x, y), copied.pixelColor(x, y)));
            // rounding of the two blends at the antialiased edges only
            EXPECT_LE(worst, 6) << "cell " << cell << " enabled " << look.enabled << " focused " << look.focused;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MsDial, KeptFace, ::testing::Values(1.0, 2.0));

TEST_F(MsDial, RepaintingTheSameCellDrawsNoNewFace) {
    knob.setValue(40);
    knob.grab();
    // keptFaces counts the faces DialPainter holds; repaints of the same cell add none, and a new
    // cell may add at most one.
    const int kept = DialPainter::keptFaces();
    for (int i = 0; i < 5; ++i)
        knob.grab();
    EXPECT_EQ(DialPainter::keptFaces(), kept);
    knob.setValue(90);
    knob.grab();
    EXPECT_LE(DialPainter::keptFaces(), kept + 1);
}

} // namespace
} // namespace qr
