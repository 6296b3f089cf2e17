/*
 * Checks that presetDifferences, comparing two parameter images over the keys from comparedKeys,
 * adds channel names from a ChannelNameList to the line of a changed value. It also checks how
 * namedLabel labels matrix points. Each case changes one field of a factory image and expects
 * exactly one line.
 */
#include "core/presets/PresetDiff.h"

#include <gtest/gtest.h>

namespace qr {
namespace {

using namespace field;

ParameterImage factory() {
    ParameterImage image;
    image.loadFactoryDefaults();
    return image;
}

// Each value is shown with the names of the channels it belongs to.
TEST(PresetDiff, LinesCarryTheNamesOfTheirChannels) {
    // Index 0 is IN1 and index 10 is OUT3, so outputs follow the eight inputs at an offset of 8.
    ChannelNameList names{};
    names[0] = "Kick";   // IN1
    names[10] = "Sub L"; // OUT3
    struct Case {
        const char* what;
        Field field;
        std::uint8_t value;
        std::string line;
    } const cases[] = {
        {"an output's band", outEqGain(2, 4), 15, "OUT3 PEQ Gain5 (Sub L): 0dB -> -3dB"},
        {"an output not named", outEqGain(3, 4), 15, "OUT4 PEQ Gain5: 0dB -> -3dB"},
        {"an input's gate", gateThreshold(0), 0, ""},
        {"an output's level", outLevel(2), 70, "OUT 3 level (Sub L): 0dB -> -10dB"},
        {"an output's limiter", limBypass(2), 0, ""},
        {"both ends named", matrix(0, 2), 0, "IN 1 > OUT 3 (Kick > Sub L)"},
        {"one end named", matrix(3, 2), 0, ""},
        {"the master", masterMute(), 1, "master mute: unmuted -> muted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParameterImage b = factory();
        // 0: any other value than the factory's
        b.set(c.field, c.value ? c.value : std::uint8_t(b.get(c.field) == 1 ? 2 : 1));
        const auto lines = presetDifferences(factory(), b, comparedKeys(true), names);
        ASSERT_EQ(lines.size(), 1u);
        if (!c.line.empty()) {
            // Only the label before the colon is compared unless the case fixes the value, since
            // the text of a chosen value is not pinned.
            EXPECT_EQ(lines[0].substr(0, lines[0].find(':')), c.line.substr(0, c.line.find(':')));
            if (c.value) {
                EXPECT_EQ(lines[0], c.line);
            }
        }
        // every line of a named channel says its name, and only then
        const bool named = lines[0].find("(Kick") != std::string::npos || lines[0].find("Sub L)") != std::string::npos;
        EXPECT_EQ(named, std::string(c.what).find("not named") == std::string::npos &&
                             std::string(c.what) != "the master")
            << lines[0];
        // without names, the plain line
        const auto plain = presetDifferences(factory(), b, comparedKeys(true));
        EXPECT_EQ(plain[0].find('('), std::string::npos) << plain[0];
    }
    PresetKey matrix{};
    matrix.section = "matrix";
    matrix.key = "19";
    matrix.shown = "IN 4 > OUT 3";
    matrix.input = 3;
    matrix.output = 2;
    // The unnamed input end falls back to its own label; input 3 shows as IN 4 because labels
    // count from one.
    EXPECT_EQ(namedLabel(matrix, names), "IN 4 > OUT 3 (IN 4 > Sub L)");
    matrix.input = 0;
    matrix.shown = "IN 1 > OUT 3";
    EXPECT_EQ(namedLabel(matrix, names), "IN 1 > OUT 3 (Kick > Sub L)");
    // Equal images give no lines.
    EXPECT_TRUE(presetDifferences(factory(), factory(), comparedKeys(false), names).empty());
}

} // namespace
} // namespace qr
