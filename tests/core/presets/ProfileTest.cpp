#include "core/presets/Profile.h"

#include <gtest/gtest.h>

#include <string>

namespace qr {
namespace {

using namespace std::string_literals;

TEST(ProfileRead, FindsNamesInOtherCaseAndWithBlanks) {
    // Written by hand the way people edit such files.
    const Profile p = Profile::parse("  [ in1 Peq ]  \r\n"
                                     "gain1 = 5 \r\n"
                                     "\tGATE  holdTIME=\t7\r\n"
                                     "\r\n"
                                     "[MATRIX]\n"
                                     "  0=40\n");
    EXPECT_EQ(p.value("IN1 PEQ", "Gain1"), "5");
    EXPECT_EQ(p.value(" in1 peq", "gain1 "), "5");
    EXPECT_EQ(p.value("IN1 PEQ", "Gate  Holdtime"), "7");
    EXPECT_EQ(p.value("matrix", "0"), "40");
    // Blanks inside a name are part of it.
    EXPECT_EQ(p.value("IN1PEQ", "Gain1"), std::nullopt);
    EXPECT_EQ(p.value("IN1 PEQ", "Gate Holdtime"), std::nullopt);
}

TEST(ProfileRead, TakesEveryLineEndAndIgnoresWhatIsNoValue) {
    const Profile p = Profile::parse("stray=1\r\n"   // before any section
                                     "[a]\r"         // lone CR
                                     "x=1\n"         // lone LF
                                     "no equals sign\r\n"
                                     "=orphan\r\n"   // empty key
                                     "\r\n\r\n"
                                     "y = \r\n"      // empty value
                                     "z=a=b");       // no line end at the end
    EXPECT_EQ(p.value("a", "x"), "1");
    EXPECT_EQ(p.value("a", "y"), "");
    EXPECT_EQ(p.value("a", "z"), "a=b");
    EXPECT_EQ(p.value("a", "stray"), std::nullopt);
    EXPECT_EQ(p.value("a", ""), std::nullopt);
    ASSERT_EQ(p.sections().size(), 1u);
    EXPECT_EQ(p.sections()[0].entries.size(), 3u);
}

TEST(ProfileRead, FirstSectionAndFirstKeyWin) {
    const Profile p = Profile::parse("[s]\r\nk=1\r\nK=2\r\n[other]\r\nq=0\r\n[S]\r\nk=3\r\nonly=4\r\n");
    EXPECT_EQ(p.value("s", "k"), "1");
    // A repeated section is not seen at all, even for keys the first lacks.
    EXPECT_EQ(p.value("s", "only"), std::nullopt);
    EXPECT_EQ(p.value("other", "q"), "0");
}

TEST(ProfileRead, ValueStopsAtNulAndSectionNameAtBracket) {
    const Profile p = Profile::parse("[a] trailing\r\nk=12\0junk\r\n[b\r\nm=1\r\n"s);
    EXPECT_EQ(p.value("a", "k"), "12");
    EXPECT_EQ(p.value("b", "m"), "1");
}

TEST(ProfileRead, NothingOrGarbageGivesNoSections) {
    EXPECT_TRUE(Profile::parse("").sections().empty());
    EXPECT_TRUE(Profile::parse("\x01\x02\xff garbage = yes\n\n").sections().empty());
}

// UTF-16 of an ASCII text with its byte-order mark, as Notepad saves it.
std::string utf16(const std::string& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF"s : "\xFF\xFE"s;
    for (const char c : text) {
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

TEST(ProfileRead, ByteOrderMarksOfOtherEditorsAreReadAndPlainBytesKept) {
    const std::string text = "[IN1 PEQ]\r\nGain1=5\r\n[matrix]\r\n0=40\r\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text},
        {"UTF-16 little endian with a mark", utf16(text, false)},
        {"UTF-16 big endian with a mark", utf16(text, true)},
        {"no mark", text},
    };
    for (const auto& c : cases) {
        const Profile p = Profile::parse(c.bytes);
        EXPECT_EQ(p.value("IN1 PEQ", "Gain1"), "5") << c.name;
        EXPECT_EQ(p.value("matrix", "0"), "40") << c.name;
        EXPECT_EQ(Profile::fileText(c.bytes), text) << c.name;
    }
    // Without a mark the bytes are the program's ANSI text, taken as they are.
    EXPECT_EQ(Profile::fileText("[a]\r\nk=\xB2\xE2\xCA\xD4\r\n"), "[a]\r\nk=\xB2\xE2\xCA\xD4\r\n");
    EXPECT_EQ(Profile::parse("[a]\r\nk=\xB2\xE2\r\n").value("a", "k"), "\xB2\xE2");
    // Characters beyond ASCII become UTF-8; what is no character, U+FFFD.
    EXPECT_EQ(Profile::fileText("\xFF\xFE\x4B\x6D\x3D\xD8\x00\xDE"s), "\xE6\xB5\x8B\xF0\x9F\x98\x80");
    EXPECT_EQ(Profile::fileText("\xFF\xFE\x41\x00\x00\xDC\x42"s), "A\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Profile::fileText("\xFE\xFF\xD8\x3D"s), "\xEF\xBF\xBD");
}

TEST(ProfileWrite, CrLfLinesAndABlankLineBetweenSections) {
    Profile p;
    p.set("IN1 PEQ", "Gain1", "18");
    p.set("IN1ducker", "Bypass", "1");
    p.set("in1 peq", "FREQ1", "12"); // the existing section, in any case
    p.set("IN1 PEQ", "gain1", "17"); // replaces, keeps the first spelling
    EXPECT_EQ(p.text(), "[IN1 PEQ]\r\nGain1=17\r\nFREQ1=12\r\n\r\n[IN1ducker]\r\nBypass=1\r\n");
    EXPECT_EQ(Profile().text(), "");
}

TEST(ProfileWrite, ReadsBackWhatItWrites) {
    Profile p;
    p.set("matrix", "0", "80");
    p.set("in vol mute", "3", "1");
    p.set("OUT1 Limiter", "soft_knee", "0");
    const Profile back = Profile::parse(p.text());
    EXPECT_EQ(back.text(), p.text());
    EXPECT_EQ(back.value("OUT1 LIMITER", "soft_knee "), "0");
}

} // namespace
} // namespace qr
