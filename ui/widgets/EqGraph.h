#pragma once

#include "core/curves/EqCurve.h"

#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <vector>

namespace qr {

// The response graph of an equaliser: a fixed grid (dB lines from +12 to
// -18, frequency lines from 20 Hz to 20 kHz on navy) and the yellow curve of
// an EqCurve. Geometry is kept in twips, the 6975 x 3975 twips picture is
// stretched onto the widget and drawn in device pixels, so it stays crisp
// at any size and pixel ratio. The grid and the curve path are rebuilt only
// when the curve or the size changes; painting just copies them, and a new
// curve repaints only where it differs from the one before.
class EqGraph : public QWidget {
    Q_OBJECT
public:
    explicit EqGraph(QWidget* parent = nullptr);

    // Shows the curve's segments; a curve never computed shows only the grid.
    void setCurve(const curves::EqCurve& curve);
    // Back to the bare grid.
    void clearCurve();
    // Whether any segment of a curve is shown.
    bool hasCurve() const { return !segments_.empty(); }

    // A second response drawn in another colour under the curve, for
    // comparing (an imported file's response beside what the unit will do).
    void setReference(const curves::PointArray& sums);
    void clearReference();
    bool hasReference() const { return !referenceSegments_.empty(); }

    QSize sizeHint() const override;

    // Where a twips position lands in widget (logical pixel) coordinates.
    QPointF twipsToWidget(QPointF twips) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildAll();
    void rebuildGrid();
    void rebuildCurvePath();
    void updateChange(const std::vector<curves::EqCurve::Segment>& before,
                      const std::vector<curves::EqCurve::Segment>& after);
    QPainterPath pathOf(const std::vector<curves::EqCurve::Segment>& segments) const;

    std::vector<curves::EqCurve::Segment> segments_;
    std::vector<curves::EqCurve::Segment> referenceSegments_;
    QPainterPath referencePath_; // device pixels
    QPixmap grid_;
    QPainterPath curvePath_; // device pixels
    bool curvePathStale_ = false;
    qreal cachedRatio_ = 0.0;
    QSize cachedSize_;
    int lineWidth_ = 1; // device pixels
};

} // namespace qr
