/*
 * Defines the total preset file's keys and moves a ParameterImage to and from that text. buildKeys
 * makes the ordered key table once, cached by totalPresetKeys; each key ties a file section and
 * key name to an image field, with range and scale taken from the command catalogue.
 * saveTotalPreset writes every key's byte through Profile. loadTotalPreset parses with Profile,
 * checks that at least one known section is present, then reads each key by its Read mode into a
 * copy of the base image, listing skipped and zeroed keys. presetValueText renders steps in the
 * user's units.
 */
#include "core/presets/TotalPreset.h"

#include "core/presets/Profile.h"
#include "core/protocol/Catalogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace qr {

namespace {

using namespace field;
using Read = PresetKey::Read;
using Sw = PresetKey::Switch;

std::string num(int n) { return std::to_string(n); }

// The key of command c at channel ch (and band or input idx).
PresetKey keyOf(std::string section, std::string key, Cmd c, int ch, int idx = 0, Sw sw = Sw::None) {
    const CommandInfo& ci = commandInfo(c);
    // Only frequencies in the input or output equaliser groups are band frequencies; crossover
    // frequencies stay false, so presetValueText shows them from the scale's table.
    const bool band = ci.scale == Scale::Frequency && (ci.group == Group::InEq || ci.group == Group::OutEq);
    // The field is whatever the command's target gives for the channel and index; lo, hi and scale
    // come straight from the catalogue entry.
    return {std::move(section), std::move(key), ci.target(ch, idx), ci.lo, ci.hi, ci.scale, Read::Whole, sw, band};
}

std::vector<PresetKey> buildKeys() {
    std::vector<PresetKey> keys;
    keys.reserve(1000);
    auto add = [&](PresetKey k) { keys.push_back(std::move(k)); };

    for (int ch = 0; ch < kInputs; ++ch) {
        const std::string peq = "IN" + num(ch + 1) + " PEQ";
        for (int b = 0; b < kInEqBands; ++b) {
            add(keyOf(peq, "Gain" + num(b + 1), Cmd::InEqGain, ch, b));
            add(keyOf(peq, "FREQ" + num(b + 1), Cmd::InEqFreq, ch, b));
            add(keyOf(peq, "Q" + num(b + 1), Cmd::InEqQ, ch, b));
        }
        // The gate keys reuse k, each switched to the lenient leading-number reading after keyOf
        // builds it.
        PresetKey k = keyOf(peq, "Gate Bypass", Cmd::GateBypass, ch, 0, Sw::Bypass);
        k.read = Read::LeadingNumber;
        add(k);
        k = keyOf(peq, "Gate Threshold", Cmd::GateThreshold, ch);
        k.read = Read::LeadingNumber;
        add(k);
        // No editor changes the gate depth; it is written for the record only.
        add({peq, "Gate Depth", gateDepth(ch), 0, 255, Scale::Switch, Read::Never, Sw::None});
        k = keyOf(peq, "Gate Holdtime", Cmd::GateHold, ch);
        k.read = Read::LeadingNumber;
        add(k);
        add(keyOf(peq, "LP Bypass", Cmd::InLpfBypass, ch, 0, Sw::Bypass));
        add(keyOf(peq, "LP Gain", Cmd::InLpfGain, ch));
        add(keyOf(peq, "LP Freq", Cmd::InLpfFreq, ch));
        add(keyOf(peq, "HP Bypass", Cmd::InHpfBypass, ch, 0, Sw::Bypass));
        add(keyOf(peq, "HP Gain", Cmd::InHpfGain, ch));
        add(keyOf(peq, "HP Freq", Cmd::InHpfFreq, ch));

        const std::string ducker = "IN" + num(ch + 1) + "ducker";
        add(keyOf(ducker, "Bypass", Cmd::CompBypass, ch, 0, Sw::Bypass));
        add(keyOf(ducker, "threshold", Cmd::CompThreshold, ch));
        add(keyOf(ducker, "holdtime", Cmd::CompHold, ch));
        add(keyOf(ducker, "depth", Cmd::CompDepth, ch));
        // The load looks keys up by this text, equal up to case and outer blanks, so changing the
        // inner blank would make the value in files that use it read as missing.
        add(keyOf(ducker, "dsp_ attack", Cmd::CompAttack, ch));
        add(keyOf(ducker, "dsp_release", Cmd::CompRelease, ch));
    }
    for (int ch = 0; ch < kOutputs; ++ch) {
        const std::string peq = "OUT" + num(ch + 1) + " PEQ";
        for (int b = 0; b < kOutEqBands; ++b) {
            add(keyOf(peq, "Gain" + num(b + 1), Cmd::OutEqGain, ch, b));
            add(keyOf(peq, "FREQ" + num(b + 1), Cmd::OutEqFreq, ch, b));
            add(keyOf(peq, "Q" + num(b + 1), Cmd::OutEqQ, ch, b));
        }
        add(keyOf(peq, "LP Bypass", Cmd::OutLpfBypass, ch, 0, Sw::Bypass));
        add(keyOf(peq, "LP Gain", Cmd::OutLpfGain, ch));
        add(keyOf(peq, "LP Freq", Cmd::OutLpfFreq, ch));
        add(keyOf(peq, "HP Bypass", Cmd::OutHpfBypass, ch, 0, Sw::Bypass));
        add(keyOf(peq, "HP Gain", Cmd::OutHpfGain, ch));
        add(keyOf(peq, "HP Freq", Cmd::OutHpfFreq, ch));

        const std::string lim = "OUT" + num(ch + 1) + " Limiter";
        add(keyOf(lim, "Bypass", Cmd::LimBypass, ch, 0, Sw::Bypass));
        PresetKey k = keyOf(lim, "threshold", Cmd::LimThreshold, ch);
        // The factory threshold (+20 dB) lies above the knob's range; a file
        // saved from it must load.
        k.hi = 120;
        // The raised hi also decides whether presetValueText shows the step or "?" followed by the
        // step.
        add(k);
        add(keyOf(lim, "soft_knee", Cmd::LimKnee, ch));
        add(keyOf(lim, "dsp_ attack", Cmd::LimAttack, ch));
        add(keyOf(lim, "dsp_release", Cmd::LimRelease, ch));
    }
    // Matrix knob k is input k mod 8 to output k div 8.
    const auto shown = [](PresetKey k, std::string label) {
        k.shown = std::move(label);
        return k;
    };
    // Knob 13 is file key "matrix 13", channel 13 / 8 = 1 with index 13 % 8 = 5, shown as "IN 6 >
    // OUT 2".
    for (int k = 0; k < 64; ++k)
        add(shown(keyOf("matrix", num(k), Cmd::MatrixLevel, k / 8, k % 8),
                  "IN " + num(k % 8 + 1) + " > OUT " + num(k / 8 + 1)));
    for (int c = 0; c < 8; ++c)
        add(shown(keyOf("in vol", num(c), Cmd::InLevel, c), "IN " + num(c + 1) + " level"));
    for (int c = 0; c < 8; ++c)
        add(shown(keyOf("in vol mute", num(c), Cmd::InMute, c, 0, Sw::Mute), "IN " + num(c + 1) + " mute"));
    for (int c = 0; c < 8; ++c)
        add(shown(keyOf("out vol", num(c), Cmd::OutLevel, c), "OUT " + num(c + 1) + " level"));
    for (int c = 0; c < 8; ++c)
        add(shown(keyOf("out vol mute", num(c), Cmd::OutMute, c, 0, Sw::Mute), "OUT " + num(c + 1) + " mute"));
    // Both master keys share one section, "0" for the level and "1" for the mute.
    add(shown(keyOf("master", "0", Cmd::MasterLevel, 0), "master level"));
    add(shown(keyOf("master", "1", Cmd::MasterMute, 0, 0, Sw::Mute), "master mute"));
    return keys;
}

// A whole number 0..255 in decimal digits only; leading zeros are taken
// ("0018" is 18), as hand-edited files have them.
bool parseByte(std::string_view text, int& out) {
    // Signs, blanks and fractions are rejected since every character must be a digit.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // Leading zeros are stripped but at least one digit stays: "0018" becomes "18", "000" becomes
    // "0".
    const std::size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
    text.remove_prefix(first);
    // Four or more significant digits exceed 255, and rejecting them here keeps from_chars away
    // from int overflow.
    if (text.size() > 3)
        return false;
    std::from_chars(text.data(), text.data() + text.size(), out);
    // "256" parses and then fails here.
    return out <= 255;
}

// The leading decimal number of the text (optional sign, digits, optional
// fraction); nothing when the text does not start with one.
std::optional<double> leadingNumberOf(std::string_view text) {
    // "-2.5dB" gives -2.5 and ".5" gives 0.5; "+", "." and "abc" hold no digit and give nothing.
    // Text after the number is ignored.
    text = Profile::trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    bool digits = false;
    double value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true)
        value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10, digits = true)
            value += (text[i] - '0') * scale;
    }
    if (!digits)
        return std::nullopt;
    return negative ? -value : value;
}

// At most 20 characters, with control characters and DEL shown as "?", and "..." marking longer
// text, so a reason stays one short line.
std::string quoted(std::string_view text) {
    constexpr std::size_t kShown = 20;
    std::string out = "\"";
    for (char c : text.substr(0, kShown))
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    if (text.size() > kShown)
        out += "...";
    out += '"';
    return out;
}

std::string rangeText(const PresetKey& k) { return num(k.lo) + ".." + num(k.hi); }

std::string collapseBlanks(std::string text) {
    // Removes every space character; tabs and other blanks stay.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

} // namespace

const std::vector<PresetKey>& totalPresetKeys() {
    // Built on first use and shared by every later call.
    static const std::vector<PresetKey> keys = buildKeys();
    return keys;
}

std::string saveTotalPreset(const ParameterImage& image) {
    Profile p;
    for (const PresetKey& k : totalPresetKeys())
        p.set(k.section, k.key, num(image.get(k.field)));
    return p.text();
}

double leadingNumber(std::string_view text) { return leadingNumberOf(text).value_or(0); }

PresetLoad loadTotalPreset(std::string_view text, const ParameterImage& base) {
    PresetLoad result;
    // Starting from base means skipped keys, and bytes no key covers, keep base's values.
    result.image = base;
    const Profile p = Profile::parse(text);
    const auto& keys = totalPresetKeys();
    result.recognised = std::any_of(keys.begin(), keys.end(),
                                    [&](const PresetKey& k) { return p.hasSection(k.section); });
    // Unrecognised text returns an image equal to base and empty lists.
    if (!result.recognised)
        return result;

    for (const PresetKey& k : keys) {
        if (k.read == Read::Never)
            continue;
        const auto value = p.value(k.section, k.key);
        int step = 0;
        if (k.read == Read::LeadingNumber) {
            // Files in use may rely on this reading: "12abc" is 12 and a
            // missing key is 0.
            const auto number = leadingNumberOf(value.value_or(""));
            const double rounded = std::nearbyint(number.value_or(0));
            // The range is checked on the rounded number first: "12.5" rounds half to even to 12
            // and loads, "200" outside lo..hi is skipped. "abc" or a missing key becomes 0, and is
            // skipped, not zeroed, when 0 lies outside the range.
            if (rounded < k.lo || rounded > k.hi) {
                result.skipped.push_back({k.name(), quoted(value.value_or("")) + " is outside " + rangeText(k), k.label()});
                continue;
            }
            // Only a value that reached 0 without holding a number is reported as zeroed; a real
            // number is loaded silently.
            if (!number)
                result.zeroed.push_back({k.name(), value ? quoted(*value) + " is not a number" : "missing", k.label()});
            step = static_cast<int>(rounded);
        } else if (!value) {
            result.skipped.push_back({k.name(), "missing", k.label()});
            continue;
        } else if (!parseByte(*value, step)) {
            result.skipped.push_back({k.name(), quoted(*value) + " is not a whole number 0..255", k.label()});
            continue;
        } else if (step < k.lo || step > k.hi) {
            result.skipped.push_back({k.name(), num(step) + " is outside " + rangeText(k), k.label()});
            continue;
        }
        // step lies within lo..hi here, so it fits a byte.
        result.image.set(k.field, static_cast<std::uint8_t>(step));
    }
    return result;
}

std::string presetValueText(const PresetKey& k, std::uint8_t step) {
    if (k.read == Read::Never)
        return num(step);
    // Out-of-range steps are not converted, since the scale's tables and offsets cover only
    // lo..hi.
    if (step < k.lo || step > k.hi)
        return "?" + num(step);
    switch (k.scale) {
    case Scale::Switch:
        if (k.sw == Sw::Bypass)
            return step ? "bypassed" : "active";
        if (k.sw == Sw::Mute)
            return step ? "muted" : "unmuted";
        return num(step);
    case Scale::Frequency:
        if (k.bandFrequency)
            return scales::bandFreqText(step);
        return collapseBlanks(scales::tableLabel(k.scale, step)) + "Hz";
    case Scale::Q:
    case Scale::Hold:
    case Scale::Attack:
    case Scale::Release: return collapseBlanks(scales::tableLabel(k.scale, step));
    // Step 18 is 0dB; step 15 is -3dB.
    case Scale::EqGain: return num(step - 18) + "dB";
    // Step 0 means mute; step 77 is -3dB.
    case Scale::CrossoverGain: return step == 0 ? "Mute" : num(step - 80) + "dB";
    case Scale::Level:
    case Scale::Matrix: return step == 0 ? "OFF" : num(step - 80) + "dB";
    case Scale::GateThreshold:
    case Scale::CompThreshold:
    case Scale::LimiterThreshold:
    // These scales share an offset of 100: step 97 is -3dB.
    case Scale::Depth: return num(step - 100) + "dB";
    case Scale::Knee: return num(step) + "dB";
    case Scale::SideChain: return num(step);
    }
    // Reached only for a scale value that no case names.
    return num(step);
}

const std::vector<PresetKey>& rawImageOnlyKeys() {
    static const std::vector<PresetKey> keys = [] {
        std::vector<PresetKey> out;
        for (int ch = 0; ch < kInputs; ++ch)
            out.push_back(keyOf("IN" + num(ch + 1) + "ducker", "side-chain", Cmd::CompSideChain, ch));
        return out;
    }();
    return keys;
}

bool isRawImageName(std::string_view fileName) {
    if (fileName.size() < 4)
        return false;
    // The last four characters must match ".bin" without regard to case; names shorter than four
    // characters are never raw images.
    return Profile::sameName(fileName.substr(fileName.size() - 4), ".bin");
}

} // namespace qr
