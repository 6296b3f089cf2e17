#pragma once

#include <QLabel>

namespace qr {

// A label that acts as a button: clicked by the mouse, or by Space or
// Enter when it has the keyboard focus. Assistive tools see a push button
// with a Press action, named by its accessible name or else its text. Made
// a tick box, its caption is the tick while ticked and empty while not, and
// assistive tools see a check box with its checked state.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr);
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);

    // Makes the label a tick box that shows tick while ticked.
    void setTickBox(const QString& tick);
    bool isTickBox() const { return !tick_.isEmpty(); }
    bool ticked() const { return isTickBox() && text() == tick_; }
    void setTicked(bool on);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString tick_;
};

} // namespace qr
