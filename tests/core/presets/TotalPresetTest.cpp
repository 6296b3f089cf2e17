/*
 * Tests the total preset file. saveTotalPreset turns a ParameterImage into sectioned key=value
 * text with CR LF line ends. loadTotalPreset reads such text onto a base image and reports whether
 * it recognised the file and which keys it skipped or set to zero. The text helpers give each key
 * a label and a value text. Most load tests start from text the saver wrote, for factory defaults
 * or for random in-range values, and edit one key through Profile so only that key's effect is
 * measured. The loaded image is whole: what the file lacks, refuses or is never read keeps the
 * base's value, except gate keys that are absent or not a number, which become 0.
 */
#include "core/presets/Profile.h"
#include "core/presets/TotalPreset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qr {
namespace {

using namespace field;

ParameterImage factory() {
    ParameterImage image;
    image.loadFactoryDefaults();
    return image;
}

// Binary mode keeps CR LF pairs as they are for the byte comparison. An unopened file yields an
// empty string, which the pinned test stops on.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every key of the file in a new image of random in-range values.
ParameterImage randomPresetImage(unsigned seed) {
    // Fixed seeds give the same image on every run. Values are drawn from the key's inclusive
    // lo..hi range, so the load must accept each one. Keys whose read is Never keep the factory
    // value, since a load would not restore them.
    std::mt19937 gen(seed);
    ParameterImage image = factory();
    for (const PresetKey& k : totalPresetKeys())
        if (k.read != PresetKey::Read::Never)
            image.set(k.field, static_cast<std::uint8_t>(std::uniform_int_distribution<int>(k.lo, k.hi)(gen)));
    return image;
}

TEST(TotalPresetSave, FactoryDefaultsGiveThePinnedText) {
    // QR_PRESET_TEST_DATA is a string pasted before the file name, and the saved text must match
    // that file byte for byte, line ends included.
    const std::string pinned = readFile(QR_PRESET_TEST_DATA "/factory-default.toa");
    ASSERT_FALSE(pinned.empty());
    EXPECT_EQ(saveTotalPreset(factory()), pinned);
}

TEST(TotalPresetSave, SectionsInTheirOrderWithCrLfOnly) {
    const std::string text = saveTotalPreset(factory());
    const Profile p = Profile::parse(text);
    std::vector<std::string> expected;
    // Expected order: each input's PEQ then ducker section, each output's PEQ then Limiter, then
    // the six level, mute and master sections, 38 in all.
    for (int n = 1; n <= 8; ++n) {
        expected.push_back("IN" + std::to_string(n) + " PEQ");
        expected.push_back("IN" + std::to_string(n) + "ducker");
    }
    for (int n = 1; n <= 8; ++n) {
        expected.push_back("OUT" + std::to_string(n) + " PEQ");
        expected.push_back("OUT" + std::to_string(n) + " Limiter");
    }
    for (const char* s : {"matrix", "in vol", "in vol mute", "out vol", "out vol mute", "master"})
        expected.emplace_back(s);
    std::vector<std::string> got;
    for (const auto& s : p.sections())
        got.push_back(s.name);
    EXPECT_EQ(got, expected);
    // Every LF must follow a CR; a lone CR is not looked for here.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
        }
    }

    // Keys of the first input section in the order written.
    std::vector<std::string> keys;
    // Section 0 is IN1 PEQ: five bands of gain, frequency and Q, then four gate keys and the two
    // crossover triples, 25 keys.
    for (const auto& e : p.sections()[0].entries)
        keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "Gain1", "FREQ1", "Q1", "Gain2", "FREQ2", "Q2", "Gain3", "FREQ3", "Q3", "Gain4",
                        "FREQ4", "Q4", "Gain5", "FREQ5", "Q5", "Gate Bypass", "Gate Threshold",
                        "Gate Depth", "Gate Holdtime", "LP Bypass", "LP Gain", "LP Freq", "HP Bypass",
                        "HP Gain", "HP Freq"}));
    // Section 16 is OUT1 PEQ with 15 bands of three keys plus six crossover keys. Section 17 is
    // OUT1 Limiter. Section 32 is the matrix of 8 by 8 points.
    EXPECT_EQ(p.sections()[16].entries.size(), 15u * 3 + 6);
    EXPECT_EQ(p.sections()[17].entries.size(), 5u);
    EXPECT_EQ(p.sections()[32].entries.size(), 64u);
}

TEST(TotalPresetSave, FactoryValuesAtTheirKeys) {
    const Profile p = Profile::parse(saveTotalPreset(factory()));
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Values are stored steps, not dB or Hz. "dsp_ attack" keeps the blank after its underscore,
    // as the file spells it.
    const Case cases[] = {
        {"IN1 PEQ", "Gain1", "18"},         {"IN1 PEQ", "FREQ1", "12"},
        {"IN1 PEQ", "Q1", "2"},             {"IN1 PEQ", "FREQ5", "49"},
        {"IN1 PEQ", "Gate Bypass", "1"},    {"IN1 PEQ", "Gate Threshold", "100"},
        {"IN1 PEQ", "Gate Depth", "85"},    {"IN1 PEQ", "Gate Holdtime", "0"},
        {"IN1 PEQ", "LP Gain", "70"},       {"IN1 PEQ", "HP Freq", "12"},
        {"IN1ducker", "Bypass", "1"},       {"IN1ducker", "threshold", "100"},
        {"IN1ducker", "holdtime", "11"},    {"IN1ducker", "depth", "85"},
        {"IN1ducker", "dsp_ attack", "0"},  {"IN1ducker", "dsp_release", "33"},
        {"OUT1 PEQ", "FREQ15", "65"},       {"OUT1 Limiter", "threshold", "120"},
        {"OUT1 Limiter", "dsp_ attack", "6"}, {"matrix", "0", "80"},
        {"matrix", "9", "80"},              {"matrix", "1", "0"},
        {"master", "0", "80"},              {"master", "1", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.value(c.section, c.key), c.value) << c.section << " / " << c.key;
}

TEST(TotalPresetLoad, SaveThenLoadGivesBackEveryByteItReads) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const ParameterImage saved = randomPresetImage(seed);
        ParameterImage base = factory();
        // The base differs from factory in input 3's gate depth, input 6's side-chain and a
        // reserved device byte. Each of these shows whether the load took the value from the file
        // or kept the base's.
        base.set(gateDepth(2), 33);
        base.set(compSideChain(5), 1);
        base.deviceImage()[3] = 0x5A; // a reserved byte
        const PresetLoad load = loadTotalPreset(saveTotalPreset(saved), base);
        ASSERT_TRUE(load.recognised);
        EXPECT_TRUE(load.skipped.empty());
        ParameterImage expected = saved;
        // What the file does not carry, or the load does not read, is the base's.
        for (int ch = 0; ch < kInputs; ++ch) {
            expected.set(gateDepth(ch), base.get(gateDepth(ch)));
            expected.set(compSideChain(ch), base.get(compSideChain(ch)));
        }
        expected.deviceImage()[3] = 0x5A;
        EXPECT_EQ(load.image, expected) << "seed " << seed;
    }
}

TEST(TotalPresetLoad, PresetsSavedByOtherEditorsLoadWhole) {
    // A preset opened and saved again in Notepad: as UTF-8 with a byte-order
    // mark, or as "Unicode" (UTF-16 with a mark). Every key reads as from
    // the file the program wrote.
    const std::string text = saveTotalPreset(randomPresetImage(7));
    // Hand-built UTF-16: little endian puts each ASCII byte before a zero, big endian after one,
    // each behind its byte-order mark.
    std::string le = "\xFF\xFE", be = "\xFE\xFF";
    for (const char c : text) {
        le += c;
        le += '\0';
        be += '\0';
        be += c;
    }
    const ParameterImage base = factory();
    const PresetLoad plain = loadTotalPreset(text, base);
    ASSERT_TRUE(plain.recognised);
    ASSERT_TRUE(plain.skipped.empty());
    for (const std::string& bytes : {"\xEF\xBB\xBF" + text, le, be}) {
        const PresetLoad load = loadTotalPreset(bytes, base);
        EXPECT_TRUE(load.recognised);
        // The streamed message, with its call to front(), is only built when the expectation
        // fails, that is when skipped is not empty.
        EXPECT_TRUE(load.skipped.empty()) << load.skipped.size() << " " << load.skipped.front().name;
        EXPECT_TRUE(load.zeroed.empty());
        // Every encoding must give the very image the plain text gives, not just a recognised
        // load.
        EXPECT_EQ(load.image, plain.image);
    }
}

// A factory file with some values replaced.
std::string factoryFileWith(std::initializer_list<std::tuple<const char*, const char*, const char*>> edits) {
    // Going through Profile lets set replace a key in place while every other line stays as saved.
    Profile p = Profile::parse(saveTotalPreset(factory()));
    for (const auto& [s, k, v] : edits)
        p.set(s, k, v);
    return p.text();
}

TEST(TotalPresetLoad, KeysLandOnTheirImageElements) {
    const std::string text = factoryFileWith({{"matrix", "1", "55"},
                                              {"matrix", "0", "40"},
                                              {"out vol mute", "3", "1"},
                                              {"in vol mute", "3", "0"},
                                              {"OUT8 PEQ", "Gain15", "3"},
                                              {"OUT8 PEQ", "FREQ15", "70"},
                                              {"OUT8 PEQ", "Q15", "4"},
                                              {"master", "0", "7"},
                                              {"master", "1", "1"},
                                              {"IN1 PEQ", "Gate Depth", "12"}});
    const PresetLoad load = loadTotalPreset(text, factory());
    ASSERT_TRUE(load.recognised);
    EXPECT_TRUE(load.skipped.empty());
    const ParameterImage& im = load.image;
    // The matrix keys are transposed: key 1 is input 2 to output 1.
    EXPECT_EQ(im.get(at(Block::Channel, 64)), 55);
    EXPECT_EQ(im.get(matrix(0, 0)), 40);
    // Matrix step 40 is labelled -40 and sits at knob position 50, which ties the file value to
    // what the screen shows.
    EXPECT_EQ(scales::label(Scale::Matrix, 40), "-40");
    EXPECT_EQ(scales::knobFromStep(Scale::Matrix, 40), 50);
    EXPECT_EQ(im.get(outMute(3)), 1);
    EXPECT_EQ(im.get(inMute(3)), 0);
    // OUT 3 stays 0, so key 3 of "out vol mute" reached the fourth output only.
    EXPECT_EQ(im.get(outMute(2)), 0);
    // OUT8 band 15 is outEqGain(7, 14): fields count channel and band from zero, the file's names
    // from one.
    EXPECT_EQ(im.get(outEqGain(7, 14)), 3);
    EXPECT_EQ(im.get(outEqFreq(7, 14)), 70);
    EXPECT_EQ(im.get(outEqQ(7, 14)), 4);
    EXPECT_EQ(im.get(masterLevel()), 7);
    EXPECT_EQ(im.get(masterMute()), 1);
    // Written only: the gate depth keeps the image's value.
    EXPECT_EQ(im.get(gateDepth(0)), 85);
}

TEST(TotalPresetLoad, NamesInOtherCaseAndWithBlanksAreFound) {
    const std::string text = "[ out3 peq ]\r\n  gain5 = 21 \r\n"
                             "[in2DUCKER]\r\nHOLDTIME=50\r\n"
                             "[Matrix]\r\n 63 =12\r\n"
                             "[ IN VOL  MUTE ]\r\n";
    const PresetLoad load = loadTotalPreset(text, factory());
    ASSERT_TRUE(load.recognised);
    EXPECT_EQ(load.image.get(outEqGain(2, 4)), 21);
    EXPECT_EQ(load.image.get(compHold(1)), 50);
    // Matrix key 63 is the last point, input 8 to output 8.
    EXPECT_EQ(load.image.get(matrix(7, 7)), 12);
}

TEST(TotalPresetLoad, AFileWithNoneOfTheSectionsIsRefused) {
    ParameterImage base = factory();
    base.set(masterLevel(), 3);
    // The length 18 is given because the literal holds NUL bytes that would end a C string early.
    // The other texts are an unrelated section and key lines outside any section.
    for (const std::string& text : {std::string(), std::string("\x7f" "ELF\x02\x01\x01\0\0garbage=1", 18),
                                   std::string("[General]\r\nmaster=1\r\n"),
                                   std::string("0=40\r\n1=50\r\n")}) {
        const PresetLoad load = loadTotalPreset(text, base);
        EXPECT_FALSE(load.recognised);
        // An unrecognised file leaves the base whole, master level 3 included.
        EXPECT_EQ(load.image, base);
    }
}

TEST(TotalPresetLoad, BadValuesKeepTheOldValueAndAreNamed) {
    struct Case {
        const char* section;
        const char* key;
        const char* value; // nullptr: the key is removed
        Field field;
        const char* reason;
    };
    // Text that is no whole number 0..255 is quoted in the reason. A whole number outside the
    // key's range is given unquoted with that range. A removed key is reported as "missing".
    const Case cases[] = {
        {"OUT3 PEQ", "Gain5", "abc", outEqGain(2, 4), "\"abc\" is not a whole number 0..255"},
        {"OUT3 PEQ", "FREQ5", "90", outEqFreq(2, 4), "90 is outside 0..70"},
        {"IN2 PEQ", "Q1", "5", inEqQ(1, 0), "5 is outside 0..4"},
        {"in vol", "0", "-1", inLevel(0), "\"-1\" is not a whole number 0..255"},
        {"in vol", "1", "256", inLevel(1), "\"256\" is not a whole number 0..255"},
        {"out vol", "2", "1.5", outLevel(2), "\"1.5\" is not a whole number 0..255"},
        {"out vol", "3", "+5", outLevel(3), "\"+5\" is not a whole number 0..255"},
        {"out vol", "4", "", outLevel(4), "\"\" is not a whole number 0..255"},
        {"OUT1 Limiter", "threshold", "121", limThreshold(0), "121 is outside 0..120"},
        {"IN4ducker", "dsp_ attack", "36", compAttack(3), "36 is outside 0..35"},
        {"matrix", "17", "81", matrix(1, 2), "81 is outside 0..80"},
        {"master", "1", "2", masterMute(), "2 is outside 0..1"},
        {"OUT8 PEQ", "HP Freq", nullptr, outHpfFreq(7), "missing"},
    };
    for (const Case& c : cases) {
        Profile p = Profile::parse(saveTotalPreset(randomPresetImage(7)));
        // Every other key takes the file's value.
        const ParameterImage fileImage = randomPresetImage(7);
        std::string text;
        if (c.value) {
            p.set(c.section, c.key, c.value);
            text = p.text();
        } else {
            text = p.text();
            // Removal looks for the exact "key=value" line after the section header. The value is
            // the random image's own, so the line appears verbatim.
            const std::string line = std::string(c.key) + "=" + std::to_string(fileImage.get(c.field)) + "\r\n";
            const auto at = text.find(line, text.find(std::string("[") + c.section + "]"));
            ASSERT_NE(at, std::string::npos);
            text.erase(at, line.size());
        }
        ParameterImage base = factory();
        // Marking the field with 1 in the base shows that a skipped key keeps the old value rather
        // than taking one from the file.
        base.set(c.field, 1);
        const PresetLoad load = loadTotalPreset(text, base);
        ASSERT_TRUE(load.recognised);
        ASSERT_EQ(load.skipped.size(), 1u) << c.section << " " << c.key;
        EXPECT_EQ(load.skipped[0].name, std::string(c.section) + " " + c.key);
        EXPECT_EQ(load.skipped[0].reason, c.reason);
        EXPECT_EQ(load.image.get(c.field), 1) << c.section << " " << c.key;
        ParameterImage expected = fileImage;
        expected.set(c.field, 1);
        // Gate depth is not read, so expected takes it from the base, as in the round-trip test.
        for (int ch = 0; ch < kInputs; ++ch)
            expected.set(gateDepth(ch), base.get(gateDepth(ch)));
        EXPECT_EQ(load.image, expected) << c.section << " " << c.key;
    }
}

TEST(TotalPresetLoad, GateKeysTakeTheLeadingNumber) {
    struct Case {
        const char* key;
        const char* value; // nullptr: missing
        int expected;      // -1: skipped, the old value stays
        const char* zeroed = nullptr; // the reason it is listed as set to 0
    };
    // Gate keys read a leading number: trailing junk and blanks around it are ignored, 7.5 gives 8
    // and 6.5 gives 6, and "1e2" stops at 1. No number, or no key, gives 0 with a zeroed entry. A
    // number out of range, "-3" included, is skipped and keeps the old value.
    const Case cases[] = {
        {"Gate Threshold", "12abc", 12},
        {"Gate Threshold", "7.5", 8},
        {"Gate Threshold", "6.5", 6},
        {"Gate Threshold", "  40 ", 40},
        {"Gate Threshold", "1e2", 1},
        {"Gate Threshold", "abc", 0, "\"abc\" is not a number"},
        {"Gate Threshold", nullptr, 0, "missing"},
        {"Gate Threshold", "101", -1},
        {"Gate Threshold", "-3", -1},
        {"Gate Threshold", "0", 0},
        {"Gate Holdtime", "102x", 102},
        {"Gate Holdtime", "103", -1},
        {"Gate Holdtime", "-", 0, "\"-\" is not a number"},
        {"Gate Bypass", "0.4", 0},
        {"Gate Bypass", "", 0, "\"\" is not a number"},
        {"Gate Bypass", "2", -1},
        {"Gate Bypass", nullptr, 0, "missing"},
    };
    const auto fieldOf = [](const std::string& key) {
        return key == "Gate Threshold" ? gateThreshold(4) : key == "Gate Holdtime" ? gateHold(4) : gateBypass(4);
    };
    for (const Case& c : cases) {
        // Only IN5 PEQ is written, with at most this one key, so the checks look only at this
        // key's entries in the two lists.
        std::string text = "[IN5 PEQ]\r\n";
        if (c.value)
            text += std::string(c.key) + "=" + c.value + "\r\n";
        ParameterImage base = factory();
        // Base 1 shows the kept value when skipped. The "1e2" row also gives 1, so there only the
        // skipped list tells loaded from kept.
        base.set(fieldOf(c.key), 1);
        const PresetLoad load = loadTotalPreset(text, base);
        const int got = load.image.get(fieldOf(c.key));
        const bool skipped = std::any_of(load.skipped.begin(), load.skipped.end(), [&](const SkippedKey& s) {
            return s.name == std::string("IN5 PEQ ") + c.key;
        });
        EXPECT_EQ(skipped, c.expected < 0) << c.key << " = " << (c.value ? c.value : "(missing)");
        EXPECT_EQ(got, c.expected < 0 ? 1 : c.expected) << c.key << " = " << (c.value ? c.value : "(missing)");
        const auto z = std::find_if(load.zeroed.begin(), load.zeroed.end(), [&](const SkippedKey& s) {
            return s.name == std::string("IN5 PEQ ") + c.key;
        });
        // A zeroed key is not also skipped, and the reason is compared only where one is expected.
        ASSERT_EQ(z != load.zeroed.end(), c.zeroed != nullptr) << c.key << " = " << (c.value ? c.value : "(missing)");
        if (c.zeroed) {
            EXPECT_EQ(z->reason, c.zeroed);
        }
    }
}

TEST(TotalPresetLoad, MissingGateKeysAreListedAsSetToZeroAndNothingElse) {
    // A file of one section without its gate keys: the three of each input
    // it names become 0 and are listed, the kept keys apart.
    const PresetLoad load = loadTotalPreset("[IN2 PEQ]\r\nGain1=20\r\n", factory());
    std::vector<std::string> zeroed;
    for (const SkippedKey& s : load.zeroed)
        zeroed.push_back(s.name);
    // Every input's three gate keys are zeroed, not only those of the one section in the file.
    // Each input lists bypass first and threshold second, so entry 4 is IN2's threshold.
    EXPECT_EQ(zeroed.size(), 3u * kInputs);
    EXPECT_EQ(zeroed[0], "IN1 PEQ Gate Bypass");
    EXPECT_EQ(zeroed[4], "IN2 PEQ Gate Threshold");
    for (int ch = 0; ch < kInputs; ++ch) {
        EXPECT_EQ(load.image.get(gateBypass(ch)), 0);
        EXPECT_EQ(load.image.get(gateThreshold(ch)), 0);
    }
    EXPECT_EQ(load.image.get(inEqGain(1, 0)), 20);
    // Skipped holds every file key except the Gain1 that is present and the four gate keys of each
    // input, which are either zeroed or never read.
    EXPECT_EQ(load.skipped.size(), totalPresetKeys().size() - 1 - 4 * kInputs); // less Gain1, gate keys
    EXPECT_TRUE(std::none_of(load.skipped.begin(), load.skipped.end(),
                             [](const SkippedKey& s) { return s.name.find("Gate") != std::string::npos; }));
}

TEST(TotalPresetLoad, WholeNumbersMayHaveLeadingZeros) {
    struct Case {
        const char* value;
        int expected; // -1: not a whole number 0..255, the old value stays
    };
    // Leading zeros are dropped before the range check: "0000000000000007" is 7, while "00256" is
    // 256 and refused. Blanks, hex notation and 1000 are refused too.
    const Case cases[] = {{"0018", 18}, {"018", 18},  {"00", 0},    {"0", 0},     {"0000000000000007", 7},
                          {"0080", 80}, {"00256", -1}, {"00 18", -1}, {"0x12", -1}, {"1000", -1}};
    for (const Case& c : cases) {
        const PresetLoad load = loadTotalPreset(std::string("[in vol]\r\n1=") + c.value + "\r\n", factory());
        const bool skipped = std::any_of(load.skipped.begin(), load.skipped.end(), [](const SkippedKey& s) {
            return s.name == "in vol 1" && s.reason.find("is not a whole number") != std::string::npos;
        });
        EXPECT_EQ(skipped, c.expected < 0) << c.value;
        if (c.expected >= 0) {
            EXPECT_EQ(load.image.get(inLevel(1)), c.expected) << c.value;
        }
    }
    // Read as its number, then held to the key's range.
    const PresetLoad load = loadTotalPreset("[in vol]\r\n1=0255\r\n", factory());
    EXPECT_TRUE(std::any_of(load.skipped.begin(), load.skipped.end(), [](const SkippedKey& s) {
        return s.name == "in vol 1" && s.reason == "255 is outside 0..86";
    }));
}

TEST(TotalPresetText, LabelsCountChannelsFromOneWhereTheFileCountsFromZero) {
    const auto& keys = totalPresetKeys();
    struct Case {
        const char* name; // the file's
        const char* label;
        Field field;
    };
    // Matrix key n is input n mod 8 + 1 to output n / 8 + 1: key 5 is IN 6 > OUT 1 and key 8 is IN
    // 1 > OUT 2.
    const Case cases[] = {
        {"matrix 0", "IN 1 > OUT 1", matrix(0, 0)},      {"matrix 5", "IN 6 > OUT 1", matrix(5, 0)},
        {"matrix 8", "IN 1 > OUT 2", matrix(0, 1)},      {"matrix 63", "IN 8 > OUT 8", matrix(7, 7)},
        {"in vol 7", "IN 8 level", inLevel(7)},          {"in vol mute 0", "IN 1 mute", inMute(0)},
        {"out vol 2", "OUT 3 level", outLevel(2)},       {"out vol mute 7", "OUT 8 mute", outMute(7)},
        {"master 0", "master level", masterLevel()},     {"master 1", "master mute", masterMute()},
        // already counted from 1 in the file
        {"OUT3 PEQ Gain5", "OUT3 PEQ Gain5", outEqGain(2, 4)},
        {"IN2ducker threshold", "IN2ducker threshold", compThreshold(1)},
    };
    for (const Case& c : cases) {
        const auto k =
            std::find_if(keys.begin(), keys.end(), [&](const PresetKey& key) { return key.name() == c.name; });
        ASSERT_NE(k, keys.end()) << c.name;
        EXPECT_EQ(k->label(), c.label) << c.name;
        EXPECT_EQ(k->field, c.field) << c.name;
    }
    std::set<std::string> labels;
    for (const PresetKey& k : keys)
        EXPECT_TRUE(labels.insert(k.label()).second) << k.label();
    // A key the load skips is told by both names.
    const PresetLoad load = loadTotalPreset("[in vol]\r\n7=x\r\n", factory());
    // A skipped entry carries both the file's name "in vol 7" and the label "IN 8 level".
    EXPECT_TRUE(std::any_of(load.skipped.begin(), load.skipped.end(), [](const SkippedKey& s) {
        return s.name == "in vol 7" && s.label == "IN 8 level";
    }));
}

TEST(TotalPresetText, RawImagesAlsoHoldTheSideChains) {
    const auto& keys = rawImageOnlyKeys();
    // There is one side-chain key per input; they exist only for raw images, and their value text
    // is the plain number.
    ASSERT_EQ(keys.size(), std::size_t(kInputs));
    for (int ch = 0; ch < kInputs; ++ch) {
        EXPECT_EQ(keys[std::size_t(ch)].name(), "IN" + std::to_string(ch + 1) + "ducker side-chain");
        EXPECT_EQ(keys[std::size_t(ch)].field, compSideChain(ch));
        // None of them is in the preset file.
        EXPECT_TRUE(std::none_of(totalPresetKeys().begin(), totalPresetKeys().end(),
                                 [&](const PresetKey& k) { return k.field == compSideChain(ch); }));
    }
    EXPECT_EQ(presetValueText(keys[0], 3), "3");
}

TEST(TotalPresetText, ValuesWithTheirUnits) {
    const auto& keys = totalPresetKeys();
    auto find = [&](const std::string& name) -> const PresetKey& {
        for (const PresetKey& k : keys)
            if (k.name() == name)
                return k;
        throw std::runtime_error("no key " + name);
    };
    struct Case {
        const char* name;
        int step;
        const char* text;
    };
    // Drawn bands add a second value in brackets; step 70 of the top band shows "[not drawn]".
    // Crossover frequencies give only their knob label, a step beyond the table such as 90 comes
    // out as "?90", and switches and mutes give words.
    const Case cases[] = {
        {"OUT3 PEQ Gain5", 15, "-3dB"},      {"OUT3 PEQ Gain5", 20, "2dB"},
        {"IN1 PEQ FREQ1", 38, "1.2kHz [1.3kHz]"}, {"IN1 PEQ FREQ1", 7, "31.5Hz [36Hz]"},
        {"OUT8 PEQ FREQ15", 0, "20Hz"},      {"OUT8 PEQ FREQ15", 70, "20kHz [not drawn]"},
        // the crossovers are not drawn: their knob label alone
        {"IN1 PEQ HP Freq", 12, "57Hz"},     {"OUT2 PEQ LP Freq", 38, "1.2kHz"},
        {"IN1 PEQ FREQ1", 90, "?90"},        {"IN1 PEQ Q1", 2, "1.414"},
        {"IN1 PEQ Gate Bypass", 1, "bypassed"}, {"IN1 PEQ Gate Depth", 85, "85"},
        {"IN1 PEQ LP Gain", 0, "Mute"},      {"IN1ducker holdtime", 11, "1.0S"},
        {"IN1ducker dsp_release", 33, "2S"}, {"OUT1 Limiter threshold", 120, "20dB"},
        {"OUT1 Limiter soft_knee", 5, "5dB"}, {"matrix 0", 0, "OFF"},
        {"matrix 0", 40, "-40dB"},           {"in vol mute 3", 1, "muted"},
        {"master 0", 80, "0dB"},             {"IN1ducker depth", 85, "-15dB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(presetValueText(find(c.name), static_cast<std::uint8_t>(c.step)), c.text) << c.name;
}

TEST(TotalPresetText, RawImageNames) {
    // The extension ".bin" counts in any case and after a path; a bare "bin" or a longer extension
    // does not.
    EXPECT_TRUE(isRawImageName("cur.bin"));
    EXPECT_TRUE(isRawImageName("/tmp/CUR.BIN"));
    EXPECT_FALSE(isRawImageName("cur.toa"));
    EXPECT_FALSE(isRawImageName("bin"));
    EXPECT_FALSE(isRawImageName("cur.binx"));
}

} // namespace
} // namespace qr
