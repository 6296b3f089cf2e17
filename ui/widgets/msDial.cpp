#include "ui/widgets/msDial.h"

#include "ui/widgets/DialFocusGuard.h"
#include "ui/widgets/DialPainter.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

namespace qr {

namespace {

// Positions a key turns the knob by, or 0 for a key the knob does not use:
// arrows one, page keys a tenth of the range, Home and End to the ends.
int keyStep(const QKeyEvent& event) {
    // The keypad's keys carry the keypad modifier; any other modifier
    // leaves the key to the container's shortcuts.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return 0;
    constexpr int range = DialValue::kMaximum - DialValue::kMinimum;
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Down:
    case Qt::Key_Left:
        return -1;
    case Qt::Key_PageUp:
        return range / 10;
    case Qt::Key_PageDown:
        return -range / 10;
    case Qt::Key_End:
        return range;
    case Qt::Key_Home:
        return -range;
    default:
        return 0;
    }
}

} // namespace

msDial::msDial(QWidget* parent) : QWidget(parent) {
    // The container may not resize the knob: its art has one size.
    setFixedSize(kControlWidth, kControlHeight);
    setFocusPolicy(Qt::StrongFocus);
    DialFocusGuard::install();
}

void msDial::setValue(int position) {
    value_.write(position);
    update();
}

int msDial::nudge(int delta) {
    value_.write(static_cast<long long>(value_.position()) + delta);
    update();
    return value_.position();
}

bool msDial::turn(int delta) {
    if (!isEnabled())
        return false;
    step(delta);
    return true;
}

void msDial::dragStep(QPointF pos, Qt::MouseButtons buttons) {
    if (!isEnabled() || buttons != Qt::LeftButton)
        return;
    constexpr float centre = kFaceSize / 2.0F;
    step(drag_.move(static_cast<float>(pos.x()), static_cast<float>(pos.y()), centre, centre));
}

void msDial::step(int delta) {
    value_.add(delta);
    // The handler may write the position or even delete the knob; the cell
    // shown afterwards follows whatever position it left.
    const QPointer<msDial> alive(this);
    emit DialChange(value_.position());
    if (!alive)
        return;
    value_.showTurned();
    update();
}

void msDial::setLabelProvider(LabelProvider provider) { labels_ = std::move(provider); }

QString msDial::toolTipText() const { return labels_ ? labels_(value_.position()) : toolTip(); }

std::optional<int> msDial::step() const {
    if (!scale_)
        return std::nullopt;
    return storedStep_ ? storedStep_() : scales::stepFromKnob(*scale_, value_.position());
}

QSize msDial::sizeHint() const { return {kControlWidth, kControlHeight}; }

QSize msDial::minimumSizeHint() const { return sizeHint(); }

bool msDial::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && labels_) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipText();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void msDial::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const DialPainter::Look look{isEnabled(), hasFocus(), palette().color(QPalette::Highlight)};
    painter.drawPixmap(0, 0, DialPainter::face(kFaceSize, value_.cell(), look, devicePixelRatioF()));
}

void msDial::mouseMoveEvent(QMouseEvent* event) {
    dragStep(event->position(), event->buttons());
    event->accept();
}

void msDial::keyPressEvent(QKeyEvent* event) {
    const int delta = keyStep(*event);
    if (delta == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // One user step per press, however far it goes: one change, one packet.
    turn(delta);
    event->accept();
}

void msDial::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
    emit GotFocus();
}

void msDial::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void msDial::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace qr
