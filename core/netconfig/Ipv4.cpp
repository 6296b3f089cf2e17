/*
 * Parses and formats the dotted address texts and port numbers used for network settings.
 * splitDots breaks a text at every dot. parseIpv4 checks the pieces as numbers, while sameSubnet
 * compares them as plain text.
 */
#include "core/netconfig/Ipv4.h"

#include <vector>

namespace qr {

namespace {

// Empty pieces are kept, so "1..2" gives {"1", "", "2"} and "" gives {""}. The result always has
// at least one piece.
std::vector<std::string_view> splitDots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

} // namespace

std::optional<std::uint16_t> parsePort(std::string_view text, bool zeroOk) {
    // Limiting the text to five digits keeps v at or below 99999, so the unsigned sum cannot
    // overflow before the 65535 check.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    unsigned v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    // Leading zeros are accepted: "08233" gives 8233. "0" and "00000" pass only with zeroOk.
    if (v > 65535 || (v == 0 && !zeroOk))
        return std::nullopt;
    return static_cast<std::uint16_t>(v);
}

std::optional<Ipv4> parseIpv4(std::string_view text) {
    const auto parts = splitDots(text);
    if (parts.size() != 4)
        return std::nullopt;
    Ipv4 out{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string_view p = parts[i];
        // At most three digits keeps v at or below 999 before the 255 check. Leading zeros pass,
        // so "010" reads as 10.
        if (p.empty() || p.size() > 3)
            return std::nullopt;
        int v = 0;
        for (const char c : p) {
            if (c < '0' || c > '9')
                return std::nullopt;
            v = v * 10 + (c - '0');
        }
        if (v > 255)
            return std::nullopt;
        out[i] = static_cast<std::uint8_t>(v);
    }
    return out;
}

std::string ipv4Text(const Ipv4& a) {
    return std::to_string(a[0]) + '.' + std::to_string(a[1]) + '.' + std::to_string(a[2]) + '.' +
           std::to_string(a[3]);
}

bool sameSubnet(std::string_view a, std::string_view b) {
    const auto pa = splitDots(a);
    const auto pb = splitDots(b);
    // A part that is missing on one side differs from a present one.
    for (std::size_t i = 0; i < 3; ++i) {
        const bool hasA = i < pa.size();
        const bool hasB = i < pb.size();
        if (hasA != hasB)
            return false;
        if (hasA && pa[i] != pb[i])
            return false;
    }
    return true;
}

} // namespace qr
