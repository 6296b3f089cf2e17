#pragma once

#include "core/model/ParameterImage.h"
#include "core/presets/TotalPreset.h"

#include <array>
#include <string>
#include <vector>

namespace qr {

// The names the user gave the channels: IN1..IN8, then OUT1..OUT8; empty
// where none.
using ChannelNameList = std::array<std::string, 16>;

// The values to compare: a total preset's keys, and what only a raw image
// holds when both settings are raw images (a preset would show the
// factory's side-chain as its own).
std::vector<PresetKey> comparedKeys(bool rawImages);

// A key's label with the names of its channels: "OUT3 PEQ Gain5 (Sub L)",
// "IN 6 > OUT 1 (Kick > Sub L)"; the plain label where none is named.
std::string namedLabel(const PresetKey& key, const ChannelNameList& names);

// The values that differ between two settings, one line each in the keys'
// order: "OUT3 PEQ Gain5 (Sub L): -3dB -> 2dB".
std::vector<std::string> presetDifferences(const ParameterImage& a, const ParameterImage& b,
                                           const std::vector<PresetKey>& keys, const ChannelNameList& names = {});

} // namespace qr
