#include "ui/widgets/AccessibleWidgets.h"

#include "core/scales/Scales.h"
#include "core/scales/TypedValue.h"

#include "ui/widgets/AccessibleValueWidget.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/TabRow.h"
#include "ui/widgets/ValueTexts.h"
#include "ui/widgets/msDial.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>
#include <cmath>

namespace qr {

namespace {

// A knob with a parameter reads as the parameter: its step as the value
// with the steps it reaches as minimum and maximum, the value with its unit
// as the value's text ("-10 dB", "57 Hz"), named by channel and band ("OUT 3
// band 4 gain") and described by its tooltip. Setting the value chooses the
// nearest step as a typed value or an arrow key does, so every step is
// reachable, also those no knob position gives. A knob without a parameter
// reads as its position 0..100.
class DialAccessible : public AccessibleValueWidget {
public:
    explicit DialAccessible(msDial* dial) : AccessibleValueWidget(dial, QAccessible::Dial, 100) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return dial()->spokenName();
        case QAccessible::Value: {
            const auto s = dial()->scale();
            return s ? valuetexts::valueText(*s, value()) : QString::number(value());
        }
        case QAccessible::Description: {
            const QString about = dial()->description();
            return about.isEmpty() ? dial()->hoverText() : about;
        }
        default: return AccessibleValueWidget::text(t);
        }
    }

protected:
    int value() const override { return dial()->step().value_or(dial()->Value()); }
    int minimum() const override {
        const auto s = dial()->scale();
        return s ? scales::stepRange(*s).first : 0;
    }
    int maximum() const override {
        const auto s = dial()->scale();
        return s ? scales::stepRange(*s).last : 100;
    }
    void requestValue(double target) override {
        if (dial()->scale())
            dial()->chooseStep(target);
        else
            dial()->turn(static_cast<int>(std::clamp(std::round(target), 0.0, 100.0)) - dial()->Value());
    }
    // As an arrow key: the next value the label shows.
    void requestStep(int delta) override {
        const auto s = dial()->scale();
        if (!s) {
            dial()->turn(delta);
            return;
        }
        const int to = scales::nextDistinctStep(*s, value(), delta);
        if (to != value())
            dial()->chooseStep(to);
    }

private:
    msDial* dial() const { return static_cast<msDial*>(widget()); }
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
