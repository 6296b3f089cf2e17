#pragma once

#include "core/model/ParameterImage.h"
#include "core/protocol/Packet.h"
#include "core/scales/Scales.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qr {

// Byte 1 of a command packet: which block of the signal chain.
enum class Group : std::uint8_t {
    InHpf = 2,     // input high-pass filter
    InLpf = 3,     // input low-pass filter
    InEq = 4,      // input parametric equaliser (5 bands)
    Comp = 5,      // input compressor
    Gate = 6,      // input noise gate
    InLevel = 7,   // input level and mute
    Matrix = 8,    // matrix
    OutLpf = 9,    // output low-pass filter
    OutEq = 10,    // output parametric equaliser (15 bands)
    OutHpf = 11,   // output high-pass filter
    Limiter = 12,  // output limiter
    OutLevel = 13, // output level and mute
    Master = 15,   // master level and mute
    Link = 16,     // link and image transfer
};

// Every command packet the program sends.
enum class Cmd : std::uint8_t {
    InHpfBypass, InHpfFreq, InHpfGain,
    InLpfBypass, InLpfFreq, InLpfGain,
    InEqFreq, InEqGain, InEqQ,
    CompBypass, CompThreshold, CompHold, CompDepth, CompAttack, CompRelease, CompSideChain,
    GateBypass, GateThreshold, GateHold,
    InLevel, InMute,
    MatrixLevel,
    OutLpfBypass, OutLpfFreq, OutLpfGain,
    OutEqFreq, OutEqGain, OutEqQ,
    OutHpfBypass, OutHpfFreq, OutHpfGain,
    LimBypass, LimThreshold, LimKnee, LimAttack, LimRelease,
    OutLevel, OutMute,
    MasterLevel, MasterMute,
    LinkProbe,    // 16, 0, 0, 0, 0; the unit answers EE 03 5A 00 5A
    ImageRequest, // 16, 1, r, 0, 0; r 0..9 recalls a memory, 20 the current settings
};
inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(Cmd::ImageRequest) + 1;

// What bytes 3..5 carry.
enum class Layout : std::uint8_t {
    ChannelValue,     // channel, step, 0
    ChannelBandValue, // channel, band, step (equalisers)
    OutputInputValue, // output, input, step (matrix)
    None,             // 0, 0, 0 (link probe)
    Request,          // memory number or 20, 0, 0 (image request)
};

struct CommandInfo {
    Cmd id;
    std::string_view name; // for diagnostics and the command-line tool
    Group group;
    std::uint8_t sub;       // byte 2
    Layout layout;
    std::uint8_t lo, hi;    // step range of the value
    Scale scale;
    std::uint8_t channels;  // valid channels (1 for the master and link groups)
    std::uint8_t indexes;   // bands of an equaliser, inputs of the matrix, else 0
    Field (*target)(int channel, int index); // image element it sets, or nullptr
};

const std::array<CommandInfo, kCommandCount>& commandCatalogue();
const CommandInfo& commandInfo(Cmd c);
// The command that byte 1 and byte 2 name, if any.
const CommandInfo* findCommand(std::uint8_t b1, std::uint8_t b2);

// Payload of a command. index is the band (equalisers) or the input
// (matrix, where channel is the output) and is ignored by other layouts.
Payload makePayload(Cmd c, int channel, int index, int value);
inline Payload makePayload(Cmd c, int channel, int value) { return makePayload(c, channel, 0, value); }

// The image element a received payload sets and its value, when the
// payload is a known parameter command with a channel and index in range.
struct ParamWrite {
    Field field;
    std::uint8_t value;
};
std::optional<ParamWrite> decodeParamWrite(const Payload& p);

inline constexpr std::uint8_t kCurrentSettings = 20;
inline constexpr Payload kLinkProbe{16, 0, 0, 0, 0};
constexpr Payload imageRequest(std::uint8_t r) { return {16, 1, r, 0, 0}; }

// Replies of the unit.
inline constexpr std::array<std::uint8_t, 5> kLinkAnswer{0xEE, 0x03, 0x5A, 0x00, 0x5A};
inline constexpr std::array<std::uint8_t, 5> kStoreAck{0xEE, 0x03, 0x5B, 0x00, 0x5B};
inline constexpr std::array<std::uint8_t, 5> kPartAAck{0xEE, 0x03, 0x5E, 0x00, 0x5E}; // TCP only
inline constexpr std::array<std::uint8_t, 2> kImageHeader{0xEE, 0x04};
// EE 04, the 826 image bytes, their checksum
inline constexpr std::size_t kImageFrameSize = 2 + kDeviceImageSize + 1;

// Bulk writes into memory m (0..9).
inline constexpr std::uint8_t kBulkWriteA = 0x11; // serial frame, or TCP part A
inline constexpr std::uint8_t kBulkWriteB = 0x12; // TCP part B
inline constexpr std::size_t kSerialFrameSize = 831;
inline constexpr std::size_t kTcpFrameASize = 517;
inline constexpr std::size_t kTcpFrameBSize = 319;
inline constexpr int kMemories = 10;

} // namespace qr
