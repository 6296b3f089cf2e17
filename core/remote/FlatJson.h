#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qr::remote {

// The members of one JSON object, as far as a remote page's messages need
// them: each top-level member with its value when that is a string, a whole
// number or true/false. Nested objects and arrays are read (so the text is
// checked whole) but only marked. Strict RFC 8259 text: no comments, no
// trailing commas, no leading zeros, no control characters in strings, no
// lone surrogates; nesting deeper than kMaxDepth is refused.
struct FlatJson {
    static constexpr int kMaxDepth = 16;

    // Integer: a number without fraction or exponent; Number: any other.
    enum class Kind { String, Integer, Number, Bool, Null, Nested };
    struct Member {
        std::string key; // UTF-8, escapes resolved
        Kind kind = Kind::Null;
        std::string text;         // String
        std::int64_t integer = 0; // Integer, when it has at most 15 digits
        bool tooLarge = false;    // Integer with more digits than that
        bool boolean = false;     // Bool
    };

    // False when the text is not one JSON value; object is false when it is
    // a value but not an object.
    bool ok = false;
    bool object = false;
    std::vector<Member> members;

    static FlatJson parse(std::string_view text);
    // The first member with the key, if any.
    const Member* find(std::string_view key) const;
};

} // namespace qr::remote
