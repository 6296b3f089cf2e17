/*
 * Builds the byte frames that carry an 826-byte device image: one serial frame with a checksum,
 * two TCP parts without one, an image frame, and a fixed test pattern. byteSum gives the mod-256
 * checksum, and imageWithFlatGains makes a copy whose bypassed equaliser channels have flat band
 * gains, to be framed in place of the image.
 */
#include "core/protocol/BulkFrames.h"

#include <algorithm>
#include <numeric>

namespace qr {

std::uint8_t byteSum(std::span<const std::uint8_t> bytes) {
    const unsigned sum = std::accumulate(bytes.begin(), bytes.end(), 0u);
    return static_cast<std::uint8_t>(sum % 256);
}

DeviceImageBytes imageWithFlatGains(DeviceImageView image, const BypassFlags& inEqBypass,
                                    const BypassFlags& outEqBypass) {
    DeviceImageBytes out;
    std::copy(image.begin(), image.end(), out.begin());
    // Only channels flagged as bypassed get every band gain set to kFlatEqGain; the caller's image
    // is left unchanged.
    for (int ch = 0; ch < kInputs; ++ch) {
        if (!inEqBypass[static_cast<std::size_t>(ch)])
            continue;
        for (int b = 0; b < kInEqBands; ++b)
            out[field::inEqGain(ch, b).offset()] = kFlatEqGain;
    }
    for (int ch = 0; ch < kOutputs; ++ch) {
        if (!outEqBypass[static_cast<std::size_t>(ch)])
            continue;
        for (int b = 0; b < kOutEqBands; ++b)
            out[field::outEqGain(ch, b).offset()] = kFlatEqGain;
    }
    return out;
}

SerialFrame serialBulkFrame(std::uint8_t memory, DeviceImageView image) {
    // EE 11 m | 826 image bytes | 00 | checksum of everything after the header
    SerialFrame f{};
    f[0] = kHeader;
    f[1] = kBulkWriteA;
    f[2] = memory;
    std::copy(image.begin(), image.end(), f.begin() + 3);
    f[829] = 0;
    // The checksum covers the 826 image bytes and the zero at 829, 827 bytes from offset 3, but
    // not the header.
    f[830] = byteSum(std::span<const std::uint8_t>(f).subspan(3, 827));
    return f;
}

TcpFrameA tcpFrameA(std::uint8_t memory, DeviceImageView image) {
    // EE 11 m | image 0..511 | 00 00, no checksum
    TcpFrameA f{};
    f[0] = kHeader;
    f[1] = kBulkWriteA;
    f[2] = memory;
    // Part A takes image bytes 0 to kTcpPartABytes - 1; the trailing bytes stay zero from
    // value-initialisation.
    std::copy_n(image.begin(), kTcpPartABytes, f.begin() + 3);
    return f;
}

TcpFrameB tcpFrameB(std::uint8_t memory, DeviceImageView image) {
    // EE 12 m | image 512..825 | 00 00, no checksum
    TcpFrameB f{};
    f[0] = kHeader;
    f[1] = kBulkWriteB;
    f[2] = memory;
    std::copy_n(image.begin() + kTcpPartABytes, kTcpPartBBytes, f.begin() + 3);
    return f;
}

ImageFrame imageFrame(DeviceImageView image) {
    // EE 04 | 826 image bytes | sum of the image bytes
    ImageFrame f{};
    f[0] = kImageHeader[0];
    f[1] = kImageHeader[1];
    std::copy(image.begin(), image.end(), f.begin() + 2);
    // Unlike the serial frame, the sum covers only the image bytes.
    f[kImageFrameSize - 1] = byteSum(image);
    return f;
}

TcpFrames testPatternFrames() {
    constexpr std::uint8_t kPatternMemory = 3;
    TcpFrames t{};
    t.a[0] = kHeader;
    t.a[1] = kBulkWriteA;
    t.a[2] = kPatternMemory;
    for (std::size_t i = 0; i < kTcpPartABytes; ++i)
        t.a[3 + i] = static_cast<std::uint8_t>(i % 256);
    t.b[0] = kHeader;
    t.b[1] = kBulkWriteB;
    t.b[2] = kPatternMemory;
    // The count runs one past the image, into the first trailing byte.
    for (std::size_t i = kTcpPartABytes; i <= kDeviceImageSize; ++i)
        t.b[3 + (i - kTcpPartABytes)] = static_cast<std::uint8_t>(255 - (i % 255));
    return t;
}

} // namespace qr
