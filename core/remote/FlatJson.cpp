/*
 * Reads a text that must be exactly one strict JSON value, with only blanks around it, and keeps
 * the members of a top-level object. Reader walks the text with one position, and each parsing
 * method advances it and returns false at the first thing it cannot take. read() then returns a
 * default FlatJson, so ok is false and no partly filled members escape. Nested objects and arrays
 * are parsed in full but with a null member list or a throwaway Member, so they are checked and
 * only marked Nested. parse() wraps a Reader, and find() searches the kept members in order.
 */
#include "core/remote/FlatJson.h"

namespace qr::remote {

namespace {

// Integers with more digits than this are flagged tooLarge instead of kept. The accumulator also
// stops after 16 digits, whose largest value, 9,999,999,999,999,999, is still below the int64
// maximum, so the accumulator never overflows.
constexpr int kMaxIntegerDigits = 15;

class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}

    // A top-level object keeps its members. Any other value is only checked, and object stays
    // false. Every failure returns a default FlatJson, dropping anything collected so far.
    FlatJson read() {
        FlatJson out;
        skipSpace();
        if (peek() == '{') {
            out.object = true;
            if (!object(0, &out.members))
                return {};
        } else {
            FlatJson::Member ignored;
            if (!value(0, &ignored))
                return {};
        }
        skipSpace();
        // Anything after the value makes the whole text fail, e.g. "{} {}" or "1x".
        if (pos_ != s_.size())
            return {};
        out.ok = true;
        return out;
    }

private:
    // Returns '\0' at the end so callers can compare without a bounds check. Every branch treats
    // that as no match.
    char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
    bool atEnd() const { return pos_ >= s_.size(); }
    bool eat(char c) {
        if (atEnd() || s_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }
    // Only the four JSON blank characters are skipped. Any other byte ends the run.
    void skipSpace() {
        while (!atEnd() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    // substr clamps at the end of the text, so a truncated "tru" compares unequal and fails rather
    // than reading past the end.
    bool literal(std::string_view word) {
        if (s_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    // members is null below the top level: the values are checked, not kept.
    bool object(int depth, std::vector<FlatJson::Member>* members) {
        // depth counts the enclosing containers from 0, so with kMaxDepth 16, containers at depths
        // 0 to 15 are read and a seventeenth nested level is refused.
        if (depth >= FlatJson::kMaxDepth || !eat('{'))
            return false;
        skipSpace();
        if (eat('}'))
            return true;
        // Each pass needs a key, so a trailing comma such as {"a":1,} fails when string() meets
        // the closing brace.
        for (;;) {
            skipSpace();
            FlatJson::Member m;
            if (!string(&m.key))
                return false;
            skipSpace();
            if (!eat(':'))
                return false;
            skipSpace();
            if (!value(depth + 1, &m))
                return false;
            // Members are appended in text order and repeated keys are all kept. find() returns
            // the first one.
            if (members)
                members->push_back(std::move(m));
            skipSpace();
            if (eat('}'))
                return true;
            if (!eat(','))
                return false;
        }
    }

    // Elements are checked into a throwaway Member. Arrays never contribute members.
    bool array(int depth) {
        if (depth >= FlatJson::kMaxDepth || !eat('['))
            return false;
        skipSpace();
        if (eat(']'))
            return true;
        for (;;) {
            skipSpace();
            FlatJson::Member ignored;
            if (!value(depth + 1, &ignored))
                return false;
            skipSpace();
            if (eat(']'))
                return true;
            if (!eat(','))
                return false;
        }
    }

    // The kind is set before the value is parsed, but a failed parse makes the caller discard the
    // member. 'f' leaves boolean at its default false.
    bool value(int depth, FlatJson::Member* m) {
        switch (peek()) {
        case '{':
            m->kind = FlatJson::Kind::Nested;
            return object(depth, nullptr);
        case '[':
            m->kind = FlatJson::Kind::Nested;
            return array(depth);
        case '"':
            m->kind = FlatJson::Kind::String;
            return string(&m->text);
        case 't':
            m->kind = FlatJson::Kind::Bool;
            m->boolean = true;
            return literal("true");
        case 'f':
            m->kind = FlatJson::Kind::Bool;
            return literal("false");
        case 'n':
            m->kind = FlatJson::Kind::Null;
            return literal("null");
        default:
            // Digits, '-' and any other unexpected byte, including the end marker, go to number(),
            // which refuses whatever does not start with '-' or a digit.
            return number(m);
        }
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number(FlatJson::Member* m) {
        const bool negative = eat('-');
        if (atEnd() || !isDigit(peek()))
            return false;
        std::int64_t whole = 0;
        int digits = 0;
        // A leading zero consumes just one digit. In "01" the '1' is left for the caller, which
        // then fails because it expects ',', '}', ']' or the end.
        if (eat('0')) {
            digits = 1;
        } else {
            while (!atEnd() && isDigit(peek())) {
                // Example: a 17-digit number keeps its first 16 digits in whole, while digits
                // reaches 17, so tooLarge is set and integer is 0.
                if (digits < kMaxIntegerDigits + 1)
                    whole = whole * 10 + (s_[pos_] - '0');
                ++digits;
                ++pos_;
            }
        }
        bool integral = true;
        // A fraction needs at least one digit, so "1." fails. Fraction and exponent digits are
        // skipped, not converted.
        if (eat('.')) {
            integral = false;
            if (atEnd() || !isDigit(peek()))
                return false;
            while (!atEnd() && isDigit(peek()))
                ++pos_;
        }
        // An exponent makes the value a Number even when it is whole, e.g. 1e2.
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            integral = false;
            if (peek() == '+' || peek() == '-')
                ++pos_;
            if (atEnd() || !isDigit(peek()))
                return false;
            while (!atEnd() && isDigit(peek()))
                ++pos_;
        }
        if (integral) {
            m->kind = FlatJson::Kind::Integer;
            // "-0" gives integer 0.
            m->tooLarge = digits > kMaxIntegerDigits;
            m->integer = m->tooLarge ? 0 : negative ? -whole : whole;
        } else {
            m->kind = FlatJson::Kind::Number;
        }
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Checks that four characters remain before reading them. pos_ never exceeds the text size, so
    // the subtraction cannot wrap.
    bool hex4(unsigned* out) {
        if (s_.size() - pos_ < 4)
            return false;
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hexValue(s_[pos_++]);
            if (h < 0)
                return false;
            v = v * 16 + static_cast<unsigned>(h);
        }
        *out = v;
        return true;
    }

    // Encodes by range into 1 to 4 bytes. Example: U+00E9 becomes C3 A9.
    static void appendUtf8(std::string* out, unsigned cp) {
        if (cp < 0x80) {
            out->push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

    // Bytes other than the quote, the backslash and control bytes are copied unchanged, so
    // multibyte UTF-8 passes through byte by byte.
    bool string(std::string* out) {
        if (!eat('"'))
            return false;
        for (;;) {
            if (atEnd())
                return false;
            const char c = s_[pos_++];
            if (c == '"')
                return true;
            // Control bytes below 0x20 must appear escaped, so a raw one fails the string.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out->push_back(c);
                continue;
            }
            if (atEnd())
                return false;
            switch (s_[pos_++]) {
            case '"': out->push_back('"'); break;
            case '\\': out->push_back('\\'); break;
            case '/': out->push_back('/'); break;
            case 'b': out->push_back('\b'); break;
            case 'f': out->push_back('\f'); break;
            case 'n': out->push_back('\n'); break;
            case 'r': out->push_back('\r'); break;
            case 't': out->push_back('\t'); break;
            case 'u': {
                unsigned cp = 0;
                if (!hex4(&cp))
                    return false;
                if (cp >= 0xDC00 && cp <= 0xDFFF)
                    return false; // a low surrogate without its high one
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned low = 0;
                    if (!eat('\\') || !eat('u') || !hex4(&low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, cp);
                break;
            }
            // Any other escape, such as \x, fails the string.
            default: return false;
            }
        }
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

} // namespace

FlatJson FlatJson::parse(std::string_view text) { return Reader(text).read(); }

// A linear scan returning the first member with the key, or null when there is none.
const FlatJson::Member* FlatJson::find(std::string_view key) const {
    for (const Member& m : members)
        if (m.key == key)
            return &m;
    return nullptr;
}

} // namespace qr::remote
