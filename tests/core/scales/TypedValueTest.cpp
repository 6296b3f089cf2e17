/*
 * Checks how typed text and arrow keys choose a control's step. parseTyped reads a number with an
 * optional unit. It returns Set with the nearest step, Below or Above with the end step of the
 * range when the value falls outside it, or Invalid. stepRange gives the first and last step a
 * control can reach. nextDistinctStep moves to the next step whose label differs, and nearestStep
 * rounds a numeric step request into the reachable range. The tests tie these functions to label
 * and labelValue, so typing back a label or pressing an arrow agrees with what the control shows.
 */
#include "core/scales/TypedValue.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

namespace qr::scales {
namespace {

using R = TypedValue::Result;

// One parse expectation. step is ignored when the result is Invalid.
struct TypedCase {
    Scale scale;
    const char* text;
    R result;
    int step; // checked unless Invalid
};

// Lets gtest name a failing parameter by its scale number and text.
std::ostream& operator<<(std::ostream& os, const TypedCase& c) {
    return os << static_cast<int>(c.scale) << " \"" << c.text << '"';
}

class Typed : public ::testing::TestWithParam<TypedCase> {};

TEST_P(Typed, LandsOnTheNearestStepOfTheControl) {
    const TypedCase& c = GetParam();
    const TypedValue v = parseTyped(c.scale, c.text);
    EXPECT_EQ(v.result, c.result);
    if (c.result != R::Invalid) {
        EXPECT_EQ(v.step, c.step);
    }
}

// Units are matched case-insensitively and surrounding blanks are trimmed. A comma works as a
// decimal point, and "k" multiplies by 1000. An exponent, "inf", a second decimal point, or a unit
// of another kind gives Invalid. A value outside the range reports Below or Above together with
// the nearest end step. For example, Level "-12.4" gives 80 - 12 = 68, and EqGain "13" gives Above
// at step 30.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfControl, Typed,
    ::testing::Values(
        // frequency: labels run "20", "20", "22" ... "1000", "1.2k" ... "20k"
        TypedCase{Scale::Frequency, "125", R::Set, 19}, TypedCase{Scale::Frequency, "125 Hz", R::Set, 19},
        TypedCase{Scale::Frequency, "125hz", R::Set, 19}, TypedCase{Scale::Frequency, " 125 HZ ", R::Set, 19},
        TypedCase{Scale::Frequency, "1k", R::Set, 37}, TypedCase{Scale::Frequency, "1000", R::Set, 37},
        TypedCase{Scale::Frequency, "1.2 kHz", R::Set, 38}, TypedCase{Scale::Frequency, "1,2k", R::Set, 38},
        TypedCase{Scale::Frequency, "57", R::Set, 12}, TypedCase{Scale::Frequency, "31.5", R::Set, 7},
        TypedCase{Scale::Frequency, "130", R::Set, 19}, // nearer 125 than 150
        TypedCase{Scale::Frequency, "20", R::Set, 0}, // two steps read 20: the lower
        TypedCase{Scale::Frequency, "20k", R::Set, 70}, TypedCase{Scale::Frequency, "20000", R::Set, 70},
        TypedCase{Scale::Frequency, "10", R::Below, 0}, TypedCase{Scale::Frequency, "0", R::Below, 0},
        TypedCase{Scale::Frequency, "-5", R::Below, 0}, TypedCase{Scale::Frequency, "30k", R::Above, 70},
        TypedCase{Scale::Frequency, "20 ms", R::Invalid, 0}, TypedCase{Scale::Frequency, "3 dB", R::Invalid, 0},
        TypedCase{Scale::Frequency, "abc", R::Invalid, 0}, TypedCase{Scale::Frequency, "", R::Invalid, 0},
        TypedCase{Scale::Frequency, "1.2.3", R::Invalid, 0}, TypedCase{Scale::Frequency, "inf", R::Invalid, 0},
        TypedCase{Scale::Frequency, "1e3", R::Invalid, 0},
        // equaliser gain: -18..+12 dB, one step a dB
        TypedCase{Scale::EqGain, "0", R::Set, 18}, TypedCase{Scale::EqGain, "-3 dB", R::Set, 15},
        TypedCase{Scale::EqGain, "-3.5 dB", R::Set, 14}, // a tie: the lower step
        TypedCase{Scale::EqGain, "-3.4db", R::Set, 15}, TypedCase{Scale::EqGain, "+12", R::Set, 30},
        TypedCase{Scale::EqGain, "\xE2\x88\x92" "6 dB", R::Set, 12}, TypedCase{Scale::EqGain, "13", R::Above, 30},
        TypedCase{Scale::EqGain, "-40 dB", R::Below, 0}, TypedCase{Scale::EqGain, "3 Hz", R::Invalid, 0},
        TypedCase{Scale::EqGain, "off", R::Invalid, 0},
        // Q: 0.707, 1, 1.414, 2, 2.828
        TypedCase{Scale::Q, "2.8", R::Set, 4}, TypedCase{Scale::Q, "1.4", R::Set, 2},
        TypedCase{Scale::Q, "0.707", R::Set, 0}, TypedCase{Scale::Q, "1.1", R::Set, 1},
        TypedCase{Scale::Q, "5", R::Above, 4}, TypedCase{Scale::Q, "0.5", R::Below, 0},
        TypedCase{Scale::Q, "2 dB", R::Invalid, 0},
        // crossover gain: Mute, -79..0 dB
        TypedCase{Scale::CrossoverGain, "-6", R::Set, 74}, TypedCase{Scale::CrossoverGain, "mute", R::Set, 0},
        TypedCase{Scale::CrossoverGain, "-80 dB", R::Set, 0}, TypedCase{Scale::CrossoverGain, "-90", R::Below, 0},
        TypedCase{Scale::CrossoverGain, "3", R::Above, 80},
        // fader levels: OFF, -79..+6
        TypedCase{Scale::Level, "0", R::Set, 80}, TypedCase{Scale::Level, "+6 dB", R::Set, 86},
        TypedCase{Scale::Level, "OFF", R::Set, 0}, TypedCase{Scale::Level, "-12.4", R::Set, 68},
        TypedCase{Scale::Level, "10", R::Above, 86}, TypedCase{Scale::Level, "-100", R::Below, 0},
        TypedCase{Scale::Level, "loud", R::Invalid, 0},
        // matrix: OFF, -79..0
        TypedCase{Scale::Matrix, "-20", R::Set, 60}, TypedCase{Scale::Matrix, "Off", R::Set, 0},
        TypedCase{Scale::Matrix, "6", R::Above, 80},
        // thresholds, depth and knee
        TypedCase{Scale::GateThreshold, "-60 dB", R::Set, 40}, TypedCase{Scale::GateThreshold, "5", R::Above, 100},
        TypedCase{Scale::CompThreshold, "+12", R::Set, 112}, TypedCase{Scale::CompThreshold, "-101", R::Below, 0},
        TypedCase{Scale::LimiterThreshold, "6db", R::Set, 106}, TypedCase{Scale::LimiterThreshold, "20", R::Above, 106},
        TypedCase{Scale::Depth, "-30", R::Set, 70}, TypedCase{Scale::Knee, "10 dB", R::Set, 10},
        TypedCase{Scale::Knee, "-1", R::Below, 0},
        // times: a bare number is ms when that is within the range, else s
        TypedCase{Scale::Attack, "20 ms", R::Set, 8}, TypedCase{Scale::Attack, "20", R::Set, 8},
        TypedCase{Scale::Attack, "0.5", R::Set, 28}, TypedCase{Scale::Attack, "1 s", R::Set, 35},
        TypedCase{Scale::Attack, "0.5 ms", R::Below, 0}, TypedCase{Scale::Attack, "2 s", R::Above, 35},
        TypedCase{Scale::Attack, "5 Hz", R::Invalid, 0},
        TypedCase{Scale::Release, "1.22 s", R::Set, 30}, // repeated at step 40: the lower
        TypedCase{Scale::Release, "860 ms", R::Set, 26}, TypedCase{Scale::Release, "2", R::Set, 33},
        TypedCase{Scale::Release, "5 ms", R::Below, 0}, TypedCase{Scale::Release, "4 s", R::Above, 35},
        TypedCase{Scale::Hold, "150", R::Set, 1}, TypedCase{Scale::Hold, "2.8", R::Set, 29},
        TypedCase{Scale::Hold, "1.04 s", R::Set, 11}, TypedCase{Scale::Hold, "10s", R::Set, 101},
        TypedCase{Scale::Hold, "50 ms", R::Below, 0}, TypedCase{Scale::Hold, "12 S", R::Above, 101},
        // side chain: inputs 1..8
        TypedCase{Scale::SideChain, "3", R::Set, 3}, TypedCase{Scale::SideChain, "0", R::Below, 1},
        TypedCase{Scale::SideChain, "9", R::Above, 8}, TypedCase{Scale::SideChain, "3 dB", R::Invalid, 0},
        // a switch takes no typed value
        TypedCase{Scale::Switch, "1", R::Invalid, 0}));

// For each scale, every label in the range must parse back to Set, and the chosen step must have
// the same labelValue as the original step. The step itself can differ where labels repeat:
// Frequency steps 0 and 1 both read "20", so typing "20" gives step 0.
TEST(TypedValue, EveryLabelTypedBackGivesAStepOfThatValue) {
    for (const Scale s : {Scale::Frequency, Scale::EqGain, Scale::Q, Scale::CrossoverGain, Scale::Level, Scale::Matrix,
                          Scale::GateThreshold, Scale::Hold, Scale::CompThreshold, Scale::Depth, Scale::Attack,
                          Scale::Release, Scale::SideChain, Scale::LimiterThreshold, Scale::Knee}) {
        const StepRange range = stepRange(s);
        for (int step = range.first; step <= range.last; ++step) {
            const std::string text = label(s, step);
            const TypedValue v = parseTyped(s, text);
            ASSERT_EQ(v.result, R::Set) << static_cast<int>(s) << " \"" << text << '"';
            EXPECT_EQ(labelValue(s, v.step), labelValue(s, step)) << static_cast<int>(s) << " step " << step;
        }
    }
}

struct ScaleCase {
    Scale scale;
    // The number of different label texts over the range, which can be lower than the number of
    // steps.
    int distinctLabels; // over the control's range
};

class ArrowSteps : public ::testing::TestWithParam<ScaleCase> {};

// Walking up and down, every press changes the label and no label of the
// range is passed over.
TEST_P(ArrowSteps, EveryStepChangesTheLabelAndSkipsNone) {
    const Scale s = GetParam().scale;
    const StepRange range = stepRange(s);
    std::set<std::string> all;
    for (int step = range.first; step <= range.last; ++step)
        all.insert(label(s, step));
    EXPECT_EQ(static_cast<int>(all.size()), GetParam().distinctLabels);

    // Each direction starts at one end and presses until the label equals the other end's label,
    // collecting every label it passes.
    for (const int direction : {1, -1}) {
        int step = direction > 0 ? range.first : range.last;
        const std::string end = label(s, direction > 0 ? range.last : range.first);
        std::set<std::string> seen{label(s, step)};
        int presses = 0;
        while (label(s, step) != end) {
            const int next = nextDistinctStep(s, step, direction);
            ASSERT_NE(label(s, next), label(s, step)) << step;
            // nothing between the two steps reads otherwise
            for (int t = step + direction; t != next; t += direction)
                ASSERT_EQ(label(s, t), label(s, step)) << t;
            step = next;
            seen.insert(label(s, step));
            // Reaching 200 presses means the walk is stuck, so the test stops there.
            ASSERT_LT(++presses, 200);
        }
        // at the end the key stays within the range
        const int last = nextDistinctStep(s, step, direction);
        EXPECT_GE(last, range.first);
        EXPECT_LE(last, range.last);
        if (s != Scale::Release) { // release texts repeat out of order
            EXPECT_EQ(seen, all);
        }
    }
}

// The counts are label texts, not steps. Frequency spans steps 0..70, which is 71 steps, but has
// 70 texts because steps 0 and 1 both read "20".
INSTANTIATE_TEST_SUITE_P(EveryKnobAndFader, ArrowSteps,
                         ::testing::Values(ScaleCase{Scale::Frequency, 70}, ScaleCase{Scale::EqGain, 31},
                                           ScaleCase{Scale::Q, 5}, ScaleCase{Scale::CrossoverGain, 81},
                                           ScaleCase{Scale::Level, 87}, ScaleCase{Scale::Matrix, 81},
                                           ScaleCase{Scale::GateThreshold, 101}, ScaleCase{Scale::Hold, 102},
                                           ScaleCase{Scale::CompThreshold, 113}, ScaleCase{Scale::Depth, 101},
                                           ScaleCase{Scale::Attack, 36}, ScaleCase{Scale::Release, 38},
                                           ScaleCase{Scale::SideChain, 8}, ScaleCase{Scale::LimiterThreshold, 107},
                                           ScaleCase{Scale::Knee, 101}));

TEST(ArrowSteps, OneKeyPressMovesOneDistinctValue) {
    EXPECT_EQ(nextDistinctStep(Scale::Q, 2, 1), 3);
    EXPECT_EQ(nextDistinctStep(Scale::EqGain, 18, -1), 17);
    EXPECT_EQ(nextDistinctStep(Scale::Frequency, 2, -1), 1);
    // From Frequency step 0, one press up skips step 1, which shows the same "20", and lands on
    // step 2.
    EXPECT_EQ(nextDistinctStep(Scale::Frequency, 0, 1), 2); // both 20
    EXPECT_EQ(nextDistinctStep(Scale::Hold, 100, 1), 101);
    EXPECT_EQ(nextDistinctStep(Scale::Hold, 101, 1), 102); // the same 10 s: the end
    // SideChain at input 1 going down stays at 1.
    EXPECT_EQ(nextDistinctStep(Scale::SideChain, 1, -1), 1);
}

// The steps the knob's 101 positions cannot give: every one of them is
// still chosen by asking for it.
TEST(NearestStep, EveryStepOfTheRangeIsItsOwnNearest) {
    for (const Scale s : {Scale::Frequency, Scale::EqGain, Scale::Q, Scale::CrossoverGain, Scale::Level, Scale::Matrix,
                          Scale::GateThreshold, Scale::Hold, Scale::CompThreshold, Scale::Depth, Scale::Attack,
                          Scale::Release, Scale::SideChain, Scale::LimiterThreshold, Scale::Knee}) {
        const StepRange range = stepRange(s);
        for (int step = range.first; step <= range.last; ++step)
            ASSERT_EQ(nearestStep(s, step), step) << static_cast<int>(s);
    }
    // These steps sit near the tops of their ranges and are checked by name.
    EXPECT_EQ(nearestStep(Scale::LimiterThreshold, 105), 105);
    EXPECT_EQ(nearestStep(Scale::CompThreshold, 111), 111);
    EXPECT_EQ(nearestStep(Scale::Hold, 101), 101);
}

// A fractional request rounds half up here, so 23.4 gives 23 and 23.5 gives 24. Requests beyond
// the range clamp to its ends, even 1e12. SideChain clamps to 1, and for Q both NaN and minus
// infinity give step 0.
TEST(NearestStep, ARequestBetweenOrBeyondStepsLandsOnTheNearestReachable) {
    EXPECT_EQ(nearestStep(Scale::EqGain, 23.4), 23);
    EXPECT_EQ(nearestStep(Scale::EqGain, 23.5), 24);
    EXPECT_EQ(nearestStep(Scale::EqGain, -3), 0);
    EXPECT_EQ(nearestStep(Scale::EqGain, 31), 30);
    EXPECT_EQ(nearestStep(Scale::Level, 1e12), 86);
    EXPECT_EQ(nearestStep(Scale::SideChain, 0), 1); // inputs count from 1
    EXPECT_EQ(nearestStep(Scale::Q, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(nearestStep(Scale::Q, -std::numeric_limits<double>::infinity()), 0);
}

// From a stored step outside the range, a press toward the range jumps to its nearest end:
// LimiterThreshold 120 goes down to 106, and SideChain 0 goes up to 1. A press away from the range
// leaves the step unchanged.
TEST(ArrowSteps, AStoredStepBeyondTheRangeOnlyComesBack) {
    EXPECT_EQ(nextDistinctStep(Scale::LimiterThreshold, 120, -1), 106);
    EXPECT_EQ(nextDistinctStep(Scale::LimiterThreshold, 120, 1), 120);
    EXPECT_EQ(nextDistinctStep(Scale::SideChain, 0, 1), 1);
    EXPECT_EQ(nextDistinctStep(Scale::SideChain, 0, -1), 0);
}

} // namespace
} // namespace qr::scales
