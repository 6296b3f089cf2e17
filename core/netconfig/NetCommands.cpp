/*
 * Builds the 40-byte settings datagram sent to a unit, and reads it back as the unit would. It
 * also tells the computer's own discovery probe apart from unit replies. buildSetPacket lays out
 * the MAC, the code, and network record bytes 7..34. parseSetPacket and SetCommand::applyTo undo
 * that layout onto an existing record.
 */
#include "core/netconfig/NetCommands.h"

#include <algorithm>

namespace qr {

namespace {
constexpr std::uint16_t kUnitTcpPort = 8233;
constexpr std::uint32_t kUnitBaud = 115200;
constexpr std::uint8_t kUnitMode = 3;
constexpr std::uint8_t kUnitSerialFormat = 3;
// The unit's factory code; a unit with another one is reached with the
// panel's option or environment variable.
constexpr std::string_view kDefaultCode = "000000";
} // namespace

bool isProbeEcho(std::span<const std::uint8_t> datagram) {
    // The first ten characters of the probe, "0123456789".
    constexpr std::string_view digits = ProbeText.substr(0, 10);
    // Searches for the ten digits as one run anywhere in the datagram, comparing bytes to
    // characters.
    return std::search(datagram.begin(), datagram.end(), digits.begin(), digits.end(),
                       [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }) !=
           datagram.end();
}

std::optional<SettingsCode> SettingsCode::parse(std::string_view text) {
    if (text.size() != 6)
        return std::nullopt;
    SettingsCode c;
    for (std::size_t i = 0; i < 6; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        // Stores each digit's ASCII character, not its numeric value, because those characters go
        // into the packet as they are.
        c.digits_[i] = static_cast<std::uint8_t>(text[i]);
    }
    return c;
}

// kDefaultCode is six digits, so parse always returns a value here.
SettingsCode SettingsCode::defaultCode() { return *parse(kDefaultCode); }

// Packet layout: bytes 0..5 are the unit's MAC, 6..11 the code digits, and 12..39 record bytes
// 7..34 (28 bytes).
SetPacketBytes buildSetPacket(const NetRecord& unit, const SettingsCode& code, const Ipv4& computer,
                              std::uint16_t computerPort, const Ipv4& newAddress) {
    // Bytes 12..39 are a network record from its byte 7 on; fill one and
    // copy it over.
    NetRecord r;
    r.setServer(computer, computerPort);
    r.setUnit(newAddress, kUnitTcpPort);
    r.setGateway({newAddress[0], newAddress[1], newAddress[2], 1});
    r.setMode(kUnitMode);
    r.setBaudRate(kUnitBaud);
    r.setSerialFormat(kUnitSerialFormat);
    r.setIdentifier(unit.identifier());
    r.setSubnetMask({255, 255, 255, 0});

    SetPacketBytes p{};
    const MacAddress mac = unit.mac();
    std::copy(mac.begin(), mac.end(), p.begin());
    std::copy(code.bytes().begin(), code.bytes().end(), p.begin() + 6);
    // Record bytes 0..6 are not sent, so nothing set here before byte 7 reaches the packet.
    std::copy(r.bytes.begin() + 7, r.bytes.end(), p.begin() + 12);
    return p;
}

NetRecord SetCommand::applyTo(const NetRecord& current) const {
    NetRecord r = current;
    // Only bytes 7..34 are replaced; the unit's MAC and byte 6 stay as they were.
    std::copy(settings.begin(), settings.end(), r.bytes.begin() + 7);
    return r;
}

std::optional<SetCommand> parseSetPacket(std::span<const std::uint8_t> datagram) {
    // The probe is also 40 bytes, so the echo check is what keeps it from reading as a command.
    if (datagram.size() != kSetPacketSize || isProbeEcho(datagram))
        return std::nullopt;
    SetCommand c;
    std::copy_n(datagram.begin(), 6, c.mac.begin());
    std::copy_n(datagram.begin() + 6, 6, c.code.begin());
    std::copy_n(datagram.begin() + 12, c.settings.size(), c.settings.begin());
    return c;
}

} // namespace qr
