#pragma once

namespace qr {

// The value of a hexadecimal digit ('0'..'9', 'a'..'f', 'A'..'F'), -1 for
// any other character. Takes char, QChar's unicode() or char32_t alike.
constexpr int hexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f')
        return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F')
        return static_cast<int>(c - U'A') + 10;
    return -1;
}

} // namespace qr
