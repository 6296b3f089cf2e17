/*
 * Tests the names a user gives memories when storing them, kept in a JSON file outside the unit.
 * NamedMemories opens the window linked over a fake serial port, with a MemoryNames store on a
 * file in a temporary folder. restart() destroys the window and reloads the store from the same
 * file, as at the next start of the panel. The notifier's textAnswers answer the name question and
 * asked records what it offered; a name is written only once the unit acknowledges the store.
 * Other tests cover refused names, an unreadable file, no unit, and the command-line tool run by
 * test::runCtl writing the same file meanwhile.
 */
#include "link/LinkSession.h"
#include "store/MemoryNames.h"
#include "tests/rig/SimProcess.h"
#include "tests/support/Bytes.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/widgets/PictureButton.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace qr {
namespace {

using test::bytes;

// The window linked over a fake serial port, with the memories' names kept
// in a file of the test's own.
class NamedMemories : public ::testing::Test, protected test::WindowRig {
protected:
    NamedMemories() { restart(); }

    // As a new start of the panel: the names read again from the file.
    void restart() {
        // The window goes first because it holds a pointer to the current MemoryNames, which
        // emplace then destroys and replaces.
        w.reset();
        names.emplace(dir.filePath(QStringLiteral("memory-names.json")));
        FrmMain::Options options;
        options.ports = QStringList{QStringLiteral("ttyUSB0")};
        options.memoryNames = &*names;
        open(options);
        // Linking here matters: without a unit nothing is asked or named, as
        // WithoutAUnitNothingIsAskedOrNamed checks.
        serial.receive(test::kLinkAnswerBytes);
        serial.written.clear();
        notifier.shown.clear();
        notifier.asked.clear();
    }
    OverviewPanel& overview() { return *w->PicConfigure(); }
    void store(int k) {
        overview().ToggleStore();
        overview().ImgNumber_Click(k);
    }
    // The same acknowledgement bytes MemoryModes uses for a confirmed store.
    void acknowledge() { serial.receive(bytes({0xEE, 0x03, 0x5B, 0x00, 0x5B})); }

    QTemporaryDir dir;
    // Held in an optional so restart() can rebuild the store in place on the same file.
    std::optional<MemoryNames> names;
};

// A name takes the width its column has under the button, shortened only
// where that runs out.
TEST_F(NamedMemories, ANameUsesTheRoomUnderItsButton) {
    const QString name = QStringLiteral("Evening show, full band");
    // Each answer gives the name and a second field, empty here.
    notifier.textAnswers = {QStringList{name, QString()}};
    store(2);
    acknowledge();
    w->resize(1280, 800);
    w->show();
    overview().ToggleRecall();
    // Delivering the posted layout requests makes the resize take effect before sizes are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QLabel* label = overview().LblMemoryName(2);
    const PictureButton* button = overview().ImgNumber(2);
    EXPECT_GT(label->width(), button->width());
    const QString shown = label->text();
    // More than nine characters shown means the label uses its wider column rather than the
    // button's width.
    EXPECT_GT(shown.size(), 9) << shown.toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->width());
    // Narrower, it shortens again and still fits.
    w->resize(700, 600);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // max with 1 keeps the check meaningful if the narrow layout gives the label zero width.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), std::max(label->width(), 1));
    overview().ToggleRecall();
}

TEST_F(NamedMemories, StoreAsksForTheNameWhichTheFrameAndModeLabelThenShowAfterARestart) {
    notifier.textAnswers = {QStringList{QStringLiteral("Main show"), QStringLiteral("FOH, band A")}};
    store(1);
    ASSERT_EQ(notifier.asked.size(), 1);
    // A memory with no name yet offers two empty fields.
    EXPECT_EQ(notifier.asked[0].offered, (QStringList{QString(), QString()}));
    ASSERT_EQ(serial.written.size(), 1); // the store went out
    // kept once the unit has taken the store
    EXPECT_EQ(names->memory({QString(), QStringLiteral("ttyUSB0")}, 1).name, QString());
    acknowledge();
    EXPECT_EQ(names->memory({QString(), QStringLiteral("ttyUSB0")}, 1),
              (MemoryNames::Memory{QStringLiteral("Main show"), QStringLiteral("FOH, band A")}));
    EXPECT_EQ(overview().LblMemoryName(1)->text(), QStringLiteral("Main show"));
    EXPECT_TRUE(w->Label1()->toolTip().contains(QStringLiteral("Main show"))) << w->Label1()->toolTip().toStdString();
    EXPECT_TRUE(w->Label1()->toolTip().contains(QStringLiteral("FOH, band A")));

    // restart rereads the file, so the name shown afterwards comes from disk.
    restart();
    overview().ToggleRecall();
    EXPECT_EQ(overview().LblMemoryName(1)->text(), QStringLiteral("Main show"));
    EXPECT_TRUE(overview().ImgNumber(1)->toolTip().contains(QStringLiteral("Main show")));
    EXPECT_EQ(overview().LblMemoryName(0)->text(), QString());
    overview().ToggleRecall();
    // the next store of that memory offers the old name
    store(1);
    ASSERT_EQ(notifier.asked.size(), 1);
    EXPECT_EQ(notifier.asked[0].offered, (QStringList{QStringLiteral("Main show"), QStringLiteral("FOH, band A")}));
}

TEST_F(NamedMemories, CancelAtTheNameStoresNothing) {
    // nullopt is the cancelled question: no store goes out and the window stays usable.
    notifier.textAnswers = {std::nullopt};
    store(3);
    EXPECT_EQ(notifier.asked.size(), 1);
    EXPECT_TRUE(serial.written.isEmpty());
    EXPECT_TRUE(overview().FrmMode()->isHidden());
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(NamedMemories, StoreTheUnitDoesNotTakeKeepsTheOldName) {
    ASSERT_TRUE(names->setMemory({QString(), QStringLiteral("ttyUSB0")}, 4, {QStringLiteral("Old"), {}}));
    notifier.textAnswers = {QStringList{QStringLiteral("New"), QString()}};
    store(4);
    // Cancelling the wait drops the pending name, so the old one stays.
    overview().CancelWait_Click();
    EXPECT_EQ(names->memory({QString(), QStringLiteral("ttyUSB0")}, 4).name, QStringLiteral("Old"));
    // a later acknowledgement of nothing pending names nothing
    acknowledge();
    EXPECT_EQ(names->memory({QString(), QStringLiteral("ttyUSB0")}, 4).name, QStringLiteral("Old"));
}

TEST_F(NamedMemories, WithoutAUnitNothingIsAskedOrNamed) {
    // Selecting NONE leaves no unit, so the store asks nothing and names nothing.
    w->Combo1()->setEditText(QStringLiteral("NONE"));
    w->Combo1_Click();
    store(0);
    EXPECT_TRUE(notifier.asked.isEmpty());
    EXPECT_EQ(overview().LblMemoryName(0)->text(), QString());
}

TEST_F(NamedMemories, UnreadableNamesFileIsSaidOnTheStatusLine) {
    {
        QFile f(dir.filePath(QStringLiteral("memory-names.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Invalid JSON: the window must still open, name the file on its status line and show
        // empty names.
        f.write("{ broken");
    }
    restart();
    EXPECT_TRUE(w->LblStatus()->text().contains(QStringLiteral("memory-names.json"))) << w->LblStatus()->text().toStdString();
    overview().ToggleStore();
    EXPECT_EQ(overview().LblMemoryName(0)->text(), QString());
}

TEST_F(NamedMemories, ANameThatCannotBeKeptIsRefusedAndNothingIsStored) {
    // Three answers that must be refused: a name with a line break, a second field with a control
    // character, and a 65-character name.
    for (const QStringList& answer : {QStringList{QStringLiteral("two\nlines"), QString()},
                                      QStringList{QStringLiteral("ok"), QStringLiteral("\x1b[2J")},
                                      QStringList{QString(65, QLatin1Char('x')), QString()}}) {
        notifier.shown.clear();
        notifier.textAnswers = {answer};
        store(3);
        // Each refusal comes before the store, so nothing is written and the window remains
        // enabled.
        EXPECT_TRUE(serial.written.empty()); // no store went out
        ASSERT_FALSE(notifier.shown.isEmpty());
        EXPECT_TRUE(notifier.shown.last().text.contains(QStringLiteral("cannot be kept"))) << notifier.shown.last().text.toStdString();
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(names->memory({QString(), QStringLiteral("ttyUSB0")}, 3).name, QString());
    }
}

// The panel stores and names a memory while qr5530ctl names another in the
// same file: both names are kept, and the panel shows the tool's.
TEST_F(NamedMemories, APanelStoringWhileQr5530ctlNamesKeepsEveryName) {
    // the file both programs use by default, in a folder of this test's own
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Redirecting XDG_CONFIG_HOME points defaultPath() into the test's folder for both the panel
    // and the tool.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    // Restore puts the old value back when the test returns, including an early return from a
    // failed ASSERT.
    struct Restore {
        QByteArray value;
        ~Restore() { qputenv("XDG_CONFIG_HOME", value); }
    } const restoreConfig{oldConfig};
    // The window is rebuilt on the default-path store in the same order as restart(): window
    // first, then the store it points to.
    w.reset();
    names.emplace(MemoryNames::defaultPath());
    FrmMain::Options options;
    options.ports = QStringList{QStringLiteral("ttyUSB0")};
    options.memoryNames = &*names;
    open(options);
    serial.receive(test::kLinkAnswerBytes);
    serial.written.clear();

    notifier.textAnswers = {QStringList{QStringLiteral("From the panel"), QString()}};
    store(2);
    ASSERT_EQ(serial.written.size(), 1);
    // meanwhile, the tool
    QString err;
    // Memory 5 on the tool's command line is index 4 in the checks below.
    ASSERT_EQ(test::runCtl({QStringLiteral("--target"), QStringLiteral("ttyUSB0"), QStringLiteral("memories"),
                            QStringLiteral("--name"), QStringLiteral("5"), QStringLiteral("From the tool")},
                           &err),
              0)
        << err.toStdString();
    acknowledge();
    const MemoryNames::Unit unit{QString(), QStringLiteral("ttyUSB0")};
    // A fresh MemoryNames reads the file as it is on disk, so both names must have been written,
    // neither overwriting the other.
    const MemoryNames fresh(MemoryNames::defaultPath());
    EXPECT_EQ(fresh.memory(unit, 2).name, QStringLiteral("From the panel"));
    EXPECT_EQ(fresh.memory(unit, 4).name, QStringLiteral("From the tool"));
    overview().ToggleRecall();
    EXPECT_TRUE(overview().ImgNumber(4)->toolTip().contains(QStringLiteral("From the tool")));
    EXPECT_TRUE(overview().ImgNumber(2)->toolTip().contains(QStringLiteral("From the panel")));
    // The window is destroyed while the environment is still redirected.
    w.reset();
}

// Store in demonstration mode: said at once, no question, no wait.
class UnlinkedStore : public ::testing::Test, protected test::WindowRig {};

TEST_F(UnlinkedStore, SaysAtOnceThatThePanelIsNotLinkedAndNothingWasStored) {
    QTemporaryDir dir;
    MemoryNames names(dir.filePath(QStringLiteral("names.json")));
    FrmMain::Options options;
    options.memoryNames = &names;
    // A TCP target with no unit; running Timer1 out leaves the window in demonstration mode.
    options.target = QStringLiteral("127.0.0.2:1");
    open(options);
    session.Timer1_Timer(); // the probe went unanswered: demonstration mode
    ASSERT_FALSE(session.Online());
    notifier.shown.clear();
    OverviewPanel& overview = *w->PicConfigure();
    overview.ToggleStore();
    overview.ImgNumber_Click(2);
    // The single box is the not-linked message; no name question, packet or wait follows.
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].text,
              QStringLiteral("The panel is not linked to a unit: nothing was stored. Link to the unit first."));
    EXPECT_TRUE(notifier.asked.isEmpty()); // no name question
    EXPECT_FALSE(session.Timer3()->isActive()); // no wait
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(overview.PicDialog()->isHidden());
    EXPECT_TRUE(overview.FrmMode()->isHidden());
    EXPECT_TRUE(serial.written.empty());
    EXPECT_EQ(w->Label1()->text(), QStringLiteral("MODE:  "));
}

} // namespace
} // namespace qr
