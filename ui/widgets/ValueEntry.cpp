/*
 * Provides one typed-value frame per window, made as a direct child of the window and reused for
 * every control in it. open finds or creates the frame, copies in the target, fills the line edit
 * with the stored step and places the frame beneath the control. The event filter on the edit
 * sends Enter to submit and Escape to cancel, and closes the frame when focus moves elsewhere in
 * the window. submit parses the text against the target's scale: unreadable text keeps the frame
 * open with a note, while a readable value closes it, hands the step to choose, and shows a
 * tooltip when the value was clamped.
 */
#include "ui/widgets/ValueEntry.h"

#include "core/scales/TypedValue.h"
#include "ui/widgets/ValueTexts.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace qr {

// The constructor is private and the frame starts hidden; only open shows it.
ValueEntry::ValueEntry(QWidget* window) : QFrame(window) {
    setObjectName(QStringLiteral("ValueEntry"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(2);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("ValueEntryText"));
    edit_->setAccessibleName(tr("Typed value"));
    edit_->setToolTip(tr("Enter sets the value, Escape leaves it as it is."));
    // Filtering the edit's events lets the frame act on Enter and Escape before the line edit
    // handles them.
    edit_->installEventFilter(this);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("ValueEntryNote"));
    note_->setWordWrap(true);
    note_->hide();
    column->addWidget(edit_);
    column->addWidget(note_);
    hide();
}

ValueEntry* ValueEntry::of(const QWidget* control) {
    if (!control)
        return nullptr;
    // Only direct children of the control's window are searched, so every control in one window
    // shares the same entry.
    return control->window()->findChild<ValueEntry*>(QString(), Qt::FindDirectChildrenOnly);
}

ValueEntry* ValueEntry::open(QWidget* control, Target target) {
    // Both functions are called later, and calling an empty std::function throws, so an incomplete
    // target opens nothing.
    if (!control || !target.stored || !target.choose)
        return nullptr;
    ValueEntry* entry = of(control);
    if (!entry)
        entry = new ValueEntry(control->window());
    // Reopening for another control retargets the same frame and drops the previous message and
    // note.
    entry->control_ = control;
    entry->target_ = std::move(target);
    entry->message_.clear();
    entry->note_->clear();
    entry->note_->hide();
    const Scale s = entry->target_.scale;
    const int step = entry->target_.stored();
    // The stored value, written so that Enter reads it back unchanged.
    entry->edit_->setText(scales::quantityOf(s) == scales::Quantity::Input ? QString::number(step)
                                                                            : valuetexts::valueText(s, step));
    entry->edit_->setAccessibleDescription(valuetexts::rangeText(s));
    entry->place();
    entry->show();
    entry->raise();
    // Focusing and then selecting all means the first key typed replaces the whole value.
    entry->edit_->setFocus(Qt::OtherFocusReason);
    entry->edit_->selectAll();
    return entry;
}

void ValueEntry::place() {
    QWidget* window = parentWidget();
    if (!window || !control_)
        return;
    // The width is at least 16 digit widths. For example, with a 7 px '0', a 42 px knob gets a 112
    // px entry.
    const int width = std::max(control_->width(), fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16);
    // The 6 px equals the layout's left and right margins of 3 px each.
    note_->setFixedWidth(width - 6);
    // adjustSize lets the word-wrapped note work out its height at the fixed width before the
    // frame takes its height from sizeHint.
    adjustSize();
    resize(width, sizeHint().height());
    // Under the control, inside the window; above it when there is no room.
    QPoint at = control_->mapTo(window, QPoint((control_->width() - width) / 2, control_->height()));
    if (at.y() + height() > window->height())
        at.setY(control_->mapTo(window, QPoint(0, 0)).y() - height());
    // The max with 0 keeps the upper bound from going below the lower one when the frame is wider
    // or taller than the window, as std::clamp requires.
    at.setX(std::clamp(at.x(), 0, std::max(0, window->width() - width)));
    at.setY(std::clamp(at.y(), 0, std::max(0, window->height() - height())));
    move(at);
}

bool ValueEntry::submit() {
    // If the control was deleted or the frame is hidden, nothing is chosen and the focus is left
    // where it is.
    if (!control_ || !isVisible()) {
        close(false);
        return false;
    }
    const QString text = edit_->text();
    const Scale s = target_.scale;
    const scales::TypedValue v = scales::parseTyped(s, text.toStdString());
    // Invalid text leaves the frame open. The note changes the frame's height, so it is placed
    // again, and the text is reselected for retyping.
    if (v.result == scales::TypedValue::Result::Invalid) {
        message_ = tr("\"%1\" is not a value of this control. %2").arg(text.trimmed(), valuetexts::expectedText(s));
        note_->setText(message_);
        note_->show();
        place();
        edit_->selectAll();
        return false;
    }
    message_.clear();
    // A clamped value reports v.step, the step parseTyped returned; a value in range leaves the
    // message empty.
    if (v.result == scales::TypedValue::Result::Below)
        message_ = tr("%1 is below the range (%2): set to %3.")
                       .arg(text.trimmed(), valuetexts::rangeText(s), valuetexts::valueText(s, v.step));
    else if (v.result == scales::TypedValue::Result::Above)
        message_ = tr("%1 is above the range (%2): set to %3.")
                       .arg(text.trimmed(), valuetexts::rangeText(s), valuetexts::valueText(s, v.step));
    // The entry is gone and the focus back on the control before the step
    // goes out.
    const QPointer<QWidget> control = control_;
    // Local copies are taken because choose may reopen the entry and replace target_ and control_
    // while it runs.
    const std::function<void(int)> choose = target_.choose;
    close(true);
    choose(v.step);
    // The clamping message appears only if the control survived choose and is still shown, at its
    // lower-left corner.
    if (!message_.isEmpty() && control && control->isVisible())
        QToolTip::showText(control->mapToGlobal(QPoint(0, control->height())), message_, control);
    return true;
}

void ValueEntry::cancel() { close(true); }

// Does nothing while hidden, so a later focus-out after Enter or Escape has no effect.
void ValueEntry::close(bool focusControl) {
    if (!isVisible())
        return;
    hide();
    if (focusControl && control_ && control_->isVisible())
        control_->setFocus(Qt::OtherFocusReason);
}

bool ValueEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Escape: cancel(); return true;
            case Qt::Key_Return:
            case Qt::Key_Enter: submit(); return true;
            default: break;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // A click elsewhere in the window leaves the value as it was; a
            // switch to another window or a menu keeps the entry.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // The focus-out event is still passed on below, so the edit handles it as usual.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
                close(false);
        }
    }
    // Enter and Escape are consumed above; every other event goes to the base filter.
    return QFrame::eventFilter(watched, event);
}

} // namespace qr
