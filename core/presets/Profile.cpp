/*
 * Reads, queries and rewrites initialisation-file text. parse decodes the bytes with fileText,
 * splits lines with nextLine and fills sections_, with index_ mapping folded section names to
 * positions; each Section keeps its own index from folded keys to entries. set and addSection keep
 * those indexes in step with the vectors, and text writes sections and entries back in the order
 * they were added. Every lookup goes through fold, so trimming and ASCII case folding decide which
 * names match.
 */
#include "core/presets/Profile.h"

#include <algorithm>
#include <utility>

namespace qr {

namespace {

// Only space and tab count as blanks; other whitespace stays part of a name or value.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Only A..Z change; bytes of multibyte UTF-8 pass unchanged, so non-ASCII letters match only in
// the same case.
constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Next line of the text without its line end; advances pos past it.
std::string_view nextLine(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    pos = end;
    // CR LF, a lone LF and a lone CR each end one line; LF followed by CR ends a line and then
    // gives an empty one, which parse skips.
    if (pos < text.size() && text[pos] == '\r')
        ++pos;
    if (pos < text.size() && text[pos] == '\n')
        ++pos;
    return text.substr(start, end - start);
}

} // namespace

std::string_view Profile::trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string Profile::fold(std::string_view name) {
    name = trim(name);
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
    return out;
}

bool Profile::sameName(std::string_view a, std::string_view b) {
    a = trim(a);
    b = trim(b);
    // Compares in place without building folded copies; the size check must come first, as
    // std::equal with three iterators reads as many characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

namespace {

// Encodes a code point in one to four bytes; U+00E9 gives C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto unit = [&](std::size_t i) -> char32_t {
        // A unit's high byte comes first in big-endian data and second in little-endian data.
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600. i + 3 < size ensures the second unit is whole.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A high surrogate without a low one, or a stray low surrogate, becomes U+FFFD; both units
        // of a pair are consumed only when they combine.
        appendUtf8(out, u >= 0xD800 && u < 0xE000 ? kReplacement : u);
    }
    // An odd byte count leaves one byte, which becomes one U+FFFD.
    if (i < bytes.size()) // half a unit at the end
        appendUtf8(out, kReplacement);
    return out;
}

} // namespace

std::string Profile::fileText(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return std::string(bytes.substr(3));
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return fromUtf16(bytes.substr(2), false);
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return fromUtf16(bytes.substr(2), true);
    return std::string(bytes);
}

Profile Profile::parse(std::string_view bytes) {
    // decoded must outlive every view into it; entries copy their key and value into strings
    // before parse returns.
    const std::string decoded = fileText(bytes);
    const std::string_view text = decoded;
    Profile p;
    // Index of the section being read; none before any section, or inside
    // a repeated one.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t current = kNone;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::string_view line = trim(nextLine(text, pos));
        if (line.empty())
            continue;
        if (line.front() == '[') {
            // The name ends at the first "]"; a line without one still opens
            // a section named by the rest of the line, as the profile
            // functions read it.
            std::string_view name = line.substr(1);
            // Without a "]" find gives npos, so the whole rest is the name: "[Main" gives "Main",
            // "[ a ] x" gives "a".
            name = trim(name.substr(0, std::min(name.find(']'), name.size())));
            // A repeated section sets current to kNone, so its lines are skipped until a new
            // section opens, and the first section keeps its entries.
            if (p.findSection(name)) {
                current = kNone;
                continue;
            }
            p.addSection(name);
            current = p.sections_.size() - 1;
            continue;
        }
        if (current == kNone)
            continue;
        // The value starts after the first "=", so "a=b=c" gives key "a" and value "b=c".
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = trim(line.substr(0, eq));
        std::string_view value = line.substr(eq + 1);
        // A value read back stops at a NUL, as a C string would.
        value = trim(value.substr(0, std::min(value.find('\0'), value.size())));
        if (key.empty())
            continue;
        Section& s = p.sections_[current];
        // emplace fails for a key already folded into the index, keeping the first value; the
        // stored key keeps its written case.
        if (s.index.emplace(fold(key), s.entries.size()).second)
            s.entries.push_back({std::string(key), std::string(value)});
    }
    return p;
}

const Profile::Section* Profile::findSection(std::string_view name) const {
    const auto it = index_.find(fold(name));
    // The pointer lies in sections_ and is invalidated when addSection grows the vector.
    return it == index_.end() ? nullptr : &sections_[it->second];
}

Profile::Section& Profile::addSection(std::string_view name) {
    // Callers look the name up first, so each folded name is added once; the stored name is
    // trimmed but keeps its case.
    index_.emplace(fold(name), sections_.size());
    sections_.push_back({std::string(trim(name)), {}, {}});
    return sections_.back();
}

const Profile::Entry* Profile::findEntry(const Section& s, std::string_view key) {
    const auto it = s.index.find(fold(key));
    return it == s.index.end() ? nullptr : &s.entries[it->second];
}

Profile::Section* Profile::findSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

bool Profile::hasSection(std::string_view section) const { return findSection(section) != nullptr; }

std::optional<std::string_view> Profile::value(std::string_view section, std::string_view key) const {
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    const Entry* e = findEntry(*s, key);
    if (!e)
        return std::nullopt;
    return std::string_view(e->value);
}

void Profile::set(std::string_view section, std::string_view key, std::string_view value) {
    Section* s = findSection(section);
    if (!s)
        s = &addSection(section);
    // An existing key keeps its place and first spelling and only its value changes; the value is
    // stored as given, not trimmed.
    const auto [it, added] = s->index.emplace(fold(key), s->entries.size());
    if (added)
        s->entries.push_back({std::string(trim(key)), std::string(value)});
    else
        s->entries[it->second].value = std::string(value);
}

std::string Profile::text() const {
    std::string out;
    bool first = true;
    for (const Section& s : sections_) {
        // A CR LF before every section but the first makes the blank line between sections:
        // "[A]\r\nk=v\r\n\r\n[B]\r\n". An empty profile gives an empty string.
        if (!first)
            out += "\r\n";
        first = false;
        out += '[';
        out += s.name;
        out += "]\r\n";
        for (const Entry& e : s.entries) {
            out += e.key;
            out += '=';
            out += e.value;
            out += "\r\n";
        }
    }
    return out;
}

} // namespace qr
