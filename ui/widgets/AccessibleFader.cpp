#include "ui/widgets/AccessibleFader.h"

#include "ui/widgets/AccessibleValueWidget.h"
#include "ui/widgets/Fader.h"

#include <QAccessible>
#include <QLabel>

namespace qr {

namespace {

class FaderAccessible : public AccessibleValueWidget {
public:
    explicit FaderAccessible(Fader* fader)
        : AccessibleValueWidget(fader, QAccessible::Slider, FaderGeometry::kMaxLevel) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Value:
        case QAccessible::Description:
            return fader()->valueLabel() ? fader()->valueLabel()->text() : QString::number(fader()->level());
        default: return AccessibleValueWidget::text(t);
        }
    }

protected:
    int value() const override { return fader()->level(); }
    void requestValue(int target) override { fader()->requestLevel(target); }
    void requestStep(int delta) override { fader()->requestStep(delta); }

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
