/*
 * Tests how the main window asks for, stores and shows user names for the unit's channels, kept in
 * a names file that the command-line program qr5530ctl also reads and writes. The fixture points
 * XDG_CONFIG_HOME at a temporary folder so the default names file lands there. It builds one
 * MemoryNames on that file and hands the window a pointer to it, then links the window by
 * answering on the fake serial port. The recording notifier takes dialog answers from textAnswers
 * and records each prompt in asked and each message in shown. stored() opens the file afresh, so
 * checks see what another program would find.
 */
#include "link/LinkSession.h"
#include "store/MemoryNames.h"
#include "tests/rig/SimProcess.h"
#include "tests/support/Bytes.h"
#include "tests/support/WindowRig.h"
#include "ui/app/ChannelNamesMenu.h"
#include "ui/app/FrmMain.h"
#include "ui/editors/ChannelCopyBar.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/widgets/PictureButton.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace qr {
namespace {

// The unit as the names file keys it for port ttyUSB0, the same port the window is given in
// restart().
const MemoryNames::Unit kUnit{QString(), QStringLiteral("ttyUSB0")};

// The window linked over a fake serial port, the names kept in a file of
// the test's own (the file qr5530ctl uses, under a configuration folder of
// the test's own).
class ChannelNames : public ::testing::Test, protected test::WindowRig {
protected:
    ChannelNames() {
        // Set before restart() so the first MemoryNames and window already use the temporary
        // folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        restart();
    }
    ~ChannelNames() override {
        // The window holds a pointer to names, a member that is destroyed before the rig's window;
        // resetting the window first keeps that pointer from outliving its target, and the old
        // folder setting is restored only after nothing uses the temporary one.
        w.reset();
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    // As a new start of the panel: the names read again from the file.
    void restart() {
        // Same order as the destructor: the old window goes before names is rebuilt, and the new
        // MemoryNames reads the file again as a fresh start would.
        w.reset();
        names.emplace(MemoryNames::defaultPath());
        FrmMain::Options options;
        options.ports = QStringList{QStringLiteral("ttyUSB0")};
        options.memoryNames = &*names;
        open(options);
        // The link answer gives the window a unit to name channels for (see
        // WithoutAUnitNothingIsAsked); start-up prompts and messages are then cleared so each test
        // counts only its own.
        serial.receive(test::kLinkAnswerBytes);
        notifier.shown.clear();
        notifier.asked.clear();
    }
    ChannelNamesMenu& menu() { return *w->channelNames(); }
    PictureButton* outputButton(int o) { return w->PicPEQ()->channelButtons()->button(o); }
    PictureButton* inputButton(int i) { return w->PicPEQIn()->channelButtons()->button(i); }
    // What another program finds in the file.
    QString stored(int c) { return MemoryNames(MemoryNames::defaultPath()).channel(kUnit, c); }

    QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir dir;
    std::optional<MemoryNames> names;
};

// A full list of MemoryNames::kChannels names, empty except for channel c, in the shape the
// all-channels dialog takes and offers.
QStringList sixteen(int c, const QString& name) {
    QStringList all(MemoryNames::kChannels);
    all[c] = name;
    return all;
}

TEST_F(ChannelNames, NamesSetInTheWindowAreKeptForTheUnitAndShownOnTheButtonsAndCopyList) {
    // Channels run inputs first, so output 3 (index 2) sits at kInputs + 2 and is labelled OUT 3.
    const int out3 = MemoryNames::kInputs + 2;
    notifier.textAnswers = {sixteen(out3, QStringLiteral("Sub L"))};
    w->channelNames()->menuChannelNames()->trigger();
    ASSERT_EQ(notifier.asked.size(), 1);
    EXPECT_EQ(notifier.asked[0].labels.size(), MemoryNames::kChannels);
    EXPECT_EQ(notifier.asked[0].labels[0], QStringLiteral("IN 1"));
    EXPECT_EQ(notifier.asked[0].labels[out3], QStringLiteral("OUT 3"));
    // On first use every channel is offered an empty name.
    EXPECT_EQ(notifier.asked[0].offered, QStringList(MemoryNames::kChannels));

    EXPECT_EQ(stored(out3), QStringLiteral("Sub L"));
    // The button's accessible name joins label and name with a space, while the output copy bar
    // writes the label as OUT3 without one.
    EXPECT_EQ(outputButton(2)->accessibleName(), QStringLiteral("OUT 3 Sub L"));
    EXPECT_TRUE(outputButton(2)->toolTip().endsWith(QStringLiteral("3 Sub L"))) << outputButton(2)->toolTip().toStdString();
    EXPECT_EQ(outputButton(1)->accessibleName(), QStringLiteral("OUT 2"));
    EXPECT_EQ(w->PicPEQ()->copyBar()->target(2)->text(), QStringLiteral("OUT3 Sub L"));
    EXPECT_EQ(w->PicPEQ()->copyBar()->target(1)->text(), QStringLiteral("OUT2"));

    // The next start shows them again and offers them.
    restart();
    EXPECT_EQ(outputButton(2)->accessibleName(), QStringLiteral("OUT 3 Sub L"));
    // A nullopt answer stands for Cancel.
    notifier.textAnswers = {std::nullopt};
    menu().menuChannelNames_Click();
    ASSERT_EQ(notifier.asked.size(), 1);
    EXPECT_EQ(notifier.asked[0].offered, sixteen(out3, QStringLiteral("Sub L")));
    EXPECT_EQ(stored(out3), QStringLiteral("Sub L")); // Cancel changed nothing
}

TEST_F(ChannelNames, AChannelButtonsContextMenuNamesItsChannelAndAnEmptyNameTakesItAway) {
    QAction* action = menu().nameAction(1);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(inputButton(1)->actions().contains(action));
    EXPECT_EQ(inputButton(1)->contextMenuPolicy(), Qt::ActionsContextMenu);
    // The padding around the answer is trimmed before the name is kept.
    notifier.textAnswers = {QStringList{QStringLiteral("  Kick  ")}};
    action->trigger();
    ASSERT_EQ(notifier.asked.size(), 1);
    EXPECT_EQ(notifier.asked[0].labels, QStringList{QStringLiteral("IN 2")});
    EXPECT_EQ(stored(1), QStringLiteral("Kick"));
    EXPECT_EQ(inputButton(1)->accessibleName(), QStringLiteral("IN 2 Kick"));
    EXPECT_EQ(w->PicPEQIn()->copyBar()->target(1)->text(), QStringLiteral("IN 2 Kick"));

    // An empty answer removes the name from the file and from the button.
    notifier.textAnswers = {QStringList{QString()}};
    menu().nameChannel(1);
    EXPECT_EQ(stored(1), QString());
    EXPECT_EQ(inputButton(1)->accessibleName(), QStringLiteral("IN 2"));
}

// The window writes only the names the user changed: a name qr5530ctl
// saved meanwhile is kept, and the window shows it.
TEST_F(ChannelNames, NamesQr5530ctlSavesAreShownAndKept) {
    QString err;
    // qr5530ctl names OUT5, index kInputs + 4, after the window has read the file; the window then
    // names OUT4 itself.
    ASSERT_EQ(test::runCtl({QStringLiteral("--target"), QStringLiteral("ttyUSB0"), QStringLiteral("channels"),
                            QStringLiteral("--name"), QStringLiteral("OUT5"), QStringLiteral("Fill")},
                           &err),
              0)
        << err.toStdString();
    notifier.textAnswers = {QStringList{QStringLiteral("Sub R")}};
    menu().nameChannel(MemoryNames::kInputs + 3);
    ASSERT_EQ(notifier.asked.size(), 1);
    EXPECT_EQ(stored(MemoryNames::kInputs + 3), QStringLiteral("Sub R"));
    // The window's save keeps the other program's name, and the window shows it at once.
    EXPECT_EQ(stored(MemoryNames::kInputs + 4), QStringLiteral("Fill"));
    EXPECT_EQ(outputButton(4)->accessibleName(), QStringLiteral("OUT 5 Fill"));
    QString out;
    // Listing the channels with qr5530ctl shows the window's name as well.
    ASSERT_EQ(test::runCtl({QStringLiteral("--target"), QStringLiteral("ttyUSB0"), QStringLiteral("channels")},
                           &err, &out),
              0)
        << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Sub R"))) << out.toStdString();
}

// A channel panel that comes into view shows what another program saved.
TEST_F(ChannelNames, APanelShownAgainShowsNamesSavedMeanwhile) {
    // The window must be shown for the panel's isVisible to hold.
    w->resize(1280, 800);
    w->show();
    w->ImgFilterin_Click();
    ASSERT_TRUE(w->PicPEQIn()->isVisible());
    ASSERT_TRUE(MemoryNames(MemoryNames::defaultPath()).setChannel(kUnit, 4, QStringLiteral("Vocal")));
    // A name written behind the window's back does not appear while the panel stays in view.
    EXPECT_EQ(inputButton(4)->accessibleName(), QStringLiteral("IN 5"));
    // Hiding the panel by another tab and showing it again makes it read the file.
    w->ImgOver_Click();
    w->ImgFilterin_Click();
    EXPECT_EQ(inputButton(4)->accessibleName(), QStringLiteral("IN 5 Vocal"));
    EXPECT_EQ(menu().shown()[4], QStringLiteral("Vocal"));
}

TEST_F(ChannelNames, ANameThatCannotBeKeptChangesNoName) {
    // Channel 0 gets a valid name and index 9, labelled OUT 2, a two-line name; the whole answer
    // is refused, so channel 0 stays unnamed and the message names the bad channel.
    QStringList answer = sixteen(0, QStringLiteral("Lead"));
    answer[9] = QStringLiteral("two\nlines");
    notifier.textAnswers = {answer};
    menu().menuChannelNames_Click();
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_TRUE(notifier.shown[0].text.contains(QStringLiteral("OUT 2"))) << notifier.shown[0].text.toStdString();
    EXPECT_EQ(stored(0), QString());
    EXPECT_EQ(inputButton(0)->accessibleName(), QStringLiteral("IN 1"));
}

TEST_F(ChannelNames, WithoutAUnitNothingIsAsked) {
    // NONE in the port box leaves the window without a unit, so the menu shows one message instead
    // of asking.
    w->Combo1()->setEditText(QStringLiteral("NONE"));
    w->Combo1_Click();
    menu().menuChannelNames_Click();
    EXPECT_TRUE(notifier.asked.isEmpty());
    EXPECT_EQ(notifier.shown.size(), 1);
}

} // namespace
} // namespace qr
