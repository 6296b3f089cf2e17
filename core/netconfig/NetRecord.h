#pragma once

#include "core/netconfig/Ipv4.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace qr {

inline constexpr std::size_t kNetRecordSize = 35;
using MacAddress = std::array<std::uint8_t, 6>;

// A unit's 35-byte network record, as its discovery reply and its settings
// reply carry it. Numbers are little-endian; addresses lie last number
// first (a.b.c.d as d, c, b, a).
//
//   0  6  hardware (MAC) address      19  4  gateway
//   6  1  (not interpreted)           23  1  mode
//   7  4  server address              24  3  serial baud rate
//  11  2  server port                 27  1  serial format code
//  13  4  the unit's address          28  3  identifier
//  17  2  the unit's port             31  4  subnet mask
struct NetRecord {
    std::array<std::uint8_t, kNetRecordSize> bytes{};

    // The first 35 bytes of a datagram; shorter datagrams carry no record.
    static std::optional<NetRecord> fromDatagram(std::span<const std::uint8_t> datagram);

    MacAddress mac() const;
    Ipv4 serverAddress() const { return addressAt(7); }
    std::uint16_t serverPort() const { return u16At(11); }
    Ipv4 unitAddress() const { return addressAt(13); }
    std::uint16_t unitPort() const { return u16At(17); }
    Ipv4 gateway() const { return addressAt(19); }
    std::uint8_t mode() const { return bytes[23]; }
    std::uint32_t baudRate() const;
    std::uint8_t serialFormat() const { return bytes[27]; }
    std::array<std::uint8_t, 3> identifier() const { return {bytes[28], bytes[29], bytes[30]}; }

    void setMac(const MacAddress& mac);
    void setServer(const Ipv4& a, std::uint16_t port);
    void setUnit(const Ipv4& a, std::uint16_t port);
    void setGateway(const Ipv4& a) { setAddressAt(19, a); }
    void setMode(std::uint8_t m) { bytes[23] = m; }
    void setBaudRate(std::uint32_t baud);
    void setSerialFormat(std::uint8_t f) { bytes[27] = f; }
    void setIdentifier(const std::array<std::uint8_t, 3>& id);
    void setSubnetMask(const Ipv4& a) { setAddressAt(31, a); }

    Ipv4 addressAt(std::size_t pos) const;
    void setAddressAt(std::size_t pos, const Ipv4& a);
    std::uint16_t u16At(std::size_t pos) const;
    void setU16At(std::size_t pos, std::uint16_t v);

    bool operator==(const NetRecord&) const = default;
};

// The text of a unit entry: CR LF "device IP:" address " PORT: " port.
std::string DeviceLabelText(const NetRecord& r);

// Bytes as the hardware address field shows them: each upper-case hex
// without leading zero, followed by ":" ("0:1A:2B:3C:4D:5E:").
std::string macFieldText(const MacAddress& mac);

// MAC as six two-digit hex numbers separated by ":" or "-"; nullopt otherwise.
std::optional<MacAddress> parseMac(std::string_view text);
// Canonical "00:1A:2B:3C:4D:5E".
std::string macText(const MacAddress& mac);

} // namespace qr
