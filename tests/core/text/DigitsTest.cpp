/*
 * Checks that hexDigit maps 0-9, a-f and A-F to 0..15 and returns -1 for everything else,
 * including ASCII neighbours of those ranges, non-ASCII digits and a high byte passed as a signed
 * char.
 */
#include "core/text/Digits.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string_view>

namespace qr {
namespace {

TEST(Digits, HexDigitsOfEitherCaseAndNothingElse) {
    const std::string_view digits = "0123456789abcdef";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        EXPECT_EQ(hexDigit(digits[i]), static_cast<int>(i)) << digits[i];
        EXPECT_EQ(hexDigit(static_cast<char32_t>(std::toupper(digits[i]))), static_cast<int>(i)) << digits[i];
    }
    for (const char32_t c : {U'g', U'G', U' ', U'/', U':', U'@', U'`', U'\0', U'\u0660', U'\uFF10'})
        EXPECT_EQ(hexDigit(c), -1) << static_cast<unsigned>(c);
    EXPECT_EQ(hexDigit(static_cast<char>(0xB0)), -1); // a byte of UTF-8 text, signed as char
}

} // namespace
} // namespace qr
