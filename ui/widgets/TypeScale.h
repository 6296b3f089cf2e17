#pragma once

#include <QFont>

namespace qr::typescale {

// One type scale for the whole window, in logical pixels. Every text the
// program shows or paints takes one of these sizes; none is smaller than
// kSmall, which stays readable at scale 1.
inline constexpr int kSmall = 11;   // captions, scale numbers, band numbers
inline constexpr int kBody = 13;    // values, buttons, lists, fields
inline constexpr int kTitle = 15;   // group titles and headings
inline constexpr int kDisplay = 19; // the memory mode, the wait count-down

inline constexpr int kSizes[] = {kSmall, kBody, kTitle, kDisplay};

// base at a size of the scale.
inline QFont sized(QFont base, int pixels, bool bold = false) {
    base.setPixelSize(pixels);
    if (bold)
        base.setBold(true);
    return base;
}

} // namespace qr::typescale
