#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

namespace qr {

// What the accessible knob and fader share: a whole-number value from a
// minimum to a maximum, in steps of one, that a screen reader can read, set,
// increase and decrease, and a text that says the value with its unit. Setting and stepping go through the widget's own path, as
// the user's hand would, so its packet and labels follow.
class AccessibleValueWidget : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    AccessibleValueWidget(QWidget* widget, QAccessible::Role role, int maximum);

    void* interface_cast(QAccessible::InterfaceType t) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;

protected:
    virtual int value() const = 0;
    virtual int minimum() const { return 0; }
    virtual int maximum() const { return maximum_; }
    // A value asked for (any number, also between steps or beyond the ends).
    virtual void requestValue(double target) = 0;
    virtual void requestStep(int delta) = 0;

private:
    int maximum_;
};

} // namespace qr
