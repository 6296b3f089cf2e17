#include "ui/widgets/EqGraph.h"

#include "core/curves/PlotTables.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace qr {
namespace {

using curves::kGraphHeightTwips;
using curves::kGraphWidthTwips;
using curves::twipsXForFreq;
using curves::twipsYForDb;

constexpr QColor kBackground(0, 0, 64);
constexpr QColor kLine(0, 36, 112);
constexpr QColor kBrightLine(40, 88, 176);
constexpr QColor kBrightestLine(120, 168, 255);
constexpr QColor kLabel(190, 200, 240);
constexpr QColor kCurve(255, 255, 0);
constexpr QColor kReference(0, 220, 255);
constexpr QColor kHandleFill(0, 0, 64);
constexpr QColor kHandleRim(210, 220, 255);
constexpr QColor kHandleText(255, 255, 255);
constexpr QColor kSelectedFill(255, 150, 40);
constexpr QColor kSelectedText(0, 0, 64);

// the picture at the standard 96 dpi, 15 twips per pixel
constexpr int kTwipsPerPixel = 15;
constexpr int kLabelHeightTwips = 150;
constexpr double kLeftLabelRight = 360;
constexpr double kHzLabelTop = 3160;
constexpr double kHzTitleTop = 3480;
// a curve far above or below the picture is cut here before it is scaled,
// so huge sums never reach the rasteriser
constexpr double kClipMarginTwips = 400;

constexpr double kLeftTwips = 400;   // 20 Hz
constexpr double kRightTwips = 6400; // 20 kHz

enum class Weight { Normal, Bright, Brightest };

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

// std::round without its library call: the curve's points are rounded by
// the thousand on every knob step.
int roundHalfAway(double v) { return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5); }

// Twips to device pixels for a picture of the given device size. Lines of
// width w are centred so that they cover whole pixels: the grid and the
// curve land on exactly the same rows.
class DeviceMap {
public:
    DeviceMap(QSize devicePixels, int lineWidth)
        : sx_(static_cast<double>(devicePixels.width()) / kGraphWidthTwips),
          sy_(static_cast<double>(devicePixels.height()) / kGraphHeightTwips), w_(lineWidth) {}

    double x(double twips) const { return snap(twips * sx_); }
    double y(double twips) const { return snap(twips * sy_); }
    QPointF point(double xt, double yt) const { return {x(xt), y(yt)}; }
    double rawX(double twips) const { return twips * sx_; }
    double rawY(double twips) const { return twips * sy_; }

private:
    double snap(double v) const { return roundHalfAway(v - w_ / 2.0) + w_ / 2.0; }
    double sx_;
    double sy_;
    int w_;
};

// The part of a segment that lies between two heights, or nothing.
std::optional<std::pair<QPointF, QPointF>> clipToBand(QPointF a, QPointF b, double top,
                                                      double bottom) {
    if (!std::isfinite(a.y()) || !std::isfinite(b.y()))
        return std::nullopt;
    if ((a.y() < top && b.y() < top) || (a.y() > bottom && b.y() > bottom))
        return std::nullopt;
    const auto at = [](QPointF p, QPointF q, double y) {
        const double t = (y - p.y()) / (q.y() - p.y());
        return QPointF(p.x() + t * (q.x() - p.x()), y);
    };
    const QPointF a0 = a;
    if (a.y() < top)
        a = at(a0, b, top);
    else if (a.y() > bottom)
        a = at(a0, b, bottom);
    if (b.y() < top)
        b = at(a0, b, top);
    else if (b.y() > bottom)
        b = at(a0, b, bottom);
    return std::pair{a, b};
}

} // namespace

EqGraph::EqGraph(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // the pointer shows where a handle can be taken
    setMouseTracking(true);
}

QSize EqGraph::sizeHint() const {
    return {kGraphWidthTwips / kTwipsPerPixel, kGraphHeightTwips / kTwipsPerPixel};
}

QPointF EqGraph::twipsToWidget(QPointF twips) const {
    return {twips.x() * width() / kGraphWidthTwips, twips.y() * height() / kGraphHeightTwips};
}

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

QPointF EqGraph::faceTopLeft(QPointF twips) const {
    const qreal ratio = cachedRatio_ > 0.0 ? cachedRatio_ : devicePixelRatioF();
    const int side = faceSide(ratio);
    // the disc starts on a whole device pixel, so it is copied unscaled
    const QPointF c = twipsToWidget(twips) * ratio;
    return QPointF(std::round(c.x() - side / 2.0), std::round(c.y() - side / 2.0)) / ratio;
}

QRect EqGraph::handleRect(QPointF twips) const {
    const qreal ratio = cachedRatio_ > 0.0 ? cachedRatio_ : devicePixelRatioF();
    return QRectF(faceTopLeft(twips), QSizeF(faceSide(ratio), faceSide(ratio)) / ratio).toAlignedRect();
}

void EqGraph::setHandles(std::span<const QPointF> twips, int selected) {
    QRect dirty;
    const std::size_t n = std::max(twips.size(), handles_.size());
    for (std::size_t b = 0; b < n; ++b) {
        const bool was = b < handles_.size();
        const bool is = b < twips.size();
        const int band = static_cast<int>(b);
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
    if (pressed_ >= handleCount())
        endHandleDrag();
    if (!dirty.isEmpty())
        update(dirty);
}

void EqGraph::setSelectedHandle(int band) {
    if (band == selected_)
        return;
    const std::vector<QPointF> same = handles_;
    setHandles(same, band);
}

void EqGraph::clearHandles() { setHandles({}, -1); }

int EqGraph::handleAt(QPointF pos) const {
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
        p.drawEllipse(QRectF(rim / 2, rim / 2, size - rim, size - rim));
        QFont font = this->font();
        font.setPixelSize(band + 1 >= 10 ? 9 : 11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(selected ? kSelectedText : kHandleText);
        p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString::number(band + 1));
    }
    face = QPixmap::fromImage(image);
    return face;
}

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
    const int b = event->button() == Qt::LeftButton ? handleAt(event->position()) : -1;
    if (b < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = b;
    dragging_ = false;
    pressPos_ = event->position();
    grabOffset_ = handleCentre(b) - event->position();
    setCursor(Qt::ClosedHandCursor);
    emit handlePressed(b);
}

void EqGraph::mouseMoveEvent(QMouseEvent* event) {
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
    dragging_ = true;
    emit handleDragged(pressed_, widgetToTwips(event->position() + grabOffset_));
}

void EqGraph::mouseReleaseEvent(QMouseEvent* event) {
    if (pressed_ >= 0 && event->button() == Qt::LeftButton) {
        endHandleDrag();
        if (handleAt(event->position()) < 0)
            unsetCursor();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void EqGraph::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    endHandleDrag();
}

void EqGraph::endHandleDrag() {
    const int b = std::exchange(pressed_, -1);
    dragging_ = false;
    if (b < 0)
        return;
    setCursor(Qt::OpenHandCursor);
    emit handleReleased(b);
}

// ---- curve -------------------------------------------------------------------------

void EqGraph::setCurve(const curves::EqCurve& curve) {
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
    using Segment = curves::EqCurve::Segment;
    std::array<const Segment*, curves::kPlotPoints + 1> was{};
    std::array<const Segment*, curves::kPlotPoints + 1> is{};
    for (const Segment& s : before)
        if (s.m >= 0 && s.m <= curves::kPlotPoints)
            was[static_cast<std::size_t>(s.m)] = &s;
    for (const Segment& s : after)
        if (s.m >= 0 && s.m <= curves::kPlotPoints)
            is[static_cast<std::size_t>(s.m)] = &s;
    // Points are compared where they land on the device: a band's far
    // tail moves the sums by less than a pixel.
    const QSize device(static_cast<int>(std::lround(width() * cachedRatio_)),
                       static_cast<int>(std::lround(height() * cachedRatio_)));
    const DeviceMap map(device, lineWidth_);
    const auto inBand = [](const Segment& s) {
        for (const double y : {s.from.y, s.to.y})
            if (!(y >= -kClipMarginTwips && y <= kGraphHeightTwips + kClipMarginTwips))
                return false;
        return true;
    };
    const auto landing = [&map](const Segment& s) {
        const auto part = clipToBand(QPointF(s.from.x, s.from.y), QPointF(s.to.x, s.to.y), -kClipMarginTwips,
                                     kGraphHeightTwips + kClipMarginTwips);
        return part ? std::pair{map.point(part->first.x(), part->first.y()),
                                map.point(part->second.x(), part->second.y())}
                    : std::pair{QPointF(-1, -1), QPointF(-1, -1)};
    };
    // the plot points whose segment came, went or moved
    std::size_t first = was.size(), last = 0;
    for (std::size_t m = 0; m < was.size(); ++m) {
        const Segment* a = was[m];
        const Segment* b = is[m];
        if (!a && !b)
            continue;
        if (a && b) {
            if (a->from == b->from && a->to == b->to)
                continue;
            if (cachedRatio_ > 0.0 && !device.isEmpty()) {
                // the same plot point, so the same columns: only the rows count
                if (inBand(*a) && inBand(*b) ? map.y(a->from.y) == map.y(b->from.y) && map.y(a->to.y) == map.y(b->to.y)
                                             : landing(*a) == landing(*b))
                    continue;
            }
        }
        first = std::min(first, m);
        last = m;
    }
    if (first > last)
        return;
    // The change is repainted in strips of a few plot points, each only as
    // high as the curve there: a step of one band moves the curve by a few
    // pixels across a wide span, and copying the box round all of it costs
    // more than copying a few thin boxes.
    constexpr std::size_t kMaxStrips = 3;
    constexpr std::size_t kMinStripPoints = 12;
    const std::size_t points = std::max(kMinStripPoints, (last - first + kMaxStrips) / kMaxStrips);
    for (std::size_t start = first; start <= last; start += points) {
        double left = 0, right = 0, top = 0, bottom = 0;
        bool covered = false;
        for (std::size_t m = start; m <= std::min(last, start + points - 1); ++m) {
            for (const Segment* s : {was[m], is[m]}) {
                if (!s)
                    continue;
                for (const curves::EqCurve::Point& p : {s->from, s->to}) {
                    const double y = std::clamp(p.y, -kClipMarginTwips, kGraphHeightTwips + kClipMarginTwips);
                    if (!covered) {
                        left = right = p.x;
                        top = bottom = y;
                        covered = true;
                    }
                    left = std::min(left, p.x);
                    right = std::max(right, p.x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (!covered)
            continue;
        // the line's width reaches a little beyond its points
        constexpr int margin = 4;
        const QPointF a = twipsToWidget({left, top});
        const QPointF b = twipsToWidget({right, bottom});
        const QRect part = QRectF(a, b).toAlignedRect().adjusted(-margin, -margin, margin, margin);
        curveStale_ |= toDevice(part);
        update(part);
    }
}

QRect EqGraph::toDevice(const QRect& r) const {
    const QRectF device(QPointF(r.topLeft()) * cachedRatio_, QSizeF(r.size()) * cachedRatio_);
    return device.toAlignedRect() & picture_.rect();
}

void EqGraph::setReference(const curves::PointArray& sums) {
    referenceSegments_ = curves::EqCurve::segmentsOf(sums);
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
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::FontChange)
        rebuildAll();
}

void EqGraph::rebuildAll() {
    cachedRatio_ = devicePixelRatioF();
    cachedSize_ = size();
    lineWidth_ = std::max(1, static_cast<int>(std::lround(cachedRatio_)));
    faces_.clear();
    selectedFaces_.clear();
    rebuildGrid();
    pictureStale_ = true;
}

void EqGraph::rebuildGrid() {
    const QSize device(static_cast<int>(std::lround(width() * cachedRatio_)),
                       static_cast<int>(std::lround(height() * cachedRatio_)));
    if (device.isEmpty()) {
        grid_ = QImage();
        return;
    }
    QImage image(device, QImage::Format_RGB32);
    image.fill(kBackground);
    const DeviceMap map(device, lineWidth_);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        // dim lines first so the brighter ones win where lines cross
        for (const Weight w : {Weight::Normal, Weight::Bright, Weight::Brightest}) {
            p.setPen(QPen(colourOf(w), lineWidth_, Qt::SolidLine, Qt::FlatCap));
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
        font.setPixelSize(std::max(6, static_cast<int>(std::lround(map.rawY(kLabelHeightTwips)))));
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
    picture_ = under_.copy();
    picture_.setDevicePixelRatio(cachedRatio_);
    drawn_.clear();
    redrawCurve(picture_.rect());
}

namespace {

// Calls f(row, column) for every device pixel of an aliased curve of
// segments inside clip. Each segment is walked step by step from its first
// point to its last, a square of the line's width at every step: the same
// whole pixels the grid's lines of that width cover, so a flat curve lies
// on the 0 dB line. A part walked alone gives exactly the pixels of the
// whole.
template <typename F>
void forEachCurvePixel(const std::vector<curves::EqCurve::Segment>& segments, const QRect& clip,
                       QSize device, int w, F&& f) {
    if (clip.isEmpty())
        return;
    const DeviceMap map(device, w);
    // the top left pixel of the square centred on a point
    const auto corner = [w](double raw) { return roundHalfAway(raw - w / 2.0); };
    for (const auto& s : segments) {
        const double left = map.rawX(std::min(s.from.x, s.to.x));
        const double right = map.rawX(std::max(s.from.x, s.to.x));
        if (right + w < clip.left() || left - w > clip.right() + 1)
            continue;
        const auto part = clipToBand(QPointF(s.from.x, s.from.y), QPointF(s.to.x, s.to.y),
                                     -kClipMarginTwips, kGraphHeightTwips + kClipMarginTwips);
        if (!part)
            continue;
        int x = corner(map.rawX(part->first.x()));
        int y = corner(map.rawY(part->first.y()));
        const int xEnd = corner(map.rawX(part->second.x()));
        const int yEnd = corner(map.rawY(part->second.y()));
        if (std::max(y, yEnd) + w <= clip.top() || std::min(y, yEnd) > clip.bottom() ||
            std::max(x, xEnd) + w <= clip.left() || std::min(x, xEnd) > clip.right())
            continue;
        // One step along the longer axis, the other in 16.16 fixed point:
        // no branch that depends on the slope, which a processor cannot
        // guess along a curve.
        const int n = std::max(std::abs(xEnd - x), std::abs(yEnd - y));
        const auto stepOf = [n](int d) -> std::int64_t {
            return n == 0 ? 0 : std::llround(d * 65536.0 / n);
        };
        const std::int64_t xStep = stepOf(xEnd - x);
        const std::int64_t yStep = stepOf(yEnd - y);
        std::int64_t xf = std::int64_t{x} * 65536 + 32768;
        std::int64_t yf = std::int64_t{y} * 65536 + 32768;
        // a segment wholly inside needs no test at each step
        const bool inside = std::min(x, xEnd) >= clip.left() && std::max(x, xEnd) + w - 1 <= clip.right() &&
                            std::min(y, yEnd) >= clip.top() && std::max(y, yEnd) + w - 1 <= clip.bottom();
        for (int i = 0; i <= n; ++i, xf += xStep, yf += yStep) {
            const auto px = static_cast<int>(xf >> 16);
            const auto py = static_cast<int>(yf >> 16);
            if (inside && w == 1) {
                f(py, px);
                continue;
            }
            const int x0 = std::max(px, clip.left());
            const int x1 = std::min(px + w - 1, clip.right());
            const int y1 = std::min(py + w - 1, clip.bottom());
            for (int row = std::max(py, clip.top()); row <= y1; ++row)
                for (int column = x0; column <= x1; ++column)
                    f(row, column);
        }
    }
}

} // namespace

void EqGraph::redrawCurve(const QRect& device) {
    // Only the pixels of the curve last drawn go back to what lies under
    // it, then the new curve is drawn: no copy of the whole part.
    const QRect clip = device & picture_.rect();
    if (clip.isEmpty() || under_.size() != picture_.size())
        return;
    uchar* const to = picture_.bits();
    const qsizetype stride = picture_.bytesPerLine();
    const uchar* const from = under_.constBits();
    const qsizetype fromStride = under_.bytesPerLine();
    const int w = lineWidth_;
    forEachCurvePixel(drawn_, clip, picture_.size(), w, [&](int row, int column) {
        reinterpret_cast<QRgb*>(to + row * stride)[column] =
            reinterpret_cast<const QRgb*>(from + row * fromStride)[column];
    });
    const QRgb colour = kCurve.rgb();
    forEachCurvePixel(segments_, clip, picture_.size(), w,
                      [&](int row, int column) { reinterpret_cast<QRgb*>(to + row * stride)[column] = colour; });
    drawn_ = segments_;
}

QPainterPath EqGraph::pathOf(const std::vector<curves::EqCurve::Segment>& segments) const {
    QPainterPath path;
    if (segments.empty() || cachedRatio_ <= 0.0)
        return path;
    const QSize device(static_cast<int>(std::lround(width() * cachedRatio_)),
                       static_cast<int>(std::lround(height() * cachedRatio_)));
    if (device.isEmpty())
        return path;
    const DeviceMap map(device, lineWidth_);
    int lastM = -1;
    for (const auto& s : segments) {
        const QPointF from(s.from.x, s.from.y);
        const QPointF to(s.to.x, s.to.y);
        const auto part =
            clipToBand(from, to, -kClipMarginTwips, kGraphHeightTwips + kClipMarginTwips);
        if (!part) {
            lastM = -1;
            continue;
        }
        const bool joined = s.m == lastM + 1 && part->first == from;
        if (!joined)
            path.moveTo(map.point(part->first.x(), part->first.y()));
        path.lineTo(map.point(part->second.x(), part->second.y()));
        lastM = part->second == to ? s.m : -1;
    }
    return path;
}

void EqGraph::paintEvent(QPaintEvent* event) {
    // a move to a screen of another pixel ratio that came without an event
    if (devicePixelRatioF() != cachedRatio_ || size() != cachedSize_)
        rebuildAll();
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
    paintHandles(p, event->rect());
}

} // namespace qr
