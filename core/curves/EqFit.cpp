#include "core/curves/EqFit.h"

#include "core/curves/Biquad.h"
#include "core/model/ParameterImage.h"
#include "core/scales/Scales.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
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

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The response of every band setting at the plot points, computed once.
struct Candidates {
    // [freq][q][gain][point - 1]
    std::vector<float> db;
    static std::size_t row(int f, int q, int g) {
        return ((at(f) * kQSteps + at(q)) * kGainSteps + at(g)) * kPlotPoints;
    }
    Candidates() : db(at(kFitFreqSteps) * kQSteps * kGainSteps * kPlotPoints) {
        const auto& cs = plotCosines();
        for (int f = 0; f < kFitFreqSteps; ++f)
            for (int q = 0; q < kQSteps; ++q)
                for (int g = 0; g < kGainSteps; ++g) {
                    const Section s = EqCurve::design(
                        {static_cast<std::uint8_t>(f), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(q)});
                    float* out = db.data() + row(f, q, g);
                    for (int m = 1; m <= kPlotPoints; ++m)
                        out[m - 1] = static_cast<float>(SectionResponseDb(s, cs.c1[at(m)], cs.c2[at(m)]));
                }
    }
};

const Candidates& candidates() {
    static const Candidates c;
    return c;
}

struct Choice {
    int f = 0, q = 0, g = kFlatEqGain;
};

// The setting whose response is closest to want (squared error over the points).
Choice closest(const std::array<double, kPlotPoints>& want) {
    const Candidates& c = candidates();
    Choice best;
    double bestError = std::numeric_limits<double>::infinity();
    for (int f = 0; f < kFitFreqSteps; ++f)
        for (int q = 0; q < kQSteps; ++q)
            for (int g = 0; g < kGainSteps; ++g) {
                const float* r = c.db.data() + Candidates::row(f, q, g);
                double e = 0.0;
                for (std::size_t i = 0; i < kPlotPoints; ++i) {
                    const double d = want[i] - static_cast<double>(r[i]);
                    e += d * d;
                }
                if (e < bestError) {
                    bestError = e;
                    best = {f, q, g};
                }
            }
    return best;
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

EqFitResult fitEq(std::span<const FileFilter> filters, std::span<const EqCurve::Band> base) {
    EqFitResult out;
    for (std::size_t b = 0; b < out.bands.size(); ++b) {
        out.bands[b] = b < base.size() ? base[b] : EqCurve::Band{static_cast<std::uint8_t>(scales::kFreqTopStep), 0, 0};
        out.bands[b].gain = kFlatEqGain;
    }
    const std::size_t n = std::min(filters.size(), out.bands.size());
    out.target = fileResponse(filters.first(n));

    // Each filter alone first, then each band again against what the
    // others leave, so that overlapping filters share the work.
    std::vector<Choice> choice(n);
    std::array<double, kPlotPoints> want{};
    const Candidates& c = candidates();
    const auto& cs = plotCosines();
    for (std::size_t k = 0; k < n; ++k) {
        const Section s = cookbookPeaking(filters[k].fc, filters[k].gain, filters[k].q);
        for (int m = 1; m <= kPlotPoints; ++m)
            want[at(m - 1)] = SectionResponseDb(s, cs.c1[at(m)], cs.c2[at(m)]);
        choice[k] = closest(want);
    }
    for (int pass = 0; pass < 2 && n > 1; ++pass) {
        for (std::size_t k = 0; k < n; ++k) {
            for (std::size_t i = 0; i < kPlotPoints; ++i)
                want[i] = static_cast<double>(out.target[i + 1]);
            for (std::size_t j = 0; j < n; ++j) {
                if (j == k)
                    continue;
                const float* r = c.db.data() + Candidates::row(choice[j].f, choice[j].q, choice[j].g);
                for (std::size_t i = 0; i < kPlotPoints; ++i)
                    want[i] -= static_cast<double>(r[i]);
            }
            choice[k] = closest(want);
        }
    }
    for (std::size_t k = 0; k < n; ++k)
        out.bands[k] = {static_cast<std::uint8_t>(choice[k].f), static_cast<std::uint8_t>(choice[k].g),
                        static_cast<std::uint8_t>(choice[k].q)};

    EqCurve curve(EqCurve::kMaxBands);
    curve.recompute(out.bands);
    out.fitted = curve.sums();
    for (int m = 1; m <= kPlotPoints; ++m)
        out.largestDifferenceDb =
            std::max(out.largestDifferenceDb, std::abs(static_cast<double>(out.fitted[at(m)] - out.target[at(m)])));
    return out;
}

} // namespace qr::curves
