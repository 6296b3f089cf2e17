/*
 * Draws a rounded button whose colours and text come from the PictureHolder it was last given, or
 * from the palette while it has none. The holder's address is the button's state: setPictureOf
 * swaps it, and callers test it by comparing addresses. Because only that address is kept, a
 * holder must outlive every button showing it. setPressedHolder or setTabOf sets a pressed holder,
 * and while one is set, each setPictureOf raises an accessibility state change: checked and
 * pressed for a two-state button, selected for a tab.
 */
#include "ui/widgets/PictureButton.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace qr {

// Strong focus lets both Tab and a click give the button focus, which the Enter handling and the
// dotted focus ring depend on.
PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

// The holder's text is the source key in the "Pictures" context, so a text with no translation
// comes back unchanged.
QString PictureButton::shownText(const PictureHolder& holder) {
    // The holders are made before any translation is installed: their
    // texts are translated where they are shown.
    return QCoreApplication::translate("Pictures", holder.text.toUtf8().constData());
}

void PictureButton::setPictureOf(const PictureHolder& holder) {
    // A name the owner gave (such as "IN 3 mute") stays; otherwise the
    // button is named by the text its picture shows.
    const QString shown = shownText(holder);
    // The name follows the picture only while it is empty or still equals the translated text of
    // the previous holder, which is a name this method set. For example, "Mute" becomes "Unmute"
    // on a switch, but a name such as "IN 3 mute" stays.
    if (accessibleName().isEmpty() || (holder_ && accessibleName() == shownText(*holder_)))
        setAccessibleName(shown);
    // The holder is assigned only after the comparison above, which needs the old holder.
    holder_ = &holder;
    setText(shown);
    // The event names the state flags that may have changed, not their new values. It is raised on
    // every picture change while a pressed holder is set, whatever the new picture is.
    if (pressed_ && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.checked = !tab_;
        changed.pressed = !tab_;
        changed.selected = tab_;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void PictureButton::setPressedHolder(const PictureHolder* pressed) { pressed_ = pressed; }

// Passing null makes the button ordinary again: it clears the pressed holder and the tab flag. It
// also replaces any holder set by setPressedHolder.
void PictureButton::setTabOf(const PictureHolder* selected) {
    pressed_ = selected;
    tab_ = selected != nullptr;
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Any modifier other than the keypad one leaves the key to the base class. Auto-repeat is
    // skipped, so holding Enter clicks once. A disabled button still accepts the key, so the key
    // stops here.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
        if (isEnabled())
            click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QSize PictureButton::sizeHint() const {
    const QFontMetrics fm(font());
    // The padding is 14 px on each side and 7 px above and below. For example, a 60 px text in a
    // 16 px high font gives 88 × 30.
    return {fm.horizontalAdvance(text()) + 28, fm.height() + 14};
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1 px inset keeps the 1.2 px edge pen inside the widget.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const PictureHolder fallback{text(), palette().button().color(), palette().buttonText().color(),
                                 palette().mid().color()};
    const PictureHolder& look = holder_ ? *holder_ : fallback;
    QColor face = look.face;
    // A pressed face darkens by 120 and a dimmed face by a further 150, so both can apply at once.
    if (isDown())
        face = face.darker(120);
    const bool dim = !isEnabled() && dimmedWhenDisabled_;
    if (dim)
        face = face.darker(150);
    p.setPen(QPen(look.edge, 1.2));
    p.setBrush(face);
    p.drawRoundedRect(r, 4, 4);
    p.setPen(dim ? look.ink.darker(150) : look.ink);
    // The text is translated again at paint time rather than taken from text().
    p.drawText(r, Qt::AlignCenter, holder_ ? shownText(*holder_) : text());
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight().color(), 1.5, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // The focus ring sits 2.5 px inside the edge.
        p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), 3, 3);
    }
}

} // namespace qr
