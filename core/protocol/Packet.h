#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace qr {

inline constexpr std::uint8_t kHeader = 0xEE;
inline constexpr std::size_t kPacketSize = 7;

// The five payload bytes of a command packet, in wire order.
struct Payload {
    std::uint8_t b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0;
    constexpr bool operator==(const Payload&) const = default;
};

using Packet = std::array<std::uint8_t, kPacketSize>;

// EE, byte 1..5, checksum = (byte 1 + ... + byte 5) mod 256; the header is
// not part of the checksum.
constexpr Packet framePacket(Payload p) {
    const unsigned sum = unsigned{p.b1} + p.b2 + p.b3 + p.b4 + p.b5;
    return {kHeader, p.b1, p.b2, p.b3, p.b4, p.b5, static_cast<std::uint8_t>(sum % 256)};
}

// Every byte in upper-case hexadecimal without leading zero, each followed
// by one blank: 0 shows as "0", 0x5A as "5A".
std::string hexText(std::span<const std::uint8_t> bytes);
void appendHex(std::string& out, std::uint8_t byte);

// The diagnostic line of a sent packet: the hex text of the seven bytes,
// one more blank, byte 2 in decimal, CR LF.
std::string diagnosticLine(const Packet& packet);

} // namespace qr
