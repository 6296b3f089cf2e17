#include "ui/widgets/AccessibleWidgets.h"

#include "core/scales/Scales.h"

#include "ui/widgets/AccessibleValueWidget.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/TabRow.h"
#include "ui/widgets/msDial.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace qr {

namespace {

// A knob reads as its parameter's step (value, range, label as the value's
// text) once its owner named the scale; without one, as its position.
class DialAccessible : public AccessibleValueWidget {
public:
    explicit DialAccessible(msDial* dial) : AccessibleValueWidget(dial, QAccessible::Dial, 100) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Value: {
            const QString label = this->label();
            return label.isEmpty() ? QString::number(value()) : label;
        }
        case QAccessible::Description: return label();
        default: return AccessibleValueWidget::text(t);
        }
    }

protected:
    int value() const override { return dial()->step().value_or(dial()->Value()); }
    int minimum() const override {
        const auto s = dial()->scale();
        return s ? scales::stepFromKnob(*s, 0) : 0;
    }
    int maximum() const override {
        const auto s = dial()->scale();
        return s ? scales::stepFromKnob(*s, 100) : 100;
    }
    // As the user's turn: DialChange reaches the owner's handler.
    void requestValue(int target) override {
        const auto s = dial()->scale();
        const int position = s ? positionOf(*s, std::clamp(target, minimum(), maximum())) : target;
        dial()->turn(std::clamp(position, 0, 100) - dial()->Value());
    }
    void requestStep(int delta) override {
        if (dial()->scale())
            requestValue(value() + delta);
        else
            dial()->turn(delta);
    }

private:
    msDial* dial() const { return static_cast<msDial*>(widget()); }
    // The knob position that gives the step: the one nearest the scale's own
    // position for it among those that give it (a step may span several
    // positions, and rounding may place the scale's just outside), else the
    // position of the nearest step the knob reaches.
    static int positionOf(Scale s, int step) {
        const int wanted = scales::knobFromStep(s, step);
        int best = 0;
        auto cost = [&](int p) {
            return std::pair(std::abs(scales::stepFromKnob(s, p) - step), std::abs(p - wanted));
        };
        for (int p = 1; p <= 100; ++p) {
            if (cost(p) < cost(best))
                best = p;
        }
        return best;
    }
    QString label() const {
        const QString desc = dial()->accessibleDescription();
        return desc.isEmpty() ? dial()->toolTipText() : desc;
    }
};

class PictureButtonAccessible : public QAccessibleWidget {
public:
    explicit PictureButtonAccessible(PictureButton* b)
        : QAccessibleWidget(b, b->isTab() ? QAccessible::PageTab : QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = button()->accessibleName();
            return name.isEmpty() ? button()->text() : name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isTab()) {
            s.selectable = true;
            s.selected = button()->showsPressedPicture();
        } else if (button()->isTwoState()) {
            s.checkable = true;
            s.checked = button()->showsPressedPicture();
            s.pressed = s.checked;
        }
        if (button()->popup()) {
            s.hasPopup = true;
            s.expandable = true;
            s.expanded = openPopup() != nullptr;
        }
        return s;
    }

    QStringList actionNames() const override {
        return QStringList(QAccessibleActionInterface::pressAction())
               << QAccessibleWidget::actionNames();
    }

    // The open pop-up is the button's one child.
    int childCount() const override { return openPopup() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && openPopup() ? QAccessible::queryAccessibleInterface(openPopup()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && openPopup() && child->object() == openPopup() ? 0 : -1;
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
    QWidget* openPopup() const {
        QWidget* p = button()->popup();
        return p && p->isVisible() ? p : nullptr;
    }
};

// The row of tabs: a page tab list whose children are the tabs.
class TabRowAccessible : public QAccessibleWidget {
public:
    explicit TabRowAccessible(QWidget* row) : QAccessibleWidget(row, QAccessible::PageTabList) {}
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* row = qobject_cast<TabRow*>(object))
        return new TabRowAccessible(row);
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
