#include "ui/services/Notifier.h"

#include <QMessageBox>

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

} // namespace qr
