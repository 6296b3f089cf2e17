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

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<double> number(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double v = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// "Filter:" or "Filter N:"; the index of the word after it, or 0.
std::size_t filterHead(const std::vector<std::string_view>& w) {
    if (w.empty())
        return 0;
    if (equalsNoCase(w[0], "Filter:"))
        return 1;
    if (w.size() >= 2 && equalsNoCase(w[0], "Filter") && w[1].size() >= 2 && w[1].back() == ':') {
        const std::string_view digits = w[1].substr(0, w[1].size() - 1);
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return 2;
    }
    return 0;
}

struct LineResult {
    enum Kind { Blank, Filter, Skipped, Malformed } kind = Blank;
    FileFilter filter;
    std::string reason;
};

LineResult readLine(std::string_view line) {
    const auto w = words(line);
    if (w.empty())
        return {};
    if (equalsNoCase(w[0], "Preamp:"))
        return {LineResult::Skipped, {}, "preamp (the output level is not changed)"};
    const std::size_t head = filterHead(w);
    if (head == 0)
        return {LineResult::Skipped, {}, "not a filter line"};
    if (head >= w.size())
        return {LineResult::Malformed, {}, "no ON or OFF after the filter number"};
    if (equalsNoCase(w[head], "OFF"))
        return {LineResult::Skipped, {}, "filter is off"};
    if (!equalsNoCase(w[head], "ON"))
        return {LineResult::Malformed, {}, "\"" + std::string(w[head]) + "\" where ON or OFF belongs"};
    if (head + 1 >= w.size())
        return {LineResult::Malformed, {}, "no filter type"};
    const std::string_view type = w[head + 1];
    if (!equalsNoCase(type, "PK"))
        return {LineResult::Skipped, {}, "not a peaking filter (" + std::string(type) + ")"};

    std::optional<double> fc, gain, q;
    for (std::size_t i = head + 2; i < w.size(); ++i) {
        const auto valueAfter = [&](std::string_view key) -> std::optional<double> {
            if (i + 1 >= w.size())
                return std::nullopt;
            (void)key;
            return number(w[++i]);
        };
        if (equalsNoCase(w[i], "Fc")) {
            fc = valueAfter("Fc");
            if (!fc)
                return {LineResult::Malformed, {}, "no number after Fc"};
            if (i + 1 < w.size() && equalsNoCase(w[i + 1], "kHz"))
                *fc *= 1000.0;
        } else if (equalsNoCase(w[i], "Gain")) {
            gain = valueAfter("Gain");
            if (!gain)
                return {LineResult::Malformed, {}, "no number after Gain"};
        } else if (equalsNoCase(w[i], "Q")) {
            q = valueAfter("Q");
            if (!q)
                return {LineResult::Malformed, {}, "no number after Q"};
        }
    }
    if (!fc)
        return {LineResult::Malformed, {}, "no Fc"};
    if (!gain)
        return {LineResult::Malformed, {}, "no Gain"};
    if (!q)
        return {LineResult::Malformed, {}, "no Q"};
    if (*fc <= 0.0 || *fc > 100000.0)
        return {LineResult::Malformed, {}, "Fc is not a frequency from 0 to 100 kHz"};
    if (std::abs(*gain) > 60.0)
        return {LineResult::Malformed, {}, "Gain is beyond +-60 dB"};
    if (*q <= 0.0 || *q > 100.0)
        return {LineResult::Malformed, {}, "Q is not from 0 to 100"};
    return {LineResult::Filter, {0, *fc, *gain, *q}, {}};
}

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
            addResponse(cookbookPeaking(f.fc, f.gain, f.q), checkTarget_);
    }

    const PointArray& target() const { return target_; }

    std::vector<int> run() {
        // Each filter alone first.
        std::vector<int> bands(filters_.size());
        const auto& cs = plotCosines();
        Want want{};
        for (std::size_t k = 0; k < filters_.size(); ++k) {
            const Section s = cookbookPeaking(filters_[k].fc, filters_[k].gain, filters_[k].q);
            for (int m = 1; m <= kPlotPoints; ++m)
                want[at(m - 1)] = SectionResponseDb(s, cs.c1[at(m)], cs.c2[at(m)]);
            bands[k] = search_.closest(want, FitGoal::Rms, kFlat);
        }
        descend(bands, FitGoal::Rms);
        if (options_.spareBands)
            addSpareBands(bands, FitGoal::Rms);
        if (options_.goal == FitGoal::Largest) {
            std::vector<int> closer = bands;
            descend(closer, FitGoal::Largest);
            if (options_.spareBands)
                addSpareBands(closer, FitGoal::Largest);
            if (figures(closer).largest < figures(bands).largest)
                bands = closer;
        }
        return bands;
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

    // One more band at a time, fitted to what is left, while the result
    // gets closer by the goal's figure and no further by the other.
    void addSpareBands(std::vector<int>& bands, FitGoal goal) {
        Figures now = figures(bands);
        while (bands.size() < std::size_t(EqCurve::kMaxBands)) {
            const int c = search_.closest(remaining(bands, bands.size()), goal, kFlat);
            if (c == kFlat)
                return;
            std::vector<int> more = bands;
            more.push_back(c);
            descend(more, goal);
            const Figures then = figures(more);
            const FitGoal other = goal == FitGoal::Rms ? FitGoal::Largest : FitGoal::Rms;
            if (!(then.of(goal) < now.of(goal)) || then.of(other) > now.of(other))
                return;
            bands = std::move(more);
            now = then;
        }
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

// Which file filter each fitted band now stands for: the passes let bands
// trade places, so the nearest in frequency (and of the same sign) is
// taken, nearest pairs first; a band left over was added.
std::vector<int> matchLines(std::span<const FileFilter> filters, const std::vector<int>& bands) {
    struct Pair {
        double distance;
        std::size_t band, filter;
    };
    std::vector<Pair> pairs;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        if (bands[b] == kFlat)
            continue;
        const EqCurve::Band band = bandOf(bands[b]);
        const double hz = scales::freqHz(band.freq);
        const bool boost = band.gain > kFlatEqGain;
        for (std::size_t k = 0; k < filters.size(); ++k) {
            const double octaves = std::abs(std::log2(hz / filters[k].fc));
            const bool same = boost == (filters[k].gain > 0.0);
            pairs.push_back({octaves + (same ? 0.0 : 10.0), b, k});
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
    // flat bands stand for the filters nothing matched, in order
    std::size_t k = 0;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        if (filterOf[b] >= 0)
            continue;
        while (k < filters.size() && taken[k])
            ++k;
        if (k < filters.size() && bands[b] == kFlat) {
            filterOf[b] = static_cast<int>(k);
            taken[k] = true;
        }
    }
    return filterOf;
}

EqFitResult fit(std::span<const FileFilter> all, std::span<const EqCurve::Band> base, const FitOptions& options,
                Search& search) {
    EqFitResult out;
    for (std::size_t b = 0; b < out.bands.size(); ++b) {
        out.bands[b] = b < base.size() ? base[b] : EqCurve::Band{static_cast<std::uint8_t>(scales::kFreqTopStep), 0, 0};
        out.bands[b].gain = kFlatEqGain;
    }
    const std::span<const FileFilter> filters = all.first(std::min(all.size(), out.bands.size()));
    Fitter fitter(filters, options, search);
    out.target = fitter.target();
    const std::vector<int> bands = fitter.run();

    // The file's filters in its order, then the added bands from low to high.
    const std::vector<int> filterOf = matchLines(filters, bands);
    std::vector<std::size_t> order(bands.size());
    for (std::size_t b = 0; b < order.size(); ++b)
        order[b] = b;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        const auto key = [&](std::size_t b) {
            return filterOf[b] >= 0 ? std::pair{0, filterOf[b]}
                                    : std::pair{1, bands[b] == kFlat ? 0 : int{bandOf(bands[b]).freq}};
        };
        return key(x) < key(y);
    });
    out.fittedBands = static_cast<int>(bands.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t b = order[k];
        if (bands[b] != kFlat)
            out.bands[k] = bandOf(bands[b]);
        out.lines[k] = filterOf[b] >= 0 ? filters[at(filterOf[b])].line : kAddedBand;
    }

    EqCurve curve(EqCurve::kMaxBands);
    curve.recompute(out.bands);
    out.fitted = curve.sums();
    const Figures f = fitter.figures(std::span<const EqCurve::Band>(out.bands));
    out.largestDifferenceDb = f.largest;
    out.rmsDifferenceDb = f.rms;
    return out;
}

} // namespace

EqFile parseEqFile(std::string_view text) {
    EqFile out;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (lineNo == 1 && line.substr(0, 3) == "\xEF\xBB\xBF")
            line.remove_prefix(3);
        LineResult r = readLine(line);
        switch (r.kind) {
        case LineResult::Blank: break;
        case LineResult::Filter:
            r.filter.line = lineNo;
            out.filters.push_back(r.filter);
            break;
        case LineResult::Skipped: out.skipped.push_back({lineNo, std::string(line), r.reason}); break;
        case LineResult::Malformed: out.malformed.push_back({lineNo, std::string(line), r.reason}); break;
        }
        if (end == text.size())
            break;
    }
    return out;
}

std::string describeLine(const FileLine& line) {
    return "line " + std::to_string(line.line) + ": " + line.text + " (" + line.reason + ")";
}

ImportRefusal importRefusal(const EqFile& file) {
    ImportRefusal out;
    if (!file.malformed.empty()) {
        out.summary = "has lines that cannot be read; nothing was imported";
        for (const FileLine& l : file.malformed)
            out.lines.push_back(describeLine(l));
    } else if (file.filters.empty()) {
        out.summary = "holds no enabled peaking filter";
    } else if (file.filters.size() > std::size_t(kMaxImportFilters)) {
        std::string numbers;
        for (const FileFilter& f : file.filters)
            numbers += (numbers.empty() ? "" : ", ") + std::to_string(f.line);
        out.summary = "holds " + std::to_string(file.filters.size()) + " peaking filters (lines " + numbers +
                      "); an output has " + std::to_string(kMaxImportFilters) +
                      " bands: remove the filters you can do without and import again";
    }
    return out;
}

Section cookbookPeaking(double fc, double gain, double q) {
    const double A = std::pow(10.0, gain / 40.0);
    const double w0 = 2.0 * std::numbers::pi * fc / kSampleRate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    const double a0 = 1.0 + alpha / A;
    Section s;
    s.b0 = (1.0 + alpha * A) / a0;
    s.b1 = -2.0 * c / a0;
    s.b2 = (1.0 - alpha * A) / a0;
    s.a1 = -2.0 * c / a0;
    s.a2 = (1.0 - alpha / A) / a0;
    return s;
}

PointArray fileResponse(std::span<const FileFilter> filters) {
    PointArray sums{};
    const auto& cs = plotCosines();
    for (const FileFilter& f : filters) {
        const Section s = cookbookPeaking(f.fc, f.gain, f.q);
        for (int m = 1; m <= kPlotPoints; ++m)
            sums[at(m)] += static_cast<float>(SectionResponseDb(s, cs.c1[at(m)], cs.c2[at(m)]));
    }
    return sums;
}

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
