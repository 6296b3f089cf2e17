/*
 * Gives access to the 35-byte network record by fixed byte positions. From 0: MAC at 0..5, server
 * address and port at 7..12, unit address and port at 13..18, baud at 24..26 and identifier at
 * 28..30. Addresses are stored with their numbers reversed, and ports and baud rate are
 * little-endian. Text helpers format and parse MAC addresses and the device label.
 */
#include "core/netconfig/NetRecord.h"

#include "core/text/Digits.h"

#include <algorithm>
#include <cstdio>

namespace qr {

// Longer datagrams are accepted; only their first 35 bytes are kept.
std::optional<NetRecord> NetRecord::fromDatagram(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < kNetRecordSize)
        return std::nullopt;
    NetRecord r;
    std::copy_n(datagram.begin(), kNetRecordSize, r.bytes.begin());
    return r;
}

MacAddress NetRecord::mac() const {
    MacAddress m{};
    std::copy_n(bytes.begin(), m.size(), m.begin());
    return m;
}

std::uint32_t NetRecord::baudRate() const {
    // The baud rate is 24-bit little-endian: 115200 is 0x01C200, stored as 0x00, 0xC2, 0x01.
    return bytes[24] | (std::uint32_t{bytes[25]} << 8) | (std::uint32_t{bytes[26]} << 16);
}

void NetRecord::setMac(const MacAddress& mac) { std::copy(mac.begin(), mac.end(), bytes.begin()); }

void NetRecord::setServer(const Ipv4& a, std::uint16_t port) {
    setAddressAt(7, a);
    setU16At(11, port);
}

void NetRecord::setUnit(const Ipv4& a, std::uint16_t port) {
    setAddressAt(13, a);
    setU16At(17, port);
}

// Only the low 24 bits are stored; higher bits are dropped.
void NetRecord::setBaudRate(std::uint32_t baud) {
    bytes[24] = static_cast<std::uint8_t>(baud);
    bytes[25] = static_cast<std::uint8_t>(baud >> 8);
    bytes[26] = static_cast<std::uint8_t>(baud >> 16);
}

void NetRecord::setIdentifier(const std::array<std::uint8_t, 3>& id) {
    std::copy(id.begin(), id.end(), bytes.begin() + 28);
}

Ipv4 NetRecord::addressAt(std::size_t pos) const {
    // Reverses the byte order: the bytes {7, 1, 168, 192} read as 192.168.1.7.
    return {bytes[pos + 3], bytes[pos + 2], bytes[pos + 1], bytes[pos]};
}

void NetRecord::setAddressAt(std::size_t pos, const Ipv4& a) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[pos + 3 - i] = a[i];
}

std::uint16_t NetRecord::u16At(std::size_t pos) const {
    // Low byte first: 8233 (0x2029) is stored as 0x29, 0x20.
    return static_cast<std::uint16_t>(bytes[pos] | (bytes[pos + 1] << 8));
}

void NetRecord::setU16At(std::size_t pos, std::uint16_t v) {
    bytes[pos] = static_cast<std::uint8_t>(v);
    bytes[pos + 1] = static_cast<std::uint8_t>(v >> 8);
}

std::string DeviceLabelText(const NetRecord& r) {
    // The label begins with a carriage return and line feed.
    return "\r\ndevice IP:" + ipv4Text(r.unitAddress()) + " PORT: " + std::to_string(r.unitPort());
}

namespace {

// Uppercase hex without padding, so 0x05 gives "5" and 0x1A gives "1A". Three hex digits plus the
// terminator fit in buf.
std::string hexNoZero(std::uint8_t b) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(b));
    return buf;
}

} // namespace

// Every byte is followed by a colon, the last one too: "0:1A:2B:3C:4D:5E:".
std::string macFieldText(const MacAddress& mac) {
    std::string out;
    for (const auto b : mac)
        out += hexNoZero(b) + ':';
    return out;
}

// Requires exactly 17 characters: six hex pairs with a ':' or '-' after each of the first five.
// The separators may be mixed.
std::optional<MacAddress> parseMac(std::string_view text) {
    if (text.size() != 17)
        return std::nullopt;
    MacAddress m{};
    for (std::size_t i = 0; i < 6; ++i) {
        const int hi = hexDigit(text[3 * i]);
        const int lo = hexDigit(text[3 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        if (i < 5 && text[3 * i + 2] != ':' && text[3 * i + 2] != '-')
            return std::nullopt;
        m[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return m;
}

// Two uppercase hex digits per byte with colons between them, such as "00:1A:2B:3C:4D:5E".
// parseMac reads this form back.
std::string macText(const MacAddress& mac) {
    std::string out;
    char buf[4];
    for (std::size_t i = 0; i < mac.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(mac[i]));
        out += buf;
        if (i + 1 < mac.size())
            out += ':';
    }
    return out;
}

} // namespace qr
