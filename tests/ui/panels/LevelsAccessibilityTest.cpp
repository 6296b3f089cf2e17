/*
 * Checks what the level faders and matrix knobs expose through Qt's accessibility interfaces, and
 * that edits made through those interfaces act like user edits. The fixture builds an input fader
 * panel, an output fader panel and a matrix panel on the LinkedRig owner. It refreshes the fader
 * levels and mutes and opens the matrix before any test reads them. Each test takes a widget's
 * accessible interface and compares its role, texts and value range with the panel's stored state.
 * It then sets values through that interface and checks the image, the payloads sent and the
 * labels.
 */
#include "tests/support/LinkedRig.h"
#include "ui/panels/InputFaderPanel.h"
#include "ui/panels/MatrixPanel.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/ValueTexts.h"
#include "ui/widgets/msDial.h"

#include <QAccessible>
#include <QLabel>
#include <QSet>

#include <memory>

namespace qr::test {
namespace {

// Qt returns null when it finds no interface for the object, so callers assert non-null before
// using the result.
QAccessibleInterface* accessible(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

class LevelsAccessibility : public LinkedRig {
protected:
    LevelsAccessibility() {
        in = std::make_unique<InputFaderPanel>(owner);
        out = std::make_unique<OutputFaderPanel>(owner);
        mix = std::make_unique<MatrixPanel>(owner);
        // Refreshing first makes every fader and mute button match the stored levels, which the
        // first test compares value by value.
        in->refreshLevelsAndMutes();
        out->refreshLevelsAndMutes();
        mix->OpenMatrix();
    }
    std::unique_ptr<InputFaderPanel> in;
    std::unique_ptr<OutputFaderPanel> out;
    std::unique_ptr<MatrixPanel> mix;
};

TEST_F(LevelsAccessibility, FadersAreSlidersNamedByChannelWithTheirLevelInDecibels) {
    // Shared by both panels: names holds the expected captions in fader order, and the panel must
    // have exactly that many faders.
    const auto check = [](FaderPanel& panel, const QStringList& names) {
        ASSERT_EQ(panel.count(), names.size());
        for (int f = 0; f < panel.count(); ++f) {
            QAccessibleInterface* a = accessible(panel.fader(f));
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->role(), QAccessible::Slider);
            EXPECT_EQ(a->text(QAccessible::Name), names[f] + " level");
            // The description is the fader's tooltip, and that tooltip must not be empty.
            EXPECT_EQ(a->text(QAccessible::Description), panel.fader(f)->toolTip());
            EXPECT_FALSE(panel.fader(f)->toolTip().isEmpty());
            QAccessibleValueInterface* v = a->valueInterface();
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->currentValue().toInt(), panel.storedLevel(f));
            // The accessible range is the stored level scale, 0 to 86, not a range in decibels.
            EXPECT_EQ(v->maximumValue().toInt(), 86);
            EXPECT_EQ(v->minimumValue().toInt(), 0);
            EXPECT_EQ(a->text(QAccessible::Value), valuetexts::valueText(Scale::Level, panel.storedLevel(f)));
            // Whatever valueText gives for the stored level must be either a decibel reading or
            // OFF.
            EXPECT_TRUE(a->text(QAccessible::Value).endsWith(" dB") || a->text(QAccessible::Value) == "OFF");
            // Mute buttons are named after their channel too.
            EXPECT_EQ(accessible(panel.muteButton(f))->text(QAccessible::Name), names[f] + " mute");
        }
    };
    check(*in, {"IN 1", "IN 2", "IN 3", "IN 4", "IN 5", "IN 6", "IN 7", "IN 8"});
    check(*out, {"OUT 1", "OUT 2", "OUT 3", "OUT 4", "OUT 5", "OUT 6", "OUT 7", "OUT 8", "MASTER"});
}

TEST_F(LevelsAccessibility, SettingAFadersValueMovesItAsTheUserWould) {
    QAccessibleInterface* a = accessible(in->PicInSlider(2));
    // Setting through the value interface must store level 81 for input 2, send one payload and
    // relabel the fader: +1 dB to assistive tools and 1 on the label.
    a->valueInterface()->setCurrentValue(81);
    EXPECT_EQ(image.get(field::inLevel(2)), 81);
    EXPECT_EQ(sent(), (std::vector<Payload>{{7, 1, 2, 81, 0}}));
    EXPECT_EQ(a->text(QAccessible::Value), "+1 dB");
    EXPECT_EQ(in->valueLabel(2)->text(), "1");
    // The knob centre must sit where the panel geometry puts level 81, so the fader is redrawn and
    // not only restored.
    EXPECT_DOUBLE_EQ(in->PicInSlider(2)->knobCentre(), in->geometry().levelY(81));
    // The decrease action lowers the fader by one level, 81 to 80.
    a->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(image.get(field::inLevel(2)), 80);
    a->valueInterface()->setCurrentValue(200); // clamped to the top
    EXPECT_EQ(image.get(field::inLevel(2)), 86);
    // The master is set the same way and keeps its mute rule.
    out->ImgMute_Click();
    // Drains the payloads from the mute click, so the check below sees only what the level change
    // sends.
    sent();
    // Index 8 is the master, after the eight outputs.
    accessible(out->PicOutSlider(8))->valueInterface()->setCurrentValue(10);
    EXPECT_EQ(image.get(field::masterLevel()), 10);
    EXPECT_TRUE(sent().empty());
}

TEST_F(LevelsAccessibility, MatrixKnobsAreDialsNamedByTheirRoute) {
    QSet<QString> names;
    for (int k = 0; k < MatrixPanel::kKnobs; ++k) {
        QAccessibleInterface* a = accessible(mix->msDial_Mix(k));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Dial);
        names.insert(a->text(QAccessible::Name));
        EXPECT_EQ(a->text(QAccessible::Value),
                  valuetexts::valueText(Scale::Matrix, a->valueInterface()->currentValue().toInt()));
        EXPECT_FALSE(a->text(QAccessible::Description).isEmpty());
    }
    // 64 distinct names means that each of the 8 by 8 routes has its own name.
    EXPECT_EQ(names.size(), 64);
    EXPECT_TRUE(names.contains("IN 2 > OUT 5"));

    // Knob 9 is on the diagonal and starts at the top step, so the image is set to zero behind the
    // panel and RefreshMatrix reloads the knobs from it. Setting the top value is then a real
    // change and is sent.
    poke().set(field::matrix(1, 1), 0);
    mix->RefreshMatrix();
    QAccessibleInterface* a = accessible(mix->msDial_Mix(9));
    // The value is the matrix step, 0..80.
    EXPECT_EQ(a->valueInterface()->maximumValue().toInt(), 80);
    a->valueInterface()->setCurrentValue(80);
    // Reads the raw channel block at position 65 to check the stored step directly.
    EXPECT_EQ(image.channelBlock()[65], 80);
    EXPECT_EQ(sent(), (std::vector<Payload>{{8, 1, 1, 1, 80}}));
    EXPECT_EQ(a->text(QAccessible::Value), "0 dB");
    EXPECT_EQ(mix->Lbl_Vol(9)->text(), "0");
}

} // namespace
} // namespace qr::test
