/*
 * Formats a band as its frequency text, its gain step less kFlatEqGain in whole dB, and its Q
 * label.
 */
#include "core/curves/BandText.h"

#include "core/model/ParameterImage.h"
#include "core/scales/Scales.h"

namespace qr::curves {

std::string bandText(const EqCurve::Band& band) {
    return scales::bandFreqText(band.freq) + ' ' + std::to_string(int{band.gain} - int{kFlatEqGain}) + " dB Q " +
           scales::label(Scale::Q, band.q);
}

} // namespace qr::curves
