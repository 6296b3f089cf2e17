#include "ui/widgets/DialValue.h"

namespace qr {

namespace {

// Any step wider than the whole range clamps alike; bounding it keeps
// position + delta far from overflow.
constexpr long long boundedDelta(long long delta) {
    constexpr long long span = DialValue::kMaximum - DialValue::kMinimum + 1;
    return delta < -span ? -span : delta > span ? span : delta;
}

} // namespace

void DialValue::write(long long position) {
    position_ = clamp(position);
    cell_ = writtenCell(position_);
}

int DialValue::add(long long delta) {
    position_ = clamp(static_cast<long long>(position_) + boundedDelta(delta));
    return position_;
}

} // namespace qr
