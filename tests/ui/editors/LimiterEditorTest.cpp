/*
 * Checks the limiter's four knobs and bypass switch on the output panel: the packet each change
 * sends, the label shown and the step stored for the selected output. Limiter packets are group
 * 12, with subcommand 1 for the bypass and knob index plus 2 for a knob, then the output and the
 * value. Most tests call sent() once before acting, draining what selection recorded, so the later
 * check sees only the change.
 */
#include "tests/ui/editors/OutputPanelFixture.h"

#include "ui/services/Pictures.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/LimiterEditor.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

namespace qr {
namespace {

using namespace pictures;

class Limiter : public test::OutputPanelFixture {
protected:
    LabelledKnob* knob(int n) { return panel->limiter()->knob(n); }
    void turnKnob(int n, int position) {
        // Limiter knob n reports to the panel under msDial_Limit followed by n.
        turnTo(knob(n)->dial(), [this, n](int v) { panel->DialChange(QStringLiteral("msDial_Limit%1").arg(n), v); }, position);
    }
};

struct LimitCase {
    int knob;
    int position;
    int step;
    const char* label;
    // Field holding the knob's step for a given output, read back after the turn.
    Field (*stored)(int);
};

class LimiterKnob : public Limiter, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimiterKnob, SendsTheStepWithItsLabel) {
    const LimitCase& c = GetParam();
    // Output 4 is selected and anything its selection recorded is drained before the turn.
    panel->ImgPEQNum_Click(4);
    sent();
    turnKnob(c.knob, c.position);
    // Threshold, knee, attack and release use subcommands 2 to 5.
    const auto b2 = static_cast<std::uint8_t>(c.knob + 2);
    EXPECT_EQ(sent(), (std::vector<Payload>{{12, b2, 4, static_cast<std::uint8_t>(c.step), 0}}));
    EXPECT_EQ(knob(c.knob)->valueText(), QString::fromLatin1(c.label));
    EXPECT_EQ(image.get(c.stored(4)), c.step);
}

// Threshold positions 100 and 94 give 106 and 99, read as step - 100 dB; attack spans step 0 (1
// mS) to 35 (1.0 S) across the knob.
INSTANTIATE_TEST_SUITE_P(
    Limiter, LimiterKnob,
    ::testing::Values(LimitCase{0, 100, 106, "6db", &field::limThreshold},
                      LimitCase{0, 94, 99, "-1db", &field::limThreshold},
                      LimitCase{1, 100, 100, "100db", &field::limKnee},
                      LimitCase{2, 100, 35, " 1.0  S", &field::limAttack},
                      LimitCase{2, 0, 0, " 1   mS", &field::limAttack},
                      LimitCase{3, 100, 56, " 3    S", &field::limRelease}));

TEST_F(Limiter, KneeAtTheBottomShowsZeroDb) {
    // Knee 40 is stored for output 0, then output 1 and back are selected so the knobs refresh;
    // reselecting output 0 alone would not.
    poke().set(field::limKnee(0), 40);
    panel->ImgPEQNum_Click(1);
    panel->ImgPEQNum_Click(0);
    sent();
    turnKnob(1, 0);
    EXPECT_EQ(sent(), (std::vector<Payload>{{12, 3, 0, 0, 0}}));
    EXPECT_EQ(knob(1)->valueText(), QStringLiteral("0db"));
}

TEST_F(Limiter, FactoryThresholdKeepsItsLabelWhileTheKnobStandsAtTheTop) {
    // Factory threshold 120 is above the knob's reach: the dial stands at its top, 100, while the
    // label keeps the stored 20db.
    EXPECT_EQ(knob(0)->valueText(), QStringLiteral("20db"));
    EXPECT_EQ(knob(0)->dial()->Value(), 100);
    EXPECT_EQ(image.get(field::limThreshold(0)), 120);
    // one press down from a stored step above the range: the range's top
    pressKey(knob(0)->dial(), Qt::Key_Down);
    EXPECT_EQ(sent(), (std::vector<Payload>{{12, 2, 0, 106, 0}}));
    EXPECT_EQ(knob(0)->valueText(), QStringLiteral("6db"));
    EXPECT_EQ(image.get(field::limThreshold(0)), 106);
}

TEST_F(Limiter, FactoryDefaultsShowEveryStoredLabel) {
    EXPECT_EQ(knob(1)->valueText(), QStringLiteral("0db"));
    EXPECT_EQ(knob(2)->valueText(), QStringLiteral(" 13  mS"));
    EXPECT_EQ(knob(3)->valueText(), QStringLiteral("120mS"));
    // Factory attack and release stand at positions 17 and 18 while showing their stored labels.
    EXPECT_EQ(knob(2)->dial()->Value(), 17);
    EXPECT_EQ(knob(3)->dial()->Value(), 18);
    EXPECT_TRUE(panel->ImgLimitByPass()->showsPictureOf(Imglpon));
}

TEST_F(Limiter, SelectingTheSameOutputDoesNotRefreshTheKnobs) {
    // The stored 90 appears only after moving to output 1 and back: -10db with the dial at 85, and
    // nothing sent.
    poke().set(field::limThreshold(0), 90);
    panel->ImgPEQNum_Click(0);
    EXPECT_EQ(knob(0)->valueText(), QStringLiteral("20db"));
    panel->ImgPEQNum_Click(1);
    panel->ImgPEQNum_Click(0);
    EXPECT_EQ(knob(0)->valueText(), QStringLiteral("-10db"));
    EXPECT_EQ(knob(0)->dial()->Value(), 85);
    EXPECT_TRUE(sent().empty());
}

TEST_F(Limiter, SwitchTogglesAndStoresTheBypass) {
    panel->ImgPEQNum_Click(7);
    sent();
    // The handler and a real click() both toggle: the factory 1 with the on picture becomes 0 with
    // the off picture, then 1 again, each sending subcommand 1.
    panel->ImgLimitByPass_Click();
    EXPECT_TRUE(panel->ImgLimitByPass()->showsPictureOf(Imglpoff));
    EXPECT_EQ(image.get(field::limBypass(7)), 0);
    panel->ImgLimitByPass()->click();
    EXPECT_TRUE(panel->ImgLimitByPass()->showsPictureOf(Imglpon));
    EXPECT_EQ(sent(), (std::vector<Payload>{{12, 1, 7, 0, 0}, {12, 1, 7, 1, 0}}));
    EXPECT_EQ(image.get(field::limBypass(7)), 1);
}

TEST_F(Limiter, AKnobWithinTheSameStepSendsNothing) {
    turnKnob(2, 17); // attack stored 6, knob 17 reads 5
    EXPECT_EQ(sent(), (std::vector<Payload>{{12, 4, 0, 5, 0}}));
    turnKnob(2, 16); // still 5
    EXPECT_TRUE(sent().empty());
    panel->DialChange(QStringLiteral("msDial_Limit%1").arg(4), 50); // no such knob
    panel->DialChange(QStringLiteral("msDial_Limit%1").arg(-1), 50);
    EXPECT_TRUE(sent().empty());
}

TEST_F(Limiter, ABypassedRecordShowsTheOffPicture) {
    // A stored 0 is drawn with the off picture once output 2 is selected.
    poke().set(field::limBypass(2), 0);
    panel->ImgPEQNum_Click(2);
    EXPECT_TRUE(panel->ImgLimitByPass()->showsPictureOf(Imglpoff));
}

} // namespace
} // namespace qr
