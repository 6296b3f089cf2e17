#include "ui/widgets/DialFocusGuard.h"

#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>

namespace qr {

void DialFocusGuard::install() {
    auto* app = QCoreApplication::instance();
    if (!app || app->findChild<DialFocusGuard*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new DialFocusGuard(app));
}

QWidget* DialFocusGuard::focusMoveTarget(QWidget* from, bool forward) {
    // The candidates Qt's own tab focus move takes.
    QWidget* const window = from->window();
    const auto takes = [window](QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isEnabled() &&
               w->isVisibleTo(window) && w->window() == window;
    };
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (takes(w))
            return w;
    }
    return nullptr;
}

bool DialFocusGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    bool forward = false;
    switch (key->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        forward = true;
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        break;
    default:
        return false;
    }
    // Exclusive buttons move the focus among themselves only.
    if (button->autoExclusive() || button->group())
        return false;
    // Arrows move the focus along a row of picture buttons, as Qt does, but
    // never from one onto a knob or onto another kind of control (an arrow
    // pressed after a click on a switch is meant for neither). Tab moves on.
    QWidget* const target = focusMoveTarget(button, forward);
    const bool ontoOtherKind = qobject_cast<PictureButton*>(button) && !qobject_cast<PictureButton*>(target);
    if (!qobject_cast<msDial*>(target) && !ontoOtherKind)
        return false;
    event->accept();
    return true;
}

} // namespace qr
