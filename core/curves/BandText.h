#pragma once

#include "core/curves/EqCurve.h"

#include <string>

namespace qr::curves {

// An equaliser band as the program lists it outside its knobs:
// "900Hz [1kHz] 6 dB Q 1.414" (the frequency as scales::bandFreqText names
// it, the gain in whole dB from flat, the Q's label; a stored step beyond a
// table shows as "?" and the step).
std::string bandText(const EqCurve::Band& band);

} // namespace qr::curves
