/*
 * Draws one fader column in its own pixels and turns key presses into level requests. Every
 * position comes from the panel's twips geometry: areaTwips gives the column's twips rectangle,
 * and toLocal subtracts its top-left and divides by tw_. The fader never changes its own level or
 * knob. Keys and the value entry only emit stepRequested or levelRequested, and the shown level
 * and knob move only when setLevel and setKnobCentre are called. The knob colours come from a
 * FaderKnobPicture that the fader points to but does not own.
 */
#include "ui/widgets/Fader.h"

#include "core/scales/Scales.h"
#include "ui/widgets/ValueEntry.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace qr {

namespace {
const QColor kSlot{0x05, 0x08, 0x10};
const QColor kSlotEdge{0x50, 0x5c, 0x78};
const QColor kTick{0x6a, 0x78, 0x98};
} // namespace

Fader::Fader(const FaderGeometry& geometry, int index, QWidget* parent)
    : QWidget(parent), geometry_(geometry), index_(index), centre_(geometry.trackBottom) {
    // The panel handles presses, drags and the wheel over every column.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
    const QRectF a = areaTwips();
    // With the default geometry, fader 0 covers x 510..1470 and y 540..4680 twips, so at 15 twips
    // per pixel the widget is 64 x 276 pixels.
    setFixedSize(qRound(a.width() / tw_), qRound(a.height() / tw_));
}

void Fader::setTwipsPerPixel(double twipsPerPixel) {
    // Non-positive or unchanged ratios are ignored, so there is no division by zero and no
    // needless resize.
    if (twipsPerPixel <= 0 || twipsPerPixel == tw_)
        return;
    tw_ = twipsPerPixel;
    const QRectF a = areaTwips();
    setFixedSize(qRound(a.width() / tw_), qRound(a.height() / tw_));
    update();
}

QRectF Fader::areaTwips() const {
    // Centres the wider label width on the knob column. For fader 0 this gives 720 - (960 - 540) /
    // 2 = 510.
    const double left = geometry_.knobLeft(index_) - (geometry_.labelWidth - geometry_.knobWidth) / 2.0;
    return {left, static_cast<double>(geometry_.grabTop), static_cast<double>(geometry_.labelWidth),
            static_cast<double>(geometry_.labelTop - geometry_.grabTop)};
}

QSize Fader::sizeHint() const { return size(); }

const std::vector<Fader::ScaleMark>& Fader::scaleMarks() {
    // Built once on first use and shared by every fader: level 86, then 80 down to 0 in steps of
    // 10, which makes ten marks.
    static const std::vector<ScaleMark> marks = [] {
        std::vector<ScaleMark> m;
        const auto text = [](int level) {
            const QString t = QString::fromStdString(scales::label(Scale::Level, level));
            // Only level 86 is above 80, so only the top mark gets a leading '+'.
            return level > 80 ? QLatin1Char('+') + t : t;
        };
        m.push_back({FaderGeometry::kMaxLevel, text(FaderGeometry::kMaxLevel)});
        for (int level = 80; level >= 0; level -= 10)
            m.push_back({level, text(level)});
        return m;
    }();
    return marks;
}

QPointF Fader::toLocal(double xTwips, double yTwips) const {
    const QRectF a = areaTwips();
    return {(xTwips - a.left()) / tw_, (yTwips - a.top()) / tw_};
}

void Fader::setKnobCentre(double y) {
    centre_ = y;
    update();
}

void Fader::setPictureOf(const FaderKnobPicture& picture) {
    // The fader keeps only the address, so the picture must outlive the fader or be replaced
    // before it goes away.
    picture_ = &picture;
    update();
}

void Fader::setLevel(int level) {
    level_ = level;
    // The value-change event is built only while an assistive tool is listening.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, level);
        QAccessible::updateAccessibility(&event);
    }
}

void Fader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = geometry_.centreX(index_);

    // Scale ticks every 10 dB from +6 down to -74, then OFF.
    p.setPen(QPen(kTick, 1));
    // Draws ticks at levels 86, 76 and so on down to 6, nine in all. No tick is drawn at level 0.
    for (int k = 86; k >= 0; k -= 10) {
        const QPointF a = toLocal(geometry_.knobLeft(index_) - 90, geometry_.levelY(k));
        const QPointF b = toLocal(geometry_.knobLeft(index_), geometry_.levelY(k));
        p.drawLine(a, b);
    }

    // The dB numbers, right of the knob's column (the 0 marks the unity level).
    QFont small = font();
    small.setPixelSize(kScaleTextPixels);
    p.setFont(small);
    p.setPen(kScaleTextColour);
    const double textLeft = toLocal(geometry_.knobLeft(index_) + geometry_.knobWidth, 0).x() + 1;
    for (const ScaleMark& mark : scaleMarks()) {
        const double y = toLocal(0, geometry_.levelY(mark.level)).y();
        // A 16 px box with its top at y - 8 centres each number vertically on its level's line.
        p.drawText(QRectF(textLeft, y - 8, width() - textLeft, 16), Qt::AlignLeft | Qt::AlignVCenter, mark.text);
    }

    // The slot.
    const QPointF top = toLocal(cx, geometry_.trackTop);
    const QPointF bottom = toLocal(cx, geometry_.trackBottom);
    p.setPen(QPen(kSlotEdge, 1));
    p.setBrush(kSlot);
    // The slot is 6 px wide and reaches 3 px past each end of the track.
    p.drawRoundedRect(QRectF(top.x() - 3, top.y() - 3, 6, bottom.y() - top.y() + 6), 3, 3);

    // The knob, its grip line at the centre that marks the level.
    const FaderKnobPicture fallback{palette().button().color(), palette().buttonText().color(),
                                    palette().mid().color()};
    // With no picture set, the knob is drawn in the palette's button colours.
    const FaderKnobPicture& look = picture_ ? *picture_ : fallback;
    const QPointF tl = toLocal(knobLeft(), knobTop());
    const QRectF knob(tl, QSizeF(geometry_.knobWidth / tw_, geometry_.knobHeight / tw_));
    p.setPen(QPen(look.edge, 1.2));
    p.setBrush(look.face);
    // Insetting by half a pixel keeps the 1.2 px edge from being cut off at the knob's sides.
    p.drawRoundedRect(knob.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(QPen(look.grip, 2));
    p.drawLine(QPointF(knob.left() + 3, knob.center().y()), QPointF(knob.right() - 3, knob.center().y()));

    if (hasFocus()) {
        p.setPen(QPen(palette().highlight().color(), 1.5, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(knob.adjusted(-3, -3, 3, 3), 4, 4);
    }
}

void Fader::keyPressEvent(QKeyEvent* event) {
    // Masking out the keypad flag lets keypad arrows and the keypad Enter count as plain keys.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Arrows step one level (and stop at the ends, as the wheel does);
        // the page keys move ten levels and Home/End go to OFF and the top,
        // each press one move with at most one packet.
        const auto to = [this](int k) { requestLevel(std::clamp(k, 0, FaderGeometry::kMaxLevel)); };
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Right: requestStep(1); break;
        case Qt::Key_Down:
        case Qt::Key_Left: requestStep(-1); break;
        // Page keys clamp here, so from level 80 Page Up asks for 86, not 90. Arrows leave any
        // limit to whoever handles the step.
        case Qt::Key_PageUp: to(level_ + kPageLevels); break;
        case Qt::Key_PageDown: to(level_ - kPageLevels); break;
        case Qt::Key_Home: to(0); break;
        case Qt::Key_End: to(FaderGeometry::kMaxLevel); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: openEntry(); break;
        default: QWidget::keyPressEvent(event); return;
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Fader::openEntry() {
    if (!isEnabled())
        return false;
    // The callbacks may run after the fader is gone. The guarded pointer then makes the reader
    // return 0 and the writer do nothing.
    const QPointer<Fader> self(this);
    return ValueEntry::open(this, {Scale::Level, [self] { return self ? self->level() : 0; },
                                   [self](int k) {
                                       if (self)
                                           self->requestLevel(k);
                                   }}) != nullptr;
}

void Fader::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints so the dotted focus ring around the knob appears, and at focus out disappears.
    update();
}

void Fader::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace qr
