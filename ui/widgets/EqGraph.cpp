/*
 * Shows a graph of gain in dB against frequency in Hz, laid out in twips. It draws a grid, an
 * optional dashed reference curve, the current curve and numbered discs for band handles. The
 * picture is built in device-pixel layers: grid_ holds the grid and labels, under_ adds the
 * reference, and picture_ adds the curve. A curve change puts back only the old curve's pixels
 * from under_, then writes the new curve. Handles never move here: mouse and key input emit
 * handlePressed, handleDragged and handleReleased, and the owner answers with setHandles.
 * paintEvent rebuilds any stale layer before copying.
 */
#include "ui/widgets/EqGraph.h"

#include "core/curves/BandHandle.h"
#include "core/curves/CurveRaster.h"
#include "core/curves/PlotTables.h"
#include "core/scales/Scales.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace qr {
namespace {

using curves::DeviceMap;
using curves::DeviceSize;
using curves::kGraphHeightTwips;
using curves::kGraphWidthTwips;
using curves::twipsXForFreq;
using curves::twipsYForDb;

constexpr QColor kBackground = EqGraph::kBackgroundColour;
constexpr QColor kLine(0, 36, 112);
constexpr QColor kBrightLine(40, 88, 176);
constexpr QColor kBrightestLine(120, 168, 255);
constexpr QColor kLabel = EqGraph::kAxisTextColour;
constexpr QColor kCurve(255, 255, 0);
constexpr QColor kReference(0, 220, 255);
constexpr QColor kHandleFill = EqGraph::kHandleFillColour;
constexpr QColor kHandleRim(210, 220, 255);
constexpr QColor kHandleText = EqGraph::kHandleTextColour;
constexpr QColor kSelectedFill = EqGraph::kSelectedFillColour;
constexpr QColor kSelectedText = EqGraph::kSelectedTextColour;

// the picture at the standard 96 dpi, 15 twips per pixel
constexpr int kTwipsPerPixel = 15;
constexpr int kLabelHeightTwips = 150;
constexpr double kLeftLabelRight = 360;
constexpr double kHzLabelTop = 3160;
constexpr double kHzTitleTop = 3480;

constexpr double kLeftTwips = 400;   // 20 Hz
constexpr double kRightTwips = 6400; // 20 kHz

enum class Weight { Normal, Bright, Brightest };

// These are the grid's vertical lines: every unit step of each decade from 20 Hz up to 10 kHz,
// then 15 and 20 kHz. freqWeight picks the brighter ones.
constexpr std::array kFreqLines{20,   30,   40,   50,   60,   70,    80,    90,   100,
                                200,  300,  400,  500,  600,  700,   800,   900,  1000,
                                2000, 3000, 4000, 5000, 6000, 7000,  8000,  9000, 10000,
                                15000, 20000};

Weight freqWeight(int hz) {
    switch (hz) {
    case 50: case 100: case 200: case 500: case 1000: case 2000: case 5000: case 10000:
    case 20000: return Weight::Bright;
    default: return Weight::Normal;
    }
}

Weight dbWeight(int db) {
    if (db == 0)
        return Weight::Brightest;
    if (db == 5 || db == -5 || db == -10)
        return Weight::Bright;
    return Weight::Normal;
}

QColor colourOf(Weight w) {
    switch (w) {
    case Weight::Normal: return kLine;
    case Weight::Bright: return kBrightLine;
    case Weight::Brightest: return kBrightestLine;
    }
    return kLine;
}

struct Label {
    std::string_view text;
    double y; // twips
};

// Each label is centred on the row of its dB value, and the unit sits at the −15 dB row below
// them.
constexpr std::array kDbLabels{Label{"+10", twipsYForDb(10)}, Label{"+5", twipsYForDb(5)},
                               Label{"0", twipsYForDb(0)},    Label{"-5", twipsYForDb(-5)},
                               Label{"-10", twipsYForDb(-10)}, Label{"(dB)", twipsYForDb(-15)}};

constexpr std::array<std::pair<std::string_view, int>, 10> kHzLabels{{{"20", 20},
                                                                      {"50", 50},
                                                                      {"100", 100},
                                                                      {"200", 200},
                                                                      {"500", 500},
                                                                      {"1K", 1000},
                                                                      {"2K", 2000},
                                                                      {"5K", 5000},
                                                                      {"10K", 10000},
                                                                      {"20K", 20000}}};

QString latin1(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// The paint is opaque because paintEvent covers every rectangle it is asked for, with a picture
// copy or the background fill, so Qt need not clear first.
EqGraph::EqGraph(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // the pointer shows where a handle can be taken
    setMouseTracking(true);
}

// The preferred size is the graph's twips size at 15 twips per pixel, its size at 96 dpi.
QSize EqGraph::sizeHint() const {
    return {kGraphWidthTwips / kTwipsPerPixel, kGraphHeightTwips / kTwipsPerPixel};
}

// Each axis is stretched on its own to fill the widget, so the graph does not keep its aspect
// ratio.
QPointF EqGraph::twipsToWidget(QPointF twips) const {
    return {twips.x() * width() / kGraphWidthTwips, twips.y() * height() / kGraphHeightTwips};
}

// A widget with no width or height maps every point to (0, 0) instead of dividing by zero.
QPointF EqGraph::widgetToTwips(QPointF pos) const {
    if (width() <= 0 || height() <= 0)
        return {};
    return {pos.x() * kGraphWidthTwips / width(), pos.y() * kGraphHeightTwips / height()};
}

// ---- handles ---------------------------------------------------------------------

namespace {
// The disc's side in device pixels at a pixel ratio.
int faceSide(qreal ratio) { return static_cast<int>(std::ceil(EqGraph::kHandleSize * ratio)); }
} // namespace

QPointF EqGraph::handleCentre(int band) const {
    if (band < 0 || band >= handleCount())
        return {};
    return twipsToWidget(handles_[static_cast<std::size_t>(band)]);
}

// Until rebuildAll has cached a ratio, the widget's current ratio is used. Take a side of 21
// device pixels and a centre at x 100.4 device pixels at ratio 1.5: the left edge is round(89.9) =
// 90 device pixels, which is 60 logical.
QPointF EqGraph::faceTopLeft(QPointF twips) const {
    const qreal ratio = cachedRatio_ > 0.0 ? cachedRatio_ : devicePixelRatioF();
    const int side = faceSide(ratio);
    // the disc starts on a whole device pixel, so it is copied unscaled
    const QPointF c = twipsToWidget(twips) * ratio;
    return QPointF(std::round(c.x() - side / 2.0), std::round(c.y() - side / 2.0)) / ratio;
}

// The rectangle covers the disc's pixmap, rounded out to whole logical pixels, and marks the area
// a disc repaints.
QRect EqGraph::handleRect(QPointF twips) const {
    const qreal ratio = cachedRatio_ > 0.0 ? cachedRatio_ : devicePixelRatioF();
    return QRectF(faceTopLeft(twips), QSizeF(faceSide(ratio), faceSide(ratio)) / ratio).toAlignedRect();
}

// Every band present before or after is checked. A band with the same position and no change in
// selection is skipped; any other band adds its old and new disc rectangles to the dirty area.
// Moving band 2 while band 0 stays selected repaints only band 2's two rectangles. Moving the
// selection from 0 to 1 repaints both discs where they stand.
void EqGraph::setHandles(std::span<const QPointF> twips, int selected) {
    QRect dirty;
    const std::size_t n = std::max(twips.size(), handles_.size());
    for (std::size_t b = 0; b < n; ++b) {
        const bool was = b < handles_.size();
        const bool is = b < twips.size();
        const int band = static_cast<int>(b);
        // look is true when this band gains or loses the selection, because its disc then changes
        // colour and draw order.
        const bool look = (band == selected_) != (band == selected);
        if (was && is && handles_[b] == twips[b] && !look)
            continue;
        if (was)
            dirty |= handleRect(handles_[b]);
        if (is)
            dirty |= handleRect(twips[b]);
    }
    handles_.assign(twips.begin(), twips.end());
    selected_ = selected;
    // When the pressed band no longer exists, the drag is ended, so handleReleased still follows
    // handlePressed.
    if (pressed_ >= handleCount())
        endHandleDrag();
    if (!dirty.isEmpty())
        update(dirty);
}

void EqGraph::setSelectedHandle(int band) {
    if (band == selected_)
        return;
    // The copy is needed because setHandles assigns handles_ from the span it gets, and assigning
    // a vector from its own elements is not allowed.
    const std::vector<QPointF> same = handles_;
    setHandles(same, band);
}

void EqGraph::clearHandles() { setHandles({}, -1); }

int EqGraph::handleAt(QPointF pos) const {
    // A disc is hit within half its size plus one pixel of its centre, in widget pixels.
    const double reach = kHandleSize / 2.0 + 1.0;
    const auto hits = [&](int b) {
        const QPointF d = handleCentre(b) - pos;
        return d.x() * d.x() + d.y() * d.y() <= reach * reach;
    };
    // the selected disc lies on top, then the later bands over the earlier
    if (selected_ >= 0 && selected_ < handleCount() && hits(selected_))
        return selected_;
    for (int b = handleCount() - 1; b >= 0; --b)
        if (b != selected_ && hits(b))
            return b;
    return -1;
}

const QPixmap& EqGraph::handleFace(int band, bool selected) {
    std::vector<QPixmap>& faces = selected ? selectedFaces_ : faces_;
    const auto b = static_cast<std::size_t>(band);
    // Each band's cached face is made when first needed, and a null pixmap marks one not yet
    // drawn. rebuildAll empties both vectors, so faces follow changes of pixel ratio and font.
    if (faces.size() <= b)
        faces.resize(b + 1);
    QPixmap& face = faces[b];
    if (!face.isNull())
        return face;
    const qreal ratio = cachedRatio_ > 0.0 ? cachedRatio_ : devicePixelRatioF();
    const int side = faceSide(ratio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        const qreal size = side / ratio;
        const qreal rim = 1.25;
        p.setPen(QPen(selected ? kSelectedFill : kHandleRim, rim));
        p.setBrush(selected ? kSelectedFill : kHandleFill);
        // Insetting by half the rim width keeps the stroked outline inside the image.
        p.drawEllipse(QRectF(rim / 2, rim / 2, size - rim, size - rim));
        QFont font = this->font();
        font.setPixelSize(kHandleTextPixels);
        font.setBold(true);
        p.setFont(font);
        p.setPen(selected ? kSelectedText : kHandleText);
        p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString::number(band + 1));
    }
    face = QPixmap::fromImage(image);
    return face;
}

// The selected disc is drawn last so that it lies on top, the same order handleAt uses for hits.
// Discs outside the repaint area are skipped.
void EqGraph::paintHandles(QPainter& p, const QRect& area) {
    const auto draw = [&](int b) {
        const QPointF twips = handles_[static_cast<std::size_t>(b)];
        if (handleRect(twips).intersects(area))
            p.drawPixmap(faceTopLeft(twips), handleFace(b, b == selected_));
    };
    for (int b = 0; b < handleCount(); ++b)
        if (b != selected_)
            draw(b);
    if (selected_ >= 0 && selected_ < handleCount())
        draw(selected_);
}

void EqGraph::mousePressEvent(QMouseEvent* event) {
    // Only a left press on a disc starts a handle gesture; any other press goes to QWidget.
    const int b = event->button() == Qt::LeftButton ? handleAt(event->position()) : -1;
    if (b < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = b;
    dragging_ = false;
    pressPos_ = event->position();
    // The grab offset keeps the disc where it was relative to the pointer, so an off-centre press
    // does not make it jump. handleDragged reports the pointer plus this offset.
    grabOffset_ = handleCentre(b) - event->position();
    setCursor(Qt::ClosedHandCursor);
    emit handlePressed(b);
}

void EqGraph::mouseMoveEvent(QMouseEvent* event) {
    // With no handle pressed, a move only sets the cursor over discs, which is why the constructor
    // turns on mouse tracking.
    if (pressed_ < 0 || !(event->buttons() & Qt::LeftButton)) {
        if (handleAt(event->position()) >= 0)
            setCursor(Qt::OpenHandCursor);
        else
            unsetCursor();
        QWidget::mouseMoveEvent(event);
        return;
    }
    // a click that shakes a little only selects
    if (!dragging_ &&
        (event->position() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Once past the threshold the gesture stays a drag, even if the pointer comes back near the
    // press point.
    dragging_ = true;
    emit handleDragged(pressed_, widgetToTwips(event->position() + grabOffset_));
}

void EqGraph::mouseReleaseEvent(QMouseEvent* event) {
    // A release ends the gesture, dragged or not. A press with no drag thus emits only
    // handlePressed and handleReleased, which the owner can take as a selection.
    if (pressed_ >= 0 && event->button() == Qt::LeftButton) {
        endHandleDrag();
        if (handleAt(event->position()) < 0)
            unsetCursor();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void EqGraph::keyPressEvent(QKeyEvent* event) {
    const int b = selected_;
    // Keypad keys count as plain, so keypad arrows work too. Any other modifier, a mouse gesture
    // under way or no valid selection leaves the key to QWidget.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!plain || pressed_ >= 0 || b < 0 || b >= handleCount()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QPointF at = handles_[static_cast<std::size_t>(b)];
    // The handle's position is snapped to its nearest frequency and gain step first, so arrow keys
    // move from step to step even when a drag left the handle between steps.
    const int freq = curves::freqStepNearX(at.x());
    const int gain = curves::gainStepNearY(at.y());
    // A key move emits the same press, drag and release signals as the mouse, so the owner handles
    // both along one path.
    const auto moveTo = [this, b](QPointF twips) {
        emit handlePressed(b);
        emit handleDragged(b, twips);
        emit handleReleased(b);
    };
    const auto select = [this](int band) {
        if (band < 0 || band >= handleCount() || band == selected_)
            return;
        emit handlePressed(band);
        emit handleReleased(band);
    };
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // At the top frequency step, Right clamps to the step already held, to equals freq, and
        // nothing is emitted.
        const int to = std::clamp(freq + (event->key() == Qt::Key_Right ? 1 : -1), 0, scales::kFreqTopStep);
        if (to != freq)
            moveTo({curves::handleXForFreqStep(to), at.y()});
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Gain steps run from 0 up to and including stepCount(EqGain). Up raises the step, Down
        // lowers it, and nothing is emitted at either end.
        const int to = std::clamp(gain + (event->key() == Qt::Key_Up ? 1 : -1), 0, scales::stepCount(Scale::EqGain));
        if (to != gain)
            moveTo({at.x(), curves::handleYForGainStep(to)});
        break;
    }
    // PageUp selects the next band and PageDown the previous. select ignores a band out of range
    // or already selected, so the ends stay where they are.
    case Qt::Key_PageUp: select(b + 1); break;
    case Qt::Key_PageDown: select(b - 1); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

// Focus in and out repaint the whole widget so that the focus frame drawn by paintEvent appears or
// goes.
void EqGraph::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void EqGraph::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// Hiding in mid-drag ends the drag, because the release would never reach this widget.
void EqGraph::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    endHandleDrag();
}

void EqGraph::endHandleDrag() {
    // pressed_ is cleared before the signal goes out, so a handler that calls setHandles or
    // endHandleDrag again finds no drag and emits no second release.
    const int b = std::exchange(pressed_, -1);
    dragging_ = false;
    if (b < 0)
        return;
    setCursor(Qt::OpenHandCursor);
    emit handleReleased(b);
}

// ---- curve -------------------------------------------------------------------------

void EqGraph::setCurve(const curves::EqCurve& curve) {
    // The old segments are moved out so that updateChange can compare them with the new ones. An
    // uncomputed curve counts as empty.
    std::vector<curves::EqCurve::Segment> before = std::move(segments_);
    if (curve.computed())
        segments_ = curve.segments();
    else
        segments_.clear();
    updateChange(before, segments_);
}

void EqGraph::updateChange(const std::vector<curves::EqCurve::Segment>& before,
                           const std::vector<curves::EqCurve::Segment>& after) {
    // A knob step moves the curve round one band: only the part of the
    // picture where a segment came, went or moved is painted again, the
    // grid there copied from its image and the curve drawn over it.
    const DeviceSize device = cachedRatio_ > 0.0 ? deviceSize() : DeviceSize{};
    // Until rebuildAll has cached a ratio (still zero), an empty device size is passed.
    for (const curves::TwipsBox& box : curves::curveDamage(before, after, device, lineWidth_)) {
        // the line's width reaches a little beyond its points
        constexpr int margin = 4;
        const QPointF a = twipsToWidget({box.left, box.top});
        const QPointF b = twipsToWidget({box.right, box.bottom});
        const QRect part = QRectF(a, b).toAlignedRect().adjusted(-margin, -margin, margin, margin);
        // curveStale_ collects the union of damaged parts in device pixels, so several changes
        // before one paint are redrawn together.
        curveStale_ |= toDevice(part);
        update(part);
    }
}

// Device size is the widget size times the cached ratio, rounded to the nearest pixel.
DeviceSize EqGraph::deviceSize() const {
    return {static_cast<int>(std::lround(width() * cachedRatio_)),
            static_cast<int>(std::lround(height() * cachedRatio_))};
}

QRect EqGraph::toDevice(const QRect& r) const {
    const QRectF device(QPointF(r.topLeft()) * cachedRatio_, QSizeF(r.size()) * cachedRatio_);
    // Clipping to the picture keeps every later pixel write inside it.
    return device.toAlignedRect() & picture_.rect();
}

void EqGraph::setReference(const curves::PointArray& sums) {
    referenceSegments_ = curves::EqCurve::segmentsOf(sums);
    // A new reference changes under_, so the whole picture is rebuilt at the next paint, not only
    // the curve.
    pictureStale_ = true;
    update();
}

void EqGraph::clearReference() {
    referenceSegments_.clear();
    pictureStale_ = true;
    update();
}

void EqGraph::clearCurve() {
    std::vector<curves::EqCurve::Segment> before = std::move(segments_);
    segments_.clear();
    updateChange(before, segments_);
}

void EqGraph::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    rebuildAll();
}

void EqGraph::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A font change alters the size of the labels and the handle digits, and a screen change may
    // bring a new pixel ratio.
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::FontChange)
        rebuildAll();
}

void EqGraph::rebuildAll() {
    cachedRatio_ = devicePixelRatioF();
    cachedSize_ = size();
    // Line width in device pixels follows the ratio and is never below 1: it is 1 at ratio 1 or
    // 1.25 and 2 at 1.5 or 2.
    lineWidth_ = std::max(1, static_cast<int>(std::lround(cachedRatio_)));
    faces_.clear();
    selectedFaces_.clear();
    rebuildGrid();
    // The picture itself is rebuilt at the next paint, once per run of changes.
    pictureStale_ = true;
}

void EqGraph::rebuildGrid() {
    const DeviceSize device = deviceSize();
    // An empty widget leaves grid_ null. Every layer copied from it is null too, and paintEvent
    // then fills with the background.
    if (device.empty()) {
        grid_ = QImage();
        return;
    }
    QImage image(device.width, device.height, QImage::Format_RGB32);
    image.fill(kBackground);
    const DeviceMap map(device, lineWidth_);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        // dim lines first so the brighter ones win where lines cross
        for (const Weight w : {Weight::Normal, Weight::Bright, Weight::Brightest}) {
            p.setPen(QPen(colourOf(w), lineWidth_, Qt::SolidLine, Qt::FlatCap));
            // One grid row per whole dB from kTopDb down to kBottomDb, drawn only in the pass
            // whose weight dbWeight gives it.
            for (int db = curves::kTopDb; db >= curves::kBottomDb; --db) {
                if (dbWeight(db) != w)
                    continue;
                const double y = map.y(twipsYForDb(db));
                p.drawLine(QPointF(map.x(kLeftTwips), y), QPointF(map.x(kRightTwips), y));
            }
            for (const int hz : kFreqLines) {
                if (freqWeight(hz) != w)
                    continue;
                const double x = map.x(twipsXForFreq(hz));
                p.drawLine(QPointF(x, map.y(twipsYForDb(curves::kTopDb))),
                           QPointF(x, map.y(twipsYForDb(curves::kBottomDb))));
            }
        }

        QFont font = this->font();
        // Label text is sized from the label height in twips, mapped to device pixels and passed
        // through axisTextPixels.
        font.setPixelSize(axisTextPixels(map.rawY(kLabelHeightTwips)));
        p.setFont(font);
        p.setPen(kLabel);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        const double labelHeight = map.rawY(2 * kLabelHeightTwips);
        for (const Label& l : kDbLabels) {
            const QRectF box(0, map.rawY(l.y) - labelHeight / 2, map.rawX(kLeftLabelRight),
                             labelHeight);
            p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, latin1(l.text));
        }
        const double labelWidth = map.rawX(800);
        for (const auto& [text, hz] : kHzLabels) {
            const QRectF box(map.rawX(twipsXForFreq(hz)) - labelWidth / 2, map.rawY(kHzLabelTop),
                             labelWidth, labelHeight);
            p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, latin1(text));
        }
        const QRectF title(map.rawX(twipsXForFreq(1000)) - labelWidth / 2, map.rawY(kHzTitleTop),
                           labelWidth, labelHeight);
        p.drawText(title, Qt::AlignHCenter | Qt::AlignTop, tr("(Hz)"));
    }
    grid_ = std::move(image);
}

void EqGraph::rebuildPicture() {
    pictureStale_ = false;
    curveStale_ = QRect();
    // under_ starts out sharing grid_'s pixels, and QImage gives it its own copy only when the
    // reference is painted on.
    under_ = grid_;
    if (!under_.isNull() && !referenceSegments_.empty()) {
        QPainter p(&under_);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::NoBrush);
        // the reference is dashed as well as coloured, so the two stay apart
        // where they overlap and for readers who do not tell the colours apart
        p.setPen(QPen(kReference, lineWidth_, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPath(pathOf(referenceSegments_));
    }
    // copy() gives picture_ its own pixels: redrawCurve writes into picture_ while reading the
    // untouched under_.
    picture_ = under_.copy();
    picture_.setDevicePixelRatio(cachedRatio_);
    // The new picture holds no curve yet, so nothing has to be put back before the full redraw.
    drawn_.clear();
    redrawCurve(picture_.rect());
}

void EqGraph::redrawCurve(const QRect& device) {
    // Only the pixels of the curve last drawn go back to what lies under
    // it, then the new curve is drawn: no copy of the whole part.
    const QRect clip = device & picture_.rect();
    // Both images are addressed by the same row and column, so they must be the same size. A
    // mismatch waits for rebuildPicture.
    if (clip.isEmpty() || under_.size() != picture_.size())
        return;
    uchar* const to = picture_.bits();
    const qsizetype stride = picture_.bytesPerLine();
    const uchar* const from = under_.constBits();
    const qsizetype fromStride = under_.bytesPerLine();
    const curves::DeviceRect area{clip.left(), clip.top(), clip.right(), clip.bottom()};
    const DeviceSize size{picture_.width(), picture_.height()};
    // Pixels are written directly as 32-bit QRgb. Both images come from grid_'s Format_RGB32, so
    // each pixel is one QRgb.
    curves::forEachCurvePixel(drawn_, area, size, lineWidth_, [&](int row, int column) {
        reinterpret_cast<QRgb*>(to + row * stride)[column] =
            reinterpret_cast<const QRgb*>(from + row * fromStride)[column];
    });
    const QRgb colour = kCurve.rgb();
    curves::forEachCurvePixel(segments_, area, size, lineWidth_, [&](int row, int column) {
        reinterpret_cast<QRgb*>(to + row * stride)[column] = colour;
    });
    // drawn_ remembers the curve now in picture_, so the next redraw knows which pixels to put
    // back.
    drawn_ = segments_;
}

QPainterPath EqGraph::pathOf(const std::vector<curves::EqCurve::Segment>& segments) const {
    QPainterPath path;
    if (segments.empty() || cachedRatio_ <= 0.0)
        return path;
    const DeviceSize device = deviceSize();
    if (device.empty())
        return path;
    const DeviceMap map(device, lineWidth_);
    const auto point = [&map](curves::EqCurve::Point p) { return QPointF(map.x(p.x), map.y(p.y)); };
    int lastM = -1;
    for (const auto& s : segments) {
        const auto part = curves::clipToPicture(s);
        if (!part) {
            lastM = -1;
            continue;
        }
        // A segment carries on the path only if its index follows the previous one's, it starts
        // unclipped, and the previous one ended unclipped. Otherwise a new subpath starts, so a
        // clipped stretch or a gap is never bridged by a line.
        const bool joined = s.m == lastM + 1 && part->first == s.from;
        if (!joined)
            path.moveTo(point(part->first));
        path.lineTo(point(part->second));
        lastM = part->second == s.to ? s.m : -1;
    }
    return path;
}

void EqGraph::paintEvent(QPaintEvent* event) {
    // a move to a screen of another pixel ratio that came without an event
    if (devicePixelRatioF() != cachedRatio_ || size() != cachedSize_)
        rebuildAll();
    // A full rebuild redraws the curve anyway. The partial redraw runs only otherwise, and the
    // exchange empties curveStale_ as it hands the area over.
    if (pictureStale_)
        rebuildPicture();
    else if (!curveStale_.isEmpty())
        redrawCurve(std::exchange(curveStale_, QRect()));

    QPainter p(this);
    if (picture_.isNull()) {
        p.fillRect(rect(), kBackground);
    } else {
        // rectangle by rectangle: each a plain copy, where a region of
        // several would be copied run by run
        for (const QRect& r : event->region()) {
            p.setClipRect(r);
            p.drawImage(QPointF(0, 0), picture_);
        }
        p.setClipping(false);
    }
    // Handles are painted over the picture on every paint, never written into picture_, so moving
    // them needs no layer rebuilt.
    paintHandles(p, event->rect());
    // The focus frame is drawn last, over the picture and the handles, and inset one pixel so the
    // 2-pixel pen stays inside the widget.
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

} // namespace qr
