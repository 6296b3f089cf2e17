/*
 * Checks the English translation and the spelling of units. The fixture installs English for a
 * test and puts Chinese back afterwards. Tests that switch language themselves restore Chinese
 * before they end, so later tests start from it. Messages are looked up by context and source
 * text, value labels are respelled with SI units, and the language menu is read from freshly
 * opened windows.
 */
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/ValueUnits.h"
#include "ui/services/Language.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <gtest/gtest.h>

namespace qr {
namespace {

// The English translation while a test runs.
class InEnglish : public ::testing::Test {
protected:
    // A failed install marks the test failed but lets it run on.
    InEnglish() { EXPECT_TRUE(language::install(language::kEnglish)); }
    // Chinese goes back in even when the test has failed, so the next test sees it.
    ~InEnglish() override { language::install(language::kChinese); }
};

// The unit's terse boxes say in English what happened and what to do.
TEST_F(InEnglish, TheUnitsTerseBoxesSayWhatHappenedAndWhatToDo) {
    const struct {
        const char* context;
        const char* source;
        const char* english;
    } rows[] = {
        {"qr::DeviceSettingsPanel", "same setting",
         "The unit already has this address: nothing was sent. Type another address to change it."},
        {"qr::DeviceSettingsPanel", "setting ok",
         "The unit took the new network settings and answers from its new address."},
        {"qr::DeviceSettingsPanel", "error",
         "The reply to the new settings came from another address than the one set: the unit may not have "
         "taken them. Scan again to see its address."},
        {"qr::UtilitiesPanel", "no same ip band!pls change ip first!",
         "This unit is in another network than this computer: change its address into this computer's network "
         "first (Modify, then SET)."},
        {"qr::TargetList", "Error Selection Comport",
         "The serial port could not be opened: the target is now NONE. The status line says why."},
        {"qr::DynamicsEditor", "HoldTime", "Hold time"},
        {"qr::DynamicsEditor", "Holdtime", "Hold time"},
    };
    // Each source must translate to exactly its English sentence within its context. An entry with
    // no translation comes back as the source text and fails.
    for (const auto& r : rows)
        EXPECT_EQ(QCoreApplication::translate(r.context, r.source), QString::fromUtf8(r.english)) << r.source;
}

TEST(ValueUnits, TheUnitsLabelsInSiSpelling) {
    const struct {
        const char* label;
        bool hertz;
        const char* si;
    } rows[] = {
        {"20db", false, "20 dB"},      {"-100db", false, "-100 dB"}, {"-6dB", false, "-6 dB"},
        {" 100mS", false, "100 ms"},   {" 1   mS", false, "1 ms"},   {" 1.0  S", false, "1.0 s"},
        {" 1.22S", false, "1.22 s"},   {" 10   S", false, "10 s"},   {"  30 ", true, "30 Hz"},
        {" 31.5", true, "31.5 Hz"},    {"1.2k ", true, "1.2 kHz"},   {"  20k", true, "20 kHz"},
        {"Mute", false, "Mute"},       {"OFF", false, "OFF"},        {"0.707", false, "0.707"},
        {"?123", true, "?123"},
    };
    // The label is trimmed and one space goes before the unit; db, mS and S become dB, ms and s,
    // and hertz labels gain Hz or kHz. For example, " 1   mS" becomes "1 ms" and "1.2k " becomes
    // "1.2 kHz". Texts without a unit, such as "Mute", "0.707" or "?123", pass through unchanged.
    for (const auto& r : rows)
        EXPECT_EQ(units::siSpelling(QString::fromLatin1(r.label), r.hertz), QString::fromLatin1(r.si)) << r.label;
}

// A knob's value label: SI units in English, the unit's own text otherwise.
TEST(KnobValueLabel, ShowsSiUnitsInEnglishAndTheUnitsOwnTextsOtherwise) {
    const struct {
        const char* label;
        bool hertz;
        const char* own;
        const char* english;
    } rows[] = {
        {"20db", false, "20db", "20 dB"},
        {" 100mS", false, " 100mS", "100 ms"},
        {"  30 ", true, "  30 ", "30 Hz"},
        {"-15dB", false, "-15dB", "-15 dB"},
    };
    // Each row gets a fresh knob. It is first set in Chinese, where the unit's own text is kept as
    // given, spaces included, and then set again after English is installed.
    for (const auto& r : rows) {
        LabelledKnob knob(QStringLiteral("THRESH"), {"d", "v", "c"});
        knob.setHertz(r.hertz);
        knob.setValueText(QString::fromLatin1(r.label));
        EXPECT_EQ(knob.valueText(), QString::fromLatin1(r.own)) << r.label;
        ASSERT_TRUE(language::install(language::kEnglish));
        knob.setValueText(QString::fromLatin1(r.label));
        EXPECT_EQ(knob.valueText(), QString::fromLatin1(r.english)) << r.label;
        // Chinese is restored for each row, so the next row's first check runs in it.
        language::install(language::kChinese);
    }
}

// Each language is named in its own words, whichever is shown.
class LanguageNames : public ::testing::Test, protected test::WindowRig {};

TEST_F(LanguageNames, EachLanguageIsNamedInItsOwnWords) {
    // Both languages must list the same two menu names, each written in its own script.
    for (const QString& code : {language::kChinese, language::kEnglish}) {
        ASSERT_TRUE(language::install(code));
        open();
        QStringList names;
        for (QAction* a : w->menuLanguage()->actions())
            names << a->text();
        EXPECT_EQ(names, (QStringList{QStringLiteral("中文"), QStringLiteral("English")})) << code.toStdString();
        // The window is dropped so the next open() builds its menu under the newly installed
        // language.
        w.reset();
    }
    language::install(language::kChinese);
}

} // namespace
} // namespace qr
