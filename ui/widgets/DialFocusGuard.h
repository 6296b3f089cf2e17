#pragma once

#include <QObject>

class QWidget;

namespace qr {

// Keeps arrow keys from carrying the focus onto a knob. Qt's buttons pass
// an arrow key on as a move to the next or previous widget in the focus
// chain; when that widget is a knob, the next arrow key would change a
// parameter the user never chose. Such a key is swallowed: arrows change
// only the knob that already shows the focus, and Tab moves between knobs.
class DialFocusGuard : public QObject {
    Q_OBJECT
public:
    // Watches the application's key presses; installed once per process
    // (installWidgetServices).
    static void install();

    // The widget Qt's focus move from `from` would reach, or null.
    static QWidget* focusMoveTarget(QWidget* from, bool forward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace qr
