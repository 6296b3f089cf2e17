/*
 * Compares two parameter images key by key and turns each differing value into one readable line.
 * comparedKeys chooses the key list, presetDifferences walks it in order reading both images at
 * each key's field, and namedLabel and presetValueText supply the label and the two value texts.
 */
#include "core/presets/PresetDiff.h"

namespace qr {

std::vector<PresetKey> comparedKeys(bool rawImages) {
    std::vector<PresetKey> keys = totalPresetKeys();
    // The raw-image-only keys go after the total preset's keys, so their lines come last.
    if (rawImages)
        keys.insert(keys.end(), rawImageOnlyKeys().begin(), rawImageOnlyKeys().end());
    return keys;
}

std::string namedLabel(const PresetKey& key, const ChannelNameList& names) {
    // Inputs index the names directly and outputs from 8 on: output 2 reads names[10], OUT3's
    // name. A negative end means the key has no such channel.
    const std::string in = key.input >= 0 ? names[std::size_t(key.input)] : std::string();
    const std::string out = key.output >= 0 ? names[std::size_t(8 + key.output)] : std::string();
    if (in.empty() && out.empty())
        return key.label();
    if (key.input >= 0 && key.output >= 0) {
        // Both ends of a matrix knob, each by its name or its number.
        const std::string from = in.empty() ? "IN " + std::to_string(key.input + 1) : in;
        const std::string to = out.empty() ? "OUT " + std::to_string(key.output + 1) : out;
        return key.label() + " (" + from + " > " + to + ")";
    }
    // A key with one end, or a matrix knob lacking one end, shows whichever name is not empty.
    return key.label() + " (" + (in.empty() ? out : in) + ")";
}

std::vector<std::string> presetDifferences(const ParameterImage& a, const ParameterImage& b,
                                           const std::vector<PresetKey>& keys, const ChannelNameList& names) {
    std::vector<std::string> lines;
    for (const PresetKey& k : keys) {
        const std::uint8_t va = a.get(k.field), vb = b.get(k.field);
        // Equal bytes give no line, so identical images give an empty list.
        if (va != vb)
            lines.push_back(namedLabel(k, names) + ": " + presetValueText(k, va) + " -> " + presetValueText(k, vb));
    }
    return lines;
}

} // namespace qr
