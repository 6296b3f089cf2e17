/*
 * Shows each message or question as a modal QMessageBox on parent_, which blocks until the user
 * closes it. An empty title is replaced by the application's display name.
 */
#include "ui/app/Notifier.h"

#include <QApplication>
#include <QMessageBox>

namespace qr {

namespace {
QString titleOrAppName(const QString& title) {
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}
} // namespace

void MessageBoxNotifier::message(const QString& text, Icon icon, const QString& title) {
    // Any icon other than Information is shown with no icon.
    QMessageBox box(icon == Icon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
                    titleOrAppName(title), text, QMessageBox::Ok, parent_);
    box.exec();
}

bool MessageBoxNotifier::question(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, titleOrAppName(title), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parent_);
    box.setDefaultButton(QMessageBox::Ok);
    // Ok is the default; Cancel, or any other way of closing the box, gives false.
    return box.exec() == QMessageBox::Ok;
}

} // namespace qr
