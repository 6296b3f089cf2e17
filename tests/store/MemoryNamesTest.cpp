/*
 * Tests MemoryNames, which keeps names and notes for each unit's memories in a JSON file. A unit
 * is found by its MAC or by its target with the default port added. The tests check that names
 * survive new instances, that a bad file is reported and kept as a dated ".broken" copy when the
 * next save runs, and that saves merge with what another instance wrote. They also check that text
 * with control characters or over the length limits is refused, that a failed save is reported,
 * and that a ten-memory set survives the backup text form.
 */
#include "store/MemoryNames.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace qr {
namespace {

using test::readAll;
using test::writeFile;

class MemoryNamesFile : public ::testing::Test {
protected:
    // The config folder does not exist at first, so a save must create it.
    QString path() const { return dir.filePath(QStringLiteral("config/memory-names.json")); }
    // The copies of unreadable files kept beside the names file.
    QStringList brokenCopies() const {
        // Every "*.broken" file beside the names file.
        QStringList out;
        const QDir folder(QFileInfo(path()).absolutePath());
        for (const QString& f : folder.entryList({QStringLiteral("*.broken")}, QDir::Files))
            out << folder.filePath(f);
        return out;
    }
    QTemporaryDir dir;
};

TEST_F(MemoryNamesFile, NamesSurviveARestart) {
    const MemoryNames::Unit unit{QString(), QStringLiteral("192.168.1.7")};
    {
        // The block ends the first object before a second one reads the file.
        MemoryNames names(path());
        EXPECT_TRUE(names.loadProblem().isEmpty());
        ASSERT_TRUE(names.setMemory(unit, 1, {QStringLiteral("Main show"), QStringLiteral("FOH 2026")}));
        ASSERT_TRUE(names.setMemory(unit, 9, {QStringLiteral("主持人"), QString()}));
    }
    const MemoryNames again(path());
    EXPECT_TRUE(again.loadProblem().isEmpty());
    // the target is keyed with its port, however it was typed
    const MemoryNames::Set set = again.names({QString(), QStringLiteral("192.168.1.7:8233")});
    // A Set holds the ten memories 0 to 9. A memory never named compares equal to a default
    // Memory.
    EXPECT_EQ(set[1], (MemoryNames::Memory{QStringLiteral("Main show"), QStringLiteral("FOH 2026")}));
    EXPECT_EQ(set[9].name, QStringLiteral("主持人"));
    EXPECT_EQ(set[0], MemoryNames::Memory{});
    // another unit has none
    EXPECT_EQ(again.memory({QString(), QStringLiteral("192.168.1.8")}, 1), MemoryNames::Memory{});
}

TEST_F(MemoryNamesFile, UnitIsFoundByItsMacWhereverItIsReached) {
    MemoryNames names(path());
    const QString mac = QStringLiteral("02:00:00:55:30:01");
    // named while only its target was known; then a scan found its MAC
    ASSERT_TRUE(names.setMemory({QString(), QStringLiteral("127.0.0.2")}, 0, {QStringLiteral("Day"), {}}));
    // Naming with the MAC and the same target joins the MAC to the entry that held "Day", as the
    // lookups below show.
    ASSERT_TRUE(names.setMemory({mac, QStringLiteral("127.0.0.2")}, 1, {QStringLiteral("Night"), {}}));
    struct Case {
        MemoryNames::Unit unit;
        QString first;
    } const cases[] = {
        {{mac, QStringLiteral("127.0.0.2")}, QStringLiteral("Day")},
        {{mac.toLower(), QStringLiteral("127.0.0.9")}, QStringLiteral("Day")}, // moved to a new address
        {{mac, QString()}, QStringLiteral("Day")},
        {{QString(), QStringLiteral("127.0.0.2:8233")}, QStringLiteral("Day")},
        {{QStringLiteral("02:00:00:55:30:02"), QStringLiteral("127.0.0.2")}, QString()}, // another unit there now
        {{QString(), QStringLiteral("/dev/ttyUSB0")}, QString()},
        {{QString(), QStringLiteral("NONE")}, QString()},
    };
    // Each lookup uses a new object, so the MAC link must have been written to the file. A MAC
    // matches whatever its letter case. A different MAC at a known target finds nothing, and a
    // serial path or "NONE" finds nothing.
    for (const Case& c : cases)
        EXPECT_EQ(MemoryNames(path()).memory(c.unit, 0).name, c.first) << c.unit.mac.toStdString() << ' '
                                                                       << c.unit.target.toStdString();
    // no unit at all: nothing is named
    EXPECT_FALSE(names.setMemory({QString(), QStringLiteral("NONE")}, 0, {QStringLiteral("x"), {}}));
    // Memory 10 is outside 0 to 9 and is refused.
    EXPECT_FALSE(names.setMemory({mac, {}}, 10, {QStringLiteral("x"), {}}));
}

TEST_F(MemoryNamesFile, MalformedFileIsIgnoredWithAMessageAndKeptAside) {
    // The cases are text that is not JSON, an array, a foreign format, an unknown version, units
    // that are not an array, a unit without a target, a memory number 11, a fractional one, a name
    // that is a number, and a short binary string.
    const QByteArray cases[] = {
        "not json at all",
        "[1, 2, 3]",
        R"({"format": "something else", "version": 1, "units": []})",
        R"({"format": "qr5530-memory-names", "version": 7, "units": []})",
        R"({"format": "qr5530-memory-names", "version": 1, "units": {}})",
        R"({"format": "qr5530-memory-names", "version": 1, "units": [{"memories": []}]})",
        R"({"format": "qr5530-memory-names", "version": 1, "units": [{"target": "127.0.0.2:8233",
            "memories": [{"mode": 11, "name": "x"}]}]})",
        R"({"format": "qr5530-memory-names", "version": 1, "units": [{"target": "127.0.0.2:8233",
            "memories": [{"mode": 1.5, "name": "x"}]}]})",
        R"({"format": "qr5530-memory-names", "version": 1, "units": [{"target": "127.0.0.2:8233",
            "memories": [{"mode": 1, "name": 42}]}]})",
        QByteArray("\0\xff\xfe", 3),
    };
    const MemoryNames::Unit unit{QString(), QStringLiteral("127.0.0.2")};
    for (const QByteArray& text : cases) {
        // writeFile needs the folder, and clearing old copies makes each case leave exactly one.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
        for (const QString& old : brokenCopies())
            QFile::remove(old);
        ASSERT_TRUE(writeFile(path(), text));
        MemoryNames names(path());
        // The message names the file, so the user knows which one was skipped.
        EXPECT_TRUE(names.loadProblem().contains(path())) << text.toStdString();
        EXPECT_EQ(names.memory(unit, 0), MemoryNames::Memory{});
        // the next name saved keeps the file the user may want to mend
        ASSERT_TRUE(names.setMemory(unit, 0, {QStringLiteral("A"), {}})) << names.saveProblem().toStdString();
        const QStringList kept = brokenCopies();
        ASSERT_EQ(kept.size(), 1);
        // The copy is the bad file byte for byte, not a re-encoding of it.
        EXPECT_EQ(readAll(kept.front()), text);
        EXPECT_EQ(MemoryNames(path()).memory(unit, 0).name, QStringLiteral("A"));
        // Removed so that the next case starts from the bad text alone.
        QFile::remove(path());
    }
}

TEST_F(MemoryNamesFile, EveryBrokenFileIsKeptUnderADatedNameOfItsOwn) {
    const MemoryNames::Unit unit{QString(), QStringLiteral("127.0.0.2")};
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    const QByteArray first = "the user's old names, damaged";
    const QByteArray second = "{ damaged again";
    for (const QByteArray& text : {first, second}) {
        ASSERT_TRUE(writeFile(path(), text));
        MemoryNames names(path());
        ASSERT_TRUE(names.setMemory(unit, 0, {QStringLiteral("A"), {}})) << names.saveProblem().toStdString();
    }
    const QStringList kept = brokenCopies();
    ASSERT_EQ(kept.size(), 2) << kept.join(QLatin1Char(' ')).toStdString();
    QList<QByteArray> contents{readAll(kept[0]), readAll(kept[1])};
    QList<QByteArray> written{first, second};
    // The folder listing need not follow creation order, so both lists are sorted before they are
    // compared.
    std::sort(contents.begin(), contents.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(contents, written);
    // Eight digits, a dash and six digits, with an optional "-N" when two copies would get the
    // same name.
    const QRegularExpression dated(QStringLiteral("^memory-names\\.json\\.\\d{8}-\\d{6}(-\\d+)?\\.broken$"));
    for (const QString& k : kept)
        EXPECT_TRUE(dated.match(QFileInfo(k).fileName()).hasMatch()) << k.toStdString();
}

// Two programs, each with the file read before the other saved: every name
// either sets is kept, and each sees the other's.
TEST_F(MemoryNamesFile, ASaveMergesWithWhatAnotherProgramSavedMeanwhile) {
    const MemoryNames::Unit unit{QString(), QStringLiteral("127.0.0.2")};
    const MemoryNames::Unit other{QStringLiteral("02:00:00:55:30:09"), QString()};
    // Both instances read the file before either saves, so each save has to merge what the other
    // wrote.
    MemoryNames panel(path());
    MemoryNames tool(path());
    ASSERT_TRUE(panel.setMemory(unit, 0, {QStringLiteral("Day"), {}}));
    ASSERT_TRUE(tool.setMemory(unit, 1, {QStringLiteral("Night"), QStringLiteral("note")}));
    ASSERT_TRUE(tool.setMemory(other, 4, {QStringLiteral("Elsewhere"), {}}));
    ASSERT_TRUE(panel.setMemory(unit, 2, {QStringLiteral("Matinee"), {}}));
    const MemoryNames fresh(path());
    for (const MemoryNames* n : std::initializer_list<const MemoryNames*>{&panel, &tool, &fresh}) {
        EXPECT_EQ(n->memory(unit, 0).name, QStringLiteral("Day"));
        EXPECT_EQ(n->memory(unit, 1), (MemoryNames::Memory{QStringLiteral("Night"), QStringLiteral("note")}));
        EXPECT_EQ(n->memory(unit, 2).name, QStringLiteral("Matinee"));
        EXPECT_EQ(n->memory(other, 4).name, QStringLiteral("Elsewhere"));
    }
    // a restore of chosen memories leaves the others as the file has them
    MemoryNames::Set restored{};
    restored[1] = {QStringLiteral("Restored"), {}};
    restored[2] = {QStringLiteral("not this one"), {}};
    // Only memory 1 is taken from the restored set; its entry for 2 is ignored.
    ASSERT_TRUE(tool.setMemories(unit, {1}, restored));
    // panel never saved again, yet it sees the restore, so its lookups follow the file as another
    // instance left it.
    EXPECT_EQ(panel.memory(unit, 1).name, QStringLiteral("Restored"));
    EXPECT_EQ(panel.memory(unit, 2).name, QStringLiteral("Matinee"));
}

TEST_F(MemoryNamesFile, NamesWithControlCharactersOrTooLongAreRefused) {
    const MemoryNames::Unit unit{QString(), QStringLiteral("127.0.0.2")};
    MemoryNames names(path());
    ASSERT_TRUE(names.setMemory(unit, 0, {QStringLiteral("Old"), {}}));
    // Names allow 64 characters and notes 200. Any control character is refused, in a name or a
    // note, including the C1 next-line and the line separator.
    struct Case {
        MemoryNames::Memory memory;
        bool kept;
    } const cases[] = {
        {{QStringLiteral("two\nlines"), {}}, false},
        {{QStringLiteral("a\ttab"), {}}, false},
        {{QStringLiteral("\x1b[31mred"), {}}, false},
        {{QStringLiteral("bell\x07"), {}}, false},
        {{QStringLiteral("next") + QChar(0x85) + QStringLiteral("line"), {}}, false},
        {{QStringLiteral("line") + QChar(0x2028) + QStringLiteral("separator"), {}}, false},
        {{QStringLiteral("name"), QStringLiteral("note\rwith a return")}, false},
        {{QString(65, QLatin1Char('x')), {}}, false},
        {{QString(120 * 1024, QLatin1Char('x')), {}}, false},
        {{QStringLiteral("ok"), QString(201, QLatin1Char('n'))}, false},
        {{QString(64, QLatin1Char('x')), QString(200, QLatin1Char('n'))}, true},
        // 64 characters outside the first plane are 128 UTF-16 units
        {{QString::fromUcs4(std::u32string(64, U'\U0001F3B5').data(), 64), {}}, true},
        {{QStringLiteral("主持人 · Main show"), QStringLiteral("FOH, 2 mics")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memory.name.left(20).toStdString());
        // The static check and setMemory must agree, and a refused save must leave a problem text
        // and the file unchanged.
        EXPECT_EQ(MemoryNames::refusal(c.memory).isEmpty(), c.kept);
        EXPECT_EQ(names.setMemory(unit, 0, c.memory), c.kept);
        EXPECT_EQ(names.saveProblem().isEmpty(), c.kept);
        EXPECT_EQ(MemoryNames(path()).memory(unit, 0).name, c.kept ? c.memory.name : QStringLiteral("Old"));
        // Restores "Old", so each case is checked against the same starting name.
        ASSERT_TRUE(names.setMemory(unit, 0, {QStringLiteral("Old"), {}}));
    }
}

TEST_F(MemoryNamesFile, SaveThatFailsIsReported) {
    // the folder of the file is a file
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("config")), "x"));
    MemoryNames names(path());
    EXPECT_FALSE(names.setMemory({QString(), QStringLiteral("127.0.0.2")}, 0, {QStringLiteral("A"), {}}));
    EXPECT_FALSE(names.saveProblem().isEmpty());
}

TEST(MemoryNamesBackup, TextKeepsTheTenMemories) {
    MemoryNames::Set set{};
    set[1] = {QStringLiteral("Main show"), QStringLiteral("line one")};
    set[9] = {QString(), QStringLiteral("only a note")};
    MemoryNames::Set back{};
    QString error;
    // Memories 0 and the rest stay empty; an empty name with a note is kept as it is.
    ASSERT_TRUE(MemoryNames::fromBackupText(MemoryNames::toBackupText(set), &back, &error)) << error.toStdString();
    EXPECT_EQ(back, set);
    // An empty JSON object is not a backup and gives an error text.
    EXPECT_FALSE(MemoryNames::fromBackupText("{}", &back, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace qr
