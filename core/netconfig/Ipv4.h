#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qr {

// An IPv4 address, first number first ("192.168.1.7" is {192, 168, 1, 7}).
// On the wire the unit stores addresses the other way round.
using Ipv4 = std::array<std::uint8_t, 4>;

// Four numbers 0..255 of one to three digits, separated by dots, nothing
// else (no blanks, no sign); anything else is nullopt.
std::optional<Ipv4> parseIpv4(std::string_view text);

// A port number in plain decimal: 1..65535, or 0..65535 where zeroOk
// ("any port"); no sign, blank or other decoration.
std::optional<std::uint16_t> parsePort(std::string_view text, bool zeroOk = false);

// Dotted decimal, first number first, no trailing dot.
std::string ipv4Text(const Ipv4& a);

// The unit's subnet rule: two addresses are in the same subnet when their
// first three numbers agree, compared as the texts between the dots (so a
// text that is not a full address never matches a full one).
bool sameSubnet(std::string_view a, std::string_view b);

} // namespace qr
