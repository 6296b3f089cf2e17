/*
 * Turns text typed for a control into a step of its scale, and picks steps for rounded requests
 * and arrow keys. parseTyped first normalises the text. It then reads a number and unit through
 * readNumber and unitFactor, converts the number to the labels' unit, and compares it with
 * labelValue of every step in stepRange, by log ratio or by difference as distance chooses. For
 * frequency and time scales, labelValue reads the shown label text back through tableValue, so
 * matching follows what the user sees. nextDistinctStep compares label strings, so an arrow press
 * skips steps whose label repeats.
 */
#include "core/scales/TypedValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace qr::scales {

Quantity quantityOf(Scale s) {
    switch (s) {
    case Scale::Frequency: return Quantity::Frequency;
    case Scale::EqGain:
    case Scale::CrossoverGain:
    case Scale::Level:
    case Scale::Matrix:
    case Scale::GateThreshold:
    case Scale::CompThreshold:
    case Scale::Depth:
    case Scale::LimiterThreshold:
    case Scale::Knee: return Quantity::Decibels;
    case Scale::Hold:
    case Scale::Attack:
    case Scale::Release: return Quantity::Time;
    case Scale::Q: return Quantity::Ratio;
    case Scale::SideChain: return Quantity::Input;
    case Scale::Switch: return Quantity::None;
    }
    return Quantity::None;
}

StepRange stepRange(Scale s) {
    switch (s) {
    case Scale::Switch: return {0, 1};
    case Scale::Level: return {0, 86};
    // Knob scales take their ends from knob positions 0 and 100, so the range is what turning the
    // knob reaches; SideChain starts at 1 through stepFromKnob's raise of 0.
    default: return {stepFromKnob(s, 0), stepFromKnob(s, 100)};
    }
}

namespace {

// Lowers ASCII capitals only; other bytes, UTF-8 sequences included, pass unchanged.
std::string lowerWithout(std::string_view text, char drop) {
    std::string out;
    for (const char c : text) {
        if (c == drop)
            continue;
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return out;
}

// A number at the start of text (optional sign, digits, one point) and the
// rest after it; false when there is no digit.
bool readNumber(std::string_view text, double& value, std::string_view& rest) {
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::string_view body = text.substr(at);
    double magnitude = 0;
    // from_chars reads no sign of its own here and ignores the locale.
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), magnitude,
                                              std::chars_format::fixed);
    if (error != std::errc() || end == body.data())
        return false;
    value = negative ? -magnitude : magnitude;
    rest = body.substr(static_cast<std::size_t>(end - body.data()));
    return true;
}

// The number of a label read from a table: "1.2k" is 1200 (Hz), "900mS"
// 900 and "1.22S" 1220 (ms).
double tableValue(std::string_view label) {
    // Blanks inside labels such as " 1.22S" must go before reading; the "?" text of an unknown
    // step has no number and gives 0.
    const std::string text = lowerWithout(label, ' ');
    double value = 0;
    std::string_view unit;
    if (!readNumber(text, value, unit))
        return 0;
    if (unit == "k" || unit == "s")
        return value * 1000;
    return value;
}

bool isLogarithmic(Quantity q) {
    return q == Quantity::Frequency || q == Quantity::Time || q == Quantity::Ratio;
}

// How far a label value lies from a typed one.
double distance(Quantity q, double label, double typed) {
    // A label value of 0 gives an infinite distance, so that step loses to any finite one.
    if (isLogarithmic(q))
        return std::abs(std::log(label / typed));
    return std::abs(label - typed);
}

bool hasWordAtBottom(Scale s) {
    return s == Scale::Level || s == Scale::Matrix || s == Scale::CrossoverGain;
}

// The factor a unit multiplies a typed number by to reach the label's unit,
// or 0 when the quantity has no such unit. A time without a unit gives -1:
// the range decides.
double unitFactor(Quantity q, std::string_view unit) {
    switch (q) {
    case Quantity::Frequency:
        if (unit.empty() || unit == "hz")
            return 1;
        if (unit == "k" || unit == "khz")
            return 1000;
        return 0;
    case Quantity::Decibels: return unit.empty() || unit == "db" ? 1 : 0;
    case Quantity::Time:
        if (unit == "ms")
            return 1;
        if (unit == "s")
            return 1000;
        // -1 leaves the choice between ms and s to parseTyped.
        return unit.empty() ? -1 : 0;
    case Quantity::Ratio:
    case Quantity::Input: return unit.empty() ? 1 : 0;
    case Quantity::None: return 0;
    }
    return 0;
}

} // namespace

double labelValue(Scale s, int step) {
    switch (s) {
    case Scale::EqGain: return step - 18;
    case Scale::CrossoverGain:
    case Scale::Level:
    case Scale::Matrix: return step - 80;
    case Scale::GateThreshold:
    case Scale::CompThreshold:
    case Scale::Depth:
    case Scale::LimiterThreshold: return step - 100;
    case Scale::Q: return qValue(step);
    case Scale::Frequency:
    case Scale::Hold:
    case Scale::Attack:
    case Scale::Release: return tableValue(tableLabel(s, step));
    case Scale::Knee:
    case Scale::SideChain:
    case Scale::Switch: return step;
    }
    return step;
}

TypedValue parseTyped(Scale s, std::string_view text) {
    const Quantity q = quantityOf(s);
    if (q == Quantity::None)
        return {};
    // Blanks go, case goes, a decimal comma and the typographic minus read
    // as the point and the hyphen.
    std::string plain;
    constexpr std::string_view minus = "\xE2\x88\x92";
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.substr(at, minus.size()) == minus) {
            plain.push_back('-');
            // Skips the rest of the sequence; the loop's own increment takes its last byte.
            at += minus.size() - 1;
        } else if (text[at] != '\t') {
            plain.push_back(text[at] == ',' ? '.' : text[at]);
        }
    }
    plain = lowerWithout(plain, ' ');

    const StepRange range = stepRange(s);
    // Compared after normalising, so "OFF" and " Mute " match too.
    if (hasWordAtBottom(s) && (plain == "off" || plain == "mute"))
        return {TypedValue::Result::Set, range.first};

    double value = 0;
    std::string_view unit;
    if (!readNumber(plain, value, unit) || !std::isfinite(value))
        return {};

    int lowStep = range.first;
    int highStep = range.first;
    // Strict comparisons keep the first of equal values: frequency steps 0 and 1 both read 20, so
    // lowStep stays 0.
    for (int step = range.first; step <= range.last; ++step) {
        if (labelValue(s, step) < labelValue(s, lowStep))
            lowStep = step;
        if (labelValue(s, step) > labelValue(s, highStep))
            highStep = step;
    }
    const double low = labelValue(s, lowStep);
    const double high = labelValue(s, highStep);

    double factor = unitFactor(q, unit);
    if (factor == 0)
        return {};
    if (factor < 0)
        factor = value >= low && value <= high ? 1 : 1000;
    value *= factor;

    // A hair of slack so that a typed label value counts as in range.
    const double slack = 1e-9 * std::max(1.0, std::abs(value));
    // Zero or negative values have no ratio on a logarithmic scale, so they count as below.
    if (value < low - slack || (isLogarithmic(q) && value <= 0))
        return {TypedValue::Result::Below, lowStep};
    if (value > high + slack)
        return {TypedValue::Result::Above, highStep};

    int best = range.first;
    double bestDistance = distance(q, labelValue(s, best), value);
    for (int step = range.first + 1; step <= range.last; ++step) {
        const double d = distance(q, labelValue(s, step), value);
        // Only a gain beyond rounding noise moves best. So EqGain "-3.5", which is 0.5 from both
        // step 14 (-4) and step 15 (-3), gets 14.
        if (d < bestDistance - 1e-12) {
            best = step;
            bestDistance = d;
        }
    }
    return {TypedValue::Result::Set, best};
}

int nearestStep(Scale s, double step) {
    const StepRange range = stepRange(s);
    // NaN fails every comparison, so the negated test catches it along with values below the
    // range.
    if (!(step >= range.first)) // also not a number
        return range.first;
    if (step >= range.last)
        return range.last;
    // Halves round up: 2.5 gives 3.
    return static_cast<int>(std::floor(step + 0.5));
}

int nextDistinctStep(Scale s, int step, int direction) {
    const StepRange range = stepRange(s);
    if (direction == 0)
        return step;
    // Outside the range only a move back toward it acts, and it lands on the nearest end.
    if (step > range.last)
        return direction < 0 ? range.last : step;
    if (step < range.first)
        return direction > 0 ? range.first : step;
    const int sense = direction > 0 ? 1 : -1;
    const std::string here = label(s, step);
    // If steps 0 and 1 read alike, up from 0 lands on 2, while down from 1 finds none and returns
    // the first step.
    for (int t = step + sense; t >= range.first && t <= range.last; t += sense) {
        if (label(s, t) != here)
            return t;
    }
    return sense > 0 ? range.last : range.first;
}

} // namespace qr::scales
