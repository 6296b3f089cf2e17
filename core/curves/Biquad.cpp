#include "core/curves/Biquad.h"

#include <cmath>

namespace qr::curves {

Section biquad(float freq, float gain, float q) {
    const double f = freq;
    const double g = gain;
    const double qq = q;

    // the amplitude ratio, not the usual square root of it: the all-pass mix
    // below reaches A itself at the centre
    const double A = std::pow(10.0, g / 20.0);
    const double w = kPi * f / kNyquist;
    return peakingSection(A, std::cos(w), std::sin(w), qq);
}

Section peakingSection(double A, double c, double s, double qq) {
    // a cut narrows the all-pass by A so that it mirrors the boost
    const double d = A < 1.0 ? (2.0 * qq * A - s) / (2.0 * qq * A + s)
                             : (2.0 * qq - s) / (2.0 * qq + s);

    Section r;
    r.b0 = ((1.0 + d) + A * (1.0 - d)) / 2.0;
    r.b1 = -(1.0 + d) * c;
    r.b2 = ((1.0 + d) - A * (1.0 - d)) / 2.0;
    r.a1 = -(1.0 + d) * c;
    r.a2 = d;
    return r;
}

double SectionResponseDb(double f, const Section& s) {
    return SectionResponseDb(s, std::cos(kPi * f / kNyquist), std::cos(kTwoPi * f / kNyquist));
}

double SectionResponseDb(const Section& s, double c1, double c2) {
    const double n = s.b0 * s.b0 + s.b1 * s.b1 + s.b2 * s.b2 +
                     2.0 * (s.b0 * s.b1 + s.b1 * s.b2) * c1 + 2.0 * s.b0 * s.b2 * c2;
    const double d = 1.0 + s.a1 * s.a1 + s.a2 * s.a2 + 2.0 * (s.a1 + s.a1 * s.a2) * c1 +
                     2.0 * s.a2 * c2;
    const double r = n / d;
    if (r == 0.0)
        return 0.0;
    return 10.0 * std::log(r) / std::log(10.0);
}

} // namespace qr::curves
