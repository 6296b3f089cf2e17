/*
 * Exercises the control program's preset commands from end to end: storing and fetching memories,
 * and showing and diffing preset files. Tests that need a unit use the CtlPreset fixture. It
 * starts a fresh simulator and puts its TCP target and a 1500 ms timeout in front of each command.
 * The file-only tests call runCtl directly. Inputs are ParameterImage values built from factory
 * defaults with a few parameters changed. They are written either as raw device images (.bin) or
 * as total preset text (.toa). The tool's files are compared byte for byte, and its printed lines
 * by content.
 */
#include "core/model/ParameterImage.h"
#include "core/presets/Profile.h"
#include "core/presets/TotalPreset.h"
#include "tests/support/Files.h"
#include "tests/rig/SimProcess.h"

#include <QTemporaryDir>
#include <cstring>
#include <iterator>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace qr {
namespace {

using namespace field;
using test::deviceBytes;
using test::readAll;
using test::runCtl;
using test::SimProcess;
using test::writeFile;

// Gives the factory-default image that each test changes a few parameters on, so diffs and
// comparisons show only those changes.
ParameterImage factory() {
    ParameterImage image;
    image.loadFactoryDefaults();
    return image;
}

// Each test gets its own simulator, started with no extra options, and its own temporary directory
// for input and output files. Both are released when the test ends.
class CtlPreset : public ::testing::Test {
protected:
    // ASSERT here stops the test before any command runs if the simulator did not come up, and
    // prints the simulator's own error text.
    void SetUp() override {
        sim = std::make_unique<SimProcess>(QStringList{});
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
    }
    // Puts the simulator's TCP target and a 1500 ms timeout before the given subcommand and
    // returns the tool's exit code. When err is given, it receives the tool's standard error.
    int ctl(QStringList args, QString* err = nullptr) {
        return runCtl(QStringList{QStringLiteral("--target"), sim->tcpTarget(), QStringLiteral("--timeout"),
                                  QStringLiteral("1500")} + args, err);
    }
    // Builds a path inside the fixture's temporary directory; the name is read as Latin-1.
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    std::unique_ptr<SimProcess> sim;
    QTemporaryDir dir;
};

// Storing a preset merges it over the settings the unit holds. Values the preset carries replace
// them, while the gate depth stays as it was in the unit.
TEST_F(CtlPreset, StorePresetOverTheUnitsSettingsThenFetchGivesThePresetBack) {
    // The unit's current settings differ from the defaults in its gate
    // depth, which no preset carries (a raw image sets it).
    ParameterImage current = factory();
    current.set(gateDepth(1), 40);
    // The unit's current settings are set by storing the raw image into memory 1 and then
    // recalling it, so gate depth 40 is live before the preset is stored into memory 5.
    ASSERT_TRUE(writeFile(file("cur.bin"), deviceBytes(current)));
    ASSERT_EQ(ctl({QStringLiteral("store"), QStringLiteral("--mode"), QStringLiteral("1"), QStringLiteral("--image"),
                   file("cur.bin")}),
              0);
    ASSERT_EQ(ctl({QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral("1")}), 0);

    ParameterImage preset = factory();
    preset.set(outEqGain(2, 4), 20);
    preset.set(matrix(1, 0), 55);
    preset.set(gateDepth(1), 99); // written, never applied
    ASSERT_TRUE(writeFile(file("p.toa"), QByteArray::fromStdString(saveTotalPreset(preset))));
    ASSERT_EQ(ctl({QStringLiteral("store"), QStringLiteral("--mode"), QStringLiteral("5"), QStringLiteral("--preset"),
                   file("p.toa")}),
              0);
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--mode"), QStringLiteral("5"), QStringLiteral("--out"),
                   file("back.bin")}),
              0);
    // The expected image is the preset's values with the unit's gate depth of 40 carried over,
    // because the 99 in the file is not applied.
    ParameterImage expected = preset;
    expected.set(gateDepth(1), 40);
    EXPECT_EQ(readAll(file("back.bin")), deviceBytes(expected));

    // The same as a total preset: the extension chooses the format.
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--mode"), QStringLiteral("5"), QStringLiteral("--out"),
                   file("back.toa")}),
              0);
    // The same image as total preset text; the .toa extension on --out makes fetch write this
    // format instead of raw bytes.
    EXPECT_EQ(readAll(file("back.toa")), QByteArray::fromStdString(saveTotalPreset(expected)));
}

// Text with no preset structure makes store exit with 2, and the error text says so.
TEST_F(CtlPreset, AFileThatIsNoPresetIsRefusedBeforeTheUnitIsAsked) {
    ASSERT_TRUE(writeFile(file("junk.toa"), "garbage\r\n"));
    QString err;
    EXPECT_EQ(ctl({QStringLiteral("store"), QStringLiteral("--mode"), QStringLiteral("5"), QStringLiteral("--preset"),
                   file("junk.toa")},
                  &err),
              2);
    EXPECT_TRUE(err.contains(QStringLiteral("is not a total preset file"))) << err.toStdString();
}

TEST_F(CtlPreset, AStoreOfAPartialPresetCountsTheMissingKeysAndNamesAFew) {
    // The file holds one section with one key, so every other key of a total preset is missing.
    ASSERT_TRUE(writeFile(file("part.toa"), "[OUT3 PEQ]\r\nGain5=20\r\n"));
    QString err;
    // A partial preset is still stored, with exit code 0; the missing keys are only reported on
    // standard error.
    ASSERT_EQ(ctl({QStringLiteral("store"), QStringLiteral("--mode"), QStringLiteral("5"), QStringLiteral("--preset"),
                   file("part.toa")},
                  &err),
              0)
        << err.toStdString();
    const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The expected count is every total preset key, less the one Gain5 that is present and less
    // the 4 * kInputs gate keys, which are reported on their own line rather than in this count.
    const std::size_t kept = totalPresetKeys().size() - 1 - 4 * kInputs; // less Gain5 and the gate keys
    // However many keys are missing, the report stays at 20 non-empty lines at most.
    EXPECT_LE(lines.size(), 20) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("%1 values were missing or not valid and keep their old setting")
                                 .arg(kept)))
        << err.toStdString();
    // The report names the first five missing keys one per line, starting here with IN1 PEQ Gain1.
    // It then sums up the rest as "... and kept - 5 more".
    EXPECT_TRUE(err.contains(QStringLiteral("  IN1 PEQ Gain1: missing\n")));
    EXPECT_TRUE(err.contains(QStringLiteral("  ... and %1 more\n").arg(kept - 5)));
    // Missing gate keys are not left at their old setting; they are set to 0 and counted apart
    // from the others.
    EXPECT_TRUE(err.contains(QStringLiteral("24 gate values were missing or held no number and are set to 0")));
}

// diff prints one line per differing value and numbers channels from 1. So matrix(5, 0) prints as
// IN 6 > OUT 1, and inLevel(7) and inMute(7) print as IN 8.
TEST(CtlPresetFiles, DiffNamesChannelsFromOneAsThePanelDoes) {
    // The file counts the matrix, the levels and the mutes from 0.
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.toa")), b = dir.filePath(QStringLiteral("b.toa"));
    ParameterImage pb = factory();
    pb.set(matrix(5, 0), 50); // input 6 to output 1
    pb.set(inLevel(7), 70);
    pb.set(inMute(7), 1);
    pb.set(outLevel(0), 70);
    pb.set(masterLevel(), 70);
    pb.set(masterMute(), 1);
    // File a is the plain factory preset and b has six changes, so exactly six diff lines are
    // expected, in the order of named.
    ASSERT_TRUE(writeFile(a, QByteArray::fromStdString(saveTotalPreset(factory()))));
    ASSERT_TRUE(writeFile(b, QByteArray::fromStdString(saveTotalPreset(pb))));
    QString out;
    // The third argument of runCtl captures standard output; standard error is not needed here.
    ASSERT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("diff"), a, b}, nullptr, &out), 0);
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << out.toStdString();
    const char* const named[] = {"IN 6 > OUT 1: ", "IN 8 level: ", "IN 8 mute: ", "OUT 1 level: ",
                                 "master level: ", "master mute: "};
    // Each line is checked only by its prefix, so the old and new values after the colon are not
    // pinned down.
    for (std::size_t i = 0; i < std::size(named); ++i)
        EXPECT_TRUE(lines[qsizetype(i)].startsWith(QLatin1String(named[i]))) << out.toStdString();
}

// preset show tells each of two problems in the singular, after the file's name and a colon.
TEST(CtlPresetFiles, OneSkippedValueIsToldInTheSingularWithTheFilesName) {
    // Every key of a saved preset but one level, and one gate key held no
    // number.
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.toa"));
    QByteArray text = QByteArray::fromStdString(saveTotalPreset(factory()));
    const qsizetype inVol = text.indexOf("[in vol]\r\n");
    ASSERT_GE(inVol, 0);
    // Looks for the key 7 line after the [in vol] header so that no other section's key 7 is
    // removed.
    const qsizetype seven = text.indexOf("\r\n7=", inVol);
    ASSERT_GT(seven, inVol);
    // Removes from the CRLF before "7=" up to the next CRLF, which deletes the whole line and
    // keeps the line breaks around it. For example, "6=a\r\n7=b\r\n8=c" becomes "6=a\r\n8=c".
    text.remove(seven, text.indexOf("\r\n", seven + 2) - seven);
    const qsizetype hold = text.indexOf("Gate Holdtime=");
    ASSERT_GE(hold, 0);
    // An "x" put right after "=" comes before the value, so the key no longer holds a number.
    text.insert(hold + qsizetype(std::strlen("Gate Holdtime=")), "x");
    ASSERT_TRUE(writeFile(a, text));
    QString err, out;
    // show still exits with 0 when values are missing or unreadable; the problems go only to
    // standard error.
    ASSERT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("show"), a}, &err, &out), 0) << err.toStdString();
    // The key at index 7 in the file is reported as IN 8 level, numbered from one, with the file's
    // own section and key in brackets.
    EXPECT_TRUE(err.contains(QStringLiteral(": 1 value was missing or not valid and keeps its old setting:\n"
                                            "  IN 8 level (in vol 7 in the file): missing\n")))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral(": 1 gate value was missing or held no number and is set to 0:\n")))
        << err.toStdString();
}

// Every input that is not a readable regular file, or that is too large, makes the command exit
// with 2. The error text names the path and the reason.
TEST(CtlPresetFiles, FilesThatCannotBeReadAreRefusedWithTheirReason) {
    QTemporaryDir dir;
    // Two FIFOs with no writer, one .toa and one .bin, so the preset reader and the raw image
    // reader each meet a file that is not regular.
    const QString fifo = dir.filePath(QStringLiteral("pipe.toa"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString fifoBin = dir.filePath(QStringLiteral("pipe.bin"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoBin).constData(), 0600), 0);
    const QString big = dir.filePath(QStringLiteral("big.toa"));
    // The file starts with a valid section and key, then is padded past kMaxTotalPresetSize. It is
    // refused for its size, and the message must give its exact byte count.
    QByteArray bigText(int(kMaxTotalPresetSize) + 10, ' ');
    bigText.prepend("[matrix]\r\n0=1\r\n");
    ASSERT_TRUE(writeFile(big, bigText));
    const QString good = dir.filePath(QStringLiteral("good.toa"));
    ASSERT_TRUE(writeFile(good, QByteArray::fromStdString(saveTotalPreset(factory()))));
    struct Case {
        QStringList args;
        QString says;
    };
    const QString preset = QStringLiteral("preset"), show = QStringLiteral("show"), diff = QStringLiteral("diff");
    const Case cases[] = {
        {{preset, show, fifo}, fifo + QStringLiteral(" is not a regular file")},
        {{preset, show, fifoBin}, fifoBin + QStringLiteral(" is not a regular file")},
        {{preset, diff, good, fifo}, fifo + QStringLiteral(" is not a regular file")},
        {{preset, show, dir.path()}, dir.path() + QStringLiteral(" is not a regular file")},
        {{preset, show, QStringLiteral("/dev/zero")}, QStringLiteral("/dev/zero is not a regular file")},
        {{preset, show, big},
         big + QStringLiteral(" is too large for a total preset file (%1 bytes").arg(bigText.size())},
        {{QStringLiteral("--target"), QStringLiteral("127.0.0.1:1"), QStringLiteral("store"),
          QStringLiteral("--mode"), QStringLiteral("1"), QStringLiteral("--image"), fifoBin},
         fifoBin + QStringLiteral(" is not a regular file")},
    };
    for (const Case& c : cases) {
        QString err;
        // The joined arguments label whichever case failed.
        EXPECT_EQ(runCtl(c.args, &err), 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(err.contains(c.says)) << err.toStdString();
    }
}

// Raw images carry the compressor side-chain value, so a diff of two images shows it. A total
// preset does not carry it.
TEST(CtlPresetFiles, DiffOfTwoImagesIncludesTheSideChain) {
    QTemporaryDir dir;
    ParameterImage pa = factory();
    ParameterImage pb = factory();
    pb.set(compSideChain(2), 5);
    pb.set(outMute(3), 1);
    const QString a = dir.filePath(QStringLiteral("a.bin")), b = dir.filePath(QStringLiteral("b.bin")),
                  c = dir.filePath(QStringLiteral("c.toa"));
    ASSERT_TRUE(writeFile(a, deviceBytes(pa)));
    ASSERT_TRUE(writeFile(b, deviceBytes(pb)));
    ASSERT_TRUE(writeFile(c, QByteArray::fromStdString(saveTotalPreset(pb))));
    QString out;
    ASSERT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("diff"), a, b}, nullptr, &out), 0);
    // The mute line comes before the side-chain line. The old side-chain value is read from pa, so
    // the test does not depend on the factory number.
    EXPECT_EQ(out, QStringLiteral("OUT 4 mute: unmuted -> muted\nIN3ducker side-chain: %1 -> 5\n")
                       .arg(pa.get(compSideChain(2))));
    // A preset holds no side-chain: against it only what it holds differs.
    ASSERT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("diff"), a, c}, nullptr, &out), 0);
    EXPECT_EQ(out, QStringLiteral("OUT 4 mute: unmuted -> muted\n"));
    // show of a raw image lists the side-chain value as well.
    ASSERT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("show"), b}, nullptr, &out), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("\nIN3ducker side-chain: 5\n")));
}

// One EQ band frequency and the high-pass frequency are both stored as 6 and 12, and both print as
// 30Hz and 57Hz. Only the EQ band adds the frequency in brackets.
TEST(CtlPresetFiles, DiffNamesABandByItsKnobLabelAndWhereTheCurveDrawsIt) {
    QTemporaryDir dir;
    ParameterImage pa = factory();
    ParameterImage pb = factory();
    pa.set(inEqFreq(0, 0), 6);
    pb.set(inEqFreq(0, 0), 12);
    pa.set(inHpfFreq(0), 6);
    pb.set(inHpfFreq(0), 12);
    const QString a = dir.filePath(QStringLiteral("a.toa")), b = dir.filePath(QStringLiteral("b.bin"));
    // One side is a .toa and the other a .bin, so diff also converts between the two formats.
    ASSERT_TRUE(writeFile(a, QByteArray::fromStdString(saveTotalPreset(pa))));
    ASSERT_TRUE(writeFile(b, deviceBytes(pb)));
    QString out;
    ASSERT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("diff"), a, b}, nullptr, &out), 0);
    // the crossover's frequency is not drawn: its knob label alone
    EXPECT_EQ(out, QStringLiteral("IN1 PEQ FREQ1: 30Hz [32Hz] -> 57Hz [63Hz]\nIN1 PEQ HP Freq: 30Hz -> 57Hz\n"));
}

// show and diff take either format, and the format is chosen for each file on its own.
TEST(CtlPresetFiles, ShowAndDiffTakeTotalPresetsAndRawImages) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.toa"));
    const QString b = dir.filePath(QStringLiteral("b.bin"));
    ParameterImage pa = factory();
    pa.set(outEqGain(2, 4), 15);
    ParameterImage pb = factory();
    pb.set(outEqGain(2, 4), 20);
    pb.set(outMute(3), 1);
    ASSERT_TRUE(writeFile(a, QByteArray::fromStdString(saveTotalPreset(pa))));
    ASSERT_TRUE(writeFile(b, deviceBytes(pb)));

    QString out;
    ASSERT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("diff"), a, b}, nullptr, &out), 0);
    // Gain values 15 and 20 print as -3dB and 2dB; the mute prints as words.
    EXPECT_EQ(out, QStringLiteral("OUT3 PEQ Gain5: -3dB -> 2dB\nOUT 4 mute: unmuted -> muted\n"));

    ASSERT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("show"), a}, nullptr, &out), 0);
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // show prints one line for each total preset key, so a .toa gives exactly as many lines as
    // there are keys.
    EXPECT_EQ(lines.size(), qsizetype(totalPresetKeys().size()));
    EXPECT_TRUE(lines.contains(QStringLiteral("OUT3 PEQ Gain5: -3dB")));
    EXPECT_TRUE(lines.contains(QStringLiteral("IN1 PEQ FREQ1: 57Hz [63Hz]")));
    EXPECT_TRUE(lines.contains(QStringLiteral("IN 1 > OUT 1: 0dB")));

    QString err;
    // A missing file, a diff with only one file and an unknown preset subcommand each exit with 2;
    // err is reused across the three calls.
    EXPECT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("show"), dir.filePath(QStringLiteral("none.toa"))},
                     &err),
              2);
    EXPECT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("diff"), a}, &err), 2);
    EXPECT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("dance"), a}, &err), 2);
}

} // namespace
} // namespace qr
