#include "core/presets/Profile.h"

#include <algorithm>
#include <utility>

namespace qr {

namespace {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Next line of the text without its line end; advances pos past it.
std::string_view nextLine(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    pos = end;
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

bool Profile::sameName(std::string_view a, std::string_view b) {
    a = trim(a);
    b = trim(b);
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

Profile Profile::parse(std::string_view text) {
    Profile p;
    Section* current = nullptr; // null: before any section, or inside a repeated one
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
            name = trim(name.substr(0, std::min(name.find(']'), name.size())));
            if (p.findSection(name)) {
                current = nullptr;
                continue;
            }
            p.sections_.push_back({std::string(name), {}});
            current = &p.sections_.back();
            continue;
        }
        if (!current)
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = trim(line.substr(0, eq));
        std::string_view value = line.substr(eq + 1);
        // A value read back stops at a NUL, as a C string would.
        value = trim(value.substr(0, std::min(value.find('\0'), value.size())));
        if (key.empty())
            continue;
        const bool seen = std::any_of(current->entries.begin(), current->entries.end(),
                                      [&](const Entry& e) { return sameName(e.key, key); });
        if (!seen)
            current->entries.push_back({std::string(key), std::string(value)});
    }
    return p;
}

const Profile::Section* Profile::findSection(std::string_view name) const {
    auto it = std::find_if(sections_.begin(), sections_.end(),
                           [&](const Section& s) { return sameName(s.name, name); });
    return it == sections_.end() ? nullptr : &*it;
}

Profile::Section* Profile::findSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

bool Profile::hasSection(std::string_view section) const { return findSection(section) != nullptr; }

std::optional<std::string_view> Profile::value(std::string_view section, std::string_view key) const {
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    for (const Entry& e : s->entries)
        if (sameName(e.key, key))
            return std::string_view(e.value);
    return std::nullopt;
}

void Profile::set(std::string_view section, std::string_view key, std::string_view value) {
    Section* s = findSection(section);
    if (!s) {
        sections_.push_back({std::string(trim(section)), {}});
        s = &sections_.back();
    }
    for (Entry& e : s->entries) {
        if (sameName(e.key, key)) {
            e.value = std::string(value);
            return;
        }
    }
    s->entries.push_back({std::string(trim(key)), std::string(value)});
}

std::string Profile::text() const {
    std::string out;
    bool first = true;
    for (const Section& s : sections_) {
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
