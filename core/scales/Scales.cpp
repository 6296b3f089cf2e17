/*
 * Converts between knob positions on a 0..100 scale and the discrete steps of each Scale, and
 * turns steps into display text. Labels are either looked up in tables (frequency, Q, attack,
 * release, hold) or computed by offsetting the step, as for dB levels and thresholds. The hold
 * table is built once on first use. bandFreqText() puts a frequency table label beside the Hz
 * value stored for the same step and shows both when they disagree.
 */
#include "core/scales/Scales.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qr::scales {

// Steps 0 to 10 are milliseconds, steps 11 to 100 are seconds in tenths, and steps 101 and 102
// both read 10 S. Example: step 25 gives tenths 24, so " 2.4  S". The function-local static is
// built once.
const std::array<std::string, kHoldSteps>& HoldLabels() {
    static const std::array<std::string, kHoldSteps> table = [] {
        std::array<std::string, kHoldSteps> t;
        constexpr std::array<std::string_view, 11> ms{" 100mS", " 150mS", " 200mS", " 250mS",
                                                      " 300mS", " 400mS", " 500mS", " 600mS",
                                                      " 700mS", " 800mS", " 900mS"};
        for (std::size_t i = 0; i < ms.size(); ++i)
            t[i] = std::string(ms[i]);
        for (int s = 11; s <= 100; ++s) {
            // step 11 is 1.0 s, each step adds 0.1 s; integer tenths avoid drift
            const int tenths = s - 1;
            char buf[16];
            std::snprintf(buf, sizeof buf, " %d.%d  S", tenths / 10, tenths % 10);
            t[static_cast<std::size_t>(s)] = buf;
        }
        t[101] = " 10   S";
        t[102] = " 10   S";
        return t;
    }();
    return table;
}

// Each step spans 100/n knob units and the quotient is floored. Example: n = 20, v = 37 gives 37 /
// 5 = 7.4, so step 7. A non-positive n gives 0.
int stepFromKnob(int v, int n) {
    if (n <= 0)
        return 0;
    return static_cast<int>(std::floor(static_cast<double>(v) / (100.0 / n)));
}

int stepFromKnob(Scale s, int v) {
    const int step = stepFromKnob(v, stepCount(s));
    // The side-chain scale has no step 0, so the lowest knob positions give step 1.
    if (s == Scale::SideChain && step == 0)
        return 1;
    return step;
}

// Example: n = 40 gives 2.5 units per step, so step 1 maps to 2.5, which rounds to 2, and step 3
// maps to 7.5, which rounds to 8.
int knobFromStep(int s, int n) {
    if (n <= 0)
        return 0;
    // nearbyint rounds half to even in the default rounding mode
    return static_cast<int>(std::nearbyint((100.0 / n) * s));
}

int knobFromStep(Scale s, int step) { return knobFromStep(step, stepCount(s)); }

std::string numberLabel(int value, std::string_view suffix) {
    std::string text = std::to_string(value);
    text.append(suffix);
    return text;
}

namespace {
// A step outside the table gives "?" followed by the step, e.g. "?-1", instead of indexing out of
// range.
template <typename Table>
std::string lookup(const Table& table, int step) {
    if (step < 0 || static_cast<std::size_t>(step) >= table.size())
        return "?" + std::to_string(step);
    return std::string(table[static_cast<std::size_t>(step)]);
}
} // namespace

std::string tableLabel(Scale s, int step) {
    switch (s) {
    case Scale::Frequency: return lookup(FreqLabels, step);
    case Scale::Q: return lookup(QLabels, step);
    case Scale::Attack: return lookup(AttackLabels, step);
    case Scale::Release: return lookup(ReleaseLabels, step);
    case Scale::Hold: return lookup(HoldLabels(), step);
    default: return std::to_string(step);
    }
}

std::string label(Scale s, int step) {
    switch (s) {
    case Scale::Frequency:
    case Scale::Q:
    case Scale::Attack:
    case Scale::Release:
    case Scale::Hold: return tableLabel(s, step);
    // Offsets put 0 dB at a fixed step. For example, EqGain step 18 gives "0db", CrossoverGain
    // step 80 gives "0db", and Level step 70 gives "-10" with no suffix.
    case Scale::EqGain: return numberLabel(step - 18, "db");
    case Scale::CrossoverGain: return step == 0 ? "Mute" : numberLabel(step - 80, "db");
    case Scale::Level:
    case Scale::Matrix: return step == 0 ? "OFF" : numberLabel(step - 80);
    case Scale::GateThreshold:
    case Scale::CompThreshold:
    case Scale::LimiterThreshold: return numberLabel(step - 100, "db");
    case Scale::Depth: return numberLabel(step - 100, "dB");
    case Scale::Knee: return numberLabel(step, "db");
    case Scale::SideChain: return numberLabel(step);
    case Scale::Switch: return numberLabel(step);
    }
    // Reached only for a Scale value outside the listed cases.
    return numberLabel(step);
}

// Returns 0 for any step outside the table.
std::int32_t freqHz(int step) {
    if (step < 0 || step >= kFreqSteps)
        return 0;
    return FreqHz[static_cast<std::size_t>(step)];
}

namespace {
std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c != ' ')
            out.push_back(c);
    return out;
}

// 63 -> "63Hz", 1300 -> "1.3kHz", 12500 -> "12.5kHz", 2000 -> "2kHz"; the
// table's frequencies from 1 kHz up are whole hundreds.
std::string hzText(std::int32_t hz) {
    if (hz < 1000)
        return std::to_string(hz) + "Hz";
    const std::int32_t tenths = hz / 100;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0)
        text += "." + std::to_string(tenths % 10);
    return text + "kHz";
}
} // namespace

// The label has its blanks removed and gets "Hz". When the stored frequency's text differs, that
// text follows in brackets, and a stored 0 is shown as "[not drawn]". For example, a label "63"
// with 63 Hz gives "63Hz".
std::string bandFreqText(int step) {
    if (step < 0 || step >= kFreqSteps)
        return "?" + std::to_string(step);
    const std::string label = withoutBlanks(FreqLabels[static_cast<std::size_t>(step)]);
    const std::int32_t drawn = freqHz(step);
    if (drawn == 0)
        return label + "Hz [not drawn]";
    const std::string drawnText = hzText(drawn);
    if (label + "Hz" == drawnText || label == std::to_string(drawn))
        return label + "Hz";
    return label + "Hz [" + drawnText + "]";
}

// Steps outside the table are clamped to its ends, e.g. -5 reads QValues[0].
double qValue(int step) {
    const int s = std::clamp(step, 0, static_cast<int>(QValues.size()) - 1);
    return QValues[static_cast<std::size_t>(s)];
}

} // namespace qr::scales
