/*
 * Renders bytes as the hex text used by the diagnostic views, and the line logged for each sent
 * packet.
 */
#include "core/protocol/Packet.h"

namespace qr {

void appendHex(std::string& out, std::uint8_t byte) {
    static constexpr char digits[] = "0123456789ABCDEF";
    if (byte >= 16)
        out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 0x0F]);
    out.push_back(' ');
}

std::string hexText(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (std::uint8_t b : bytes)
        appendHex(out, b);
    return out;
}

std::string diagnosticLine(const Packet& packet) {
    std::string line = hexText(packet);
    line.push_back(' ');
    // Index 0 holds the header, so packet[2] is payload byte 2, the sub byte.
    line += std::to_string(packet[2]);
    line += "\r\n";
    return line;
}

} // namespace qr
