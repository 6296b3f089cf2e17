#include "core/curves/EqCurve.h"

#include "core/curves/Biquad.h"
#include "core/scales/Scales.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qr::curves {
namespace {

// A row with a larger gain leaves the shared product: 15 rows within
// +-40 dB multiply to at most 10^60, far inside the range of a double.
constexpr int kProductLimitDb = 40;
constexpr int kGainOffset = 18;

std::size_t idx(int i) { return static_cast<std::size_t>(i); }

} // namespace

EqCurve::EqCurve(int bands) : count_(std::clamp(bands, 1, kMaxBands)) {
    for (auto& row : values_)
        row.fill(1.0);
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

    const int gainDb = flat ? 0 : int{steps.gain} - kGainOffset;
    const bool inLogs = std::abs(gainDb) > kProductLimitDb;
    inLogs_[idx(band)] = inLogs;

    // the same association as SectionResponseDb, so every ratio here is
    // bit-identical to the one the plain evaluation takes the log of
    const double n0 = s.b0 * s.b0 + s.b1 * s.b1 + s.b2 * s.b2;
    const double n1 = 2.0 * (s.b0 * s.b1 + s.b1 * s.b2);
    const double n2 = 2.0 * s.b0 * s.b2;
    const double d0 = 1.0 + s.a1 * s.a1 + s.a2 * s.a2;
    const double d1 = 2.0 * (s.a1 + s.a1 * s.a2);
    const double d2 = 2.0 * s.a2;

    const auto& cs = plotCosines();
    Row& out = values_[idx(band)];
    out[0] = inLogs ? 0.0 : 1.0;
    for (std::size_t m = 1; m <= kPlotPoints; ++m) {
        const double n = n0 + n1 * cs.c1[m] + n2 * cs.c2[m];
        const double d = d0 + d1 * cs.c1[m] + d2 * cs.c2[m];
        const double r = n / d;
        // a zero ratio stands for an empty row: 0 dB, a factor of 1
        out[m] = r == 0.0 ? 1.0 : r;
    }
    if (inLogs) {
        const double ln10 = std::log(10.0);
        for (std::size_t m = 1; m <= kPlotPoints; ++m)
            out[m] = 10.0 * std::log(out[m]) / ln10;
    }
}

void EqCurve::updateSums() {
    Row product;
    product.fill(1.0);
    Row extra;
    extra.fill(0.0);
    bool anyInLogs = false;
    for (int k = 0; k < count_; ++k) {
        const Row& v = values_[idx(k)];
        if (inLogs_[idx(k)]) {
            anyInLogs = true;
            for (std::size_t m = 0; m <= kPlotPoints; ++m)
                extra[m] += v[m];
        } else {
            for (std::size_t m = 0; m <= kPlotPoints; ++m)
                product[m] *= v[m];
        }
    }
    const double ln10 = std::log(10.0);
    sums_[0] = 0.0f;
    for (std::size_t m = 1; m <= kPlotPoints; ++m) {
        double db = 10.0 * std::log(product[m]) / ln10;
        if (anyInLogs)
            db += extra[m];
        sums_[m] = static_cast<float>(db);
    }
}

void EqCurve::rebuild(std::span<const Band> bands, bool flat) {
    for (int k = 0; k < count_; ++k) {
        if (idx(k) < bands.size()) {
            setRow(k, bands[idx(k)], flat);
        } else {
            rows_[idx(k)] = Section{};
            values_[idx(k)].fill(1.0);
            inLogs_[idx(k)] = false;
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
