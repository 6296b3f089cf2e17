#include "ui/widgets/DialDrag.h"

namespace qr {

namespace {

constexpr int sense(float now, float before) {
    return now > before ? 1 : now < before ? -1 : 0;
}

} // namespace

int DialDrag::move(float x, float y, float cx, float cy) {
    // Above the centre moving right turns up; below it, moving left does.
    const int horizontal = y < cy ? sense(x, lastX_) : -sense(x, lastX_);
    // Right of the centre moving down turns up; left of it, moving up does.
    const int vertical = x < cx ? -sense(y, lastY_) : sense(y, lastY_);
    lastX_ = x;
    lastY_ = y;
    return horizontal + vertical;
}

} // namespace qr
