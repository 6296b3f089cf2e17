#pragma once

#include "core/model/ParameterImage.h"
#include "core/protocol/Catalogue.h"

#include <array>
#include <cstdint>
#include <span>

namespace qr {

using DeviceImageBytes = std::array<std::uint8_t, kDeviceImageSize>;
using DeviceImageView = std::span<const std::uint8_t, kDeviceImageSize>;
using SerialFrame = std::array<std::uint8_t, kSerialFrameSize>;
using TcpFrameA = std::array<std::uint8_t, kTcpFrameASize>;
using TcpFrameB = std::array<std::uint8_t, kTcpFrameBSize>;
using ImageFrame = std::array<std::uint8_t, kImageFrameSize>;
// Equaliser bypass flag of each channel (true = bypassed).
using BypassFlags = std::array<bool, kInputs>;

// Image bytes carried by each TCP part.
inline constexpr std::size_t kTcpPartABytes = 512;
inline constexpr std::size_t kTcpPartBBytes = kDeviceImageSize - kTcpPartABytes;

// Sum of the bytes modulo 256: the checksum of the serial bulk frame and of
// the image the unit sends.
std::uint8_t byteSum(std::span<const std::uint8_t> bytes);

// The image as a bulk write sends it: the band gains of every bypassed
// equaliser read as flat, so the unit plays what the user hears. The
// program's own image keeps the real gains.
DeviceImageBytes imageWithFlatGains(DeviceImageView image, const BypassFlags& inEqBypass,
                                    const BypassFlags& outEqBypass);

// Serial bulk write into memory m (0..9).
SerialFrame serialBulkFrame(std::uint8_t memory, DeviceImageView image);
// TCP bulk write into memory m: part A first, part B once the unit has taken A.
TcpFrameA tcpFrameA(std::uint8_t memory, DeviceImageView image);
TcpFrameB tcpFrameB(std::uint8_t memory, DeviceImageView image);

// The image as the unit sends it in answer to an image request.
ImageFrame imageFrame(DeviceImageView image);

// The diagnostic pair of TCP frames filled with a counting pattern instead
// of an image, addressed to memory 3.
struct TcpFrames {
    TcpFrameA a;
    TcpFrameB b;
};
TcpFrames testPatternFrames();

} // namespace qr
