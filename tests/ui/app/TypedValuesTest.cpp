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
#include <QLineEdit>
#include <QTest>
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
        {kFilterOut, "EQ BAND FREQ", Scale::Frequency, field::outEqFreq(0, 0)},
        {kFilterOut, "EQ BAND GAIN", Scale::EqGain, field::outEqGain(0, 0)},
        {kFilterOut, "EQ BAND Q", Scale::Q, field::outEqQ(0, 0)},
        {kFilterOut, "HIGH-PASS FREQ", Scale::Frequency, field::outHpfFreq(0)},
        {kFilterOut, "LOW-PASS GAIN", Scale::CrossoverGain, field::outLpfGain(0)},
        {kFilterOut, "LIMITER THRESH", Scale::LimiterThreshold, field::limThreshold(0)},
        {kFilterOut, "LIMITER S_Knee", Scale::Knee, field::limKnee(0)},
        {kFilterOut, "LIMITER ATTACK", Scale::Attack, field::limAttack(0)},
        {kFilterOut, "LIMITER RELEASE", Scale::Release, field::limRelease(0)},
        {kFilterIn, "EQ BAND Q", Scale::Q, field::inEqQ(0, 0)},
        {kFilterIn, "GATE THRES", Scale::GateThreshold, field::gateThreshold(0)},
        {kFilterIn, "GATE HoldTime", Scale::Hold, field::gateHold(0)},
        {kFilterIn, "COMPRESSOR THRESH", Scale::CompThreshold, field::compThreshold(0)},
        {kFilterIn, "COMPRESSOR Depth", Scale::Depth, field::compDepth(0)},
        {kFilterIn, "COMPRESSOR Attack", Scale::Attack, field::compAttack(0)},
        {kFilterIn, "COMPRESSOR S.Chain", Scale::SideChain, field::compSideChain(0)},
        {kMatrix, "IN 1 > OUT 1", Scale::Matrix, field::matrix(0, 0)},
        {kInputs, "IN 1", Scale::Level, field::inLevel(0)},
        {kOutputs, "MASTER", Scale::Level, field::masterLevel()},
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

    static QString shown(QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Value).trimmed();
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
        {"EQ BAND FREQ", "125 Hz", 19, false},   {"EQ BAND FREQ", "1.2 kHz", 38, false},
        {"EQ BAND FREQ", "1k", 37, false},       {"EQ BAND GAIN", "-3.5 dB", 14, false},
        {"EQ BAND Q", "2.8", 4, false},          {"HIGH-PASS FREQ", "30 kHz", 70, true},
        {"LOW-PASS GAIN", "mute", 0, false},     {"LIMITER ATTACK", "20 ms", 8, false},
        {"LIMITER RELEASE", "1.5 s", 32, false}, {"LIMITER THRESH", "-120", 0, true},
        {"GATE HoldTime", "2.8", 29, false},     {"COMPRESSOR S.Chain", "3", 3, false},
        {"IN 1 > OUT 1", "-20", 60, false},      {"IN 1", "-6 dB", 74, false},
        {"MASTER", "+10", 86, true},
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
