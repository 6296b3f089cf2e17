/*
 * Wheel events on registered panels are caught by the event filter and turned into whole notches
 * by the accumulator. Each notch goes to the handler of the first visible panel. The event is
 * consumed either way, so the panel under the pointer never scrolls by itself.
 */
#include "ui/app/WheelDispatcher.h"

#include <QWheelEvent>

#include <cstdlib>

namespace qr {

namespace {
constexpr int kNotch = 120;
}

int WheelAccumulator::take(QPoint angleDelta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    if (buttons != Qt::NoButton || modifiers != Qt::NoModifier) {
        rest_ = 0;
        return 0;
    }
    const int dy = angleDelta.y();
    if (dy == 0)
        return 0;
    // A turn against the stored remainder drops it: with rest 60 and dy -30, rest becomes -30, not
    // 30.
    if ((dy > 0) != (rest_ > 0) && rest_ != 0)
        rest_ = 0;
    rest_ += dy;
    // Example: rest 60 plus 200 gives 260, which is two notches, and 20 is kept.
    const int notches = rest_ / kNotch; // toward zero: the part left waits
    rest_ -= notches * kNotch;
    return notches;
}

WheelDispatcher::WheelDispatcher(QObject* parent) : QObject(parent) {}

void WheelDispatcher::addPanel(QWidget* panel, Handler handler) {
    if (!panel)
        return;
    entries_.push_back({panel, std::move(handler)});
    panel->installEventFilter(this);
}

void WheelDispatcher::dispatch(WheelNotch notch) {
    for (const Entry& e : entries_) {
        if (e.panel && e.panel->isVisible()) {
            if (e.handler)
                e.handler(notch);
            return;
        }
    }
}

void WheelDispatcher::PanelWheelProc(QWheelEvent* event) {
    event->accept();
    const int notches = accumulator_.take(event->angleDelta(), event->buttons(), event->modifiers());
    // With zero notches the direction picked here is unused, since the loop below runs no times.
    const WheelNotch notch = notches > 0 ? WheelNotch::Away : WheelNotch::Towards;
    for (int n = std::abs(notches); n > 0; --n)
        dispatch(notch);
}

bool WheelDispatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        PanelWheelProc(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qr
