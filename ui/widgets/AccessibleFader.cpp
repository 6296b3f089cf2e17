#include "ui/widgets/AccessibleFader.h"

#include "ui/widgets/Fader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace qr {

namespace {

class FaderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit FaderAccessible(Fader* fader) : QAccessibleWidget(fader, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Value:
        case QAccessible::Description:
            return fader()->valueLabel() ? fader()->valueLabel()->text() : QString::number(fader()->level());
        default: return QAccessibleWidget::text(t);
        }
    }

    QVariant currentValue() const override { return fader()->level(); }
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const int level = value.toInt(&ok);
        if (ok)
            fader()->requestLevel(level);
    }
    QVariant maximumValue() const override { return FaderGeometry::kMaxLevel; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << QAccessibleActionInterface::increaseAction()
                                                << QAccessibleActionInterface::decreaseAction();
    }
    void doAction(const QString& name) override {
        if (name == QAccessibleActionInterface::increaseAction())
            fader()->requestStep(1);
        else if (name == QAccessibleActionInterface::decreaseAction())
            fader()->requestStep(-1);
        else
            QAccessibleWidget::doAction(name);
    }

private:
    Fader* fader() const { return static_cast<Fader*>(widget()); }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* fader = qobject_cast<Fader*>(object))
        return new FaderAccessible(fader);
    return nullptr;
}

} // namespace

void installAccessibleFader() {
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    (void)installed;
}

} // namespace qr
