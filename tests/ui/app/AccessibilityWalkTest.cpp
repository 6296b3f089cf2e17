/*
 * Checks through Qt's accessibility interfaces that the window's panels can be read and driven by
 * assistive tools. On each panel, every focusable widget must carry a name unique on that panel
 * and the role of its widget kind. Knobs and faders must also carry a value text with its unit and
 * a description. The fixture opens the window on the fake serial link and hands discovery one unit
 * record, so the utilities panel has a unit to open its network form on. Further tests drive the
 * network form's fields and buttons, and sweep every step of the longest knobs through the value
 * interface.
 */
#include "core/scales/TypedValue.h"
#include "link/Discovery.h"
#include "tests/support/LoopbackUnits.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/editors/DynamicsEditor.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/LimiterEditor.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/panels/DeviceSettingsPanel.h"
#include "ui/panels/InputFaderPanel.h"
#include "ui/panels/MatrixPanel.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/panels/UtilitiesPanel.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/ValueTexts.h"
#include "ui/widgets/msDial.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace qr {
namespace {

using test::datagramOf;
using test::LoopbackUnit;
using test::unitRecord;

QAccessibleInterface* accessible(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// The role assistive tools must see for a focusable widget of each kind;
// none where any role serves (the graph, the signal-flow diagram).
std::optional<QAccessible::Role> expectedRole(QWidget* w) {
    // Order matters: the window's own widget kinds are tried before Qt's classes, and QCheckBox
    // before QAbstractButton, because a check box is also an abstract button and would otherwise
    // be expected as a plain Button.
    if (qobject_cast<msDial*>(w))
        return QAccessible::Dial;
    if (qobject_cast<Fader*>(w))
        return QAccessible::Slider;
    // A picture button used as a tab must read as a page tab, not as a button.
    if (auto* b = qobject_cast<PictureButton*>(w))
        return b->isTab() ? QAccessible::PageTab : QAccessible::Button;
    // A click label drawn as a tick box must read as a check box.
    if (auto* l = qobject_cast<ClickLabel*>(w))
        return l->isTickBox() ? QAccessible::CheckBox : QAccessible::Button;
    if (qobject_cast<QLineEdit*>(w))
        return QAccessible::EditableText;
    if (qobject_cast<QComboBox*>(w))
        return QAccessible::ComboBox;
    if (qobject_cast<QCheckBox*>(w))
        return QAccessible::CheckBox;
    if (qobject_cast<QAbstractButton*>(w))
        return QAccessible::Button;
    return std::nullopt;
}

// The value a knob or fader holds, as its accessible value text must say it.
std::optional<QString> expectedValueText(QWidget* w) {
    if (auto* fader = qobject_cast<Fader*>(w))
        return valuetexts::valueText(Scale::Level, fader->level());
    // A dial with no scale gives no expected value text, so the walk skips its value checks.
    if (auto* dial = qobject_cast<msDial*>(w); dial && dial->scale())
        return valuetexts::valueText(*dial->scale(), *dial->step());
    return std::nullopt;
}

// True for every fader, and for a dial whose scale measures frequency, decibels or time. It is
// called only after expectedValueText gave a value, which needs the dial's scale, so scale() is
// set here.
bool measuredInUnits(QWidget* w) {
    auto* dial = qobject_cast<msDial*>(w);
    if (!dial)
        return qobject_cast<Fader*>(w) != nullptr;
    const scales::Quantity q = scales::quantityOf(*dial->scale());
    return q == scales::Quantity::Frequency || q == scales::Quantity::Decibels || q == scales::Quantity::Time;
}

class AccessibilityWalk : public ::testing::Test, protected test::WindowRig {
protected:
    // Discovery runs on loopback options tied to the hub at 127.0.0.2. The datagram for unit 1
    // arrives as if that unit had answered from 127.0.0.7.
    AccessibilityWalk() : hub(QStringLiteral("127.0.0.2")), discovery(test::loopbackOptions(hub)) {
        FrmMain::Options o;
        o.discovery = &discovery;
        open(std::move(o));
        goOnline();
        w->show();
        discovery.Winsock2_DataArrival(datagramOf(unitRecord(1, {127, 0, 0, 7})),
                                       QHostAddress(QStringLiteral("127.0.0.7")));
    }

    // Every focusable widget shown on the panel: a non-empty name unique on
    // the panel, the role of its kind, and a knob's or fader's value with its
    // unit as its value text.
    void walk(QWidget* panel, const QList<QWidget*>& skip = {}) {
        const std::string where = panel->objectName().toStdString();
        QSet<QString> names;
        int walked = 0;
        for (QWidget* c : panel->findChildren<QWidget*>()) {
            // Only widgets reachable by Tab, visible within the panel and enabled are checked.
            // isVisibleTo(panel) does not depend on whether the panel itself is shown.
            if (!(c->focusPolicy() & Qt::TabFocus) || !c->isVisibleTo(panel) || !c->isEnabled())
                continue;
            // Skipping covers whole subtrees: any widget under a skipped widget is passed over.
            // This lets the window's own walk leave out the panels already walked.
            if (std::any_of(skip.begin(), skip.end(), [c](QWidget* s) { return s->isAncestorOf(c); }))
                continue;
            // a combo box is read as one: its line is a part of it
            if (qobject_cast<QComboBox*>(c->parentWidget()))
                continue;
            ++walked;
            QAccessibleInterface* a = accessible(c);
            ASSERT_NE(a, nullptr) << where << "/" << c->metaObject()->className();
            const QString name = a->text(QAccessible::Name);
            const std::string id = where + "/" + c->metaObject()->className() + " " + c->objectName().toStdString() +
                                   " '" + name.toStdString() + "'";
            EXPECT_FALSE(name.trimmed().isEmpty()) << id;
            // The name set is local to one walk, so one name may appear on two different panels.
            EXPECT_FALSE(names.contains(name)) << id << ": the name is given twice";
            names.insert(name);
            // Where no role is expected, as for the graph, any role passes.
            if (const auto role = expectedRole(c)) {
                EXPECT_EQ(a->role(), *role) << id;
            }
            if (const auto value = expectedValueText(c)) {
                ASSERT_NE(a->valueInterface(), nullptr) << id;
                EXPECT_EQ(a->text(QAccessible::Value), *value) << id;
                if (measuredInUnits(c)) {
                    // The text must end in a unit, or in OFF or Mute. For example "-10 dB" passes
                    // and "-10" fails.
                    EXPECT_TRUE(a->text(QAccessible::Value)
                                    .contains(QRegularExpression(QStringLiteral("( dB| Hz| kHz| ms| s|OFF|Mute)$"))))
                        << id << ": " << a->text(QAccessible::Value).toStdString();
                }
                EXPECT_FALSE(a->text(QAccessible::Description).isEmpty()) << id;
            }
        }
        // A panel with no widget walked fails, so a panel that shows no controls cannot pass
        // unnoticed.
        EXPECT_GT(walked, 0) << where;
    }

    LoopbackUnit hub;
    Discovery discovery;
};

TEST_F(AccessibilityWalk, EveryFocusableObjectOfEveryPanelHasANameARoleAndItsValue) {
    // Each pair is the click that shows a panel and the panel to walk. The utilities entry also
    // opens the network form on unit 0, so its fields are walked too.
    const std::pair<std::function<void()>, QWidget*> panels[] = {
        {[this] { w->ImgOver_Click(); }, w->PicConfigure()},
        {[this] { w->ImgMasterI_Click(); }, w->PicIN()},
        {[this] { w->ImgFilterin_Click(); }, w->PicPEQIn()},
        {[this] { w->ImgMatrix_Click(); }, w->PicMixer()},
        {[this] { w->ImgPEQ_Click(); }, w->PicPEQ()},
        {[this] { w->ImgMasterO_Click(); }, w->PicOut()},
        {[this] {
             w->ImgUtilities_Click();
             w->utilitiesPanel()->PicMsg()->openOnUnit(0);
         },
         w->PicUtilities()},
    };
    QList<QWidget*> contents;
    for (const auto& [show, panel] : panels) {
        SCOPED_TRACE(panel->objectName().toStdString());
        show();
        ASSERT_FALSE(panel->isHidden());
        walk(panel);
        // Each walked panel is kept so the walk of the window skips everything inside it.
        contents << panel;
    }
    // The window's own row: tabs, target, Link, Menu.
    walk(w.get(), contents);
}

TEST_F(AccessibilityWalk, TheNetworkFormsFieldsAreNamedByTheirLabelsAndItsControlsHaveTheirRoles) {
    w->ImgUtilities_Click();
    DeviceSettingsPanel* form = w->utilitiesPanel()->PicMsg();
    form->openOnUnit(0);
    QStringList names;
    for (QLineEdit* e : form->findChildren<QLineEdit*>())
        names << accessible(e)->text(QAccessible::Name);
    // The order is the order findChildren returns, expected to match the form's fields top to
    // bottom.
    EXPECT_EQ(names, (QStringList{"MAC", "DeviceIP", "DevicePort", "Server ip", "Server port", "gateway", "mode",
                                  "Serial Para", "ID"}));
    // LblEdit(0) is a tick box, toggled through the accessible toggle action. TxtEdit(1) turning
    // enabled shows that the toggle reached the form's own handler.
    QAccessibleInterface* modify = accessible(form->LblEdit(0));
    EXPECT_EQ(modify->role(), QAccessible::CheckBox);
    EXPECT_EQ(modify->text(QAccessible::Name), "Modify");
    EXPECT_FALSE(modify->state().checked);
    modify->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(modify->state().checked);
    EXPECT_TRUE(form->TxtEdit(1)->isEnabled());
    // LblEdit 1 and 3 are plain click labels, so they read as buttons that offer a press action.
    for (const int i : {1, 3}) {
        QAccessibleInterface* b = accessible(form->LblEdit(i));
        EXPECT_EQ(b->role(), QAccessible::Button) << i;
        EXPECT_TRUE(b->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction())) << i;
    }
    EXPECT_EQ(accessible(form->LblEdit(1))->text(QAccessible::Name), "SET");
    EXPECT_EQ(accessible(form->LblEdit(3))->text(QAccessible::Name), "CLOSE");
    // Pressing CLOSE through the interface hides the form, as a click does.
    accessible(form->LblEdit(3))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(form->isHidden());
}

// The knobs whose steps outnumber the knob's 101 positions: setting the
// value through the accessibility interface reaches every step, as typing
// and the arrow keys do, each with its one packet.
TEST_F(AccessibilityWalk, EveryStepOfTheLongestKnobsIsReachedBySettingTheValue) {
    struct Case {
        std::function<msDial*()> knob;
        Field stored;
        int last;
    };
    // The input panel is shown first so that in is valid for the last two cases, which switch no
    // tab. The second case shows it again after the first case has moved to the outputs.
    w->ImgFilterin_Click();
    InputStripPanel* in = w->PicPEQIn();
    const Case cases[] = {
        {[this] {
             w->ImgPEQ_Click();
             return w->PicPEQ()->limiter()->knob(0)->dial();
         },
         field::limThreshold(0), 106},
        {[this] {
             w->ImgFilterin_Click();
             return w->PicPEQIn()->compressor()->knob(0)->dial();
         },
         field::compThreshold(0), 112},
        {[in] { return in->compressor()->knob(1)->dial(); }, field::compHold(0), 102},
        {[in] { return in->gate()->knob(1)->dial(); }, field::gateHold(0), 102},
    };
    for (const Case& c : cases) {
        msDial* knob = c.knob();
        QAccessibleValueInterface* v = accessible(knob)->valueInterface();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->maximumValue().toInt(), c.last);
        // Clears the packets so far, so the count below covers only this sweep.
        sent();
        // The sweep sets every step from 0 to last. For the limiter threshold that is 107
        // settings, of which at least 106 change the value and send a packet.
        for (int step = 0; step <= c.last; ++step) {
            v->setCurrentValue(step);
            ASSERT_EQ(image.get(c.stored), step) << knob->objectName().toStdString();
            ASSERT_EQ(v->currentValue().toInt(), step);
        }
        // one packet per step that changed
        EXPECT_GE(sent().size(), static_cast<std::size_t>(c.last));
    }
}

} // namespace
} // namespace qr
