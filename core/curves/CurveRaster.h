#pragma once

#include "core/curves/EqCurve.h"
#include "core/curves/PlotTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>

namespace qr::curves {

// The pixel bookkeeping of an equaliser graph drawn into a device-pixel
// picture: where twips land, which pixels an aliased curve covers, and
// which parts of the picture a new curve changes. Plain values, so the
// widget only paints and the rules are tested without a window.

// A curve far above or below the picture is cut this far outside it before
// it is scaled, so huge sums never reach the pixels.
inline constexpr double kClipMarginTwips = 400;

struct DeviceSize {
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Device pixels from (left, top), inclusive at both ends.
struct DeviceRect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool empty() const { return right < left || bottom < top; }
    bool operator==(const DeviceRect&) const = default;
};

// A box in twips (y downwards).
struct TwipsBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool operator==(const TwipsBox&) const = default;
};

// std::round without its library call: a curve's points are rounded by the
// thousand on every knob step.
constexpr int roundHalfAway(double v) { return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5); }

// Twips to device pixels for a picture of the given device size. Lines of
// width w are centred so that they cover whole pixels: the grid and the
// curve land on exactly the same rows.
class DeviceMap {
public:
    DeviceMap(DeviceSize device, int lineWidth)
        : sx_(static_cast<double>(device.width) / kGraphWidthTwips),
          sy_(static_cast<double>(device.height) / kGraphHeightTwips), w_(lineWidth) {}

    double x(double twips) const { return snap(twips * sx_); }
    double y(double twips) const { return snap(twips * sy_); }
    double rawX(double twips) const { return twips * sx_; }
    double rawY(double twips) const { return twips * sy_; }
    int lineWidth() const { return w_; }

private:
    double snap(double v) const { return roundHalfAway(v - w_ / 2.0) + w_ / 2.0; }
    double sx_;
    double sy_;
    int w_;
};

using Segment = EqCurve::Segment;
using Point = EqCurve::Point;

// The part of a segment that lies between two heights, or nothing (also for
// a point that is not a finite number).
std::optional<std::pair<Point, Point>> clipToBand(Point a, Point b, double top, double bottom);

// The same between the heights a curve is cut at.
inline std::optional<std::pair<Point, Point>> clipToPicture(const Segment& s) {
    return clipToBand(s.from, s.to, -kClipMarginTwips, kGraphHeightTwips + kClipMarginTwips);
}

// Calls f(row, column) for every device pixel of an aliased curve of
// segments inside clip. Each segment is walked step by step from its first
// point to its last, a square of the line's width at every step: the same
// whole pixels the grid's lines of that width cover, so a flat curve lies
// on the 0 dB line. A part walked alone gives exactly the pixels of the
// whole. Inline: it runs for every pixel of a redrawn curve.
template <typename F>
void forEachCurvePixel(std::span<const Segment> segments, DeviceRect clip, DeviceSize device, int w, F&& f) {
    if (clip.empty())
        return;
    const DeviceMap map(device, w);
    // the top left pixel of the square centred on a point
    const auto corner = [w](double raw) { return roundHalfAway(raw - w / 2.0); };
    for (const Segment& s : segments) {
        const double left = map.rawX(std::min(s.from.x, s.to.x));
        const double right = map.rawX(std::max(s.from.x, s.to.x));
        if (right + w < clip.left || left - w > clip.right + 1)
            continue;
        const auto part = clipToPicture(s);
        if (!part)
            continue;
        int x = corner(map.rawX(part->first.x));
        int y = corner(map.rawY(part->first.y));
        const int xEnd = corner(map.rawX(part->second.x));
        const int yEnd = corner(map.rawY(part->second.y));
        if (std::max(y, yEnd) + w <= clip.top || std::min(y, yEnd) > clip.bottom ||
            std::max(x, xEnd) + w <= clip.left || std::min(x, xEnd) > clip.right)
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
        const bool inside = std::min(x, xEnd) >= clip.left && std::max(x, xEnd) + w - 1 <= clip.right &&
                            std::min(y, yEnd) >= clip.top && std::max(y, yEnd) + w - 1 <= clip.bottom;
        for (int i = 0; i <= n; ++i, xf += xStep, yf += yStep) {
            const auto px = static_cast<int>(xf >> 16);
            const auto py = static_cast<int>(yf >> 16);
            if (inside && w == 1) {
                f(py, px);
                continue;
            }
            const int x0 = std::max(px, clip.left);
            const int x1 = std::min(px + w - 1, clip.right);
            const int y1 = std::min(py + w - 1, clip.bottom);
            for (int row = std::max(py, clip.top); row <= y1; ++row)
                for (int column = x0; column <= x1; ++column)
                    f(row, column);
        }
    }
}

// Where a new curve differs from the one drawn before: at most a few
// strips of plot points, each a box round the old and new segments there,
// its heights cut where the curve is cut. A step of one band moves the
// curve by a few pixels across a wide span, and repainting a few thin
// boxes costs less than the box round all of it. Segments are compared
// where they land on a device of the given size (a band's far tail moves
// the sums by less than a pixel); with an empty device only exact equality
// counts.
struct CurveDamage {
    static constexpr std::size_t kMaxStrips = 3;
    std::array<TwipsBox, kMaxStrips> strips{};
    std::size_t count = 0;

    bool empty() const { return count == 0; }
    const TwipsBox* begin() const { return strips.data(); }
    const TwipsBox* end() const { return strips.data() + count; }
};
CurveDamage curveDamage(std::span<const Segment> before, std::span<const Segment> after, DeviceSize device,
                        int lineWidth);

} // namespace qr::curves
