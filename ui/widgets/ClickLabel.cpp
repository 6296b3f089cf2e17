/*
 * Gives ClickLabel its click behaviour and what assistive tools see of it. A left release inside
 * the label, or Space, Return or Enter while it has the focus, emits clicked. The first label
 * built installs a factory that gives each ClickLabel a ClickLabelAccessible. That object asks the
 * label for its role, name and checked state on every query, so it follows setTickBox and
 * setTicked with no copy to keep in step. setTicked also sends a state-change event, so tools
 * already watching hear of the change.
 */
#include "ui/widgets/ClickLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace qr {

namespace {

// A clickable label is a button, or a check box when it is a tick box, for
// assistive tools as for the hand: labels would read as plain text.
class ClickLabelAccessible : public QAccessibleWidget {
public:
    explicit ClickLabelAccessible(ClickLabel* label) : QAccessibleWidget(label, QAccessible::Button) {}

    // The role is asked anew each time, so a label made a tick box after it was built still turns
    // into a check box.
    QAccessible::Role role() const override {
        return label()->isTickBox() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = label()->accessibleName();
            // With no accessible name set, the caption is read, so an unticked tick box has an
            // empty name.
            return name.isEmpty() ? label()->text() : name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (label()->isTickBox()) {
            s.checkable = true;
            s.checked = label()->ticked();
        }
        return s;
    }

    QStringList actionNames() const override {
        QStringList names{QAccessibleActionInterface::pressAction()};
        if (label()->isTickBox())
            names << QAccessibleActionInterface::toggleAction();
        return names;
    }

    // Both actions only emit clicked. The owner decides what a click does, including whether to
    // call setTicked.
    void doAction(const QString& name) override {
        if ((name == QAccessibleActionInterface::pressAction() || name == QAccessibleActionInterface::toggleAction()) &&
            label()->isEnabled())
            emit label()->clicked();
    }

private:
    ClickLabel* label() const { return static_cast<ClickLabel*>(widget()); }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* label = qobject_cast<ClickLabel*>(object))
        return new ClickLabelAccessible(label);
    return nullptr;
}

} // namespace

ClickLabel::ClickLabel(QWidget* parent) : ClickLabel(QString(), parent) {}

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // The function-local static runs its lambda once per process, so only the first label built,
    // through either constructor, installs the factory.
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    (void)installed;
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::setTickBox(const QString& tick) { tick_ = tick; }

void ClickLabel::setTicked(bool on) {
    // A label that is not a tick box, or one already in the asked state, returns before its text
    // changes or any event is sent.
    if (!isTickBox() || on == ticked())
        return;
    setText(on ? tick_ : QString());
    // Only the checked flag is set, which tells tools that this state alone changed.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

// Emitting on release, and only inside the label, lets the user back out by moving off the label
// before letting go.
void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
    // These keys are taken here and not handed to QLabel, so the keyboard click works like the
    // mouse one.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace qr
