#pragma once

#include "core/curves/CurveRaster.h"
#include "core/curves/EqCurve.h"
#include "ui/widgets/TypeScale.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <span>
#include <vector>

namespace qr {

// The response graph of an equaliser: a fixed grid (dB lines from +12 to
// -18, frequency lines from 20 Hz to 20 kHz on navy) and the yellow curve of
// an EqCurve. Geometry is kept in twips, the 6975 x 3975 twips picture is
// stretched onto the widget and drawn in device pixels, so it stays crisp
// at any size and pixel ratio. The picture (grid, reference and curve) is
// kept as an image in device pixels; painting just copies it, and a new
// curve redraws and repaints only where it differs from the one before.
//
// Over the curve sit the bands' handles: numbered discs at twips positions
// the owner gives, the selected one highlighted. Each disc is rendered once
// per size and pixel ratio and then only copied, and a moved handle
// repaints only where it was and where it is. Pressing a handle and
// dragging it reports where its centre is asked to go, in twips; the owner
// decides where it lands and gives the handles back.
//
// With the keyboard focus (the owner makes the graph a focus stop where its
// handles can be moved) Page Up and Page Down select the next and the
// previous band, and the arrows move the selected band by one frequency step
// or one dB: each key press is a press, one drag and a release of the
// handle, so it edits and is undone as a short drag would be. A focus ring
// shows where the keys go.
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

    // Where a twips position lands in widget (logical pixel) coordinates,
    // and back.
    QPointF twipsToWidget(QPointF twips) const;
    QPointF widgetToTwips(QPointF pos) const;

    // The handles of the bands, band 0 first, at twips positions; selected
    // names the highlighted band (-1 none). Only handles that moved repaint.
    void setHandles(std::span<const QPointF> twips, int selected);
    void setSelectedHandle(int band);
    void clearHandles();
    int handleCount() const { return static_cast<int>(handles_.size()); }
    int selectedHandle() const { return selected_; }
    // The centre of a band's handle in widget coordinates.
    QPointF handleCentre(int band) const;
    // The handle under a widget point, the one drawn on top first; -1 none.
    int handleAt(QPointF pos) const;
    // The disc's diameter in logical pixels.
    static constexpr int kHandleSize = 17;

    // What the graph writes and on what: the axis numbers on the navy
    // ground, the band numbers on their discs.
    static constexpr QColor kBackgroundColour{0, 0, 64};
    static constexpr QColor kAxisTextColour{190, 200, 240};
    // Text sizes on the graph: band numbers on the discs, and axis numbers
    // that follow the graph's size within the type scale.
    static constexpr int kHandleTextPixels = typescale::kSmall;
    static constexpr int axisTextPixels(double scaled) {
        const int px = static_cast<int>(scaled + 0.5);
        return px < typescale::kSmall ? typescale::kSmall : px > typescale::kTitle ? typescale::kTitle : px;
    }
    static constexpr QColor kHandleFillColour{0, 0, 64};
    static constexpr QColor kHandleTextColour{255, 255, 255};
    static constexpr QColor kSelectedFillColour{255, 150, 40};
    static constexpr QColor kSelectedTextColour{0, 0, 64};

signals:
    // A handle was pressed (a click selects its band).
    void handlePressed(int band);
    // A pressed handle was dragged: where its centre is asked to go.
    void handleDragged(int band, QPointF twips);
    // The press ended (released, or the graph was hidden meanwhile).
    void handleReleased(int band);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointF faceTopLeft(QPointF twips) const;
    QRect handleRect(QPointF twips) const;
    const QPixmap& handleFace(int band, bool selected);
    void paintHandles(QPainter& p, const QRect& area);
    void endHandleDrag();

    void rebuildAll();
    void rebuildGrid();
    void rebuildPicture();
    void redrawCurve(const QRect& device);
    QRect toDevice(const QRect& r) const;
    // the widget's size in device pixels at the cached ratio
    curves::DeviceSize deviceSize() const;
    void updateChange(const std::vector<curves::EqCurve::Segment>& before,
                      const std::vector<curves::EqCurve::Segment>& after);
    QPainterPath pathOf(const std::vector<curves::EqCurve::Segment>& segments) const;

    std::vector<curves::EqCurve::Segment> segments_;
    std::vector<curves::EqCurve::Segment> referenceSegments_;
    // in device pixels: the grid, the grid with the reference under the
    // curve, and the whole picture shown
    QImage grid_;
    QImage under_;
    QImage picture_;
    bool pictureStale_ = true;
    QRect curveStale_; // device pixels of picture_ whose curve is out of date
    std::vector<curves::EqCurve::Segment> drawn_; // the curve picture_ shows
    qreal cachedRatio_ = 0.0;
    QSize cachedSize_;
    int lineWidth_ = 1; // device pixels

    std::vector<QPointF> handles_; // twips
    int selected_ = -1;
    // rendered discs by band, plain and highlighted, at cachedRatio_
    std::vector<QPixmap> faces_;
    std::vector<QPixmap> selectedFaces_;
    int pressed_ = -1;
    bool dragging_ = false;
    QPointF pressPos_;
    QPointF grabOffset_; // from the pointer to the handle's centre
};

} // namespace qr
