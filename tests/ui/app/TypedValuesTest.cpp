#include "core/scales/Scales.h"
#include "core/scales/TypedValue.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/history/EditHistory.h"
#include "ui/panels/InputFaderPanel.h"
#include "ui/panels/MatrixPanel.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/ValueEntry.h"
#include "ui/widgets/ValueTexts.h"
#include "ui/widgets/msDial.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QMouseEvent>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace qr {
namespace {

using OpenTab = std::function<void(FrmMain&)>;

const OpenTab kFilterOut = [](FrmMain& w) { w.ImgPEQ_Click(); };
const OpenTab kFilterIn = [](FrmMain& w) { w.ImgFilterin_Click(); };
const OpenTab kMatrix = [](FrmMain& w) { w.ImgMatrix_Click(); };
const OpenTab kInputs = [](FrmMain& w) { w.ImgMasterI_Click(); };
const OpenTab kOutputs = [](FrmMain& w) { w.ImgMasterO_Click(); };

// One control of each kind: the tab that shows it, its accessible name on
// that panel, its scale and the element it sets (input or output 1, band 1).
struct Control {
    OpenTab openTab;
    const char* name;
    Scale scale;
    Field stored;
};

const std::vector<Control>& everyKind() {
    static const std::vector<Control> controls{
        {kFilterOut, "OUT 1 band 1 frequency", Scale::Frequency, field::outEqFreq(0, 0)},
        {kFilterOut, "OUT 1 band 1 gain", Scale::EqGain, field::outEqGain(0, 0)},
        {kFilterOut, "OUT 1 band 1 Q", Scale::Q, field::outEqQ(0, 0)},
        {kFilterOut, "OUT 1 high-pass frequency", Scale::Frequency, field::outHpfFreq(0)},
        {kFilterOut, "OUT 1 low-pass gain", Scale::CrossoverGain, field::outLpfGain(0)},
        {kFilterOut, "OUT 1 limiter threshold", Scale::LimiterThreshold, field::limThreshold(0)},
        {kFilterOut, "OUT 1 limiter knee", Scale::Knee, field::limKnee(0)},
        {kFilterOut, "OUT 1 limiter attack", Scale::Attack, field::limAttack(0)},
        {kFilterOut, "OUT 1 limiter release", Scale::Release, field::limRelease(0)},
        {kFilterIn, "IN 1 band 1 Q", Scale::Q, field::inEqQ(0, 0)},
        {kFilterIn, "IN 1 gate threshold", Scale::GateThreshold, field::gateThreshold(0)},
        {kFilterIn, "IN 1 gate hold time", Scale::Hold, field::gateHold(0)},
        {kFilterIn, "IN 1 compressor threshold", Scale::CompThreshold, field::compThreshold(0)},
        {kFilterIn, "IN 1 compressor depth", Scale::Depth, field::compDepth(0)},
        {kFilterIn, "IN 1 compressor attack", Scale::Attack, field::compAttack(0)},
        {kFilterIn, "IN 1 compressor side chain", Scale::SideChain, field::compSideChain(0)},
        {kMatrix, "IN 1 > OUT 1", Scale::Matrix, field::matrix(0, 0)},
        {kInputs, "IN 1 level", Scale::Level, field::inLevel(0)},
        {kOutputs, "MASTER level", Scale::Level, field::masterLevel()},
    };
    return controls;
}

class TypedValues : public ::testing::Test, protected test::WindowRig {
protected:
    TypedValues() {
        open();
        goOnline();
        w->show();
        QApplication::setActiveWindow(w.get());
    }

    std::vector<QWidget*> panels() const {
        return {w->PicPEQ(), w->PicPEQIn(), w->PicMixer(), w->PicIN(), w->PicOut()};
    }

    // The control of that name on the panel the tab shows.
    QWidget* show(const Control& c) {
        c.openTab(*w);
        for (QWidget* p : panels()) {
            if (p->isHidden())
                continue;
            QList<QWidget*> all;
            for (msDial* d : p->findChildren<msDial*>())
                all << d;
            for (Fader* f : p->findChildren<Fader*>())
                all << f;
            for (QWidget* control : all)
                if (QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name) == QLatin1String(c.name))
                    return control;
        }
        return nullptr;
    }

    // What the control's value label shows.
    static QString shown(QWidget* control) {
        if (auto* fader = qobject_cast<Fader*>(control))
            return fader->valueLabel()->text().trimmed();
        if (auto* knob = qobject_cast<LabelledKnob*>(control->parentWidget()))
            return knob->valueText().trimmed();
        auto* mix = qobject_cast<MatrixPanel*>(control->parentWidget()->parentWidget());
        for (int k = 0; mix && k < MatrixPanel::kKnobs; ++k)
            if (mix->msDial_Mix(k) == control)
                return mix->Lbl_Vol(k)->text().trimmed();
        return {};
    }

    // Enter on the control, the text, and Enter or Escape in the entry.
    ValueEntry* type(QWidget* control, const QString& text, Qt::Key finish = Qt::Key_Return) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Return);
        ValueEntry* entry = ValueEntry::of(control);
        EXPECT_NE(entry, nullptr);
        if (!entry)
            return nullptr;
        EXPECT_TRUE(entry->isVisible());
        EXPECT_TRUE(entry->lineEdit()->hasFocus());
        entry->lineEdit()->selectAll();
        QTest::keyClicks(entry->lineEdit(), text);
        QTest::keyClick(entry->lineEdit(), finish);
        return entry;
    }
};

// Up walks every value the label shows, one label a press, none passed
// over; Down walks back. Each press changes the stored step and sends at
// most one packet.
TEST_F(TypedValues, ArrowKeysMoveToTheNextLabelOfEveryControl) {
    for (const Control& c : everyKind()) {
        SCOPED_TRACE(c.name);
        QWidget* control = show(c);
        ASSERT_NE(control, nullptr);
        const scales::StepRange range = scales::stepRange(c.scale);
        QTest::keyClick(control, Qt::Key_Home);
        ASSERT_EQ(image.get(c.stored), range.first);
        sent();
        std::set<QString> all;
        for (int s = range.first; s <= range.last; ++s)
            all.insert(QString::fromStdString(scales::label(c.scale, s)).trimmed());
        const QString top = QString::fromStdString(scales::label(c.scale, range.last)).trimmed();
        const QString bottom = QString::fromStdString(scales::label(c.scale, range.first)).trimmed();

        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
            const QString end = key == Qt::Key_Up ? top : bottom;
            std::set<QString> seen{shown(control)};
            for (int presses = 0; shown(control) != end; ++presses) {
                ASSERT_LT(presses, 200);
                const QString before = shown(control);
                const int step = image.get(c.stored);
                QTest::keyClick(control, key);
                ASSERT_NE(shown(control), before) << step;
                ASSERT_NE(image.get(c.stored), step);
                ASSERT_LE(sent().size(), 1U);
                seen.insert(shown(control));
            }
            if (c.scale != Scale::Release) { // its texts come back out of order
                EXPECT_EQ(seen, all);
            }
        }
    }
}

// Typed values of every kind of control: one step, one packet at most, one
// undo step; Escape and text that is no value change nothing.
TEST_F(TypedValues, ATypedValueSetsTheNearestStepOnce) {
    struct Case {
        const char* name;
        const char* text;
        int step;
        bool clamped;
    };
    const Case cases[] = {
        {"OUT 1 band 1 frequency", "125 Hz", 19, false},   {"OUT 1 band 1 frequency", "1.2 kHz", 38, false},
        {"OUT 1 band 1 frequency", "1k", 37, false},       {"OUT 1 band 1 gain", "-3.5 dB", 14, false},
        {"OUT 1 band 1 Q", "2.8", 4, false},          {"OUT 1 high-pass frequency", "30 kHz", 70, true},
        {"OUT 1 low-pass gain", "mute", 0, false},     {"OUT 1 limiter attack", "20 ms", 8, false},
        {"OUT 1 limiter release", "1.5 s", 32, false}, {"OUT 1 limiter threshold", "-120", 0, true},
        {"IN 1 gate hold time", "2.8", 29, false},     {"IN 1 compressor side chain", "3", 3, false},
        {"IN 1 > OUT 1", "-20", 60, false},      {"IN 1 level", "-6 dB", 74, false},
        {"MASTER level", "+10", 86, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(std::string(t.name) + " " + t.text);
        const Control* c = nullptr;
        for (const Control& k : everyKind())
            if (!c && QLatin1String(k.name) == QLatin1String(t.name))
                c = &k;
        ASSERT_NE(c, nullptr);
        QWidget* control = show(*c);
        ASSERT_NE(control, nullptr);
        sent();
        w->history()->endRun();
        const int undoSteps = w->history()->stack()->index();
        const ParameterImage before = image;

        // Escape: nothing.
        type(control, QString::fromLatin1(t.text), Qt::Key_Escape);
        EXPECT_FALSE(ValueEntry::of(control)->isVisible());
        EXPECT_TRUE(control->hasFocus());
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(image, before);
        EXPECT_EQ(w->history()->stack()->index(), undoSteps);

        // Text that is no value: the entry stays open and says what it wants.
        ValueEntry* entry = type(control, QStringLiteral("loud"));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isVisible());
        EXPECT_TRUE(entry->message().contains(valuetexts::rangeText(c->scale))) << entry->message().toStdString();
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(image, before);
        entry->cancel();

        // The value: its step, one packet, one undo step that brings it back.
        entry = type(control, QString::fromLatin1(t.text));
        EXPECT_FALSE(entry->isVisible());
        EXPECT_TRUE(control->hasFocus());
        EXPECT_EQ(image.get(c->stored), t.step);
        EXPECT_EQ(shown(control), QString::fromStdString(scales::label(c->scale, t.step)).trimmed());
        if (before.get(c->stored) != t.step) {
            EXPECT_EQ(sent().size(), 1U);
            EXPECT_EQ(w->history()->stack()->index(), undoSteps + 1);
            w->history()->undo();
            EXPECT_EQ(image, before);
            sent();
        }
        EXPECT_EQ(entry->message().isEmpty(), !t.clamped) << entry->message().toStdString();
    }
}

TEST_F(TypedValues, ADoubleClickOpensTheEntryOnAKnob) {
    QWidget* control = show(everyKind()[1]);
    ASSERT_NE(control, nullptr);
    QTest::mouseDClick(control, Qt::LeftButton);
    ValueEntry* entry = ValueEntry::of(control);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(entry->lineEdit()->text(), valuetexts::valueText(Scale::EqGain, image.get(field::outEqGain(0, 0))));
    // The entry lies within the window.
    EXPECT_TRUE(w->rect().contains(QRect(entry->pos(), entry->size())));
    entry->cancel();

    // A fader lets the pointer through to its panel, which opens the entry.
    Fader* fader = w->PicIN()->fader(2);
    w->ImgMasterI_Click();
    const QPoint knob = w->PicIN()->toPixels(QPointF(fader->knobLeft() + 100, fader->knobCentre())).toPoint();
    QTest::mouseDClick(w->PicIN(), Qt::LeftButton, {}, knob);
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(entry->control(), fader);
    EXPECT_TRUE(fader->hasFocus() || entry->lineEdit()->hasFocus());
}

// The entry of a fader opens by gestures that move nothing: a double-click
// on its knob (a press there takes the knob where it is) or on its value
// label sends nothing and records no undo step. A press on the track still
// makes the knob jump to the pointer.
TEST_F(TypedValues, AFadersEntryOpensFromItsKnobOrLabelAndMovesNothing) {
    w->ImgMasterI_Click();
    InputFaderPanel* panel = w->PicIN();
    Fader* fader = panel->fader(2);
    const int level = image.get(field::inLevel(2));
    const int steps = w->history()->count();
    sent();
    // Off the knob's centre, where a jump would change the level.
    const QPoint knob = panel->toPixels(QPointF(fader->knobLeft() + 100, fader->knobCentre() + 90)).toPoint();
    const QPoint label = panel->valueLabel(2)->geometry().center();
    for (const QPoint at : {knob, label}) {
        QTest::mouseDClick(panel, Qt::LeftButton, {}, at);
        ValueEntry* entry = ValueEntry::of(fader);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isVisible());
        EXPECT_EQ(entry->control(), fader);
        entry->cancel();
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(image.get(field::inLevel(2)), level);
        EXPECT_EQ(w->history()->count(), steps);
    }
    // A drag from the knob moves it by what the pointer moved.
    const QPoint down = knob + QPoint(0, 30);
    QTest::mousePress(panel, Qt::LeftButton, {}, knob);
    QMouseEvent drag(QEvent::MouseMove, QPointF(down), panel->mapToGlobal(QPointF(down)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &drag);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, down);
    EXPECT_NEAR(fader->knobCentre(), panel->geometry().levelY(level) + 30 * panel->twipsPerPixel(), 16);
    EXPECT_EQ(sent().size(), 1U);
    // On the track the knob jumps to the pointer, with its packet.
    const double y = panel->geometry().levelY(20);
    QTest::mouseClick(panel, Qt::LeftButton, {}, panel->toPixels(QPointF(fader->knobLeft() + 100, y)).toPoint());
    EXPECT_NEAR(image.get(field::inLevel(2)), 20, 1);
    EXPECT_EQ(sent().size(), 1U);
    // A double-click there opens nothing: its press moved the fader.
    QTest::mouseDClick(panel, Qt::LeftButton, {}, panel->toPixels(QPointF(fader->knobLeft() + 100, panel->geometry().levelY(60))).toPoint());
    EXPECT_FALSE(ValueEntry::of(fader)->isVisible());
}

// Every knob and fader of the editing panels says what it sets, in what
// unit and range, and how to type a value; every switch says what it does.
TEST_F(TypedValues, EveryControlHasATooltipWithItsRange) {
    int knobs = 0;
    int faders = 0;
    for (QWidget* p : panels()) {
        for (msDial* d : p->findChildren<msDial*>()) {
            ++knobs;
            ASSERT_TRUE(d->scale().has_value()) << d->objectName().toStdString();
            const QString tip = d->hoverText();
            EXPECT_TRUE(tip.contains(valuetexts::rangeText(*d->scale()))) << tip.toStdString();
            EXPECT_TRUE(tip.contains(valuetexts::typingHint())) << tip.toStdString();
        }
        for (Fader* f : p->findChildren<Fader*>()) {
            ++faders;
            EXPECT_TRUE(f->toolTip().contains(valuetexts::rangeText(Scale::Level))) << f->toolTip().toStdString();
        }
        for (PictureButton* b : p->findChildren<PictureButton*>())
            if (b->isTwoState()) {
                EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
            }
    }
    EXPECT_EQ(knobs, 11 + 15 + 64);
    EXPECT_EQ(faders, 8 + 9);
    // The band's knobs name the band shown.
    w->ImgPEQ_Click();
    w->PicPEQ()->ImgBandO_Click(1);
    EXPECT_TRUE(w->PicPEQ()->freqKnob()->dial()->hoverText().contains(
        QStringLiteral("Frequency of band 2, 20 Hz – 20 kHz.")));
}

} // namespace
} // namespace qr
