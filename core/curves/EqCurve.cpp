#include "core/curves/EqCurve.h"

#include "core/curves/Biquad.h"
#include "core/scales/Scales.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace qr::curves {
namespace {

constexpr int kGainOffset = 18;
constexpr int kQCount = static_cast<int>(scales::QValues.size());

std::size_t idx(int i) { return static_cast<std::size_t>(i); }

// 2^-e for the exponent e of d (d = m 2^e, 1 <= m < 2), so that d 2^-e lies
// in 1..2; bit operations, so loops using it vectorise. A d too small or too
// large for that gives a factor that sends the products out of range,
// where the careful path takes over.
inline float powerOfTwoBelowInverse(float d) {
    const std::uint32_t biased = (std::bit_cast<std::uint32_t>(d) >> 23) & 0xFFu;
    const std::uint32_t inverse = (254u - biased) & 0xFFu;
    return std::bit_cast<float>(inverse << 23);
}

// 1 unless x is a positive normal float (not 0, subnormal, negative,
// infinite or NaN); a bit test, so loops using it vectorise.
inline std::uint32_t notPositiveNormal(float x) {
    // sign and exponent: 1..254 for positive normal numbers
    const std::uint32_t top = std::bit_cast<std::uint32_t>(x) >> 23;
    return static_cast<std::uint32_t>(top - 1u > 253u);
}

// Natural logarithm of a positive normal float, to a few units in the last
// place. Branch-free, so that the loop over the plot points vectorises: the
// library's logarithm is a call per point and was most of the time.
inline float lnPositive(float x) {
    // x = m * 2^e with m in [sqrt(1/2), sqrt(2))
    const auto bits = std::bit_cast<std::uint32_t>(x);
    const auto e = static_cast<std::int32_t>(bits - 0x3F3504F3u) >> 23;
    const float m = std::bit_cast<float>(bits - (static_cast<std::uint32_t>(e) << 23));
    // ln m = 2 atanh s, s = (m - 1) / (m + 1), |s| < 0.172
    const float s = (m - 1.0f) / (m + 1.0f);
    const float s2 = s * s;
    const float series =
        s * (2.0f + s2 * (2.0f / 3.0f + s2 * (2.0f / 5.0f + s2 * (2.0f / 7.0f + s2 * (2.0f / 9.0f)))));
    return static_cast<float>(e) * 0.693147182f + series;
}

// The loops over the plot points, built twice: for processors with AVX2 and
// FMA, and for any x86-64; the loader picks one when the program starts.
// Elsewhere they are built once, plainly.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define QR_POINT_LOOPS __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define QR_POINT_LOOPS
#endif

struct Quadratics {
    double n0, n1, n2; // numerator: n0 + n1 cos w + n2 cos 2w
    double d0, d1, d2; // denominator
};

// Worked out in double, where the terms cancel, then kept in single
// precision; both scaled by the power of two that brings the denominator
// to 1..2, which leaves their quotient exact and keeps the products of
// fifteen rows inside single precision (the denominators of low bands at
// low frequencies are as small as 1e-10).
QR_POINT_LOOPS
void fillRow(const double* c1, const double* c2, Quadratics p, float* num, float* den) {
    for (std::size_t i = 0; i < kPlotPoints; ++i) {
        const auto n = static_cast<float>(p.n0 + p.n1 * c1[i] + p.n2 * c2[i]);
        const auto d = static_cast<float>(p.d0 + p.d1 * c1[i] + p.d2 * c2[i]);
        const float scale = powerOfTwoBelowInverse(d);
        num[i] = n * scale;
        den[i] = d * scale;
    }
}

// The products of the given rows' numerators and denominators at every point.
QR_POINT_LOOPS
void multiplyRows(const float* const* numRows, const float* const* denRows, std::size_t rows, float* num,
                  float* den) {
    for (std::size_t i = 0; i < kPlotPoints; ++i) {
        num[i] = 1.0f;
        den[i] = 1.0f;
    }
    // Two rows a pass: half the trips through the running products.
    std::size_t a = 0;
    for (; a + 1 < rows; a += 2) {
        const float* n0 = numRows[a];
        const float* n1 = numRows[a + 1];
        const float* d0 = denRows[a];
        const float* d1 = denRows[a + 1];
        for (std::size_t i = 0; i < kPlotPoints; ++i) {
            num[i] *= n0[i] * n1[i];
            den[i] *= d0[i] * d1[i];
        }
    }
    if (a < rows) {
        const float* n0 = numRows[a];
        const float* d0 = denRows[a];
        for (std::size_t i = 0; i < kPlotPoints; ++i) {
            num[i] *= n0[i];
            den[i] *= d0[i];
        }
    }
}

// One quotient and one logarithm per point, in dB. Plain arithmetic, so the
// loops vectorise; returns non-zero when a point's products or quotient
// left the range of a float, which the caller then does the careful way.
QR_POINT_LOOPS
std::uint32_t logQuotients(const float* num, const float* den, float* db) {
    std::uint32_t outOfRange = 0;
    // 10 log10 q = (10 / ln 10) ln q
    constexpr float dbPerNeper = 4.34294482f;
    for (std::size_t i = 0; i < kPlotPoints; ++i) {
        const float quotient = num[i] / den[i];
        outOfRange |= notPositiveNormal(num[i]) | notPositiveNormal(den[i]) | notPositiveNormal(quotient);
        db[i] = dbPerNeper * lnPositive(quotient);
    }
    return outOfRange;
}

} // namespace

EqCurve::EqCurve(int bands) : count_(std::clamp(bands, 1, kMaxBands)) {
    for (int k = 0; k < kMaxBands; ++k)
        clearRow(k);
}

Section EqCurve::design(Band steps, bool flat) {
    // The section of biquad() from tables of its three expensive values:
    // the cosine and sine of every frequency step and the amplitude ratio of
    // every gain step, each formed exactly as biquad() forms it.
    struct Tables {
        std::array<double, 256> c{};
        std::array<double, 256> s{};
        std::array<double, 256> A{};
        std::array<double, kQCount> q{};
        Tables() {
            for (int i = 0; i < 256; ++i) {
                const double f = static_cast<float>(scales::freqHz(i));
                const double w = kPi * f / kNyquist;
                c[idx(i)] = std::cos(w);
                s[idx(i)] = std::sin(w);
                const double g = static_cast<float>(i - kGainOffset);
                A[idx(i)] = std::pow(10.0, g / 20.0);
            }
            for (int i = 0; i < kQCount; ++i)
                q[idx(i)] = static_cast<float>(scales::qValue(i));
        }
    };
    static const Tables t;
    const double A = flat ? 1.0 : t.A[steps.gain];
    const double q = t.q[idx(std::clamp(int{steps.q}, 0, kQCount - 1))];
    return peakingSection(A, t.c[steps.freq], t.s[steps.freq], q);
}

void EqCurve::setRow(int band, Band steps, bool flat) {
    const Section s = design(steps, flat);
    rows_[idx(band)] = s;

    // the same association as SectionResponseDb
    const double n0 = s.b0 * s.b0 + s.b1 * s.b1 + s.b2 * s.b2;
    const double n1 = 2.0 * (s.b0 * s.b1 + s.b1 * s.b2);
    const double n2 = 2.0 * s.b0 * s.b2;
    const double d0 = 1.0 + s.a1 * s.a1 + s.a2 * s.a2;
    const double d1 = 2.0 * (s.a1 + s.a1 * s.a2);
    const double d2 = 2.0 * s.a2;
    // Equal polynomials give a ratio of exactly 1, 0 dB at every point.
    neutral_[idx(band)] = s == Section{} || (n0 == d0 && n1 == d1 && n2 == d2);

    const auto& cs = plotCosines();
    fillRow(cs.c1.data() + 1, cs.c2.data() + 1, {n0, n1, n2, d0, d1, d2}, num_[idx(band)].data(),
            den_[idx(band)].data());
}

void EqCurve::clearRow(int band) {
    rows_[idx(band)] = Section{};
    // an empty row's ratio is 0, which counts 0 dB
    num_[idx(band)].fill(0.0f);
    den_[idx(band)].fill(1.0f);
    neutral_[idx(band)] = true;
}

void EqCurve::updateSums() {
    // Rows in band order, so a store step gives the very sums a recompute
    // does; rows that count 0 dB everywhere stay out.
    std::array<const float*, kMaxBands> numRows{};
    std::array<const float*, kMaxBands> denRows{};
    std::size_t active = 0;
    for (int k = 0; k < count_; ++k) {
        if (neutral_[idx(k)])
            continue;
        numRows[active] = num_[idx(k)].data();
        denRows[active] = den_[idx(k)].data();
        ++active;
    }
    FloatRow num;
    FloatRow den;
    multiplyRows(numRows.data(), denRows.data(), active, num.data(), den.data());
    sums_[0] = 0.0f;
    if (logQuotients(num.data(), den.data(), sums_.data() + 1) == 0)
        return;

    const double ln10 = std::log(10.0);
    for (std::size_t i = 0; i < kPlotPoints; ++i) {
        if ((notPositiveNormal(num[i]) | notPositiveNormal(den[i]) | notPositiveNormal(num[i] / den[i])) == 0)
            continue;
        // Stored gains far beyond the knob's range (a received image can
        // hold +237 dB per band), many bands on the lowest frequencies, or a
        // row with a zero magnitude here: one logarithm per row, and a zero
        // ratio counts 0 dB.
        double db = 0.0;
        for (int k = 0; k < count_; ++k) {
            const double r = static_cast<double>(num_[idx(k)][i]) / static_cast<double>(den_[idx(k)][i]);
            if (r > 0.0)
                db += 10.0 * std::log(r) / ln10;
        }
        sums_[i + 1] = static_cast<float>(db);
    }
}

void EqCurve::rebuild(std::span<const Band> bands, bool flat) {
    for (int k = 0; k < count_; ++k) {
        if (idx(k) < bands.size()) {
            setRow(k, bands[idx(k)], flat);
        } else {
            clearRow(k);
        }
    }
    updateSums();
    computed_ = true;
}

void EqCurve::recompute(std::span<const Band> bands) { rebuild(bands, false); }

void EqCurve::recomputeFlat(std::span<const Band> bands) { rebuild(bands, true); }

void EqCurve::store(int band, Band steps) {
    if (band < 0 || band >= count_)
        return;
    setRow(band, steps, false);
    updateSums();
    computed_ = true;
}

EqCurve::Point EqCurve::point(int m) const {
    const int i = std::clamp(m, 1, kPlotPoints);
    return {static_cast<double>(plotPointX(i)), twipsYForDb(static_cast<double>(sums_[idx(i)]))};
}

bool EqCurve::segmentDrawn(int m) const {
    return m >= 2 && m <= kPlotPoints && sums_[idx(m)] >= kLowestDrawnDb;
}

std::vector<EqCurve::Segment> EqCurve::segments() const { return segmentsOf(sums_); }

std::vector<EqCurve::Segment> EqCurve::segmentsOf(const PointArray& sums) {
    const auto point = [&sums](int i) {
        return Point{static_cast<double>(plotPointX(i)), twipsYForDb(static_cast<double>(sums[idx(i)]))};
    };
    std::vector<Segment> out;
    out.reserve(kPlotPoints - 1);
    for (int m = 2; m <= kPlotPoints; ++m) {
        if (sums[idx(m)] >= kLowestDrawnDb)
            out.push_back({m, point(m - 1), point(m)});
    }
    return out;
}

PointArray EqCurve::referenceSums(std::span<const Section> rows) {
    PointArray sums{};
    const auto& f = PlotFreq();
    for (std::size_t m = 1; m <= kPlotPoints; ++m) {
        const double c1 = std::cos(kPi * f[m] / kNyquist);
        const double c2 = std::cos(kTwoPi * f[m] / kNyquist);
        for (const Section& s : rows)
            sums[m] = static_cast<float>(static_cast<double>(sums[m]) + SectionResponseDb(s, c1, c2));
    }
    return sums;
}

} // namespace qr::curves
