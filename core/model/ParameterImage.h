/*
 * Describes the unit's parameter memory as one flat byte buffer made of five blocks at fixed
 * bases. A Field names a block and a position in it, so offset() is a buffer index. The field
 * functions compute each parameter's position from channel and band numbers, and ParameterImage
 * reads and writes single bytes through them. It hands out the first 826 bytes as the device image
 * and exposes each block and the network record as spans over the same buffer. All state lives in
 * buf_, so copying or comparing an image covers every parameter.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qr {

// The five parameter arrays, in the order they lie in the device image.
enum class Block : std::uint8_t { InFilter, Comp, Channel, OutLimiter, Output };

inline constexpr int kInputs = 8;
inline constexpr int kOutputs = 8;
inline constexpr int kInEqBands = 5;
inline constexpr int kOutEqBands = 15;
inline constexpr int kCompRecord = 7;
inline constexpr int kLimiterRecord = 5;

// These are buffer bytes 0..7; InFilter starts right after them.
inline constexpr std::size_t kReservedSize = 8;
// Made of 800 bytes (the reserved bytes and the first four blocks) plus OutputBlock positions
// 0..25, which end at masterLevel.
inline constexpr std::size_t kDeviceImageSize = 826;
inline constexpr std::size_t kOutputBlockSize = 80;
// The device image plus the tail of OutputBlock that never leaves the program.
inline constexpr std::size_t kImageBufferSize = 800 + kOutputBlockSize;

// The blocks lie back to back, each base being the previous base plus its size: 8+168 = 176,
// 176+56 = 232, 232+528 = 760, 760+40 = 800. A value outside the enum falls through to 0.
constexpr std::size_t blockBase(Block b) {
    switch (b) {
    case Block::InFilter: return 8;
    case Block::Comp: return 176;
    case Block::Channel: return 232;
    case Block::OutLimiter: return 760;
    case Block::Output: return 800;
    }
    return 0;
}

// The sizes follow from the field layouts. InFilter is 24+24+8×15 = 168, Comp is 8×7, Channel is
// 32+24+64+24+360+24 = 528 and OutLimiter is 8×5.
constexpr std::size_t blockSize(Block b) {
    switch (b) {
    case Block::InFilter: return 168;
    case Block::Comp: return 56;
    case Block::Channel: return 528;
    case Block::OutLimiter: return 40;
    case Block::Output: return kOutputBlockSize;
    }
    return 0;
}

// One element of the image: an array and a position inside it.
struct Field {
    Block block;
    std::uint16_t pos;

    // For example, outEqGain(2, 4) has pos 145+90+12 = 247, so its offset is 232+247 = 479.
    constexpr std::size_t offset() const { return blockBase(block) + pos; }
    constexpr bool operator==(const Field&) const = default;
};

// Position of every parameter. ch is a 0-based channel, b a 0-based band.
namespace field {
// Positions are narrowed to 16 bits; for ch 0..7 the largest is outHpfGain(7) = 527, still inside
// the Channel block.
constexpr Field at(Block blk, int pos) { return {blk, static_cast<std::uint16_t>(pos)}; }

// InFilterBlock
constexpr Field inHpfBypass(int ch) { return at(Block::InFilter, 3 * ch); }
constexpr Field inHpfFreq(int ch) { return at(Block::InFilter, 3 * ch + 1); }
constexpr Field inHpfGain(int ch) { return at(Block::InFilter, 3 * ch + 2); }
constexpr Field inLpfBypass(int ch) { return at(Block::InFilter, 24 + 3 * ch); }
constexpr Field inLpfFreq(int ch) { return at(Block::InFilter, 25 + 3 * ch); }
constexpr Field inLpfGain(int ch) { return at(Block::InFilter, 26 + 3 * ch); }
// Each input has 5 bands of three bytes (frequency, gain, Q), which makes 15 bytes per channel
// from position 48. Channel 7, band 4, Q sits at 50+105+12 = 167, the last InFilter byte.
constexpr Field inEqFreq(int ch, int b) { return at(Block::InFilter, 48 + 15 * ch + 3 * b); }
constexpr Field inEqGain(int ch, int b) { return at(Block::InFilter, 49 + 15 * ch + 3 * b); }
constexpr Field inEqQ(int ch, int b) { return at(Block::InFilter, 50 + 15 * ch + 3 * b); }

// CompBlock, one 7-byte record per input
constexpr Field compBypass(int ch) { return at(Block::Comp, kCompRecord * ch); }
constexpr Field compThreshold(int ch) { return at(Block::Comp, kCompRecord * ch + 1); }
constexpr Field compHold(int ch) { return at(Block::Comp, kCompRecord * ch + 2); }
constexpr Field compDepth(int ch) { return at(Block::Comp, kCompRecord * ch + 3); }
constexpr Field compAttack(int ch) { return at(Block::Comp, kCompRecord * ch + 4); }
constexpr Field compRelease(int ch) { return at(Block::Comp, kCompRecord * ch + 5); }
constexpr Field compSideChain(int ch) { return at(Block::Comp, kCompRecord * ch + 6); }

// ChannelBlock
constexpr Field gateBypass(int ch) { return at(Block::Channel, 4 * ch); }
constexpr Field gateThreshold(int ch) { return at(Block::Channel, 4 * ch + 1); }
constexpr Field gateDepth(int ch) { return at(Block::Channel, 4 * ch + 2); }
constexpr Field gateHold(int ch) { return at(Block::Channel, 4 * ch + 3); }
constexpr Field inMute(int ch) { return at(Block::Channel, 32 + 3 * ch); }
constexpr Field inLevel(int ch) { return at(Block::Channel, 33 + 3 * ch); }
constexpr Field inReserved(int ch) { return at(Block::Channel, 34 + 3 * ch); }
// An 8 by 8 grid with one row per input, running from 56 to 119.
constexpr Field matrix(int in, int out) { return at(Block::Channel, 56 + 8 * in + out); }
constexpr Field outLpfBypass(int ch) { return at(Block::Channel, 120 + 3 * ch); }
constexpr Field outLpfFreq(int ch) { return at(Block::Channel, 121 + 3 * ch); }
constexpr Field outLpfGain(int ch) { return at(Block::Channel, 122 + 3 * ch); }
// Each output takes 45 bytes, 15 bands of three, so the group runs from 144 to 503.
constexpr Field outEqFreq(int ch, int b) { return at(Block::Channel, 144 + 45 * ch + 3 * b); }
constexpr Field outEqGain(int ch, int b) { return at(Block::Channel, 145 + 45 * ch + 3 * b); }
constexpr Field outEqQ(int ch, int b) { return at(Block::Channel, 146 + 45 * ch + 3 * b); }
constexpr Field outHpfBypass(int ch) { return at(Block::Channel, 504 + 3 * ch); }
constexpr Field outHpfFreq(int ch) { return at(Block::Channel, 505 + 3 * ch); }
constexpr Field outHpfGain(int ch) { return at(Block::Channel, 506 + 3 * ch); }

// OutLimiterBlock, one 5-byte record per output
constexpr Field limBypass(int ch) { return at(Block::OutLimiter, kLimiterRecord * ch); }
constexpr Field limThreshold(int ch) { return at(Block::OutLimiter, kLimiterRecord * ch + 1); }
constexpr Field limKnee(int ch) { return at(Block::OutLimiter, kLimiterRecord * ch + 2); }
constexpr Field limAttack(int ch) { return at(Block::OutLimiter, kLimiterRecord * ch + 3); }
constexpr Field limRelease(int ch) { return at(Block::OutLimiter, kLimiterRecord * ch + 4); }

// OutputBlock
constexpr Field outMute(int ch) { return at(Block::Output, 2 * ch); }
constexpr Field outLevel(int ch) { return at(Block::Output, 2 * ch + 1); }
constexpr Field masterMute() { return at(Block::Output, 24); }
constexpr Field masterLevel() { return at(Block::Output, 25); }
// The network record fills OutputBlock positions 26..60, which are buffer bytes 826..860. It lies
// entirely after the device image, so setDeviceImage never writes it.
inline constexpr int kNetRecordPos = 26;
inline constexpr int kNetRecordSize = 35;
} // namespace field

// Factory frequency steps of the equaliser bands.
inline constexpr std::array<std::uint8_t, kInEqBands> kInEqFreqDefaults{12, 18, 32, 36, 49};
inline constexpr std::array<std::uint8_t, kOutEqBands> kOutEqFreqDefaults{
    6, 12, 18, 24, 30, 33, 36, 39, 42, 46, 50, 55, 58, 61, 65};
// The gain step that loadFactoryDefaults writes to every band, and the gain of the neutral band in
// the curve code.
inline constexpr std::uint8_t kFlatEqGain = 18;

// The program's copy of every unit parameter: the 826-byte device image
// (8 reserved bytes and the five arrays, OutputBlock up to 25) followed by
// the rest of OutputBlock, all in one buffer so the image moves as a unit.
class ParameterImage {
public:
    ParameterImage() = default;

    // offset() is used directly as the index, so ch and b must stay within their ranges.
    std::uint8_t get(Field f) const { return buf_[f.offset()]; }
    void set(Field f, std::uint8_t v) { buf_[f.offset()] = v; }

    // The first 826 bytes of buf_, reserved bytes included; the OutputBlock bytes past masterLevel
    // are left out.
    std::span<std::uint8_t, kDeviceImageSize> deviceImage() {
        return std::span<std::uint8_t, kDeviceImageSize>(buf_.data(), kDeviceImageSize);
    }
    std::span<const std::uint8_t, kDeviceImageSize> deviceImage() const {
        return std::span<const std::uint8_t, kDeviceImageSize>(buf_.data(), kDeviceImageSize);
    }
    // Replaces all 826 device image bytes at once (received image).
    void setDeviceImage(std::span<const std::uint8_t, kDeviceImageSize> bytes);

    // Block spans point into buf_, so writing through them changes the image itself.
    std::span<std::uint8_t> block(Block b) { return {buf_.data() + blockBase(b), blockSize(b)}; }
    std::span<const std::uint8_t> block(Block b) const {
        return {buf_.data() + blockBase(b), blockSize(b)};
    }
    std::span<std::uint8_t> inFilterBlock() { return block(Block::InFilter); }
    std::span<std::uint8_t> compBlock() { return block(Block::Comp); }
    std::span<std::uint8_t> channelBlock() { return block(Block::Channel); }
    std::span<std::uint8_t> outLimiterBlock() { return block(Block::OutLimiter); }
    std::span<std::uint8_t> outputBlock() { return block(Block::Output); }
    std::span<const std::uint8_t> inFilterBlock() const { return block(Block::InFilter); }
    std::span<const std::uint8_t> compBlock() const { return block(Block::Comp); }
    std::span<const std::uint8_t> channelBlock() const { return block(Block::Channel); }
    std::span<const std::uint8_t> outLimiterBlock() const { return block(Block::OutLimiter); }
    std::span<const std::uint8_t> outputBlock() const { return block(Block::Output); }
    // Takes 35 bytes from OutputBlock position 26; 26+35 = 61 fits inside the 80-byte block.
    std::span<std::uint8_t> netRecord() {
        return outputBlock().subspan(field::kNetRecordPos, field::kNetRecordSize);
    }

    // Writes the factory defaults; elements without a default keep their value.
    void loadFactoryDefaults();

    // Compares all 880 bytes, so the network record and the rest of the tail count too.
    bool operator==(const ParameterImage&) const = default;

private:
    // Starts zeroed. Bytes without a factory default keep whatever they last held.
    std::array<std::uint8_t, kImageBufferSize> buf_{};
};

} // namespace qr
