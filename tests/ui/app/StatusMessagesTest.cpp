/*
 * Checks the main window's status fields and its message log. Each status label must carry its
 * full text as tooltip and accessible description, have a separate non-empty accessible name, and
 * be framed. MessageLog takes a clock function and keeps time-stamped, trimmed lines up to
 * kMaxLines, skipping empty messages. The window feeds it attention messages, socket reports and
 * link status, and the Message log menu action opens a dialog with a selectable view and a copy
 * button. A last test checks that widenForTitle makes a message box wide enough for its title.
 */
#include "link/LinkSession.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/app/MessageLog.h"
#include "ui/services/Notifier.h"
#include "ui/widgets/StatusField.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace qr {
namespace {

class StatusMessages : public ::testing::Test, protected test::WindowRig {
protected:
    // Every test in this fixture starts with the window already open.
    StatusMessages() { open(); }
};

// Whatever a field shows can be read in full where the line cuts it off.
TEST_F(StatusMessages, EveryFieldsTooltipAndDescriptionAreItsOwnText) {
    const QString longText = QStringLiteral("The names in /home/someone/.config/qr5530/memory-names.json are "
                                            "ignored: not readable at character 17. Fix or remove the file.");
    // The steps below give all four fields a text: an attention message, a sent packet while
    // online, a socket error report and a link status.
    w->showAttention(longText);
    goOnline();
    session.SendOut(13, 1, 0, 70, 0);
    emit session.socketReported(LinkSession::SocketReport::Error, 9);
    w->LblLink()->setStatus(QStringLiteral("127.0.0.1:8233 · linked"));
    const struct {
        QLabel* field;
        const char* name;
    } fields[] = {{w->LblStatus(), "LblStatus"}, {w->Text2(), "Text2"}, {w->Label6(), "Label6"},
                  {w->LblLink(), "LblLink"}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(f.field->text().isEmpty());
        // With the tooltip equal to the text, a label that is cut off can still be read in full.
        EXPECT_EQ(f.field->toolTip(), f.field->text());
        EXPECT_EQ(f.field->accessibleDescription(), f.field->text());
        // its name says what the field is, not what it holds
        EXPECT_FALSE(f.field->accessibleName().isEmpty());
        EXPECT_NE(f.field->accessibleName(), f.field->text());
    }
    // The label keeps the whole long text rather than a shortened form.
    EXPECT_EQ(w->LblStatus()->text(), longText);
    // The fields are framed apart, so their texts do not run together.
    EXPECT_NE(w->LblStatus()->frameShape(), QFrame::NoFrame);
    EXPECT_NE(w->Label6()->frameShape(), QFrame::NoFrame);
    // Clearing the attention message empties LblStatus.
    w->showAttention(QString());
    // an empty field's tooltip says what the field is
    EXPECT_EQ(w->LblStatus()->toolTip(), w->LblStatus()->accessibleName());
}

TEST(MessageLogLines, AreTimeStampedInOrderAndLeaveOutClearedFields) {
    // The lambda captures now by reference, so moving now also moves the log's clock, and the
    // expected stamps can be written out exactly.
    QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
    MessageLog log([&] { return now; });
    log.add(QStringLiteral("first"));
    // An empty message adds no line.
    log.add(QString());
    // 61 seconds later the stamp is one minute and one second on. The spaces around "second" are
    // trimmed away.
    now = now.addSecs(61);
    log.add(QStringLiteral("  second  "));
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("2026-03-04 05:06:07  first"),
                                       QStringLiteral("2026-03-04 05:07:08  second")}));
    // kMaxLines further lines push out the oldest. The count stays at kMaxLines and even the first
    // line is now a "more" line.
    for (int i = 0; i < MessageLog::kMaxLines; ++i)
        log.add(QStringLiteral("more"));
    EXPECT_EQ(log.lines().size(), MessageLog::kMaxLines);
    EXPECT_TRUE(log.lines().first().endsWith(QStringLiteral("more")));
}

TEST_F(StatusMessages, TheLogRecordsMessagesAndLinkEventsAndCopiesThem) {
    MessageLog& log = *w->messageLog();
    // The window's first state is there from the start.
    ASSERT_FALSE(log.lines().isEmpty());
    EXPECT_TRUE(log.lines().first().endsWith(QStringLiteral("Link: no target · demonstration")));
    // Only lines added after this point are compared.
    const qsizetype before = log.lines().size();
    w->showAttention(QStringLiteral("Something to attend to."));
    emit session.socketReported(LinkSession::SocketReport::Error, 9);
    // Four events are sent, but a State report yields no line, so three lines are expected.
    emit session.socketReported(LinkSession::SocketReport::State, 0); // a bare number is no message
    w->LblLink()->setStatus(QStringLiteral("linked"));
    const QStringList lines = log.lines().mid(before);
    ASSERT_EQ(lines.size(), 3) << log.text().toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("  Something to attend to.")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("  sckError  9 错误")));
    // A link status line is prefixed by the field's caption and a colon.
    EXPECT_TRUE(lines[2].endsWith(w->LblLink()->caption() + QStringLiteral(": linked")));

    // Menu → Message log… shows it, selectable, with a button that copies it.
    ASSERT_NE(w->menuMessageLog(), nullptr);
    w->menuMessageLog()->trigger();
    QDialog* dialog = log.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The dialog's view and button are found by their object names.
    auto* view = dialog->findChild<QPlainTextEdit*>(QStringLiteral("MessageLogText"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->toPlainText(), log.text());
    EXPECT_TRUE(view->textInteractionFlags() & Qt::TextSelectableByMouse);
    // While the dialog is open, its view follows each new line as it is logged.
    w->showAttention(QStringLiteral("A later one."));
    EXPECT_TRUE(view->toPlainText().endsWith(QStringLiteral("  A later one.")));
    auto* copy = dialog->findChild<QPushButton*>(QStringLiteral("MessageLogCopy"));
    ASSERT_NE(copy, nullptr);
    // Clearing the clipboard first ensures that the text compared below came from the button.
    QGuiApplication::clipboard()->clear();
    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), log.text());
    dialog->close();
}

TEST(MessageBoxWidth, AShortBoxIsWideEnoughForItsTitle) {
    for (const QString& title : {QStringLiteral("QR5530"), QStringLiteral("A rather longer title of a box")}) {
        QMessageBox box(QMessageBox::Information, title, QStringLiteral("success!"), QMessageBox::Ok);
        widenForTitle(box);
        // The box's size hint must reach boxWidthForTitle for both a short and a long title, and
        // that width must exceed the title's own pixel width in the box's font.
        EXPECT_GE(box.sizeHint().width(), boxWidthForTitle(title)) << title.toStdString();
        EXPECT_GT(boxWidthForTitle(title), QFontMetrics(box.font()).horizontalAdvance(title));
    }
}

} // namespace
} // namespace qr
