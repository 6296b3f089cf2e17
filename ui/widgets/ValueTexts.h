#pragma once

#include "core/scales/Scales.h"

#include <QString>

namespace qr::valuetexts {

// A step's value as the user reads it, with its unit: "125 Hz", "1.2 kHz",
// "-3 dB", "+12 dB", "OFF", "20 ms", "1.5 s", "2.828", "input 3".
QString valueText(Scale s, int step);

// The range of a control: "20 Hz – 20 kHz", "OFF – +6 dB".
QString rangeText(Scale s);

// What a typed value for the scale looks like, for an entry that could not
// read one.
QString expectedText(Scale s);

// The hint every typed-value control adds to its tooltip.
QString typingHint();

} // namespace qr::valuetexts
