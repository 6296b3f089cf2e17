#pragma once

#include "ui/widgets/WheelNotch.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QWheelEvent;

namespace qr {

// Turns wheel events into whole notches. A notch is 120 eighths of a
// degree turned vertically with no mouse button and no modifier key held;
// anything held, or a horizontal turn, gives none. Finer wheels and
// touchpads send less than 120 at a time: those parts add up to whole
// notches (a change of direction starts again), and one event of 240 or
// more gives as many notches as it holds.
class WheelAccumulator {
public:
    // Notches of one event: positive away from the user, negative towards.
    int take(QPoint angleDelta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void clear() { rest_ = 0; }

private:
    int rest_ = 0;
};

// PanelWheelProc: every wheel event that reaches one of the wheel-aware
// panels goes, notch by notch, to the handler of the first visible panel in
// the order they were added; the panel the pointer is over does not matter.
class WheelDispatcher : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(WheelNotch)>;

    explicit WheelDispatcher(QObject* parent = nullptr);

    // Watches panel's wheel events; earlier panels take precedence.
    void addPanel(QWidget* panel, Handler handler);

    // One wheel event: the notches it holds go to the visible panel's
    // handler. The event counts as handled whether or not a panel is visible.
    void PanelWheelProc(QWheelEvent* event);
    // One notch to the first visible panel's handler.
    void dispatch(WheelNotch notch);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> panel;
        Handler handler;
    };
    std::vector<Entry> entries_;
    WheelAccumulator accumulator_;
};

} // namespace qr
