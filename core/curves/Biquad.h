#pragma once

#include "core/curves/Section.h"

namespace qr::curves {

// Angles are formed as kPi * f / kNyquist with the short literal for pi the
// unit's curves were always drawn with; twice the angle uses kTwoPi.
inline constexpr double kSampleRate = 44100.0;
inline constexpr double kNyquist = kSampleRate / 2;
inline constexpr double kPi = 3.14159;
inline constexpr double kTwoPi = 6.28318;

// Peaking (bell) section for a band, built as an all-pass mix so that a cut
// is the mirror image of a boost of the same size. The editors hold the
// three values in single precision; the design itself runs in double.
// gain is in dB, freq in Hz; freq 0 gives an exactly flat section.
Section biquad(float freq, float gain, float q);
// The last steps of biquad, from the amplitude ratio A = 10^(gain / 20), the
// cosine and sine of the angle and the Q: callers that keep A, c and s in
// tables get the very section biquad gives.
Section peakingSection(double A, double c, double s, double q);

// Gain in dB of one section at f Hz: 10 log10 of the squared-magnitude ratio,
// and exactly 0 dB when that ratio is 0 (an empty row).
double SectionResponseDb(double f, const Section& s);
// The same with the point's cosines given: c1 = cos(w), c2 = cos(2w).
double SectionResponseDb(const Section& s, double c1, double c2);

} // namespace qr::curves
