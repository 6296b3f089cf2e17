/*
 * Implements a fixed-size knob whose position is held in DialValue and drawn by DialPainter as one
 * cell of the knob art. User input takes one of two paths. Drags and plain keys go through step(),
 * which raises DialChange. Arrow keys on a knob with a parameter, and typed values from
 * ValueEntry, go through chooseStep, which finds the scale's nearest step and raises StepChange
 * when it is connected. Program writes through setValue and nudge change the position and repaint
 * without raising anything. The tooltip, description and spoken name come from owner functions
 * read at the moment they are needed.
 */
#include "ui/widgets/msDial.h"

#include "core/scales/TypedValue.h"
#include "ui/widgets/DialPainter.h"
#include "ui/widgets/ValueEntry.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMetaMethod>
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
    // For a 0..100 knob the range is 100, so the page keys move 10 positions.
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
        // ±range reaches the far end from any position once the value is clamped.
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
}

void msDial::setValue(int position) {
    // write clamps the position; this program path raises no signal.
    value_.write(position);
    update();
}

int msDial::nudge(int delta) {
    // Widening to long long keeps position + delta from overflowing int before the clamp, even for
    // a delta of INT_MAX.
    value_.write(static_cast<long long>(value_.position()) + delta);
    update();
    return value_.position();
}

bool msDial::turn(int delta) {
    // A disabled knob returns false and raises nothing.
    if (!isEnabled())
        return false;
    step(delta);
    return true;
}

void msDial::dragStep(QPointF pos, Qt::MouseButtons buttons) {
    // Only the left button alone steps; left plus right does nothing.
    if (!isEnabled() || buttons != Qt::LeftButton)
        return;
    constexpr float centre = kFaceSize / 2.0F;
    // DialDrag turns the move into a position delta, relative to the face's centre at (21, 21).
    step(drag_.move(static_cast<float>(pos.x()), static_cast<float>(pos.y()), centre, centre));
}

void msDial::step(int delta) {
    value_.add(delta);
    // The handler may write the position or even delete the knob; the cell
    // shown afterwards follows whatever position it left.
    const QPointer<msDial> alive(this);
    emit DialChange(value_.position());
    // If the handler deleted the knob, touching members would use freed memory, so the method
    // stops here.
    if (!alive)
        return;
    value_.showTurned();
    update();
}

void msDial::setLabelProvider(LabelProvider provider) { labels_ = std::move(provider); }

// The provider gets the current position, so the label follows every step.
QString msDial::toolTipText() const { return labels_ ? labels_(value_.position()) : toolTip(); }

QString msDial::hoverText() const {
    const QString label = toolTipText();
    const QString about = description();
    // If either part is empty, the other is returned alone; if both are empty, the result is
    // empty.
    if (label.isEmpty() || about.isEmpty())
        return label.isEmpty() ? about : label;
    return label + QLatin1Char('\n') + about;
}

bool msDial::chooseStep(double wanted) {
    if (!isEnabled() || !scale_)
        return false;
    // The wanted value is snapped to a step, and that step is written at the knob position
    // knobFromStep gives.
    const int step = scales::nearestStep(*scale_, wanted);
    value_.write(scales::knobFromStep(*scale_, step));
    update();
    // StepChange is raised only when something is connected to it; otherwise owners that convert
    // positions still hear the change through DialChange.
    if (isSignalConnected(QMetaMethod::fromSignal(&msDial::StepChange)))
        emit StepChange(step);
    else
        emit DialChange(value_.position());
    return true;
}

QString msDial::spokenName() const {
    // An empty provided name falls back to the accessible name as well.
    const QString name = spokenName_ ? spokenName_() : QString();
    return name.isEmpty() ? accessibleName() : name;
}

bool msDial::openEntry() {
    if (!isEnabled() || !scale_)
        return false;
    // The entry keeps these lambdas after open returns, so a guarded pointer makes them read 0 and
    // ignore choices once the knob is gone.
    const QPointer<msDial> self(this);
    return ValueEntry::open(this, {*scale_, [self] { return self ? self->step().value_or(0) : 0; },
                                   [self](int s) {
                                       if (self)
                                           self->chooseStep(s);
                                   }}) != nullptr;
}

std::optional<int> msDial::step() const {
    if (!scale_)
        return std::nullopt;
    // Without a reader, the step is derived from the position through stepFromKnob.
    return storedStep_ ? storedStep_() : scales::stepFromKnob(*scale_, value_.position());
}

QSize msDial::sizeHint() const { return {kControlWidth, kControlHeight}; }

QSize msDial::minimumSizeHint() const { return sizeHint(); }

bool msDial::event(QEvent* event) {
    // Tooltips are handled here only when a label or description provider exists; otherwise
    // QWidget shows the plain toolTip().
    if (event->type() == QEvent::ToolTip && (labels_ || description_)) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = hoverText();
        // Empty text hides any tooltip already shown, and returning true below stops the default
        // handling.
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
    // The face is drawn at the device pixel ratio, and only its top 38 of 42 px fit in the widget.
    painter.drawPixmap(0, 0, DialPainter::face(kFaceSize, value_.cell(), look, devicePixelRatioF()));
}

void msDial::mouseMoveEvent(QMouseEvent* event) {
    // dragStep filters out moves without the left button, so every move event can be accepted
    // here.
    dragStep(event->position(), event->buttons());
    event->accept();
}

void msDial::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // The key is accepted even when openEntry refuses it, for a disabled knob or one without a
    // parameter.
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        openEntry();
        event->accept();
        return;
    }
    // With a parameter the arrows go to the next value the label shows:
    // one press, one visible change, one packet.
    const int arrow = !plain ? 0
                    : event->key() == Qt::Key_Up || event->key() == Qt::Key_Right  ? 1
                    : event->key() == Qt::Key_Down || event->key() == Qt::Key_Left ? -1
                                                                                   : 0;
    if (arrow != 0 && scale_) {
        // Dereferencing is safe because step() has a value whenever scale_ is set.
        const int from = *step();
        const int to = scales::nextDistinctStep(*scale_, from, arrow);
        // When nextDistinctStep returns the same step, nothing is chosen or raised, but the key is
        // still consumed.
        if (to != from)
            chooseStep(to);
        event->accept();
        return;
    }
    const int delta = keyStep(*event);
    // Keys the knob does not use go to the base class, so the container's shortcuts see them.
    if (delta == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // One user step per press, however far it goes: one change, one packet.
    turn(delta);
    event->accept();
}

void msDial::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click that opens no entry is left to the base class.
    if (event->button() == Qt::LeftButton && openEntry()) {
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void msDial::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The repaint gives the face its focused look.
    update();
    emit GotFocus();
}

void msDial::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void msDial::changeEvent(QEvent* event) {
    // The repaint shows or removes the disabled look.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace qr
