#pragma once

#include "core/curves/EqCurve.h"
#include "core/model/ParameterImage.h"

#include <array>

namespace qr::curves {

// The stored steps of every band of output channel ch (0..7). A channel
// outside the image gives bands that add nothing to a curve.
std::array<EqCurve::Band, kOutEqBands> outEqBands(const ParameterImage& image, int ch);
// The same for the 5 bands of input channel ch (0..7).
std::array<EqCurve::Band, kInEqBands> inEqBands(const ParameterImage& image, int ch);

// One band, for the store step after an edit; a band or channel outside the
// image gives a band that adds nothing.
EqCurve::Band outEqBand(const ParameterImage& image, int ch, int band);
EqCurve::Band inEqBand(const ParameterImage& image, int ch, int band);

} // namespace qr::curves
