#pragma once

#include "core/model/ParameterImage.h"
#include "core/scales/Scales.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qr {

// One value of the total preset file: where it lies in the file and in the
// image, and what it may hold.
struct PresetKey {
    // How the load reads the key.
    enum class Read : std::uint8_t {
        Whole,         // a whole number within lo..hi, else the old value stays
        LeadingNumber, // the gate keys: the leading decimal number, rounded; missing gives 0
        Never,         // written only (the gate depth)
    };
    // What a switch means, for its text.
    enum class Switch : std::uint8_t { None, Bypass, Mute };

    std::string section;
    std::string key;
    Field field;
    std::uint8_t lo, hi;
    Scale scale;
    Read read = Read::Whole;
    Switch sw = Switch::None;
    // An equaliser band's frequency, which the response curve draws (the
    // crossovers' are not drawn).
    bool bandFrequency = false;
    // What the user reads where the file's name says it otherwise: the file
    // counts the matrix, the levels and the mutes from 0 ("in vol 7",
    // "matrix 5"), the panel and the user from 1 ("IN 8 level",
    // "IN 6 > OUT 1"). Empty where the file's name is what the user reads.
    std::string shown = {};

    // The file's name: "OUT3 PEQ Gain5", "matrix 0"
    std::string name() const { return section + ' ' + key; }
    // The user's name: "OUT3 PEQ Gain5", "IN 1 > OUT 1"
    std::string label() const { return shown.empty() ? name() : shown; }
};

// Every key of the file in the order the save writes it: sections "IN1 PEQ",
// "IN1ducker" ... "IN8ducker", "OUT1 PEQ", "OUT1 Limiter" ... "OUT8 Limiter",
// "matrix", "in vol", "in vol mute", "out vol", "out vol mute", "master".
const std::vector<PresetKey>& totalPresetKeys();

// The whole text of a total preset of the image, CR LF line ends, a blank
// line between sections.
std::string saveTotalPreset(const ParameterImage& image);

struct SkippedKey {
    std::string name;   // the file's: "OUT3 PEQ Gain5", "in vol 7"
    std::string reason; // "missing", "\"abc\" is not a whole number 0..255", "90 is outside 0..70"
    std::string label = {}; // the user's: "OUT3 PEQ Gain5", "IN 8 level"
};

// Larger files are no total preset (a saved one is about 15 kB).
constexpr std::size_t kMaxTotalPresetSize = std::size_t(1) << 20;

struct PresetLoad {
    // False when the text holds none of the preset's sections: not a
    // total preset, nothing to load.
    bool recognised = false;
    // The base image with the file's values applied; bytes the file does
    // not hold, and keys that were skipped, keep the base's values.
    ParameterImage image;
    std::vector<SkippedKey> skipped;
    // Gate keys that were missing or held no number: unlike the others they
    // load as 0 (files in use rely on that), so the user is told they changed.
    std::vector<SkippedKey> zeroed;
};

// Reads the whole text before anything changes: the caller takes the image
// only when the text is recognised.
PresetLoad loadTotalPreset(std::string_view text, const ParameterImage& base);

// The gate keys' reading: the leading decimal number of the text (optional
// sign, digits, optional fraction), rounded half to even; 0 without one.
double leadingNumber(std::string_view text);

// The value of a key as the user reads it, with its unit: "-3dB", "1.2kHz",
// "OFF", "bypassed"; a band's frequency as scales::bandFreqText names it
// ("57Hz [63Hz]"). A step outside the key's range shows as "?" and the step.
std::string presetValueText(const PresetKey& key, std::uint8_t step);

// Whether a file name names a raw 826-byte device image (".bin") rather
// than a total preset; any other extension is taken as a total preset.
bool isRawImageName(std::string_view fileName);

// Values a raw image holds that a total preset leaves out but the user sets:
// the compressor side-chains ("IN1ducker side-chain").
const std::vector<PresetKey>& rawImageOnlyKeys();

} // namespace qr
