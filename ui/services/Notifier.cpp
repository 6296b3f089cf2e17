/*
 * Shows the program's modal boxes: plain messages, OK/Cancel questions, a form of text fields and
 * a list of tick boxes with buttons of the caller's choosing. Each box is parented to parent_ and
 * titled kTitle when given no title. Message boxes get an extra spacer row so the title bar has
 * room for the whole title. The two asking dialogs are built by hand on a QVBoxLayout and return
 * answers through the pointers passed in: always for ticks, and for texts only on acceptance.
 */
#include "ui/services/Notifier.h"

#include <QApplication>
#include <QDialog>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace qr {

namespace {
// A box with no title of its own shows the program's short name, given
// here rather than through the application's display name, which the
// window system would append to every window title.
QString titleOrAppName(const QString& title) { return title.isEmpty() ? kTitle : title; }
} // namespace

int boxWidthForTitle(const QString& title) {
    // The window system draws the title beside an icon and three buttons;
    // room for those, generously, so that a short box's title is not cut.
    constexpr int kTitleBarControls = 200;
    const QFontMetrics metrics(QApplication::font());
    // For example, a title 120 pixels wide in the application font asks for 320.
    return metrics.horizontalAdvance(title) + kTitleBarControls;
}

void widenForTitle(QMessageBox& box) {
    // QMessageBox lays itself out in a grid; a box with any other layout is left as it is.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    // A zero-height spacer spanning every column of a new last row raises only the box's minimum
    // width.
    grid->addItem(new QSpacerItem(boxWidthForTitle(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void MessageBoxNotifier::message(const QString& text, Icon icon, const QString& title) {
    QMessageBox box(icon == Icon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
                    titleOrAppName(title), text, QMessageBox::Ok, parent_);
    widenForTitle(box);
    box.exec();
}

bool MessageBoxNotifier::question(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, titleOrAppName(title), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parent_);
    // Enter answers OK.
    box.setDefaultButton(QMessageBox::Ok);
    widenForTitle(box);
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
        // value(i) gives an empty string where values is shorter than labels, so every field gets
        // a start text; values must not be null.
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
    // The first field's text is selected so that typing replaces it.
    if (!edits.isEmpty())
        edits.front()->selectAll();
    // On cancel, values is left as the caller gave it.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QStringList out;
    for (QLineEdit* edit : edits)
        out << edit->text();
    *values = out;
    return true;
}

int MessageBoxNotifier::askTicks(const QString& text, const QStringList& items, QList<bool>* ticks,
                                 const QStringList& buttons, const QString& title) {
    QDialog dialog(parent_);
    dialog.setWindowTitle(titleOrAppName(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* prompt = new QLabel(text, &dialog);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    QList<QCheckBox*> boxes;
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* box = new QCheckBox(items[i], &dialog);
        box->setChecked(ticks->value(i));
        layout->addWidget(box);
        boxes << box;
    }
    auto* row = new QDialogButtonBox(&dialog);
    // Only a button's click sets this, so it stays -1 when the dialog is closed another way.
    int pressed = -1;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QPushButton* b = row->addButton(buttons[i], QDialogButtonBox::ActionRole);
        if (i == 0)
            b->setDefault(true);
        // The lambda captures dialog and pressed by reference; both live until this call returns,
        // and exec below runs the whole dialog within it.
        QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, &pressed, i] {
            pressed = static_cast<int>(i);
            dialog.accept();
        });
    }
    layout->addWidget(row);
    // The result of exec is not read, because pressed already tells which button ended the dialog.
    dialog.exec();
    QList<bool> out;
    for (QCheckBox* box : boxes)
        out << box->isChecked();
    *ticks = out;
    return pressed;
}

} // namespace qr
