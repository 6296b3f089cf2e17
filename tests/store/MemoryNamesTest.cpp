#include "store/MemoryNames.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qr {
namespace {

using test::readAll;
using test::writeFile;

class MemoryNamesFile : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("config/memory-names.json")); }
    QTemporaryDir dir;
};

TEST_F(MemoryNamesFile, NamesSurviveARestart) {
    const MemoryNames::Unit unit{QString(), QStringLiteral("192.168.1.7")};
    {
        MemoryNames names(path());
        EXPECT_TRUE(names.loadProblem().isEmpty());
        ASSERT_TRUE(names.setMemory(unit, 1, {QStringLiteral("Main show"), QStringLiteral("FOH 2026")}));
        ASSERT_TRUE(names.setMemory(unit, 9, {QStringLiteral("主持人"), QString()}));
    }
    const MemoryNames again(path());
    EXPECT_TRUE(again.loadProblem().isEmpty());
    // the target is keyed with its port, however it was typed
    const MemoryNames::Set set = again.names({QString(), QStringLiteral("192.168.1.7:8233")});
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
    for (const Case& c : cases)
        EXPECT_EQ(MemoryNames(path()).memory(c.unit, 0).name, c.first) << c.unit.mac.toStdString() << ' '
                                                                       << c.unit.target.toStdString();
    // no unit at all: nothing is named
    EXPECT_FALSE(names.setMemory({QString(), QStringLiteral("NONE")}, 0, {QStringLiteral("x"), {}}));
    EXPECT_FALSE(names.setMemory({mac, {}}, 10, {QStringLiteral("x"), {}}));
}

TEST_F(MemoryNamesFile, MalformedFileIsIgnoredWithAMessageAndKeptAside) {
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
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
        QFile::remove(path() + QStringLiteral(".broken"));
        ASSERT_TRUE(writeFile(path(), text));
        MemoryNames names(path());
        EXPECT_TRUE(names.loadProblem().contains(path())) << text.toStdString();
        EXPECT_EQ(names.memory(unit, 0), MemoryNames::Memory{});
        // the next name saved keeps the file the user may want to mend
        ASSERT_TRUE(names.setMemory(unit, 0, {QStringLiteral("A"), {}})) << names.saveProblem().toStdString();
        EXPECT_EQ(readAll(path() + QStringLiteral(".broken")), text);
        EXPECT_EQ(MemoryNames(path()).memory(unit, 0).name, QStringLiteral("A"));
        QFile::remove(path());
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
    ASSERT_TRUE(MemoryNames::fromBackupText(MemoryNames::toBackupText(set), &back, &error)) << error.toStdString();
    EXPECT_EQ(back, set);
    EXPECT_FALSE(MemoryNames::fromBackupText("{}", &back, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace qr
