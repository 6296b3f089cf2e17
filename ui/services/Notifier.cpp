#include "ui/services/Notifier.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace qr {

namespace {
// A box with no title of its own shows the program's short name, given
// here rather than through the application's display name, which the
// window system would append to every window title.
QString titleOrAppName(const QString& title) { return title.isEmpty() ? kTitle : title; }
} // namespace

void MessageBoxNotifier::message(const QString& text, Icon icon, const QString& title) {
    QMessageBox box(icon == Icon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
                    titleOrAppName(title), text, QMessageBox::Ok, parent_);
    box.exec();
}

bool MessageBoxNotifier::question(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, titleOrAppName(title), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parent_);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

bool MessageBoxNotifier::askTexts(const QString& text, const QStringList& labels, QStringList* values,
                                  const QString& title) {
    QDialog dialog(parent_);
    dialog.setWindowTitle(titleOrAppName(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* prompt = new QLabel(text, &dialog);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    auto* form = new QFormLayout;
    QList<QLineEdit*> edits;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        auto* edit = new QLineEdit(values->value(i), &dialog);
        edit->setAccessibleName(labels[i]);
        form->addRow(labels[i], edit);
        edits << edit;
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (!edits.isEmpty())
        edits.front()->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QStringList out;
    for (QLineEdit* edit : edits)
        out << edit->text();
    *values = out;
    return true;
}

} // namespace qr
