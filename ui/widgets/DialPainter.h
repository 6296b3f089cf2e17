#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace qr {

// Draws a knob face: a ring of lights on a 270 degree arc, lit clockwise
// from the lower left up to the shown cell, around a cap whose pointer
// marks the same cell. Drawn as vectors, so it stays crisp at any scale.
class DialPainter {
public:
    struct Look {
        bool enabled = true;
        bool focused = false;
        QColor focus;  // ring drawn round the cap while the knob has the focus
    };

    static constexpr double kStartDegrees = 225.0;  // lower left, counter-clockwise from 3 o'clock
    static constexpr double kSweepDegrees = 270.0;  // clockwise from the start

    static void paint(QPainter& painter, const QRectF& face, int cell, const Look& look);

    // The face of a side x side knob, drawn once per cell, look and device
    // pixel ratio and kept: the antialiased arcs and the gradient cost
    // more than a hundred microseconds a face, a copy a few.
    static const QPixmap& face(int side, int cell, const Look& look, qreal ratio);
    // How many faces are kept now.
    static int keptFaces();

    // Direction the pointer shows for a cell, in degrees counter-clockwise from 3 o'clock.
    static double pointerDegrees(int cell);
    // Point in the middle of the ring's stroke at the given angle.
    static QPointF ringPoint(const QRectF& face, double degrees);

    static QColor litColour(bool enabled);
    static QColor trackColour();

private:
    static double ringRadius(const QRectF& face);
};

} // namespace qr
