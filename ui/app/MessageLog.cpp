/*
 * Keeps the run's messages as time-stamped lines, at most kMaxLines of them, and emits added for
 * each new one. The same lines go to a read-only view in a dialog that is built on first use. The
 * view is filled with the whole log when it is made, and each later add appends to it.
 */
#include "ui/app/MessageLog.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace qr {

MessageLog::MessageLog(std::function<QDateTime()> clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock)) {
    // Without a clock, each line takes the computer's local time.
    if (!clock_)
        clock_ = [] { return QDateTime::currentDateTime(); };
}

void MessageLog::add(const QString& text) {
    // A text of only whitespace trims to empty and adds nothing, and no signal is emitted.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // Each line is the time as year-month-day and hours:minutes:seconds, then two spaces, then the
    // trimmed text.
    const QString line = clock_().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + trimmed;
    lines_.append(line);
    // Each add grows the list by one, so dropping one oldest line keeps the size at kMaxLines.
    if (lines_.size() > kMaxLines)
        lines_.removeFirst();
    // view_ is null until the dialog exists and again after it is destroyed.
    if (view_)
        view_->appendPlainText(line);
    emit added(line);
}

void MessageLog::copy() const {
    // With no clipboard, nothing happens.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text());
}

QDialog* MessageLog::dialog() const { return dialog_; }

QDialog* MessageLog::showDialog(QWidget* parent) {
    // dialog_ is a QPointer, so a dialog deleted with its parent is built again on the next call.
    // Parent only counts for that first build.
    if (!dialog_) {
        dialog_ = new QDialog(parent);
        dialog_->setObjectName(QStringLiteral("MessageLogDialog"));
        dialog_->setWindowTitle(tr("Message log"));
        auto* layout = new QVBoxLayout(dialog_);
        view_ = new QPlainTextEdit(dialog_);
        view_->setObjectName(QStringLiteral("MessageLogText"));
        view_->setReadOnly(true);
        view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        view_->setAccessibleName(tr("Messages of this run, oldest first"));
        view_->setPlainText(text());
        layout->addWidget(view_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog_);
        QPushButton* copyAll = buttons->addButton(tr("Copy all"), QDialogButtonBox::ActionRole);
        copyAll->setObjectName(QStringLiteral("MessageLogCopy"));
        connect(copyAll, &QPushButton::clicked, this, &MessageLog::copy);
        // The Close button emits rejected.
        connect(buttons, &QDialogButtonBox::rejected, dialog_, &QDialog::close);
        layout->addWidget(buttons);
        dialog_->resize(640, 320);
        // view_ is a plain pointer, so it is cleared here, or add would write into a deleted
        // widget.
        connect(dialog_, &QObject::destroyed, this, [this] { view_ = nullptr; });
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    return dialog_;
}

} // namespace qr
