/*
 * Checks that the main window remembers, across reopenings, the folder of each file dialog's last
 * file, its own size and the last linked target. It keeps all of these in an INI settings file
 * inside a temporary folder. The Remembered fixture opens the window through the test rig with
 * that settings object and the rig's scripted file chooser. Resetting w closes a window, and a
 * later openWith reads what the earlier one wrote. RememberedPlaces is also tested on its own,
 * without settings and with targets that must not replace the kept one.
 */
#include "core/presets/TotalPreset.h"
#include "tests/support/Bytes.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/services/RememberedPlaces.h"
#include "ui/editors/EqImport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace qr {
namespace {

// Settings in a file of a temporary folder: the user's own are never read
// or written.
class Remembered : public ::testing::Test, protected test::WindowRig {
protected:
    // Members are built in declaration order, so dir already exists and has a path when the
    // settings file name is taken from it.
    Remembered() : settings(dir.filePath(QStringLiteral("panel.ini")), QSettings::IniFormat) {}
    // The window writes its place into the settings as it goes.
    ~Remembered() override { w.reset(); }

    // Each call builds a new window with the given serial ports and the shared settings, so a
    // second call starts from what the first window stored.
    FrmMain& openWith(QStringList ports = {}) {
        FrmMain::Options options;
        options.ports = std::move(ports);
        options.settings = &settings;
        return open(options);
    }
    // Creates the named subfolder of the temporary folder if it is missing and returns its path.
    QString folder(const char* name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        return path;
    }
    // Writes the rig's current image as a total preset, so the load dialog has a real file to
    // read.
    void writePreset(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(saveTotalPreset(image)));
    }

    QTemporaryDir dir;
    QSettings settings;
};

TEST_F(Remembered, EachDialogStartsWhereItsLastFileWas) {
    openWith();
    const QString saves = folder("saves"), loads = folder("loads"), eqs = folder("eqs");
    writePreset(loads + QStringLiteral("/p.toa"));

    chooser.answer = saves + QStringLiteral("/a.toa");
    w->menuSaveTotal_Click();
    chooser.answer = loads + QStringLiteral("/p.toa");
    w->menuLoadTotal_Click();
    chooser.answer = eqs + QStringLiteral("/missing.txt"); // the folder counts, the file need not load
    w->eqImport()->ImportEq_Click();
    // Closing this window ends the first session. The second window knows the folders only through
    // the settings.
    w.reset();

    // Only the second window's dialogs are inspected. An empty answer means no file is chosen this
    // time.
    chooser.shown.clear();
    chooser.answer.clear();
    openWith();
    w->menuSaveTotal_Click();
    w->menuLoadTotal_Click();
    w->eqImport()->ImportEq_Click();
    // The save, load and equalizer import dialogs each start in the folder of their own last file,
    // not in a shared one.
    ASSERT_EQ(chooser.shown.size(), 3);
    EXPECT_EQ(chooser.shown[0].spec.directory, saves);
    EXPECT_EQ(chooser.shown[1].spec.directory, loads);
    EXPECT_EQ(chooser.shown[2].spec.directory, eqs);
}

TEST_F(Remembered, AFolderThatIsGoneGivesTheUsualStart) {
    openWith();
    const QString gone = folder("gone");
    chooser.answer = gone + QStringLiteral("/a.toa");
    w->menuSaveTotal_Click();
    // The remembered folder is deleted between two saves made by the same window.
    ASSERT_TRUE(QDir(gone).removeRecursively());
    chooser.shown.clear();
    chooser.answer.clear();
    w->menuSaveTotal_Click();
    ASSERT_EQ(chooser.shown.size(), 1);
    // A folder that no longer exists is not offered. A non-empty start folder is used instead.
    EXPECT_NE(chooser.shown[0].spec.directory, gone);
    EXPECT_FALSE(chooser.shown[0].spec.directory.isEmpty());
}

TEST_F(Remembered, TheWindowReopensWhereItWas) {
    openWith();
    // The size set here must come back from the settings in the next window.
    w->resize(1111, 707);
    w.reset();
    openWith();
    EXPECT_EQ(w->size(), QSize(1111, 707));
}

TEST_F(Remembered, TheLastLinkedTargetIsLinkedAtTheNextStart) {
    const QStringList ports{QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB1")};
    openWith(ports);
    EXPECT_EQ(session.target(), QStringLiteral("ttyUSB0")); // the first port, as without settings
    w->Combo1()->setCurrentIndex(1);
    w->ImgLink_Click();
    // The rig's canned link answer completes the link, so the session is online before the window
    // closes.
    serial.receive(test::kLinkAnswerBytes);
    ASSERT_TRUE(session.Online());
    w.reset();

    openWith(ports);
    // Both the combo box and the session start on the remembered port.
    EXPECT_EQ(w->Combo1()->currentText(), QStringLiteral("ttyUSB1"));
    EXPECT_EQ(session.target(), QStringLiteral("ttyUSB1"));
    w.reset();

    // A serial port that went away is not tried: the first one is.
    openWith({QStringLiteral("ttyUSB0")});
    EXPECT_EQ(session.target(), QStringLiteral("ttyUSB0"));
}

// A default-constructed RememberedPlaces has no settings. Its setters have no lasting effect,
// lastTarget stays empty and folder returns the fallback it is given.
TEST(RememberedPlaces, WithoutSettingsNothingIsKept) {
    RememberedPlaces places;
    places.setLastTarget(QStringLiteral("10.0.0.7"));
    places.rememberFileOf(RememberedPlaces::Folder::LoadTotal, QDir::tempPath() + QStringLiteral("/x.toa"));
    EXPECT_TRUE(places.lastTarget().isEmpty());
    EXPECT_EQ(places.folder(RememberedPlaces::Folder::LoadTotal, QStringLiteral("/fallback")),
              QStringLiteral("/fallback"));
}

TEST(RememberedPlaces, NoneIsNoTargetToComeBackTo) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
    RememberedPlaces places(&settings);
    places.setLastTarget(QStringLiteral("127.0.0.1:8233"));
    // Neither "NONE" nor a blank target replaces the last real one.
    places.setLastTarget(QStringLiteral("NONE"));
    places.setLastTarget(QStringLiteral("  "));
    EXPECT_EQ(places.lastTarget(), QStringLiteral("127.0.0.1:8233"));
}

} // namespace
} // namespace qr
