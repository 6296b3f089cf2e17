/*
 * Checks that knobs and faders on the window's editing panels report their step range, current
 * value and value text through Qt's accessible value interface. Setting, increasing and
 * overshooting a value through that interface must change the stored parameter and send at most
 * one packet. Controls are found by accessible name, and valueControls also fails a test when one
 * panel names two controls alike. Each case opens a tab, finds the panel left shown, and drives
 * its named control.
 */
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/panels/InputFaderPanel.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/panels/MatrixPanel.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/ValueTexts.h"
#include "ui/widgets/msDial.h"

#include <QAccessible>
#include <QLabel>
#include <QSet>
#include <gtest/gtest.h>

#include <functional>

namespace qr {
namespace {

// The value controls (knobs and faders) of a panel by accessible name; a
// name given twice on one panel is a failure.
QHash<QString, QWidget*> valueControls(QWidget* panel) {
    // Dials are gathered before faders. On a duplicate name the failure is reported, and the later
    // control replaces the earlier one in the hash.
    QHash<QString, QWidget*> byName;
    QList<QWidget*> all;
    for (msDial* d : panel->findChildren<msDial*>())
        all << d;
    for (Fader* f : panel->findChildren<Fader*>())
        all << f;
    for (QWidget* w : all) {
        const QString name = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        EXPECT_FALSE(byName.contains(name)) << panel->objectName().toStdString() << ": two controls named "
                                            << name.toStdString();
        byName.insert(name, w);
    }
    return byName;
}

// The text the control's value label shows.
QString shownLabel(QWidget* control) {
    if (auto* fader = qobject_cast<Fader*>(control))
        return fader->valueLabel()->text();
    // A dial inside a LabelledKnob reads its parent's value text, trimmed.
    if (auto* knob = qobject_cast<LabelledKnob*>(control->parentWidget()))
        return knob->valueText().trimmed();
    // A matrix knob: the value label beside it.
    auto* mix = qobject_cast<MatrixPanel*>(control->parentWidget()->parentWidget());
    for (int k = 0; mix && k < MatrixPanel::kKnobs; ++k)
        if (mix->msDial_Mix(k) == control)
            return mix->Lbl_Vol(k)->text();
    return {};
}

// The value with its unit the control's accessible value text says.
QString valueText(QWidget* control) {
    if (auto* fader = qobject_cast<Fader*>(control))
        return valuetexts::valueText(Scale::Level, fader->level());
    auto* dial = qobject_cast<msDial*>(control);
    // A dial without a scale gives an empty string.
    return dial && dial->scale() ? valuetexts::valueText(*dial->scale(), *dial->step()) : QString();
}

class AccessibleValues : public ::testing::Test, protected test::WindowRig {
protected:
    AccessibleValues() {
        open();
        goOnline();
    }
};

TEST_F(AccessibleValues, EachControlKindReportsItsStepRangeAndLabel) {
    struct Case {
        std::function<void(FrmMain&)> openTab;
        const char* name;
        int minimum, maximum;
        Field stored;
        int target;
    };
    // Each target is below the maximum so the increase can still move one step. For example gain
    // 24 becomes 25 of 30, and side chain 5 becomes 6 of 8.
    const auto filterOut = [](FrmMain& win) { win.ImgPEQ_Click(); };
    const auto filterIn = [](FrmMain& win) { win.ImgFilterin_Click(); };
    const Case cases[] = {
        {filterOut, "OUT 1 band 1 gain", 0, 30, field::outEqGain(0, 0), 24},
        {filterOut, "OUT 1 band 1 frequency", 0, 70, field::outEqFreq(0, 0), 40},
        {filterOut, "OUT 1 band 1 Q", 0, 4, field::outEqQ(0, 0), 3},
        {filterOut, "OUT 1 high-pass frequency", 0, 70, field::outHpfFreq(0), 30},
        {filterOut, "OUT 1 low-pass gain", 0, 80, field::outLpfGain(0), 70},
        {filterOut, "OUT 1 limiter threshold", 0, 106, field::limThreshold(0), 90},
        {filterIn, "IN 1 band 1 gain", 0, 30, field::inEqGain(0, 0), 10},
        {filterIn, "IN 1 high-pass frequency", 0, 70, field::inHpfFreq(0), 20},
        {filterIn, "IN 1 low-pass frequency", 0, 70, field::inLpfFreq(0), 20},
        {filterIn, "IN 1 gate hold time", 0, 102, field::gateHold(0), 51},
        {filterIn, "IN 1 compressor side chain", 1, 8, field::compSideChain(0), 5},
        {[](FrmMain& win) { win.ImgMatrix_Click(); }, "IN 2 > OUT 5", 0, 80, field::matrix(1, 4), 60},
        {[](FrmMain& win) { win.ImgMasterI_Click(); }, "IN 3 level", 0, 86, field::inLevel(2), 70},
        {[](FrmMain& win) { win.ImgMasterO_Click(); }, "MASTER level", 0, 86, field::masterLevel(), 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.openTab(*w);
        // panel ends up as the last of the five that is not hidden.
        QWidget* panel = nullptr;
        for (QWidget* p : {static_cast<QWidget*>(w->PicPEQ()), static_cast<QWidget*>(w->PicPEQIn()),
                           static_cast<QWidget*>(w->PicMixer()), static_cast<QWidget*>(w->PicIN()),
                           static_cast<QWidget*>(w->PicOut())})
            if (!p->isHidden())
                panel = p;
        ASSERT_NE(panel, nullptr) << c.name;
        QWidget* control = valueControls(panel).value(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
        QAccessibleValueInterface* v = a->valueInterface();
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->minimumValue().toInt(), c.minimum) << c.name;
        EXPECT_EQ(v->maximumValue().toInt(), c.maximum) << c.name;
        EXPECT_EQ(v->minimumStepSize().toInt(), 1) << c.name;
        // The accessible value is the stored step itself with no offset, even for the side chain,
        // whose range starts at 1.
        EXPECT_EQ(v->currentValue().toInt(), image.get(c.stored)) << c.name;
        EXPECT_EQ(a->text(QAccessible::Value), valueText(control)) << c.name;

        // Takes the earlier packets away, so the count below covers only this setting.
        sent();
        v->setCurrentValue(c.target);
        EXPECT_EQ(image.get(c.stored), c.target) << c.name;
        EXPECT_EQ(v->currentValue().toInt(), c.target) << c.name;
        EXPECT_EQ(a->text(QAccessible::Value), valueText(control)) << c.name;
        EXPECT_FALSE(shownLabel(control).isEmpty()) << c.name;
        // One packet, or none where the panel holds the value back (the
        // gain of a filter that is switched off).
        EXPECT_LE(sent().size(), 1U) << c.name;
        // One step up, as a screen reader's increase does: one step, at
        // most one packet.
        a->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        // One increase moves exactly one step. For the matrix case, 60 becomes 61.
        EXPECT_EQ(image.get(c.stored), c.target + 1) << c.name;
        EXPECT_LE(sent().size(), 1U) << c.name;
        // Beyond the range: the end of it.
        v->setCurrentValue(c.maximum + 50);
        EXPECT_EQ(v->currentValue().toInt(), c.maximum) << c.name;
    }
}

TEST_F(AccessibleValues, NamesAreUniqueOnEveryPanel) {
    for (QWidget* p : {static_cast<QWidget*>(w->PicPEQ()), static_cast<QWidget*>(w->PicPEQIn()),
                       static_cast<QWidget*>(w->PicMixer()), static_cast<QWidget*>(w->PicIN()),
                       static_cast<QWidget*>(w->PicOut())}) {
        const auto controls = valueControls(p);
        EXPECT_FALSE(controls.isEmpty()) << p->objectName().toStdString();
    }
    // Fixed totals per panel: 15 named value controls on the input strip and 11 on the output
    // strip.
    EXPECT_EQ(valueControls(w->PicPEQIn()).size(), 15);
    EXPECT_EQ(valueControls(w->PicPEQ()).size(), 11);
}

} // namespace
} // namespace qr
