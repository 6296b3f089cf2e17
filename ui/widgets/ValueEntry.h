#pragma once

#include "core/scales/Scales.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;

namespace qr {

// The small entry a knob or fader opens (Enter or a double-click) to take a
// typed value. It lies in the control's window under the control, not in a
// box of its own: Enter sets the nearest step of the control through the
// control's own path (one packet, one undo step), Escape or a click
// elsewhere closes it without a change. Text it cannot read leaves it open
// with what it expects; a value beyond the range sets the end of the range
// and says so beside the control. A window has one entry at a time.
class ValueEntry : public QFrame {
    Q_OBJECT
public:
    struct Target {
        Scale scale{};
        std::function<int()> stored;      // the step the control holds
        std::function<void(int)> choose;  // sets a step as the user's hand would
    };

    // Opens the window's entry for control, with the stored value selected.
    static ValueEntry* open(QWidget* control, Target target);
    // The window's entry, if one was ever opened there.
    static ValueEntry* of(const QWidget* control);

    QLineEdit* lineEdit() const { return edit_; }
    QWidget* control() const { return control_; }
    // The last message: what was expected, or how a value was clamped.
    QString message() const { return message_; }

    // Enter: true when a step was chosen (and the entry closed).
    bool submit();
    // Escape: closes without a change.
    void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ValueEntry(QWidget* window);
    void place();
    void close(bool focusControl);

    QLineEdit* edit_;
    QLabel* note_;
    QPointer<QWidget> control_;
    Target target_;
    QString message_;
};

} // namespace qr
