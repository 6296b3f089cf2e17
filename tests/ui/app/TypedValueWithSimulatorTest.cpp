#include "tests/support/SimulatorRig.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/history/EditHistory.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/ValueEntry.h"
#include "ui/widgets/msDial.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace qr {
namespace {

using test::waitFor;

// Typed values in the real window linked to the unit simulator over
// loopback TCP: one packet a value, one undo step, and the unit keeps what
// the panel shows.
class TypedValueWithSimulator : public ::testing::Test, protected test::SimulatorRig {
protected:
    TypedValueWithSimulator() {
        startSimulator();
        openWindow(sim->tcpTarget());
    }

    // Enter on the focused control, the text, then Enter or Escape.
    void type(QWidget* control, const QString& text, Qt::Key finish) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Return);
        ValueEntry* entry = ValueEntry::of(control);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->lineEdit()->hasFocus());
        entry->lineEdit()->selectAll();
        QTest::keyClicks(entry->lineEdit(), text);
        QTest::keyClick(entry->lineEdit(), finish);
        EXPECT_FALSE(entry->isVisible());
    }
};

TEST_F(TypedValueWithSimulator, EnterTypesAValueIntoTheUnitAndEscapeSendsNothing) {
    ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
    ASSERT_TRUE(waitFor([&] { return receivedImages() >= 1; }));
    w->show();
    QApplication::setActiveWindow(w.get());
    w->ImgPEQ_Click();
    OutputStripPanel& out = *w->PicPEQ();
    out.ImgPEQNum_Click(2);
    out.ImgBandO_Click(4);
    QUndoStack* undo = w->history()->stack();
    const int steps = undo->index();
    QSignalSpy packets(&session, &LinkSession::packetHandedOver);

    type(out.freqKnob()->dial(), QStringLiteral("1.2 kHz"), Qt::Key_Return);
    EXPECT_EQ(packets.count(), 1);
    EXPECT_EQ(undo->index(), steps + 1);
    EXPECT_EQ(image.get(field::outEqFreq(2, 4)), 38);
    EXPECT_EQ(out.freqKnob()->valueText(), QStringLiteral("1.2k "));

    type(out.gainKnob()->dial(), QStringLiteral("-6"), Qt::Key_Escape);
    EXPECT_EQ(packets.count(), 1);
    EXPECT_EQ(undo->index(), steps + 1);

    w->history()->endRun();
    w->ImgMasterO_Click();
    type(w->PicOut()->fader(2), QStringLiteral("-12 dB"), Qt::Key_Return);
    EXPECT_EQ(packets.count(), 2);
    EXPECT_EQ(undo->index(), steps + 2);
    EXPECT_EQ(image.get(field::outLevel(2)), 68);

    const ParameterImage edited = image;
    EXPECT_EQ(fetchUnit(), edited);

    // A typed value undone: the unit is as before it. (The fetched image
    // began a new history.)
    w->ImgPEQ_Click();
    out.ImgPEQNum_Click(2);
    out.ImgBandO_Click(4);
    packets.clear();
    type(out.gainKnob()->dial(), QStringLiteral("+4.4 dB"), Qt::Key_Return);
    EXPECT_EQ(packets.count(), 1);
    EXPECT_EQ(image.get(field::outEqGain(2, 4)), 22);
    ASSERT_TRUE(w->history()->canUndo());
    w->history()->undo();
    EXPECT_EQ(packets.count(), 2);
    EXPECT_EQ(image, edited);
    EXPECT_EQ(fetchUnit(), edited);
}

} // namespace
} // namespace qr
