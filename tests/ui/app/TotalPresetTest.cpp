/*
 * Exercises saving and loading a total preset, the whole parameter image as INI-style profile
 * text, through the main window in demonstration mode. The TotalPreset fixture opens the window
 * from the test rig, whose scripted chooser supplies file names and whose notifier records every
 * message box. loadThroughMenu and saveThroughMenu trigger the menu actions as a user would. The
 * tests cover the menu layout and dialog specs, the start folder, replacing an old file, failed
 * saves that keep it, what a load changes on screen, refused files, per-key reports, round trips,
 * and files with a byte-order mark.
 */
#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "core/presets/Profile.h"
#include "core/presets/TotalPreset.h"
#include "tests/support/FakeFileChooser.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/services/Pictures.h"
#include "ui/app/TotalPresetActions.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/panels/InputFaderPanel.h"
#include "ui/panels/MatrixPanel.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qr {
namespace {

using namespace field;
using namespace pictures;

// A file that cannot be opened gives an empty array, which compares unequal to any non-empty
// expected text.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file was opened, truncated and every byte was written.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The exact bytes a save of image must produce, used as the expected file content.
QByteArray presetText(const ParameterImage& image) { return QByteArray::fromStdString(saveTotalPreset(image)); }

// The window in demonstration mode with a scripted file dialog.
class TotalPreset : public ::testing::Test, protected test::WindowRig {
protected:
    // Messages shown while the window opens are dropped, so each test counts only its own.
    TotalPreset() {
        open();
        notifier.shown.clear();
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    OverviewPanel& overview() { return *w->PicConfigure(); }
    bool storeFrameOpen() {
        // The store frame counts as open only when FrmMode is shown and ImgDnload shows the
        // store-on picture.
        return !overview().FrmMode()->isHidden() && overview().ImgDnload()->showsPictureOf(ImgStoreOn);
    }
    // Through the menu, as the user does it.
    void loadThroughMenu(const QString& path) {
        // The chooser's answer must be set before the action fires. Hiding frmmenu afterwards
        // leaves the menu closed for the next step.
        chooser.answer = path;
        w->ImgExit_Click();
        w->menuLoadTotal()->trigger();
        w->frmmenu()->hide();
    }
    void saveThroughMenu(const QString& path) {
        chooser.answer = path;
        w->ImgExit_Click();
        w->menuSaveTotal()->trigger();
        w->frmmenu()->hide();
    }

    QTemporaryDir dir;
};

TEST_F(TotalPreset, MenuHoldsSaveLoadAndExitWithTheirDialogs) {
    // Undo, Redo and a separator come first.
    const auto actions = w->frmmenu()->actions().mid(3);
    ASSERT_EQ(actions.size(), 10);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Save Total"));
    EXPECT_EQ(actions[0]->objectName(), QStringLiteral("menuSaveTotal"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Load Total"));
    EXPECT_EQ(actions[1]->objectName(), QStringLiteral("menuLoadTotal"));
    EXPECT_EQ(actions[2]->objectName(), QStringLiteral("menuSendOffline"));
    EXPECT_EQ(actions[3]->objectName(), QStringLiteral("menuAbCompare"));
    EXPECT_EQ(actions[4]->objectName(), QStringLiteral("menuAbSwitch"));
    EXPECT_EQ(actions[5]->objectName(), QStringLiteral("menuChannelNames"));
    EXPECT_EQ(actions[6]->objectName(), QStringLiteral("menuRemote"));
    EXPECT_EQ(actions[7]->text(), QStringLiteral("Language"));
    EXPECT_EQ(actions[8]->objectName(), QStringLiteral("menuMessageLog"));
    EXPECT_EQ(actions[9]->text(), QStringLiteral("Exit"));

    // An empty answer stands for a cancelled dialog, both for saving and for loading.
    saveThroughMenu({});
    loadThroughMenu({});
    ASSERT_EQ(chooser.shown.size(), 2);
    EXPECT_TRUE(chooser.shown[0].save);
    EXPECT_EQ(chooser.shown[0].spec.title, QStringLiteral("Save Total Preset As"));
    EXPECT_FALSE(chooser.shown[1].save);
    EXPECT_EQ(chooser.shown[1].spec.title, QStringLiteral("Load Total Preset From"));
    for (const auto& s : chooser.shown) {
        EXPECT_EQ(s.spec.filter, QStringLiteral("Total Preset files (*.toa)"));
        EXPECT_EQ(s.spec.defaultSuffix, QStringLiteral("Toa"));
        EXPECT_FALSE(s.spec.directory.isEmpty());
    }
    // Cancelled: no message, nothing changed.
    EXPECT_TRUE(notifier.shown.isEmpty());
    // A cancelled load shows no note and leaves the store frame closed.
    EXPECT_TRUE(w->PicNote()->isHidden());
    EXPECT_FALSE(storeFrameOpen());
}

TEST_F(TotalPreset, DialogsStartInTheDocumentsWhenTheProgramFolderIsNotWritable) {
    const QString docs = file("docs");
    // The first candidate is returned while it exists and is writable. A missing or empty first
    // candidate gives the second one, even though docs itself is never created here.
    EXPECT_EQ(TotalPresetActions::dialogFolder({dir.path(), docs}), dir.path());
    EXPECT_EQ(TotalPresetActions::dialogFolder({file("no-such-folder"), docs}), docs);
    EXPECT_EQ(TotalPresetActions::dialogFolder({{}, docs}), docs);
    if (::geteuid() != 0) { // the superuser writes anywhere
        const QString locked = file("locked");
        ASSERT_TRUE(QDir().mkdir(locked));
        // With owner read and search only, a non-root user cannot create files in this folder.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(TotalPresetActions::dialogFolder({locked, docs}), docs);
    }
}

TEST_F(TotalPreset, SaveWritesTheWholeImageAndReplacesAnOldFile) {
    // Two values away from the rig's start show that the file came from this image.
    poke().set(outEqGain(2, 4), 15);
    poke().set(matrix(1, 0), 33);
    // An old file with sections of its own: none of them survive.
    ASSERT_TRUE(writeAll(file("a.toa"), "[extra]\r\nkey=1\r\n[IN1 PEQ]\r\nGain1=3\r\nStray=9\r\n"));
    saveThroughMenu(file("a.toa"));
    // The whole file equals the fresh text, so the old file's stray section and key are not merged
    // in.
    EXPECT_EQ(readAll(file("a.toa")), presetText(image));
    EXPECT_FALSE(Profile::parse(readAll(file("a.toa")).toStdString()).hasSection("extra"));
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("数据保存成功")});
    // No temporary or backup file is left beside the preset.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.toa")});
}

TEST_F(TotalPreset, AFailedSaveSaysSoAndKeepsTheOldFile) {
    const QByteArray old = "[IN1 PEQ]\r\nGain1=3\r\n";
    // Each case arranges a failure in setUp and undoes it in tearDown. A setUp that returns false
    // skips its case.
    struct Case {
        const char* what;
        bool (*setUp)(const QString& folder); // false: cannot be arranged here
        void (*tearDown)(const QString& folder);
    };
    // Static, so the capture-less lambdas, which convert to plain function pointers, can reach the
    // limit saved before it was lowered.
    static rlimit saved{};
    const Case cases[] = {
        {"folder cannot be written",
         [](const QString& folder) {
             if (::geteuid() == 0) // the superuser writes anywhere
                 return false;
             return QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
         },
         [](const QString& folder) {
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         }},
        {"disk refuses the file part-way",
         [](const QString&) {
             // Files may grow to 1000 bytes only: the write fails with EFBIG.
             std::signal(SIGXFSZ, SIG_IGN);
             ::getrlimit(RLIMIT_FSIZE, &saved);
             // Only the soft limit is lowered, which lets tearDown raise it back. With SIGXFSZ
             // ignored, a write past the limit fails instead of ending the process.
             rlimit small = saved;
             small.rlim_cur = 1000;
             return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
         },
         [](const QString&) {
             ::setrlimit(RLIMIT_FSIZE, &saved);
             // The limit is restored before the default signal action, so no write can hit the
             // lowered limit with the signal armed.
             std::signal(SIGXFSZ, SIG_DFL);
         }},
    };
    for (const Case& c : cases) {
        // A fresh folder per case keeps one case's permissions or files from affecting the next.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("old.toa"));
        ASSERT_TRUE(writeAll(path, old));
        if (!c.setUp(folder.path()))
            continue;
        notifier.shown.clear();
        saveThroughMenu(path);
        // tearDown runs before the checks, so the folder is writable again and the limit restored
        // even when an expectation fails.
        c.tearDown(folder.path());
        // The old bytes are unchanged and no other file remains, so a failed save must neither
        // truncate the target nor leave a partial file.
        EXPECT_EQ(readAll(path), old) << c.what;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.toa")}) << c.what;
        ASSERT_EQ(notifier.shown.size(), 1) << c.what;
        EXPECT_TRUE(notifier.shown[0].text.startsWith(QStringLiteral("The preset was not saved to ")))
            << notifier.shown[0].text.toStdString();
        // The failure message names the path with native separators.
        EXPECT_TRUE(notifier.shown[0].text.contains(QDir::toNativeSeparators(path)));
        EXPECT_NE(notifier.shown[0].text, QStringLiteral("数据保存成功"));
    }
}

TEST_F(TotalPreset, LoadThroughTheMenuShowsTheFileAndOffersTheStore) {
    ParameterImage saved;
    saved.loadFactoryDefaults();
    // The values are spread over output and input mutes, EQ bands, the matrix and the master
    // level, so the checks below reach several panels.
    saved.set(outMute(3), 1);
    saved.set(inMute(3), 0);
    saved.set(outEqGain(7, 14), 25);
    saved.set(outEqGain(0, 0), 24);
    saved.set(matrix(0, 0), 40);
    saved.set(masterLevel(), 60);
    ASSERT_TRUE(writeAll(file("p.toa"), presetText(saved)));

    // The state before the load: a gate depth, two EQ bypass flags with their buttons showing off,
    // the output EQ panel shown, the store frame open, and a serial link that looks online and
    // open.
    poke().set(gateDepth(0), 42);
    pokeBypass().OutEqBypass[2] = true;
    pokeBypass().InEqBypass[5] = true;
    w->PicPEQ()->ImgPEQbyPass()->setPictureOf(ImgEqOFF);
    w->PicPEQIn()->ImgGEQbyPass()->setPictureOf(ImgEqOFF);
    w->ImgPEQ_Click();            // the output panel is showing
    overview().ToggleStore();     // and the store frame was open
    session.assumeOnline();       // a linked unit would see any packet
    session.useSerialPath();
    serial.setOpen(true);

    loadThroughMenu(file("p.toa"));

    ParameterImage expected = saved;
    expected.set(gateDepth(0), 42); // written, never read back
    EXPECT_EQ(image, expected);
    // A load sends nothing to the unit, even though the link looks online and the port open.
    EXPECT_TRUE(serial.written.isEmpty());
    EXPECT_TRUE(notifier.shown.isEmpty());
    // The load clears every bypass flag in both arrays and sets both bypass buttons back to the on
    // picture.
    EXPECT_EQ(bypass.OutEqBypass, (std::array<bool, kOutputs>{}));
    EXPECT_EQ(bypass.InEqBypass, (std::array<bool, kInputs>{}));
    EXPECT_TRUE(w->PicPEQ()->ImgPEQbyPass()->showsPictureOf(ImgEQON));
    // The matrix, faders and mutes show the file.
    EXPECT_EQ(w->PicMixer()->msDial_Mix(0)->Value(), 50);
    EXPECT_EQ(w->PicMixer()->Lbl_Vol(0)->text(), QStringLiteral("-40"));
    EXPECT_TRUE(w->PicOut()->muted(3));
    EXPECT_FALSE(w->PicOut()->muted(2));
    EXPECT_FALSE(w->PicIN()->muted(3));
    EXPECT_TRUE(w->PicPEQIn()->ImgGEQbyPass()->showsPictureOf(ImgEQON));
    // The output panel shows output 1, band 1 of the file.
    EXPECT_EQ(w->PicPEQ()->CurOutput(), 0);
    // Output 1, band 1 was saved as 24, which the gain knob shows as 6dB.
    EXPECT_EQ(w->PicPEQ()->gainKnob()->valueText(), QStringLiteral("6dB"));
    // The configuration page with the note and the store frame open.
    EXPECT_FALSE(w->PicConfigure()->isHidden());
    EXPECT_TRUE(w->PicPEQ()->isHidden());
    EXPECT_TRUE(w->ImgOver()->showsPictureOf(ImgOverS));
    EXPECT_TRUE(w->ImgPEQ()->showsPictureOf(ImgPEQN)); // only the overview's tab is lit
    EXPECT_TRUE(storeFrameOpen());
    EXPECT_TRUE(overview().ImgNumber(10)->isHidden());
    EXPECT_FALSE(w->PicNote()->isHidden());
    // The note is timed for 5000 ms. Calling the timer slot directly hides it without waiting.
    EXPECT_TRUE(w->Timer5()->isActive());
    EXPECT_EQ(w->Timer5()->interval(), 5000);
    w->Timer5_Timer();
    EXPECT_TRUE(w->PicNote()->isHidden());
}

TEST_F(TotalPreset, LoadWithoutTheMenuTogglesTheStoreFrame) {
    ASSERT_TRUE(writeAll(file("p.toa"), presetText(image)));
    chooser.answer = file("p.toa");
    // Called directly rather than through the menu, the handler toggles the store frame on each
    // load instead of only opening it.
    w->menuLoadTotal_Click();
    EXPECT_TRUE(storeFrameOpen());
    w->menuLoadTotal_Click();
    EXPECT_FALSE(storeFrameOpen());
}

TEST_F(TotalPreset, FilesThatAreNoPresetAreRefusedAndChangeNothing) {
    // Three files that are not presets: arbitrary binary bytes, an empty file, and a profile
    // holding none of the preset's sections.
    const QByteArray cases[] = {
        QByteArray("\x7f" "ELF\x02\x01\x01\x00garbage\xff\xfe=1\n", 18),
        QByteArray(),
        QByteArray("[General]\r\nmaster=1\r\n"),
    };
    // A non-default master level shows that a refused file leaves the image exactly as it was.
    poke().set(masterLevel(), 3);
    const ParameterImage before = image;
    for (const QByteArray& bytes : cases) {
        ASSERT_TRUE(writeAll(file("junk.toa"), bytes));
        notifier.shown.clear();
        loadThroughMenu(file("junk.toa"));
        EXPECT_EQ(image, before);
        ASSERT_EQ(notifier.shown.size(), 1);
        EXPECT_TRUE(notifier.shown[0].text.contains(QStringLiteral("is not a total preset file")));
        EXPECT_TRUE(notifier.shown[0].text.contains(QStringLiteral("Nothing was loaded")));
        EXPECT_TRUE(w->PicNote()->isHidden());
        EXPECT_FALSE(storeFrameOpen());
    }
    // A name that does not exist: nothing at all.
    notifier.shown.clear();
    // A file that does not exist gives neither a message nor a change.
    loadThroughMenu(file("missing.toa"));
    EXPECT_TRUE(notifier.shown.isEmpty());
    EXPECT_EQ(image, before);
}

TEST_F(TotalPreset, TheLoadSaysWhatItDidWithTheFile) {
    // Fifo, Folder and Device give paths that exist but are not regular files.
    enum class Kind { Text, Fifo, Folder, Device };
    ParameterImage factoryImage;
    factoryImage.loadFactoryDefaults();
    // Returns the factory preset text with one key replaced, so each case differs from a valid
    // file by a single value.
    const auto withValue = [&](const char* section, const char* key, const char* value) {
        Profile p = Profile::parse(saveTotalPreset(factoryImage));
        p.set(section, key, value);
        return QByteArray::fromStdString(p.text());
    };
    // kMaxFileSize plus 10 spaces, with a short matrix section in front, is over the limit yet
    // starts like a preset. Its exact size is expected in the message.
    QByteArray big(int(TotalPresetActions::kMaxFileSize) + 10, ' ');
    big.prepend("[matrix]\r\n0=1\r\n");
    struct Case {
        const char* what;
        Kind kind;
        QByteArray bytes;
        QStringList says; // fragments of the one message; none: no message
        bool loads;
    };
    const Case cases[] = {
        {"a named pipe", Kind::Fifo, {}, {"is not a regular file", "Nothing was loaded"}, false},
        {"a folder", Kind::Folder, {}, {"is not a regular file", "Nothing was loaded"}, false},
        {"a device", Kind::Device, {}, {"is not a regular file", "Nothing was loaded"}, false},
        {"over the size limit", Kind::Text, big,
         {"is too large for a total preset file", QString::number(big.size()) + " bytes", "Nothing was loaded"},
         false},
        {"none of the sections", Kind::Text, "[General]\r\nmaster=1\r\n",
         {"is not a total preset file: it holds none of the preset's sections", "Nothing was loaded"}, false},
        {"leading zeros", Kind::Text, withValue("IN1 PEQ", "Gain1", "0018"), {}, true},
        {"a value not valid", Kind::Text, withValue("OUT3 PEQ", "Gain5", "abc"),
         {"1 of its values were missing or not valid and kept their old setting:",
          "OUT3 PEQ Gain5: \"abc\" is not a whole number 0..255"},
         true},
        {"a gate key without a number", Kind::Text, withValue("IN4 PEQ", "Gate Threshold", "off"),
         {"1 of its gate values were missing or held no number and were set to 0:",
          "IN4 PEQ Gate Threshold: \"off\" is not a number"},
         true},
        {"one section only", Kind::Text, "[IN2 PEQ]\r\nGain1=20\r\n",
         {"kept their old setting:", "24 of its gate values were missing or held no number and were set to 0:",
          "IN1 PEQ Gate Bypass: missing", "... and 12 more."},
         true},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        QString path = folder.filePath(QStringLiteral("p.toa"));
        switch (c.kind) {
        case Kind::Text: ASSERT_TRUE(writeAll(path, c.bytes)) << c.what; break;
        // Creates a named pipe that only the owner can read and write.
        case Kind::Fifo: ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << c.what; break;
        case Kind::Folder: ASSERT_TRUE(QDir().mkdir(path)) << c.what; break;
        // /dev/null is used as an existing character device.
        case Kind::Device: path = QStringLiteral("/dev/null"); break;
        }
        // Each case starts from factory defaults plus two changed values, so a loading case
        // changes the image while a refused one leaves it equal to before.
        poke().loadFactoryDefaults();
        poke().set(inEqGain(0, 0), 3);
        poke().set(outEqGain(2, 4), 7);
        const ParameterImage before = image;
        notifier.shown.clear();
        // Hiding the note first lets its visibility afterwards tell whether this load went
        // through.
        w->PicNote()->hide();

        loadThroughMenu(path); // a pipe would block here, before the fix for ever

        if (c.says.isEmpty()) {
            EXPECT_TRUE(notifier.shown.isEmpty()) << c.what << ": " << notifier.texts().join('|').toStdString();
        } else {
            ASSERT_EQ(notifier.shown.size(), 1) << c.what;
            for (const QString& part : c.says)
                EXPECT_TRUE(notifier.shown[0].text.contains(part))
                    << c.what << ": " << part.toStdString() << " not in " << notifier.shown[0].text.toStdString();
        }
        // The image changes, and the note shows, for exactly the cases marked as loading.
        EXPECT_EQ(image != before, c.loads) << c.what;
        EXPECT_EQ(!w->PicNote()->isHidden(), c.loads) << c.what;
    }
    // What the load did with the values the messages name.
    EXPECT_EQ(image.get(inEqGain(1, 0)), 20);
    for (int ch = 0; ch < kInputs; ++ch)
        EXPECT_EQ(image.get(gateBypass(ch)), 0) << ch;
    EXPECT_EQ(image.get(outEqGain(2, 4)), 7);
    // Leading zeros are read as decimal, so "0018" loads as 18.
    ASSERT_TRUE(writeAll(file("zeros.toa"), withValue("IN1 PEQ", "Gain1", "0018")));
    loadThroughMenu(file("zeros.toa"));
    EXPECT_EQ(image.get(inEqGain(0, 0)), 18);
}

TEST_F(TotalPreset, ABadValueLoadsTheRestAndNamesTheKey) {
    ParameterImage saved;
    saved.loadFactoryDefaults();
    // A changed output level shows that the rest of the file was still loaded.
    saved.set(outLevel(5), 70);
    Profile p = Profile::parse(saveTotalPreset(saved));
    p.set("OUT3 PEQ", "Gain5", "abc");
    // Two bad keys are planted: a value that is no number, and 90, which is above the 0..70 range
    // of FREQ5.
    p.set("OUT3 PEQ", "FREQ5", "90");
    ASSERT_TRUE(writeAll(file("bad.toa"), QByteArray::fromStdString(p.text())));
    poke().set(outEqGain(2, 4), 20);
    poke().set(outEqFreq(2, 4), 33);

    loadThroughMenu(file("bad.toa"));

    EXPECT_EQ(image.get(outLevel(5)), 70);
    // Both bad keys keep their values from before the load, 20 and 33.
    EXPECT_EQ(image.get(outEqGain(2, 4)), 20);
    EXPECT_EQ(image.get(outEqFreq(2, 4)), 33);
    ASSERT_EQ(notifier.shown.size(), 1);
    const QString text = notifier.shown[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("2 of its values")));
    EXPECT_TRUE(text.contains(QStringLiteral("OUT3 PEQ Gain5: \"abc\" is not a whole number 0..255")));
    EXPECT_TRUE(text.contains(QStringLiteral("OUT3 PEQ FREQ5: 90 is outside 0..70")));
    // The rest of the load went on as usual.
    EXPECT_FALSE(w->PicNote()->isHidden());
    EXPECT_TRUE(storeFrameOpen());
}

TEST_F(TotalPreset, SaveThenChangeThenLoadBringsTheSettingsBack) {
    // Three values are moved off the defaults, saved, changed again and loaded back. The image
    // must equal the saved copy, with no message shown.
    poke().set(outEqGain(4, 9), 3);
    poke().set(limThreshold(6), 90);
    poke().set(compRelease(2), 50);
    const ParameterImage saved = image;
    saveThroughMenu(file("round.toa"));
    poke().set(outEqGain(4, 9), 18);
    poke().set(limThreshold(6), 120);
    poke().set(compRelease(2), 1);
    notifier.shown.clear();
    loadThroughMenu(file("round.toa"));
    EXPECT_EQ(image, saved);
    EXPECT_TRUE(notifier.shown.isEmpty());
}

TEST_F(TotalPreset, APresetSavedAgainByNotepadLoadsWhole) {
    // saved by the panel, opened in Notepad and saved as UTF-8 (with its
    // byte-order mark) or as "Unicode" (UTF-16 little endian with its mark)
    poke().set(inEqGain(0, 0), 24);
    poke().set(gateThreshold(0), 40);
    poke().set(gateBypass(0), 0);
    const ParameterImage saved = image;
    const QByteArray text = presetText(saved);
    // After the FF FE mark, each byte is followed by a zero byte. This is UTF-16 little endian for
    // text whose bytes are all below 0x80.
    QByteArray utf16("\xFF\xFE", 2);
    for (const char c : text) {
        utf16 += c;
        utf16 += '\0';
    }
    // The UTF-8 case puts the EF BB BF mark in front of the same text.
    for (const QByteArray& bytes : {QByteArray("\xEF\xBB\xBF") + text, utf16}) {
        // Resetting to factory defaults before each load means that equality with saved proves the
        // file was read.
        poke().loadFactoryDefaults();
        ASSERT_TRUE(writeAll(file("notepad.toa"), bytes));
        notifier.shown.clear();
        loadThroughMenu(file("notepad.toa"));
        EXPECT_EQ(image, saved);
        // nothing missing, nothing set to zero: no message
        EXPECT_TRUE(notifier.shown.isEmpty()) << notifier.shown.value(0).text.toStdString();
    }
}

} // namespace
} // namespace qr
