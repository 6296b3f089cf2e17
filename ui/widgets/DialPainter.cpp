/*
 * Draws the knob face for DialValue's 72 cells and keeps drawn faces as pixmaps. paint draws, in
 * order, the unlit track, a translucent glow, the lit run, the shaded cap, the pointer and, while
 * focused, the focus ring. Every size comes from the face's shorter side, so the face scales to
 * any rectangle. face wraps paint with one table for the whole process, keyed by side, cell, look
 * and pixel ratio. pointerDegrees and ringPoint give callers the same angles paint uses.
 */
#include "ui/widgets/DialPainter.h"

#include "ui/widgets/DialValue.h"

#include <QHash>
#include <QPair>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qr {

namespace {

// Proportions of the face, relative to its smaller side.
constexpr double kRingRadius = 0.38;
constexpr double kRingWidth = 0.08;
constexpr double kCapRadius = 0.27;
constexpr double kFocusRadius = 0.315;
constexpr double kFocusWidth = 0.035;
constexpr double kPointerInner = 0.35;  // of the cap radius
constexpr double kPointerOuter = 0.85;
constexpr double kPointerWidth = 0.05;

// QPainter arcs are given in sixteenths of a degree.
constexpr int sixteenths(double degrees) { return static_cast<int>(std::lround(degrees * 16.0)); }

// Sizes come from the shorter side and the circles are centred in the rectangle, so a face that is
// not square stays round.
double side(const QRectF& face) { return std::min(face.width(), face.height()); }

QRectF circle(const QPointF& centre, double radius) {
    return {centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius};
}

} // namespace

double DialPainter::ringRadius(const QRectF& face) { return kRingRadius * side(face); }

// Cell 0 points at 225 degrees (lower left) and cell 71 at 225 − 270 = −45 (lower right). Cell 35
// gives 225 − 270·35/71 ≈ 91.9, just left of straight up.
double DialPainter::pointerDegrees(int cell) {
    const int c = std::clamp(cell, 0, DialValue::kLastCell);
    return kStartDegrees - kSweepDegrees * c / DialValue::kLastCell;
}

QPointF DialPainter::ringPoint(const QRectF& face, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const double r = ringRadius(face);
    // y grows downwards on screen
    return face.center() + QPointF(r * std::cos(radians), -r * std::sin(radians));
}

QColor DialPainter::litColour(bool enabled) {
    return enabled ? QColor(0, 214, 235) : QColor(140, 146, 150);
}

QColor DialPainter::trackColour() { return {52, 56, 62}; }

void DialPainter::paint(QPainter& painter, const QRectF& face, int cell, const Look& look) {
    // Clamping here too means any int a caller passes stays on the 270-degree arc.
    const int c = std::clamp(cell, 0, DialValue::kLastCell);
    const double s = side(face);
    const QPointF centre = face.center();
    const QRectF ring = circle(centre, ringRadius(face));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);

    // Unlit lights first, then the lit run over them: cell 0 lights the
    // first of 72 equal parts, the last cell the whole ring.
    QPen track(trackColour(), kRingWidth * s, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(track);
    // The negative span makes Qt draw clockwise from the start angle, the way the pointer turns as
    // the value rises.
    painter.drawArc(ring, sixteenths(kStartDegrees), -sixteenths(kSweepDegrees));

    // The lit run covers cell + 1 of 72 parts, so cell 0 still shows a sliver of 270/72 = 3.75
    // degrees (60 sixteenths), and cell 71 fills all 270.
    const double litSweep = kSweepDegrees * (c + 1) / DialValue::kCellCount;
    // The glow is 1.9 times as wide as the lit stroke drawn over it, so only its translucent edges
    // show. Disabled knobs get no glow.
    if (look.enabled) {
        QColor glow = litColour(true);
        glow.setAlphaF(0.28F);
        painter.setPen(QPen(glow, kRingWidth * s * 1.9, Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(ring, sixteenths(kStartDegrees), -sixteenths(litSweep));
    }
    painter.setPen(QPen(litColour(look.enabled), kRingWidth * s, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(ring, sixteenths(kStartDegrees), -sixteenths(litSweep));

    // Cap with a soft top-left light.
    const double capRadius = kCapRadius * s;
    // The gradient's centre sits up and left of the cap's centre, with a radius wider than the
    // cap, which gives the top-left highlight.
    QRadialGradient shade(centre - QPointF(capRadius * 0.35, capRadius * 0.45), capRadius * 1.4);
    shade.setColorAt(0.0, look.enabled ? QColor(118, 124, 132) : QColor(128, 128, 128));
    shade.setColorAt(1.0, look.enabled ? QColor(30, 32, 36) : QColor(74, 74, 74));
    painter.setPen(QPen(QColor(16, 17, 19), 0.025 * s));
    painter.setBrush(shade);
    painter.drawEllipse(circle(centre, capRadius));

    // Screen y grows downward, so the sine is negated. The line runs from 35% to 85% of the cap
    // radius, clear of both the centre and the rim.
    const double radians = pointerDegrees(c) * std::numbers::pi / 180.0;
    const QPointF direction(std::cos(radians), -std::sin(radians));
    painter.setPen(QPen(look.enabled ? QColor(240, 244, 246) : QColor(170, 170, 170), kPointerWidth * s,
                        Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + direction * (kPointerInner * capRadius),
                     centre + direction * (kPointerOuter * capRadius));

    // The focus ring, of radius 0.315 and width 0.035, spans 0.2975 to 0.3325 of the side. That
    // lies between the cap's 0.27 and the ring's inner edge at 0.38 − 0.04 = 0.34, so it touches
    // neither.
    if (look.focused) {
        painter.setPen(QPen(look.focus, kFocusWidth * s));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle(centre, kFocusRadius * s));
    }
    // Restoring leaves the caller's painter with the pen, brush and hints it had before.
    painter.restore();
}

namespace {

// Every cell of every look at one or two ratios is a few hundred faces of
// a few kilobytes; a program that keeps changing the focus colour or the
// ratio starts again rather than grow.
constexpr qsizetype kMostFaces = 1200;

using FaceKey = QPair<quint64, qreal>;

// A single function-local table shared by every knob in the process.
QHash<FaceKey, QPixmap>& faces() {
    static QHash<FaceKey, QPixmap> kept;
    return kept;
}

} // namespace

const QPixmap& DialPainter::face(int side, int cell, const Look& look, qreal ratio) {
    const int c = std::clamp(cell, 0, DialValue::kLastCell);
    const quint64 focus = look.focused ? look.focus.rgba() : 0u;
    // The side's low 16 bits sit in bits 48–63 and the cell (0..71) in bits 40–47. Enabled is bit
    // 33 and focused bit 32. The focus colour's rgba fills the low 32 bits only while focused, so
    // unfocused faces share one entry whatever their focus colour. The pixel ratio is the key's
    // second half.
    const FaceKey key{(static_cast<quint64>(side & 0xFFFF) << 48) | (static_cast<quint64>(c) << 40) |
                          (quint64{look.enabled} << 33) | (quint64{look.focused} << 32) | focus,
                      ratio};
    auto& kept = faces();
    // The returned reference points into the table, so it lasts only until a later call inserts a
    // face or clears the table.
    const auto found = kept.constFind(key);
    if (found != kept.constEnd())
        return *found;
    // At the limit the whole table is emptied, not one face dropped. The following lookups draw
    // their faces anew.
    if (kept.size() >= kMostFaces)
        kept.clear();
    // The device size rounds up: side 24 gives 36 device pixels at ratio 1.5 and 30 at 1.25. The
    // painting stays in logical coordinates, side by side, and the image's ratio scales it.
    const QSize device(static_cast<int>(std::ceil(side * ratio)), static_cast<int>(std::ceil(side * ratio)));
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        paint(p, QRectF(0, 0, side, side), c, look);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // With the ratio on the pixmap, drawPixmap places the face at side × side logical pixels.
    pixmap.setDevicePixelRatio(ratio);
    return *kept.insert(key, pixmap);
}

// Counts the entries now in the table, which drops back to zero each time the limit clears it.
int DialPainter::keptFaces() { return static_cast<int>(faces().size()); }

} // namespace qr
