#include "core/curves/EqFit.h"

#include "core/curves/Biquad.h"
#include "core/model/ParameterImage.h"
#include "core/scales/Scales.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <numbers>
#include <optional>

namespace qr::curves {
namespace {

constexpr int kGainSteps = 31;   // -18..+12 dB
constexpr int kQSteps = 5;
constexpr int kFitFreqSteps = scales::kFreqTopStep; // 0..69: the top step has no frequency
constexpr int kCandidates = kFitFreqSteps * kQSteps * kGainSteps;
// A band left flat. Every frequency and Q give the same flat response, so
// the searches count it once, before every other setting: a setting must do
// strictly better than no band at all.
constexpr int kFlat = -1;
// A pass that still improves after this many is going round in circles.
constexpr int kMostPasses = 64;
// Lobes of what is left a spare band is fitted to, when one fitted to all
// of it does not help.
constexpr int kLobesTried = 3;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

EqCurve::Band bandOf(int cand) {
    return {static_cast<std::uint8_t>(cand / (kQSteps * kGainSteps)), static_cast<std::uint8_t>(cand % kGainSteps),
            static_cast<std::uint8_t>(cand / kGainSteps % kQSteps)};
}

using Want = std::array<double, kPlotPoints>;

// The response of a setting at the plot points, as single-precision dB.
void exactRow(int cand, float* out) {
    const Section s = EqCurve::design(bandOf(cand));
    const auto& cs = plotCosines();
    for (int m = 1; m <= kPlotPoints; ++m)
        out[m - 1] = static_cast<float>(SectionResponseDb(s, cs.c1[at(m)], cs.c2[at(m)]));
}

// How far a response r is from want; r null is the flat response. For the
// largest difference the sum of eighth powers: it is ruled by the largest
// differences as the largest itself is, but unlike that it still sees a
// band whose change leaves the largest where it is, so that band does not
// end up anywhere among equal scores.
double score(const Want& want, const float* r, FitGoal goal) {
    double e = 0.0;
    for (std::size_t i = 0; i < kPlotPoints; ++i) {
        const double d = want[i] - (r ? static_cast<double>(r[i]) : 0.0);
        const double d2 = d * d;
        if (goal == FitGoal::Rms) {
            e += d2;
        } else {
            const double d4 = d2 * d2;
            e += d4 * d4;
        }
    }
    return e;
}

// Finds the setting whose response is closest to a wanted one.
class Search {
public:
    virtual ~Search() = default;
    // The best setting for want, or kFlat; current is the band's setting now.
    virtual int closest(const Want& want, FitGoal goal, int current) = 0;
    // The setting's response at the plot points; null for kFlat.
    virtual const float* row(int cand) = 0;
};

class ExhaustiveSearch : public Search {
public:
    explicit ExhaustiveSearch(const ExhaustiveFitTable& table) : table_(table) {}
    int closest(const Want& want, FitGoal goal, int) override {
        int best = kFlat;
        double bestError = score(want, nullptr, goal);
        for (int c = 0; c < kCandidates; ++c) {
            if (c % kGainSteps == kFlatEqGain)
                continue;
            const double e = score(want, table_.row(c), goal);
            if (e < bestError) {
                bestError = e;
                best = c;
            }
        }
        return best;
    }
    const float* row(int cand) override { return cand == kFlat ? nullptr : table_.row(cand); }

private:
    const ExhaustiveFitTable& table_;
};

// ---- the fast search -------------------------------------------------------

// Every third plot point, padded to whole vectors of eight.
constexpr int kScreenPoints = kPlotPoints / 3;
constexpr int kScreenStride = 104;
static_assert(kScreenStride >= kScreenPoints && kScreenStride % 8 == 0);
constexpr std::size_t screenIndex(int j) { return static_cast<std::size_t>(1 + 3 * j); }
// Cuts of 1..18 dB; a boost of the same size is their mirror image.
constexpr int kMagnitudes = kFlatEqGain;
constexpr int kBoosts = kGainSteps - 1 - kFlatEqGain; // 12
constexpr int kScreenRows = kFitFreqSteps * kQSteps * kMagnitudes;
// dB to table units: 1/1600 dB, so 20 dB fit in 16 bits
constexpr float kUnitsPerDb = 1600.0f;
// How many of the best on the third of the points are scored on all
// points. On hundreds of random room corrections the best on all points
// was always among the first few; the eighth powers are less smooth than
// the squares (a narrow peak between the third points moves them), so
// they take more.
constexpr int kShortList = 12;
constexpr int kLongList = 48;

// Each setting's response at every third plot point in 1/1600 dB steps, and
// its energy: 1.3 MB, where all points in single precision would be 12.8.
struct ScreenTable {
    std::vector<std::int16_t> units;
    std::vector<float> energy;
    ScreenTable() : units(at(kScreenRows) * kScreenStride, 0), energy(at(kScreenRows)) {
        const auto& cs = plotCosines();
        for (int f = 0; f < kFitFreqSteps; ++f)
            for (int q = 0; q < kQSteps; ++q)
                for (int m = 1; m <= kMagnitudes; ++m) {
                    const int r = (f * kQSteps + q) * kMagnitudes + (m - 1);
                    const Section s = EqCurve::design({static_cast<std::uint8_t>(f),
                                                       static_cast<std::uint8_t>(kFlatEqGain - m),
                                                       static_cast<std::uint8_t>(q)});
                    std::int16_t* out = units.data() + at(r) * kScreenStride;
                    float e = 0.0f;
                    for (int j = 0; j < kScreenPoints; ++j) {
                        const std::size_t i = screenIndex(j) + 1;
                        const double db = SectionResponseDb(s, cs.c1[i], cs.c2[i]);
                        out[j] = static_cast<std::int16_t>(std::lround(db * kUnitsPerDb));
                        const float v = static_cast<float>(out[j]) / kUnitsPerDb;
                        e += v * v;
                    }
                    energy[at(r)] = e;
                }
    }
};

const ScreenTable& screenTable() {
    static const ScreenTable t;
    return t;
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define QR_SCREEN_LOOPS __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define QR_SCREEN_LOOPS
#endif

using Lanes = float __attribute__((vector_size(32)));
using UnitLanes = std::int16_t __attribute__((vector_size(16)));

// For every row: its dot product with w (rms) or, for the largest
// difference, the sums of (w - row)^8 and (w + row)^8, in eight
// independent lanes so that no addition waits for the one before.
QR_SCREEN_LOOPS
void screenRows(const float* w, const std::int16_t* units, bool largest, float* first, float* second) {
    Lanes wl[kScreenStride / 8];
    std::memcpy(wl, w, sizeof wl);
    const Lanes scale = Lanes{} + 1.0f / kUnitsPerDb;
    for (int r = 0; r < kScreenRows; ++r) {
        const std::int16_t* row = units + at(r) * kScreenStride;
        Lanes a = {};
        Lanes b = {};
        for (int k = 0; k < kScreenStride / 8; ++k) {
            UnitLanes u;
            std::memcpy(&u, row + 8 * k, sizeof u);
            const Lanes v = __builtin_convertvector(u, Lanes) * scale;
            if (largest) {
                Lanes d1 = wl[k] - v;
                Lanes d2 = wl[k] + v;
                d1 *= d1;
                d2 *= d2;
                d1 *= d1;
                d2 *= d2;
                a += d1 * d1;
                b += d2 * d2;
            } else {
                a += wl[k] * v;
            }
        }
        float x = 0.0f, y = 0.0f;
        for (int l = 0; l < 8; ++l) {
            x += a[l];
            y += b[l];
        }
        first[r] = x;
        second[r] = y;
    }
}

// Scores every setting on every third point from the small table, then the
// best few (and the band's setting now) on all points; the exact rows of
// those are worked out once per fit.
class FastSearch : public Search {
public:
    FastSearch() : table_(screenTable()), slot_(at(kCandidates), -1) {}

    int closest(const Want& want, FitGoal goal, int current) override {
        alignas(32) float w[kScreenStride] = {};
        for (int j = 0; j < kScreenPoints; ++j)
            w[j] = static_cast<float>(want[screenIndex(j)]);
        const bool largest = goal == FitGoal::Largest;
        screenRows(w, table_.units.data(), largest, first_.data(), second_.data());

        // the short list, best first
        const int length = largest ? kLongList : kShortList;
        std::array<std::pair<float, int>, kLongList> list;
        int listed = 0;
        const auto consider = [&](float e, int cand) {
            if (listed == length && !(e < list[at(length - 1)].first))
                return;
            int k = listed < length ? listed++ : length - 1;
            while (k > 0 && e < list[at(k - 1)].first) {
                list[at(k)] = list[at(k - 1)];
                --k;
            }
            list[at(k)] = {e, cand};
        };
        for (int r = 0; r < kScreenRows; ++r) {
            const int m = r % kMagnitudes + 1;
            const int fq = r / kMagnitudes;
            const int cut = fq * kGainSteps + (kFlatEqGain - m);
            const int boost = fq * kGainSteps + (kFlatEqGain + m);
            if (largest) {
                consider(first_[at(r)], cut);
                if (m <= kBoosts)
                    consider(second_[at(r)], boost);
            } else {
                // |w - v|^2 = |w|^2 - 2 w.v + |v|^2, the first the same for all
                const float e = table_.energy[at(r)];
                consider(e - 2.0f * first_[at(r)], cut);
                if (m <= kBoosts)
                    consider(e + 2.0f * first_[at(r)], boost);
            }
        }
        std::array<int, kLongList + 1> cands;
        for (int k = 0; k < listed; ++k)
            cands[at(k)] = list[at(k)].second;
        int count = listed;
        if (current != kFlat)
            cands[at(count++)] = current;
        // in the exhaustive search's order, so that ties go the same way
        std::sort(cands.begin(), cands.begin() + count);
        int best = kFlat;
        double bestError = score(want, nullptr, goal);
        for (int k = 0; k < count; ++k) {
            if (k > 0 && cands[at(k)] == cands[at(k - 1)])
                continue;
            const double e = score(want, row(cands[at(k)]), goal);
            if (e < bestError) {
                bestError = e;
                best = cands[at(k)];
            }
        }
        return best;
    }

    const float* row(int cand) override {
        if (cand == kFlat)
            return nullptr;
        int& s = slot_[at(cand)];
        if (s < 0) {
            s = static_cast<int>(rows_.size());
            exactRow(cand, rows_.emplace_back().data());
        }
        return rows_[at(s)].data();
    }

private:
    const ScreenTable& table_;
    std::array<float, kScreenRows> first_{};
    std::array<float, kScreenRows> second_{};
    std::vector<int> slot_;
    // a row stays where it is while more are added
    std::deque<std::array<float, kPlotPoints>> rows_;
};

// ---- the figures at the check points --------------------------------------

struct CheckCosines {
    std::array<double, kCheckPoints> c1{};
    std::array<double, kCheckPoints> c2{};
    CheckCosines() {
        for (int i = 0; i < kCheckPoints; ++i) {
            const double f = checkPointHz(i);
            c1[at(i)] = std::cos(kPi * f / kNyquist);
            c2[at(i)] = std::cos(kTwoPi * f / kNyquist);
        }
    }
};

const CheckCosines& checkCosines() {
    static const CheckCosines c;
    return c;
}

using CheckArray = std::array<double, kCheckPoints>;

void addResponse(const Section& s, CheckArray& sum) {
    const auto& cs = checkCosines();
    for (std::size_t i = 0; i < kCheckPoints; ++i)
        sum[i] += SectionResponseDb(s, cs.c1[i], cs.c2[i]);
}

struct Figures {
    double largest = 0.0;
    double rms = 0.0;
    double of(FitGoal goal) const { return goal == FitGoal::Rms ? rms : largest; }
};

Figures figuresOf(const CheckArray& target, const CheckArray& fitted) {
    Figures out;
    double squares = 0.0;
    for (std::size_t i = 0; i < kCheckPoints; ++i) {
        const double d = fitted[i] - target[i];
        out.largest = std::max(out.largest, std::abs(d));
        squares += d * d;
    }
    out.rms = std::sqrt(squares / kCheckPoints);
    return out;
}

// ---- the fit ----------------------------------------------------------------

class Fitter {
public:
    Fitter(std::span<const FileFilter> filters, const FitOptions& options, Search& search)
        : filters_(filters), options_(options), search_(search) {
        target_ = fileResponse(filters);
        for (std::size_t i = 0; i < kPlotPoints; ++i)
            want0_[i] = static_cast<double>(target_[i + 1]);
        for (const FileFilter& f : filters)
            addResponse(fileSection(f), checkTarget_);
    }

    const PointArray& target() const { return target_; }

    std::vector<int> run() {
        // A band for each peaking filter alone first, then all against what
        // the others leave: the file's own bands.
        std::vector<int> bands;
        const auto& cs = plotCosines();
        Want want{};
        for (const std::size_t k : seeds()) {
            const Section s = fileSection(filters_[k]);
            for (int m = 1; m <= kPlotPoints; ++m)
                want[at(m - 1)] = SectionResponseDb(s, cs.c1[at(m)], cs.c2[at(m)]);
            bands.push_back(search_.closest(want, FitGoal::Rms, kFlat));
        }
        descend(bands, FitGoal::Rms);
        const bool largest = options_.goal == FitGoal::Largest;
        std::vector<int> own = bands;
        std::vector<int> ownLargest;
        if (largest) {
            ownLargest = bands;
            descend(ownLargest, FitGoal::Largest);
            if (figures(ownLargest).largest < figures(own).largest)
                own = ownLargest;
        }
        if (!options_.spareBands)
            return own;

        std::vector<int> best = bands;
        addSpareBands(best, FitGoal::Rms);
        if (largest) {
            std::vector<int> closer = best;
            if (closer == bands)
                closer = ownLargest; // the same descent, done already
            else
                descend(closer, FitGoal::Largest);
            addSpareBands(closer, FitGoal::Largest);
            if (figures(closer).largest < figures(best).largest)
                best = std::move(closer);
        }
        return figures(best).of(options_.goal) < figures(own).of(options_.goal) ? best : own;
    }

    Figures figures(const std::vector<int>& bands) {
        CheckArray sum{};
        for (const int b : bands) {
            if (b == kFlat)
                continue;
            const CheckArray& r = checkRow(bandOf(b));
            for (std::size_t i = 0; i < kCheckPoints; ++i)
                sum[i] += r[i];
        }
        return figuresOf(checkTarget_, sum);
    }

    // The figures of an output's bands as the unit runs them: a flat band
    // on a low frequency is not exactly 0 dB there.
    Figures figures(std::span<const EqCurve::Band> bands) {
        CheckArray sum{};
        for (const EqCurve::Band& b : bands) {
            const CheckArray& r = checkRow(b);
            for (std::size_t i = 0; i < kCheckPoints; ++i)
                sum[i] += r[i];
        }
        return figuresOf(checkTarget_, sum);
    }

private:
    // What the bands other than skip leave of the file's response.
    Want remaining(const std::vector<int>& bands, std::size_t skip) {
        Want want = want0_;
        for (std::size_t j = 0; j < bands.size(); ++j) {
            if (j == skip)
                continue;
            if (const float* r = search_.row(bands[j]))
                for (std::size_t i = 0; i < kPlotPoints; ++i)
                    want[i] -= static_cast<double>(r[i]);
        }
        return want;
    }

    // Each band again against what the others leave, pass after pass.
    void descend(std::vector<int>& bands, FitGoal goal) {
        if (bands.size() < 2)
            return;
        const int most = options_.passes > 0 ? options_.passes : kMostPasses;
        double error = score(remaining(bands, bands.size()), nullptr, goal);
        // The band whose own search was the last to change anything: once
        // the turn comes back to it, every band has seen the others as they
        // are and would only find itself again.
        std::size_t lastChange = bands.size();
        for (int pass = 0; pass < most; ++pass) {
            bool changed = false;
            for (std::size_t k = 0; k < bands.size(); ++k) {
                if (k == lastChange)
                    return;
                const int c = search_.closest(remaining(bands, k), goal, bands[k]);
                if (c != bands[k]) {
                    changed = true;
                    lastChange = k;
                    bands[k] = c;
                }
            }
            if (!changed)
                break;
            if (options_.passes == 0) {
                const double e = score(remaining(bands, bands.size()), nullptr, goal);
                if (!(e < error))
                    break;
                error = e;
            }
        }
    }

    // One more band at a time, fitted to what is left, and all bands again
    // against each other, while that brings the goal's figure closer. The
    // band closest to all that is left is tried first; where it does not
    // help, one fitted to a single lobe of it (a run of the difference with
    // one sign), the largest lobes first: a small step on one side of the
    // range can help where a band that answers the whole rest cannot.
    void addSpareBands(std::vector<int>& bands, FitGoal goal) {
        Figures now = figures(bands);
        while (bands.size() < std::size_t(EqCurve::kMaxBands)) {
            const Want rest = remaining(bands, bands.size());
            std::vector<int> tried;
            bool added = false;
            for (int turn = 0; turn <= kLobesTried && !added; ++turn) {
                const auto want = turn == 0 ? std::optional<Want>(rest) : lobe(rest, turn - 1);
                if (!want)
                    break;
                const int c = search_.closest(*want, goal, kFlat);
                if (c == kFlat || std::find(tried.begin(), tried.end(), c) != tried.end())
                    continue;
                tried.push_back(c);
                std::vector<int> more = bands;
                more.push_back(c);
                descend(more, goal);
                const Figures then = figures(more);
                if (then.of(goal) < now.of(goal)) {
                    bands = std::move(more);
                    now = then;
                    added = true;
                }
            }
            if (!added)
                return;
        }
    }

    // The n-th largest lobe of a difference (0 the largest by its sum of
    // squares), the rest of the range zero; none when there are fewer.
    static std::optional<Want> lobe(const Want& rest, int n) {
        struct Run {
            double energy;
            std::size_t from, to;
        };
        std::vector<Run> runs;
        for (std::size_t i = 0; i < kPlotPoints;) {
            std::size_t j = i;
            double e = 0.0;
            while (j < kPlotPoints && (rest[j] >= 0.0) == (rest[i] >= 0.0)) {
                e += rest[j] * rest[j];
                ++j;
            }
            runs.push_back({e, i, j});
            i = j;
        }
        if (runs.size() < 2 || std::size_t(n) >= runs.size())
            return std::nullopt; // one lobe is all that is left, tried already
        std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.energy > b.energy; });
        Want want{};
        const Run& r = runs[std::size_t(n)];
        for (std::size_t i = r.from; i < r.to; ++i)
            want[i] = rest[i];
        return want;
    }

    // The peaking filters that get a band of their own, in file order: all
    // of them, or of more than an output has bands those whose responses
    // hold the most (their sum of squares at the plot points).
    std::vector<std::size_t> seeds() const {
        std::vector<std::size_t> peaking;
        for (std::size_t k = 0; k < filters_.size(); ++k)
            if (filters_[k].kind == FilterKind::Peaking)
                peaking.push_back(k);
        if (peaking.size() <= std::size_t(EqCurve::kMaxBands))
            return peaking;
        const auto& cs = plotCosines();
        std::vector<double> energy(filters_.size(), 0.0);
        for (const std::size_t k : peaking) {
            const Section s = fileSection(filters_[k]);
            for (int m = 1; m <= kPlotPoints; ++m)
                energy[k] += std::pow(SectionResponseDb(s, cs.c1[at(m)], cs.c2[at(m)]), 2);
        }
        std::stable_sort(peaking.begin(), peaking.end(),
                         [&](std::size_t a, std::size_t b) { return energy[a] > energy[b]; });
        peaking.resize(std::size_t(EqCurve::kMaxBands));
        std::sort(peaking.begin(), peaking.end());
        return peaking;
    }

    const CheckArray& checkRow(EqCurve::Band band) {
        const int key = (band.freq << 16) | (band.gain << 8) | band.q;
        auto [it, added] = checkRows_.try_emplace(key);
        if (added) {
            it->second.fill(0.0);
            addResponse(EqCurve::design(band), it->second);
        }
        return it->second;
    }

    std::span<const FileFilter> filters_;
    const FitOptions& options_;
    Search& search_;
    PointArray target_{};
    Want want0_{};
    CheckArray checkTarget_{};
    std::map<int, CheckArray> checkRows_;
};

// How far from a peaking filter's centre, in octaves, a band may lie and
// still stand for it: half the filter's width between its half-gain
// points, at least a third of an octave (the unit's frequency steps are a
// seventh) and at most one.
double reach(const FileFilter& f) {
    const double width = 2.0 / std::numbers::ln2 * std::asinh(1.0 / (2.0 * f.q));
    return std::clamp(width / 2.0, 1.0 / 3.0, 1.0);
}

// Which file filter each band stands for, or -1: a peaking filter near it
// in frequency and of the same sign, the nearest pairs first, one band for
// a filter at most. The passes let bands trade places, so the pairing is
// made afresh from the result.
std::vector<int> matchLines(std::span<const FileFilter> filters, const std::vector<int>& bands) {
    struct Pair {
        double distance;
        std::size_t band, filter;
    };
    std::vector<Pair> pairs;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const EqCurve::Band band = bandOf(bands[b]);
        const double hz = scales::freqHz(band.freq);
        const bool boost = band.gain > kFlatEqGain;
        for (std::size_t k = 0; k < filters.size(); ++k) {
            const FileFilter& f = filters[k];
            if (f.kind != FilterKind::Peaking || f.gain == 0.0 || boost != (f.gain > 0.0))
                continue;
            const double octaves = std::abs(std::log2(hz / f.fc));
            if (octaves <= reach(f))
                pairs.push_back({octaves, b, k});
        }
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.distance < b.distance; });
    std::vector<int> filterOf(bands.size(), -1);
    std::vector<bool> taken(filters.size(), false);
    for (const Pair& p : pairs) {
        if (filterOf[p.band] >= 0 || taken[p.filter])
            continue;
        filterOf[p.band] = static_cast<int>(p.filter);
        taken[p.filter] = true;
    }
    return filterOf;
}

EqFitResult fit(std::span<const FileFilter> filters, std::span<const EqCurve::Band> base, const FitOptions& options,
                Search& search) {
    EqFitResult out;
    for (std::size_t b = 0; b < out.bands.size(); ++b) {
        out.bands[b] = b < base.size() ? base[b] : EqCurve::Band{static_cast<std::uint8_t>(scales::kFreqTopStep), 0, 0};
        out.bands[b].gain = kFlatEqGain;
    }
    Fitter fitter(filters, options, search);
    out.target = fitter.target();
    std::vector<int> bands = fitter.run();
    // a band the search left flat stands for nothing and keeps its place
    std::erase(bands, kFlat);

    // The bands that stand for a line in the file's order, then the others
    // from low to high.
    const std::vector<int> filterOf = matchLines(filters, bands);
    std::vector<std::size_t> order(bands.size());
    for (std::size_t b = 0; b < order.size(); ++b)
        order[b] = b;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        const auto key = [&](std::size_t b) {
            return filterOf[b] >= 0 ? std::pair{0, filterOf[b]} : std::pair{1, int{bandOf(bands[b]).freq}};
        };
        return key(x) < key(y);
    });
    out.fittedBands = static_cast<int>(bands.size());
    std::vector<bool> named(filters.size(), false);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t b = order[k];
        out.bands[k] = bandOf(bands[b]);
        out.lines[k] = filterOf[b] >= 0 ? filters[at(filterOf[b])].line : kAddedBand;
        if (filterOf[b] >= 0)
            named[at(filterOf[b])] = true;
    }
    for (std::size_t k = 0; k < filters.size(); ++k)
        if (!named[k])
            out.unmatchedLines.push_back(filters[k].line);

    EqCurve curve(EqCurve::kMaxBands);
    curve.recompute(out.bands);
    out.fitted = curve.sums();
    const Figures f = fitter.figures(std::span<const EqCurve::Band>(out.bands));
    out.largestDifferenceDb = f.largest;
    out.rmsDifferenceDb = f.rms;
    return out;
}

} // namespace

double checkPointHz(int i) { return 20.0 * std::pow(10.0, 3.0 * i / (kCheckPoints - 1)); }

EqFitResult fitEq(std::span<const FileFilter> filters, std::span<const EqCurve::Band> base,
                  const FitOptions& options) {
    FastSearch search;
    return fit(filters, base, options, search);
}

ExhaustiveFitTable::ExhaustiveFitTable() : db_(at(kCandidates) * kPlotPoints) {
    for (int c = 0; c < kCandidates; ++c)
        exactRow(c, db_.data() + at(c) * kPlotPoints);
}

const float* ExhaustiveFitTable::row(int candidate) const { return db_.data() + at(candidate) * kPlotPoints; }

EqFitResult fitEqExhaustive(std::span<const FileFilter> filters, std::span<const EqCurve::Band> base,
                            const FitOptions& options, const ExhaustiveFitTable& table) {
    ExhaustiveSearch search(table);
    return fit(filters, base, options, search);
}

std::size_t fitTableBytes() {
    const ScreenTable& t = screenTable();
    return t.units.size() * sizeof(std::int16_t) + t.energy.size() * sizeof(float);
}

} // namespace qr::curves
