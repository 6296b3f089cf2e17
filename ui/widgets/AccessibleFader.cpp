/*
 * Gives screen readers a slider interface for each Fader, through a factory registered with
 * QAccessible once per process. Reads come from the fader's level and tooltip, and writes go
 * through the fader's own requestLevel and requestStep.
 */
#include "ui/widgets/AccessibleFader.h"

#include "core/scales/TypedValue.h"
#include "ui/widgets/AccessibleValueWidget.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/ValueTexts.h"

#include <QAccessible>

namespace qr {

namespace {

class FaderAccessible : public AccessibleValueWidget {
public:
    explicit FaderAccessible(Fader* fader)
        : AccessibleValueWidget(fader, QAccessible::Slider, FaderGeometry::kMaxLevel) {}

    // The level with its unit ("-10 dB", "OFF") as the value's text, the
    // tooltip as the description.
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Value: return valuetexts::valueText(Scale::Level, fader()->level());
        case QAccessible::Description: return fader()->toolTip();
        default: return AccessibleValueWidget::text(t);
        }
    }

protected:
    int value() const override { return fader()->level(); }
    // The nearest level, as a typed one.
    void requestValue(double target) override {
        // Any number, including one between steps, is first turned into a level step by
        // nearestStep.
        fader()->requestLevel(scales::nearestStep(Scale::Level, target));
    }
    void requestStep(int delta) override { fader()->requestStep(delta); }

private:
    Fader* fader() const { return static_cast<Fader*>(widget()); }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* fader = qobject_cast<Fader*>(object))
        return new FaderAccessible(fader);
    // Any other object is left to the other registered factories.
    return nullptr;
}

} // namespace

void installAccessibleFader() {
    // A function-local static is initialised once, on the first call, so later calls do not
    // register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    (void)installed;
}

} // namespace qr
