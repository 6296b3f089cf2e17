#include "ui/widgets/AccessibleWidgets.h"

#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace qr {

namespace {

class DialAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit DialAccessible(msDial* dial) : QAccessibleWidget(dial, QAccessible::Dial) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Value: return QString::number(dial()->Value());
        case QAccessible::Description: {
            const QString d = dial()->accessibleDescription();
            return d.isEmpty() ? dial()->toolTipText() : d;
        }
        default: return QAccessibleWidget::text(t);
        }
    }

    QVariant currentValue() const override { return dial()->Value(); }
    // As the user's turn: DialChange reaches the owner's handler.
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const int target = value.toInt(&ok);
        if (ok)
            dial()->turn(target - dial()->Value());
    }
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames()
               << QAccessibleActionInterface::increaseAction()
               << QAccessibleActionInterface::decreaseAction();
    }
    void doAction(const QString& name) override {
        if (name == QAccessibleActionInterface::increaseAction())
            dial()->turn(1);
        else if (name == QAccessibleActionInterface::decreaseAction())
            dial()->turn(-1);
        else
            QAccessibleWidget::doAction(name);
    }

private:
    msDial* dial() const { return static_cast<msDial*>(widget()); }
};

class PictureButtonAccessible : public QAccessibleWidget {
public:
    explicit PictureButtonAccessible(PictureButton* b) : QAccessibleWidget(b, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = button()->accessibleName();
            return name.isEmpty() ? button()->text() : name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isTwoState()) {
            s.checkable = true;
            s.checked = button()->showsPressedPicture();
            s.pressed = s.checked;
        }
        return s;
    }

    QStringList actionNames() const override {
        return QStringList(QAccessibleActionInterface::pressAction())
               << QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == QAccessibleActionInterface::pressAction() ||
            name == QAccessibleActionInterface::toggleAction()) {
            if (button()->isEnabled())
                button()->click();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

private:
    PictureButton* button() const { return static_cast<PictureButton*>(widget()); }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* dial = qobject_cast<msDial*>(object))
        return new DialAccessible(dial);
    if (auto* button = qobject_cast<PictureButton*>(object))
        return new PictureButtonAccessible(button);
    return nullptr;
}

} // namespace

void installAccessibleWidgets() {
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    (void)installed;
}

} // namespace qr
