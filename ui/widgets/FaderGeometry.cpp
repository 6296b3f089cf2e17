#include "ui/widgets/FaderGeometry.h"

#include <algorithm>

namespace qr {

std::optional<int> FaderGeometry::columnAt(double x) const {
    for (int f = 0; f < faders; ++f) {
        const int left = knobLeft(f);
        if (left < x && x < left + knobWidth)
            return f;
    }
    return std::nullopt;
}

FaderGeometry::Placement FaderGeometry::placeAt(double y) const {
    if (y < trackTop)
        return {static_cast<double>(trackTop), 100};
    if (y > trackBottom)
        return {static_cast<double>(trackBottom), 0};
    // Single precision and truncation toward zero, as the unit's own panel
    // computes it: the wheel's round trip through levelY relies on it.
    const float scale = 100.0F / static_cast<float>(trackBottom - trackTop);
    const float down = scale * static_cast<float>(y - trackTop);
    return {y, 100 - static_cast<int>(down)};
}

double FaderGeometry::levelY(int k) const {
    return trackTop + (100.0 - (100.0 / kMaxLevel) * k) * (trackBottom - trackTop) / 100.0;
}

FaderGeometry FaderGeometry::inputs() { return FaderGeometry{}; }

FaderGeometry FaderGeometry::outputs() {
    FaderGeometry g;
    g.faders = 9;
    g.masterGap = 540;
    return g;
}

int levelFromPosition(int position) {
    return std::clamp(position, 0, 100) * FaderGeometry::kMaxLevel / 100;
}

} // namespace qr
