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

    // the same association as SectionResponseDb, so every ratio here is
    // bit-identical to the one the plain evaluation takes the log of
    const double n0 = s.b0 * s.b0 + s.b1 * s.b1 + s.b2 * s.b2;
    const double n1 = 2.0 * (s.b0 * s.b1 + s.b1 * s.b2);
    const double n2 = 2.0 * s.b0 * s.b2;
    const double d0 = 1.0 + s.a1 * s.a1 + s.a2 * s.a2;
    const double d1 = 2.0 * (s.a1 + s.a1 * s.a2);
    const double d2 = 2.0 * s.a2;

    // built in a local row: it cannot alias the cosines, so the loop
    // vectorises without run-time checks
    const auto& cs = plotCosines();
    Row ratio;
    for (std::size_t i = 0; i < kPlotPoints; ++i) {
        const double n = n0 + n1 * cs.c1[i + 1] + n2 * cs.c2[i + 1];
        const double d = d0 + d1 * cs.c1[i + 1] + d2 * cs.c2[i + 1];
        ratio[i] = n / d;
    }
    ratios_[idx(band)] = ratio;
}

void EqCurve::clearRow(int band) {
    rows_[idx(band)] = Section{};
    // an empty row's ratio is 0, which counts 0 dB
    ratios_[idx(band)].fill(0.0);
}

void EqCurve::updateSums() {
    Row product;
    product.fill(1.0);
    for (int k = 0; k < count_; ++k) {
        // an empty row counts 0 dB everywhere: leave it out of the product
        if (rows_[idx(k)] == Section{})
            continue;
        const Row& r = ratios_[idx(k)];
        for (std::size_t i = 0; i < kPlotPoints; ++i)
            product[i] *= r[i];
    }
    const double ln10 = std::log(10.0);
    sums_[0] = 0.0f;
    for (std::size_t i = 0; i < kPlotPoints; ++i) {
        if (std::isnormal(product[i])) {
            sums_[i + 1] = static_cast<float>(10.0 * std::log(product[i]) / ln10);
            continue;
        }
        // The product left the range of a double (stored gains far beyond
        // the knob's range: a received image can hold +237 dB per band) or
        // a row has a zero ratio here: one logarithm per row, and a zero
        // ratio counts 0 dB.
        double db = 0.0;
        for (int k = 0; k < count_; ++k) {
            const double r = ratios_[idx(k)][i];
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
        for (const Section& s : rows)
            sums[m] = static_cast<float>(static_cast<double>(sums[m]) + SectionResponseDb(f[m], s));
    }
    return sums;
}

} // namespace qr::curves
