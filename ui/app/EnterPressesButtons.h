#pragma once

#include <QObject>

namespace qr {

// Qt's push and tool buttons take Enter only in a dialog, as its default
// button's key; outside dialogs Enter on a focused button does nothing,
// which leaves keyboard users guessing. As the application's event filter
// this makes Enter act as Space there.
class EnterPressesButtons : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace qr
