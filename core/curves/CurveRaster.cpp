/*
 * Clips curve segments to a height band and finds which strips of the graph change between two
 * curves. curveDamage indexes both curves by plot point, finds the first and last point that
 * differ once mapped to the device, and splits that span into at most three boxes round the old
 * and new segments.
 */
#include "core/curves/CurveRaster.h"

namespace qr::curves {

std::optional<std::pair<Point, Point>> clipToBand(Point a, Point b, double top, double bottom) {
    if (!std::isfinite(a.y) || !std::isfinite(b.y))
        return std::nullopt;
    // Both ends beyond the same edge leave nothing; ends on opposite sides still cross the band.
    if ((a.y < top && b.y < top) || (a.y > bottom && b.y > bottom))
        return std::nullopt;
    const auto at = [](Point p, Point q, double y) {
        const double t = (y - p.y) / (q.y - p.y);
        return Point{p.x + t * (q.x - p.x), y};
    };
    // b is cut against the original a, since a may already have moved; a=(0,-800), b=(100,200) and
    // top -400 give t 0.4 and a=(40,-400).
    const Point a0 = a;
    if (a.y < top)
        a = at(a0, b, top);
    else if (a.y > bottom)
        a = at(a0, b, bottom);
    if (b.y < top)
        b = at(a0, b, top);
    else if (b.y > bottom)
        b = at(a0, b, bottom);
    return std::pair{a, b};
}

CurveDamage curveDamage(std::span<const Segment> before, std::span<const Segment> after, DeviceSize device,
                        int lineWidth) {
    // Segments are keyed by their plot point: the same point, the same
    // columns, so a segment came, went or moved.
    std::array<const Segment*, kPlotPoints + 1> was{};
    std::array<const Segment*, kPlotPoints + 1> is{};
    // Plot points outside 0..kPlotPoints are dropped; a repeated point keeps its last segment.
    for (const Segment& s : before)
        if (s.m >= 0 && s.m <= kPlotPoints)
            was[static_cast<std::size_t>(s.m)] = &s;
    for (const Segment& s : after)
        if (s.m >= 0 && s.m <= kPlotPoints)
            is[static_cast<std::size_t>(s.m)] = &s;

    const DeviceMap map(device, lineWidth);
    const auto inBand = [](const Segment& s) {
        for (const double y : {s.from.y, s.to.y})
            if (!(y >= -kClipMarginTwips && y <= kGraphHeightTwips + kClipMarginTwips))
                return false;
        return true;
    };
    const auto landing = [&map](const Segment& s) {
        const auto part = clipToPicture(s);
        return part ? std::array{map.x(part->first.x), map.y(part->first.y), map.x(part->second.x),
                                 map.y(part->second.y)}
                    : std::array{-1.0, -1.0, -1.0, -1.0};
    };
    std::size_t first = was.size(), last = 0;
    for (std::size_t m = 0; m < was.size(); ++m) {
        const Segment* a = was[m];
        const Segment* b = is[m];
        if (!a && !b)
            continue;
        if (a && b) {
            if (a->from == b->from && a->to == b->to)
                continue;
            // Segments within the margin compare their mapped rows; otherwise their clipped
            // landings, where a segment clipped away entirely lands on all -1.
            if (!device.empty()) {
                // the same plot point, so the same columns: only the rows count
                if (inBand(*a) && inBand(*b) ? map.y(a->from.y) == map.y(b->from.y) && map.y(a->to.y) == map.y(b->to.y)
                                             : landing(*a) == landing(*b))
                    continue;
            }
        }
        first = std::min(first, m);
        last = m;
    }
    CurveDamage damage;
    if (first > last)
        return damage;
    constexpr std::size_t kMinStripPoints = 12;
    // points is the span's length divided by three, rounded up, at least 12, so three strips
    // always reach last: points 10..99 give strips of 30 from 10, 40 and 70.
    const std::size_t points =
        std::max(kMinStripPoints, (last - first + CurveDamage::kMaxStrips) / CurveDamage::kMaxStrips);
    for (std::size_t start = first; start <= last && damage.count < CurveDamage::kMaxStrips; start += points) {
        TwipsBox box;
        bool covered = false;
        for (std::size_t m = start; m <= std::min(last, start + points - 1); ++m) {
            for (const Segment* s : {was[m], is[m]}) {
                if (!s)
                    continue;
                for (const Point& p : {s->from, s->to}) {
                    // Heights are held inside the clip margin, as the curve is cut there; x is not
                    // clamped.
                    const double y = std::clamp(p.y, -kClipMarginTwips, kGraphHeightTwips + kClipMarginTwips);
                    if (!covered) {
                        box = {p.x, y, p.x, y};
                        covered = true;
                    }
                    box.left = std::min(box.left, p.x);
                    box.right = std::max(box.right, p.x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                }
            }
        }
        // A strip with no segment before or after adds no box.
        if (covered)
            damage.strips[damage.count++] = box;
    }
    return damage;
}

} // namespace qr::curves
