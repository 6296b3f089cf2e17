#include "core/curves/EqCurve.h"

#include "core/curves/Biquad.h"
#include "core/scales/Scales.h"

#include <algorithm>
#include <cmath>

namespace qr::curves {
namespace {

constexpr int kGainOffset = 18;

std::size_t idx(int i) { return static_cast<std::size_t>(i); }

} // namespace

EqCurve::EqCurve(int bands) : count_(std::clamp(bands, 1, kMaxBands)) {
    for (int k = 0; k < kMaxBands; ++k)
        clearRow(k);
}

Section EqCurve::design(Band steps, bool flat) {
    const auto freq = static_cast<float>(scales::freqHz(steps.freq));
    const auto gain = flat ? 0.0f : static_cast<float>(int{steps.gain} - kGainOffset);
    const auto q = static_cast<float>(scales::qValue(steps.q));
    return biquad(freq, gain, q);
}

void EqCurve::setRow(int band, Band steps, bool flat) {
    const Section s = design(steps, flat);
    rows_[idx(band)] = s;

    // the same association as SectionResponseDb, so every numerator and
    // denominator here is bit-identical to the plain evaluation's
    const double n0 = s.b0 * s.b0 + s.b1 * s.b1 + s.b2 * s.b2;
    const double n1 = 2.0 * (s.b0 * s.b1 + s.b1 * s.b2);
    const double n2 = 2.0 * s.b0 * s.b2;
    const double d0 = 1.0 + s.a1 * s.a1 + s.a2 * s.a2;
    const double d1 = 2.0 * (s.a1 + s.a1 * s.a2);
    const double d2 = 2.0 * s.a2;
    // Equal polynomials give a ratio of exactly 1, 0 dB at every point.
    neutral_[idx(band)] = s == Section{} || (n0 == d0 && n1 == d1 && n2 == d2);

    // built in local rows: they cannot alias the cosines, so the loop
    // vectorises without run-time checks
    const auto& cs = plotCosines();
    Row num;
    Row den;
    for (std::size_t i = 0; i < kPlotPoints; ++i) {
        num[i] = n0 + n1 * cs.c1[i + 1] + n2 * cs.c2[i + 1];
        den[i] = d0 + d1 * cs.c1[i + 1] + d2 * cs.c2[i + 1];
    }
    num_[idx(band)] = num;
    den_[idx(band)] = den;
}

void EqCurve::clearRow(int band) {
    rows_[idx(band)] = Section{};
    // an empty row's ratio is 0, which counts 0 dB
    num_[idx(band)].fill(0.0);
    den_[idx(band)].fill(1.0);
    neutral_[idx(band)] = true;
}

void EqCurve::updateSums() {
    Row num;
    Row den;
    num.fill(1.0);
    den.fill(1.0);
    for (int k = 0; k < count_; ++k) {
        if (neutral_[idx(k)])
            continue;
        const Row& n = num_[idx(k)];
        const Row& d = den_[idx(k)];
        for (std::size_t i = 0; i < kPlotPoints; ++i) {
            num[i] *= n[i];
            den[i] *= d[i];
        }
    }
    const double ln10 = std::log(10.0);
    sums_[0] = 0.0f;
    for (std::size_t i = 0; i < kPlotPoints; ++i) {
        const double ratio = num[i] / den[i];
        if (std::isnormal(num[i]) && std::isnormal(den[i]) && std::isnormal(ratio)) {
            sums_[i + 1] = static_cast<float>(10.0 * std::log(ratio) / ln10);
            continue;
        }
        // A product left the range of a double (stored gains far beyond
        // the knob's range: a received image can hold +237 dB per band) or
        // a row has a zero magnitude here: one logarithm per row, and a zero
        // ratio counts 0 dB.
        double db = 0.0;
        for (int k = 0; k < count_; ++k) {
            const double r = num_[idx(k)][i] / den_[idx(k)][i];
            if (r != 0.0)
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

std::vector<EqCurve::Segment> EqCurve::segments() const {
    std::vector<Segment> out;
    out.reserve(kPlotPoints - 1);
    for (int m = 2; m <= kPlotPoints; ++m) {
        if (segmentDrawn(m))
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
