#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qr {

// A file in the initialisation-file format: lines "[section]" open a
// section, lines "key=value" give values. Section and key names match
// without regard to (ASCII) letter case and surrounding blanks, as the
// Windows profile functions match them; values are trimmed of blanks.
//
// Reading is lenient, as theirs is: lines before the first section, lines
// without "=" and lines with an empty key are ignored, any line end (CR LF,
// LF, CR) is taken. Where a section name appears twice, the first section
// wins and the later one is not seen at all; where a key appears twice in a
// section, its first value wins. Writing produces CR LF line ends and a
// blank line between sections.
class Profile {
public:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::unordered_map<std::string, std::size_t> index; // folded key -> entry
    };

    // Reads the bytes of a file as fileText decodes them.
    static Profile parse(std::string_view bytes);

    // The text of a file's bytes. Without a byte-order mark they are taken
    // as they are: the ANSI text the program itself writes. A UTF-8 mark,
    // as other editors put first, is dropped; UTF-16 with its mark (little
    // or big endian, Notepad's "Unicode") is decoded to UTF-8, a unit that
    // is no character giving U+FFFD.
    static std::string fileText(std::string_view bytes);

    // The value of a key, trimmed; nullopt when the section or key is missing.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;

    // Replaces the key's value, or appends the key (and its section) in the
    // order first written.
    void set(std::string_view section, std::string_view key, std::string_view value);

    std::string text() const;

    const std::vector<Section>& sections() const { return sections_; }

    // Names compared as the profile functions compare them.
    static bool sameName(std::string_view a, std::string_view b);
    static std::string_view trim(std::string_view s);
    // The name trimmed and in lower case: equal for names that match.
    static std::string fold(std::string_view name);

private:
    const Section* findSection(std::string_view name) const;
    Section* findSection(std::string_view name);
    Section& addSection(std::string_view name);
    static const Entry* findEntry(const Section& s, std::string_view key);

    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> index_; // folded name -> section
};

} // namespace qr
