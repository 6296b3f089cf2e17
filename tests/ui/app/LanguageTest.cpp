/*
 * Checks that once the English translation is installed, nothing the main window or its panels
 * show contains Chinese characters. That covers widgets, menus, message boxes, status fields and
 * file-dialog captions. It also checks that the translation file is complete and compiled into the
 * program, how a language is chosen from arguments and settings, and that without a choice the
 * Chinese texts stay. hasCjk classifies single characters, shownTexts gathers every visible or
 * accessible string of a widget tree, and withCjk reduces a list to the offending strings so a
 * failed expectation prints them. The English helper installs English when built and reinstalls
 * Chinese when destroyed, so later tests start from Chinese again.
 */
#include "core/model/ParameterImage.h"
#include "link/Discovery.h"
#include "tests/support/Bytes.h"
#include "tests/support/LoopbackUnits.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/editors/ChannelCopy.h"
#include "ui/editors/ChannelCopyBar.h"
#include "ui/editors/EqImport.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/panels/DeviceSettingsPanel.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/panels/UtilitiesPanel.h"
#include "ui/services/Language.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace qr {
namespace {

// Chinese characters, their punctuation and the full-width forms.
bool hasCjk(const QString& text) {
    // Walks UTF-16 code units, so a character beyond the Basic Multilingual Plane arrives as two
    // surrogate halves and never matches. A full-width question mark, U+FF1F, falls in the last
    // range.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    // An empty text has nothing to match and counts as free of Chinese.
    return false;
}

// Every text a widget tree shows or tells an assistive tool: captions,
// titles, tooltips, names, list items, menu items.
QStringList shownTexts(QWidget* root) {
    QStringList out;
    // findChildren searches the whole tree recursively but leaves out the root itself, which is
    // why the root is prepended so its own title and tooltip are checked too.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        for (const char* property : {"text", "title", "placeholderText", "windowTitle", "toolTip", "statusTip",
                                     "whatsThis", "accessibleName", "accessibleDescription"}) {
            // A property that converts to text, such as a caption or tooltip, is collected as a
            // string; the rest are skipped by canConvert.
            const QVariant v = w->property(property);
            if (v.canConvert<QString>())
                out << v.toString();
        }
        // Combo box entries are not properties, so each item text is read separately.
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                out << combo->itemText(i);
        }
    }
    // Actions are not widgets, so menu entries and toolbar texts are only reached through this
    // second search.
    for (QAction* a : root->findChildren<QAction*>()) {
        // The language menu names Chinese in its own words, whatever is shown.
        if (a->objectName() == QStringLiteral("menuLanguage_zh"))
            continue;
        // Collects four texts for each action, because a menu shows its text while toolbars and
        // status lines may show the others.
        out << a->text() << a->toolTip() << a->iconText() << a->statusTip();
    }
    return out;
}

// The texts with Chinese in them, one a line; empty when there are none.
std::string withCjk(const QStringList& texts) {
    QStringList out;
    for (const QString& t : texts) {
        if (hasCjk(t))
            out << t;
    }
    // Joined with newlines so that a failing EXPECT_EQ against "" prints each Chinese text on its
    // own line.
    return out.join(QLatin1Char('\n')).toStdString();
}

// The English translation as the program installs it.
class English {
public:
    // EXPECT_TRUE records a failure without stopping the test, so the window is still built if
    // installing fails.
    English() { EXPECT_TRUE(language::install(language::kEnglish)); }
    // Restores Chinese so that tests run afterwards, such as the language-choice test, see Chinese
    // as the installed language.
    ~English() { language::install(language::kChinese); }
};

// The window in English, linked over a fake serial port.
class EnglishWindow : public ::testing::Test, protected test::WindowRig {
protected:
    // Runs after the English member is built, so the window opened here takes English texts; the
    // single port gives it a serial target to link on.
    EnglishWindow() {
        FrmMain::Options options;
        options.ports = QStringList{QStringLiteral("ttyUSB0")};
        open(options);
    }
    // The status line's fields and every box so far.
    QStringList statusAndBoxes() const {
        // Gathers the notifier's recorded texts and then each recorded box's title.
        QStringList out = notifier.texts();
        for (const auto& s : notifier.shown)
            out << s.title;
        // The three status fields and the caption, which carry the link and wait messages.
        out << w->LblStatus()->text() << w->Label6()->text() << w->LblLink()->text() << w->windowTitle();
        return out;
    }
    // Fires the wait timer by hand up to n times, stopping as soon as it is no longer active, so a
    // wait ends without real time passing.
    void tick(int n = 20) {
        for (int i = 0; i < n && session.Timer3()->isActive(); ++i)
            session.Timer3_Timer();
    }
    OverviewPanel& overview() { return *w->PicConfigure(); }

    English english; // before the window, which takes its texts when it is built
};

TEST_F(EnglishWindow, NoWidgetMenuOrCaptionShowsChinese) {
    // Before any answer the window is in demonstration mode.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QR5530 control panel V2.1 -- demonstration mode"));
    serial.receive(test::kLinkAnswerBytes);
    w->show();
    // Each member-function pointer opens one panel; after each, the whole window tree is checked,
    // so texts only built when a panel is shown are covered too.
    for (auto open : {&FrmMain::ImgOver_Click, &FrmMain::ImgMasterI_Click, &FrmMain::ImgFilterin_Click,
                      &FrmMain::ImgMatrix_Click, &FrmMain::ImgPEQ_Click, &FrmMain::ImgMasterO_Click,
                      &FrmMain::ImgUtilities_Click}) {
        (w.get()->*open)();
        EXPECT_EQ(withCjk(shownTexts(w.get())), "");
    }
    // Receiving the link answer switched the caption from demonstration to linked.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QR5530 control panel V1.0 -- linked to the unit"));
}

TEST_F(EnglishWindow, StoreRecallAndTheirWaitsSpeakEnglish) {
    serial.receive(test::kLinkAnswerBytes);
    overview().ToggleStore();
    // Memory buttons count from zero: index 2 asks about memory 3.
    overview().ImgNumber_Click(2);
    EXPECT_EQ(notifier.shown.last().text, QStringLiteral("Store the panel's settings into memory 3 of the unit?"));
    EXPECT_EQ(withCjk(shownTexts(overview().PicDialog())), "");
    // The acknowledgement followed by tick lets the store's wait end on its answer.
    serial.receive(test::kStoreAckBytes);
    tick();
    // unconfirmed
    overview().ToggleStore();
    // Index 4 is mode 5; with no acknowledgement sent, tick runs the wait out and the status line
    // reports the unconfirmed store.
    overview().ImgNumber_Click(4);
    tick();
    EXPECT_EQ(w->LblStatus()->text(), QStringLiteral("The unit did not confirm the store of mode 5."));

    overview().ToggleRecall();
    overview().ImgNumber_Click(3);
    // Index 3 maps to memory 4 in the recall question.
    EXPECT_EQ(notifier.shown.last().text, QStringLiteral("Recall memory 4? Its settings replace the panel's."));
    tick();
    // a recall whose wait the user ends
    overview().ToggleRecall();
    overview().ImgNumber_Click(5);
    overview().CancelWait_Click();
    // a recall answered, one with a bad checksum, and an update timed out
    overview().ToggleRecall();
    overview().ImgNumber_Click(6);
    ParameterImage unit;
    unit.loadFactoryDefaults();
    serial.receive(test::imageFrameOf(unit));
    tick();
    overview().ToggleRecall();
    overview().ImgNumber_Click(7);
    serial.receive(test::imageFrameOf(unit, 1));
    tick();
    overview().ImgGetData_MouseUp();
    tick();
    // The scenarios above must have raised at least eight boxes, so the check for Chinese below is
    // not made on an empty list.
    EXPECT_GE(notifier.shown.size(), 8);
    EXPECT_EQ(withCjk(statusAndBoxes()), "");
}

TEST_F(EnglishWindow, ALostLinkAndAnUnansweredLinkSpeakEnglish) {
    serial.receive(test::kLinkAnswerBytes);
    // The injected serial error ends the link, and the status line must say so in English.
    serial.injectError();
    EXPECT_TRUE(w->LblStatus()->text().startsWith(QStringLiteral("Link to the unit lost")));
    EXPECT_EQ(withCjk(statusAndBoxes()), "");
    w->ImgLink_Click();
    // Firing the probe timer by hand stands for the unanswered link probe, producing its
    // explanation at once.
    session.Timer1_Timer();
    // the socket's messages too
    for (auto report : {LinkSession::SocketReport::Closed, LinkSession::SocketReport::Connected,
                        LinkSession::SocketReport::Error, LinkSession::SocketReport::Failed}) {
        // Each socket report is emitted straight into the session with code 0, and the resulting
        // status text is checked after each one.
        emit session.socketReported(report, 0);
        EXPECT_EQ(withCjk(statusAndBoxes()), "");
    }
}

TEST_F(EnglishWindow, ACopyAndAnImportSpeakEnglish) {
    goOnline();
    w->show();
    w->ImgPEQ_Click();
    ChannelCopyBar& bar = *w->PicPEQ()->copyBar();
    // Opening the chooser builds its dialog, whose texts are checked before a target is ticked.
    bar.copyButton()->click();
    EXPECT_EQ(withCjk(shownTexts(bar.chooser())), "");
    bar.target(1)->setChecked(true);
    bar.copyTicked();
    EXPECT_EQ(withCjk(shownTexts(w.get())), "");
    // Steps the copy's pacing timer by hand, at most 2000 times, until the copy stops running.
    for (int i = 0; i < 2000 && bar.copy().running(); ++i)
        owner.job().PaceTimer_Timer();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("room.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two filter lines are written to the import file.
    f.write("Filter 1: ON PK Fc 100 Hz Gain -4.0 dB Q 1.00\nFilter 2: ON LSC Fc 80 Hz Gain 3.0 dB Q 0.71\n");
    f.close();
    // The rig's file chooser answers with this path instead of asking the user.
    chooser.answer = path;
    w->PicPEQ()->importButton()->click();
    ASSERT_NE(w->eqImport()->previewDialog(), nullptr);
    EXPECT_EQ(withCjk(shownTexts(w->eqImport()->previewDialog())), "");
    // Accepting the preview applies the import, which is then paced to its end the same way.
    w->eqImport()->previewDialog()->buttons()->button(QDialogButtonBox::Ok)->click();
    for (int i = 0; i < 2000 && bar.copy().running(); ++i)
        owner.job().PaceTimer_Timer();
    // a file that is no filter file, and the file dialogs' captions
    chooser.answer = dir.filePath(QStringLiteral("missing.txt"));
    w->PicPEQ()->importButton()->click();
    // Both menu commands open file dialogs through the rig's chooser, which records each dialog's
    // title and filter for the loop below.
    w->menuSaveTotal_Click();
    w->menuLoadTotal_Click();
    for (const auto& s : chooser.shown)
        EXPECT_EQ(withCjk({s.spec.title, s.spec.filter}), "");
    EXPECT_EQ(withCjk(statusAndBoxes()), "");
}

// A scan and SET on the Utilities panel, units answering on loopback.
TEST(EnglishUtilities, ScanAndSetSpeakEnglish) {
    // Installed before the panel is built, and restored to Chinese when the test ends.
    English english;
    test::LoopbackUnit hub(QStringLiteral("127.0.0.2"));
    Discovery discovery(test::loopbackOptions(hub));
    test::RecordingNotifier notifier;
    UtilitiesPanel panel(discovery, notifier);
    panel.ImgScan_Click();
    ASSERT_TRUE(discovery.Scanning());
    const NetRecord unit = test::unitRecord(1, {192, 168, 1, 7});
    // Two unit answers arrive, from two different loopback addresses, and Timer6 is then fired by
    // hand.
    discovery.Winsock2_DataArrival(test::datagramOf(unit), QHostAddress(QStringLiteral("127.0.0.2")));
    discovery.Winsock2_DataArrival(test::datagramOf(test::unitRecord(2, {192, 168, 2, 9})),
                                   QHostAddress(QStringLiteral("127.0.2.4")));
    discovery.Timer6_Timer();
    panel.Label41_Click(0);
    panel.PicMsg()->LblEdit_Click(0);
    // Field 1 receives a new address before the second edit click.
    panel.PicMsg()->TxtEdit(1)->setText(QStringLiteral("127.0.2.70"));
    panel.PicMsg()->LblEdit_Click(1);
    EXPECT_EQ(withCjk(shownTexts(&panel)), "");
    EXPECT_EQ(withCjk(notifier.texts()), "");
    // At least one box must have been raised, so the empty Chinese check on the notifier means
    // something.
    EXPECT_FALSE(notifier.shown.isEmpty());
}

// The translation file: every text has its finished English form.
TEST(EnglishTranslation, EveryMessageHasAFinishedEnglishFormWithoutChinese) {
    // The path of the translation source file is set by the build as QR_TRANSLATION_TS.
    QFile file(QStringLiteral(QR_TRANSLATION_TS));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context, source;
    int messages = 0;
    QStringList problems;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The context's name element comes before its messages, so context is set before their
        // sources and translations are read.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            ++messages;
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // Qt Linguist marks unfinished, vanished or obsolete entries with a type attribute;
            // any such mark counts as a problem.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            if (!type.isEmpty())
                problems << context + QStringLiteral(": ") + source + QStringLiteral(" is ") + type;
            // IncludeChildElements also takes the text of nested numerus forms, so plural entries
            // are checked too.
            const QString english = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (english.trimmed().isEmpty() || hasCjk(english))
                problems << context + QStringLiteral(": ") + source + QStringLiteral(" -> ") + english;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Requiring more than 150 messages keeps a wrong or truncated file from passing with no
    // problems found.
    EXPECT_GT(messages, 150);
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}

TEST(EnglishTranslation, IsCompiledIntoTheProgram) {
    QTranslator translator;
    // The compiled translation is loaded from the Qt resource path, so this passes only if it is
    // built into the program.
    ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/qr5530_en.qm")));
    // The lookup uses the namespaced class name as the context, and the Chinese source text
    // exactly as written.
    EXPECT_EQ(translator.translate("qr::OverviewPanel", "你确定上传模式 %1吗？"),
              QStringLiteral("Recall memory %1? Its settings replace the panel's."));
}

TEST(LanguageChoice, ArgumentsSettingsAndInstall) {
    struct Case {
        QStringList args;
        QString value;
        bool given;
    };
    // Cases in order: no option gives nothing; the value may be a separate argument or joined with
    // "="; a bare flag counts as given with an empty value; an unknown value is returned as typed
    // and later arguments are ignored; and an option after "--" is not read at all.
    const Case cases[] = {
        {{QStringLiteral("qr5530-panel")}, QString(), false},
        {{QStringLiteral("qr5530-panel"), QStringLiteral("--language"), QStringLiteral("en")}, QStringLiteral("en"), true},
        {{QStringLiteral("qr5530-panel"), QStringLiteral("--language=zh")}, QStringLiteral("zh"), true},
        {{QStringLiteral("qr5530-panel"), QStringLiteral("--language")}, QString(), true},
        {{QStringLiteral("qr5530-panel"), QStringLiteral("--language=fr"), QStringLiteral("--target"),
          QStringLiteral("127.0.0.2")},
         QStringLiteral("fr"), true},
        {{QStringLiteral("qr5530-panel"), QStringLiteral("--"), QStringLiteral("--language=en")}, QString(), false},
    };
    for (const Case& c : cases) {
        // Seeded with the opposite of the expected value, so the test fails unless fromArguments
        // writes the flag.
        bool given = !c.given;
        EXPECT_EQ(language::fromArguments(c.args, &given), c.value) << c.args.join(' ').toStdString();
        EXPECT_EQ(given, c.given) << c.args.join(' ').toStdString();
    }
    // An unknown language fails to install and leaves Chinese in place.
    EXPECT_FALSE(language::install(QStringLiteral("fr")));
    EXPECT_EQ(language::installed(), language::kChinese);

    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    EXPECT_EQ(language::remembered(&settings), QString());
    language::remember(&settings, QStringLiteral("fr"));
    // Remembering an unknown language leaves nothing that reads back.
    EXPECT_EQ(language::remembered(&settings), QString());
    language::remember(&settings, language::kEnglish);
    EXPECT_EQ(language::remembered(&settings), language::kEnglish);
    // A stored value that is no known language, written straight under the same key, reads back as
    // empty.
    settings.setValue(QStringLiteral("ui/language"), QStringLiteral("xx"));
    EXPECT_EQ(language::remembered(&settings), QString());
}

// Without a choice the window keeps the unit's own texts; the menu's
// choice is remembered for the next start and said so in a box.
class DefaultLanguage : public ::testing::Test, protected test::WindowRig {};

TEST_F(DefaultLanguage, TheUnitsTextsStayAndTheMenuRemembersTheChoice) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    FrmMain::Options options;
    options.settings = &settings;
    open(options);
    // No argument and nothing in the settings leave Chinese installed.
    EXPECT_EQ(language::installed(), language::kChinese);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QR5530管理软件 V2.1--演示模式"));
    goOnline(); // a store asks only while linked
    w->PicConfigure()->ToggleStore();
    w->PicConfigure()->ImgNumber_Click(2);
    // Index 2 again asks about mode 3, this time in Chinese.
    EXPECT_EQ(notifier.shown.last().text, QStringLiteral("你确定下载模式 3吗？"));
    w->PicConfigure()->CancelWait_Click();

    QMenu* menu = w->menuLanguage();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    // The first of the two entries, Chinese, is checked as the current language.
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    const qsizetype boxes = notifier.shown.size();
    // Choosing English only writes "en" under ui/language and raises one box mentioning the next
    // start.
    menu->actions()[1]->trigger();
    EXPECT_EQ(settings.value(QStringLiteral("ui/language")).toString(), QStringLiteral("en"));
    ASSERT_EQ(notifier.shown.size(), boxes + 1);
    EXPECT_TRUE(notifier.shown.last().text.contains(QStringLiteral("next start")));
    // nothing changes until then
    EXPECT_EQ(language::installed(), language::kChinese);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QR5530管理软件 V2.1--演示模式"));
    // Choosing the first entry stores "zh" again.
    menu->actions()[0]->trigger();
    EXPECT_EQ(settings.value(QStringLiteral("ui/language")).toString(), QStringLiteral("zh"));
    w.reset(); // it writes its place into the settings
}

// One message at a time on the status line.
TEST_F(DefaultLanguage, TheStatusLineShowsOneMessageAtATime) {
    FrmMain::Options options;
    options.ports = QStringList{QStringLiteral("ttyUSB0")};
    open(options);
    serial.receive(test::kLinkAnswerBytes);
    // A Connected report shows its message in Label6.
    emit session.socketReported(LinkSession::SocketReport::Connected, 0);
    EXPECT_FALSE(w->Label6()->isHidden());
    w->PicConfigure()->ToggleStore();
    // Index 1 is mode 2; the loop below lets the wait run out unanswered.
    w->PicConfigure()->ImgNumber_Click(1);
    for (int i = 0; i < 20 && session.Timer3()->isActive(); ++i)
        session.Timer3_Timer();
    ASSERT_EQ(w->LblStatus()->text(), QStringLiteral("The unit did not confirm the store of mode 2."));
    // Lists the texts of whichever of the two status labels is visible and non-empty.
    const auto shown = [&] {
        QStringList out;
        for (QLabel* l : {w->LblStatus(), w->Label6()})
            if (!l->isHidden() && !l->text().isEmpty())
                out << l->text();
        return out;
    };
    // The store failure replaced the socket message, leaving only one text on the line.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("The unit did not confirm the store of mode 2.")});
    // the socket's next message waits behind it, and comes back once the
    // line is clear (a new link)
    emit session.socketReported(LinkSession::SocketReport::Connected, 0);
    // A second Connected report, and then a lost link, still leave one message showing.
    EXPECT_EQ(shown().size(), 1);
    serial.injectError();
    EXPECT_EQ(shown().size(), 1);
    w->ImgLink_Click();
    serial.receive(test::kLinkAnswerBytes);
    // After a new link the socket message returns, in Chinese because no language was chosen.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("网络开启成功，已连接控制板！  ")});
}

} // namespace
} // namespace qr
