/*
 * Bridges a widget's whole-number value to Qt's accessible value and action interfaces. Subclasses
 * supply the value, the range and the request calls, and this class turns reads, writes and
 * increase or decrease actions into those calls.
 */
#include "ui/widgets/AccessibleValueWidget.h"

#include <cmath>

namespace qr {

AccessibleValueWidget::AccessibleValueWidget(QWidget* widget, QAccessible::Role role, int maximum)
    : QAccessibleWidget(widget, role), maximum_(maximum) {}

void* AccessibleValueWidget::interface_cast(QAccessible::InterfaceType t) {
    // Hands out the value interface this class adds; every other kind is left to
    // QAccessibleWidget.
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QVariant AccessibleValueWidget::currentValue() const { return value(); }

void AccessibleValueWidget::setCurrentValue(const QVariant& value) {
    bool ok = false;
    const double target = value.toDouble(&ok);
    // A value that is not a number, or is NaN, is ignored, and the widget stays where it is.
    if (ok && !std::isnan(target))
        requestValue(target);
}

QVariant AccessibleValueWidget::maximumValue() const { return maximum(); }
QVariant AccessibleValueWidget::minimumValue() const { return minimum(); }
QVariant AccessibleValueWidget::minimumStepSize() const { return 1; }

QStringList AccessibleValueWidget::actionNames() const {
    return QAccessibleWidget::actionNames() << QAccessibleActionInterface::increaseAction()
                                            << QAccessibleActionInterface::decreaseAction();
}

void AccessibleValueWidget::doAction(const QString& name) {
    // Increase and decrease move one step each way; any other action falls back to
    // QAccessibleWidget.
    if (name == QAccessibleActionInterface::increaseAction())
        requestStep(1);
    else if (name == QAccessibleActionInterface::decreaseAction())
        requestStep(-1);
    else
        QAccessibleWidget::doAction(name);
}

} // namespace qr
