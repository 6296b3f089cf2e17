#include "ui/widgets/AccessibleWidgets.h"

#include "ui/widgets/AccessibleValueWidget.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace qr {

namespace {

class DialAccessible : public AccessibleValueWidget {
public:
    explicit DialAccessible(msDial* dial) : AccessibleValueWidget(dial, QAccessible::Dial, 100) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Value: return QString::number(dial()->Value());
        case QAccessible::Description: {
            const QString d = dial()->accessibleDescription();
            return d.isEmpty() ? dial()->toolTipText() : d;
        }
        default: return AccessibleValueWidget::text(t);
        }
    }

protected:
    int value() const override { return dial()->Value(); }
    // As the user's turn: DialChange reaches the owner's handler.
    void requestValue(int target) override { dial()->turn(target - dial()->Value()); }
    void requestStep(int delta) override { dial()->turn(delta); }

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
