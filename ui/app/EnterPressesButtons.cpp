/*
 * Catches an application-wide Return or Enter on a focused push or tool button outside a dialog.
 * It sends that button a Space event of the same type instead and swallows the original key; every
 * other event passes on.
 */
#include "ui/app/EnterPressesButtons.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace qr {

bool EnterPressesButtons::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) ||
        qobject_cast<QDialog*>(button->window()))
        return false;
    // Auto-repeats are swallowed so holding Enter does not press repeatedly.
    if (key->isAutoRepeat())
        return true;
    // Keeping the original type pairs a press with a release, as a real Space press does.
    QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(button, &space);
    return true;
}

} // namespace qr
