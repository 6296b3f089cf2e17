#pragma once

#include "core/netconfig/Ipv4.h"
#include "core/netconfig/NetRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qr {

inline constexpr std::uint16_t kDiscoveryPort = 1500;
inline constexpr std::size_t kProbeSize = 40;
inline constexpr std::size_t kSetPacketSize = 40;
// How many units one scan lists.
inline constexpr int kNetDevices = 21;

// The discovery probe: these 40 ASCII digits as one datagram.
inline constexpr std::string_view ProbeText = "0123456789012345678901234567890123456789";

// True when a datagram holds the probe's digits "0123456789" in a row: the
// computer hearing its own probe (or another computer's) rather than a unit.
bool isProbeEcho(std::span<const std::uint8_t> datagram);

// The six ASCII digits a unit checks before it accepts new settings. Kept
// out of texts on purpose: there is no way to print it.
class SettingsCode {
public:
    // Exactly six digits 0..9; nullopt otherwise.
    static std::optional<SettingsCode> parse(std::string_view text);
    static SettingsCode defaultCode();

    const std::array<std::uint8_t, 6>& bytes() const { return digits_; }
    bool operator==(const SettingsCode&) const = default;

private:
    std::array<std::uint8_t, 6> digits_{};
};

using SetPacketBytes = std::array<std::uint8_t, kSetPacketSize>;

// The settings command for the unit whose record is given: it keeps the
// unit's hardware address and identifier and gives it newAddress with
// port 8233, gateway newAddress.1, mask 255.255.255.0, 115200 baud, and
// the computer (address, port) as the server it reports to.
SetPacketBytes buildSetPacket(const NetRecord& unit, const SettingsCode& code, const Ipv4& computer,
                              std::uint16_t computerPort, const Ipv4& newAddress);

// A settings command as a unit reads it.
struct SetCommand {
    MacAddress mac{};
    std::array<std::uint8_t, 6> code{};
    // Bytes 12..39: the layout of record bytes 7..34.
    std::array<std::uint8_t, kNetRecordSize - 7> settings{};

    // The record the unit has after accepting: its own MAC and byte 6, the
    // rest from the command.
    NetRecord applyTo(const NetRecord& current) const;
};
// Exactly 40 bytes that are not the probe; nullopt otherwise.
std::optional<SetCommand> parseSetPacket(std::span<const std::uint8_t> datagram);

} // namespace qr
