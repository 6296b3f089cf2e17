/*
 * Reads the equaliser steps of one input or output channel out of a ParameterImage and turns them
 * into EqCurve bands. One template walks the image's frequency, gain and Q field functions band by
 * band. A channel or band outside the valid range gives neutral bands instead: top frequency step,
 * flat gain, Q 0.
 */
#include "core/curves/ImageBands.h"

#include "core/scales/Scales.h"

namespace qr::curves {
namespace {

// the top frequency step has no frequency: its section is flat
constexpr EqCurve::Band kNeutralBand{static_cast<std::uint8_t>(scales::kFreqTopStep),
                                     kFlatEqGain, 0};

// Fills every slot with the neutral band before the range check, so a bad channel returns N
// neutral bands. Otherwise band b of channel ch reads the bytes at freq(ch, b), gain(ch, b) and
// q(ch, b).
template <std::size_t N, typename FieldOf>
std::array<EqCurve::Band, N> bandsOf(const ParameterImage& image, int ch, int channels,
                                     FieldOf freq, FieldOf gain, FieldOf q) {
    std::array<EqCurve::Band, N> out;
    out.fill(kNeutralBand);
    if (ch < 0 || ch >= channels)
        return out;
    for (std::size_t b = 0; b < N; ++b) {
        const int bi = static_cast<int>(b);
        out[b] = {image.get(freq(ch, bi)), image.get(gain(ch, bi)), image.get(q(ch, bi))};
    }
    return out;
}

} // namespace

std::array<EqCurve::Band, kOutEqBands> outEqBands(const ParameterImage& image, int ch) {
    return bandsOf<kOutEqBands>(image, ch, kOutputs, &field::outEqFreq, &field::outEqGain,
                                &field::outEqQ);
}

std::array<EqCurve::Band, kInEqBands> inEqBands(const ParameterImage& image, int ch) {
    return bandsOf<kInEqBands>(image, ch, kInputs, &field::inEqFreq, &field::inEqGain,
                               &field::inEqQ);
}

// The band is checked before indexing, because the array has only kOutEqBands entries. All bands
// of the channel are built, and the requested one is returned.
EqCurve::Band outEqBand(const ParameterImage& image, int ch, int band) {
    if (band < 0 || band >= kOutEqBands)
        return kNeutralBand;
    return outEqBands(image, ch)[static_cast<std::size_t>(band)];
}

EqCurve::Band inEqBand(const ParameterImage& image, int ch, int band) {
    if (band < 0 || band >= kInEqBands)
        return kNeutralBand;
    return inEqBands(image, ch)[static_cast<std::size_t>(band)];
}

} // namespace qr::curves
