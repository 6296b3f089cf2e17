/*
 * Checks that the input and output editor panels expose their controls to assistive technology.
 * Each knob reads as a dial whose name, value, range, value text and description come from its
 * parameter's scale, and each picture button reads as a named, checkable button. The panel
 * fixtures build the panel and keep what it sent, and `sent()` gives only what was sent since its
 * previous call, as the increase test shows. Acting through an interface, by setting a value or
 * pressing or increasing, is expected to do what the user's own turn or click does, including the
 * payload sent.
 */
#include "tests/ui/editors/InputPanelFixture.h"
#include "tests/ui/editors/OutputPanelFixture.h"

#include "ui/services/Pictures.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/DynamicsEditor.h"
#include "ui/editors/EditorGroup.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/ValueTexts.h"
#include "ui/widgets/msDial.h"

#include <QAccessible>
#include <QLabel>
#include <QSet>

namespace qr {
namespace {

using namespace pictures;

// Returns the interface Qt finds for the object; callers that depend on it assert it is not null
// first.
QAccessibleInterface* accessible(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// Every knob of a panel reads as a dial named by its channel, band and what
// it sets, unique on the panel, with its parameter's step as value, the step
// range as minimum and maximum, the value with its unit as value text and
// its tooltip as description.
void expectDials(QWidget* panel, int count, const QString& channel) {
    const auto knobs = panel->findChildren<LabelledKnob*>();
    EXPECT_EQ(knobs.size(), count);
    QSet<QString> names;
    for (LabelledKnob* k : knobs) {
        QAccessibleInterface* a = accessible(k->dial());
        ASSERT_NE(a, nullptr);
        const std::string id = k->dial()->objectName().toStdString();
        EXPECT_EQ(a->role(), QAccessible::Dial) << id;
        // Every knob must sit directly in an EditorGroup; the ASSERT ends the check of this panel
        // at the first knob that does not.
        auto* group = qobject_cast<EditorGroup*>(k->parentWidget());
        ASSERT_NE(group, nullptr) << id;
        const QString name = a->text(QAccessible::Name);
        // The channel plus a space must lead the name, so "OUT 1 band 1 gain" passes for "OUT 1"
        // and "OUT 10 …" would not.
        EXPECT_TRUE(name.startsWith(channel + QLatin1Char(' '))) << id << ": " << name.toStdString();
        EXPECT_EQ(a->text(QAccessible::Description), k->dial()->description()) << id;
        EXPECT_FALSE(k->dial()->description().isEmpty()) << id;
        QAccessibleValueInterface* v = a->valueInterface();
        ASSERT_NE(v, nullptr) << id;
        const std::optional<Scale> scale = k->dial()->scale();
        ASSERT_TRUE(scale.has_value()) << id;
        // The value text must be the step read back through the value interface, formatted by
        // valuetexts, so the spoken value and the shown step cannot drift apart.
        EXPECT_EQ(a->text(QAccessible::Value), valuetexts::valueText(*scale, v->currentValue().toInt())) << id;
        EXPECT_EQ(v->maximumValue().toInt(), scales::stepCount(*scale)) << id;
        // SideChain steps start at 1, every other scale at 0; the maximum is the scale's step
        // count in both cases.
        EXPECT_EQ(v->minimumValue().toInt(), *scale == Scale::SideChain ? 1 : 0) << id;
        // Names are collected across the whole panel, so two knobs with the same name fail here
        // with the repeated name printed.
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
    }
}

// Empty subclasses, so these tests run with the panel fixtures' setup under their own suite names.
class OutputAccessible : public test::OutputPanelFixture {};
class InputAccessible : public test::InputPanelFixture {};

TEST_F(OutputAccessible, EveryKnobIsADialNamedByItsChannelWithItsStep) {
    // Eleven knobs on the output panel, all named for the first output until another is selected.
    expectDials(panel.get(), 11, "OUT 1");
    // the band the panel shows, and its channel, follow the selection
    panel->ImgPEQNum_Click(2);
    // Selecting index 2 renames the shown gain knob for the third output: the channel is counted
    // from 1 in the name.
    EXPECT_EQ(accessible(panel->msDialPEQGain())->text(QAccessible::Name), "OUT 3 band 1 gain");
}
TEST_F(InputAccessible, EveryKnobIsADialNamedByItsChannelWithItsStep) { expectDials(panel.get(), 15, "IN 1"); }

TEST_F(InputAccessible, SettingAKnobsValueActsAsTheUsersTurn) {
    // The compressor's knob at index 2, which this test calls depth.
    LabelledKnob* depth = panel->compressor()->knob(2);
    QAccessibleValueInterface* v = accessible(depth->dial())->valueInterface();
    // One accessible write moves the dial to 60 and sends exactly one payload, as a user's turn
    // would.
    v->setCurrentValue(60);
    EXPECT_EQ(depth->dial()->Value(), 60);
    EXPECT_EQ(sent(), (std::vector<Payload>{{5, 4, 0, 60, 0}}));
    // The knob's own label has no space before the unit, while the accessible value text does.
    EXPECT_EQ(depth->valueText(), QStringLiteral("-40dB"));
    EXPECT_EQ(accessible(depth->dial())->text(QAccessible::Value), QStringLiteral("-40 dB"));
    // A value that is not a number is dropped: the dial keeps 60 and nothing further is sent.
    v->setCurrentValue(QStringLiteral("not a number"));
    EXPECT_EQ(depth->dial()->Value(), 60);
    EXPECT_TRUE(sent().empty());
}

TEST_F(OutputAccessible, IncreaseActionStepsTheKnob) {
    QAccessibleInterface* a = accessible(panel->msDialPEQGain());
    ASSERT_NE(a->actionInterface(), nullptr);
    // The increase action has to be offered before it can be used.
    ASSERT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    // One step of the gain, however many knob positions it spans.
    a->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    // Two presses change the last payload field from 19 to 20: each press is one step of the gain
    // parameter, not one knob position.
    EXPECT_EQ(sent(), (std::vector<Payload>{{10, 3, 0, 0, 19}}));
    a->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(sent(), (std::vector<Payload>{{10, 3, 0, 0, 20}}));
}

TEST_F(InputAccessible, PictureButtonsHaveNamesAndTwoStateOnesAPressedState) {
    // Every picture button on the input panel is a named, checkable button, including those used
    // as one-shot buttons.
    for (PictureButton* b : panel->findChildren<PictureButton*>()) {
        QAccessibleInterface* a = accessible(b);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << b->objectName().toStdString();
        EXPECT_TRUE(a->state().checkable) << b->objectName().toStdString();
    }
    const auto pressed = [](PictureButton* b) { return accessible(b)->state().checked; };
    // The fifth input's selector is named "IN 5", counted from 1, and only the first input's
    // selector starts pressed.
    EXPECT_EQ(accessible(panel->ImgGEQNum1(4))->text(QAccessible::Name), QStringLiteral("IN 5"));
    EXPECT_TRUE(pressed(panel->ImgGEQNum1(0)));
    EXPECT_FALSE(pressed(panel->ImgGEQNum1(4)));
    EXPECT_EQ(accessible(panel->ImgGEQbyPass())->text(QAccessible::Name),
              QStringLiteral("EQUALIZER IN"));
    EXPECT_TRUE(pressed(panel->ImgGEQbyPass()));
    // ImgHPI starts pressed under the factory settings.
    EXPECT_TRUE(pressed(panel->ImgHPI())); // factory: switch 1

    // pressing through the interface is a click
    accessible(panel->ImgGEQNum1(4))->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    // The press action behaves as a click: the fifth input becomes current and its selector shows
    // pressed.
    EXPECT_EQ(panel->CurInput(), 4);
    EXPECT_TRUE(pressed(panel->ImgGEQNum1(4)));
    accessible(panel->ImgGEQbyPass())->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    // "EQUALIZER IN" pressed means the equaliser is in use, so un-pressing it sets the bypass for
    // the input just selected, index 4.
    EXPECT_FALSE(pressed(panel->ImgGEQbyPass()));
    EXPECT_TRUE(bypass.InEqBypass[4]);
}

} // namespace
} // namespace qr
