/*
 * Turns the text of an equaliser settings file into filters and then into a dB response on the
 * plot points. The text is prepared first: a UTF-8 byte-order mark is dropped, text that is not
 * valid UTF-8 is re-read as Windows-1252, and the text is split into numbered lines of words.
 * styleOf fixes one decimal separator for the whole file before readLine sorts each line into
 * Blank, Filter, Skipped or Malformed against that style. importRefusal decides from those lists
 * whether an import may go ahead. fileSection turns each accepted filter into a biquad section
 * with the cookbook formulas, and fileResponse sums their dB values at every plot point.
 */
#include "core/curves/EqFile.h"

#include "core/curves/Biquad.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

namespace qr::curves {
namespace {

// Casts an int index to size_t for the array subscripts in fileResponse.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Only spaces and tabs separate words, and a run of them counts as one break, so "Fc  100" gives
// two words. An empty or all-blank line gives no words, which readLine reports as Blank.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Folds ASCII letters only; every other byte, including UTF-8 bytes, compares as it is.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The leading run of a word that can belong to a number: sign, digits and
// separators ("-3,5" of "-3,5dB").
std::size_t numberLength(std::string_view word) {
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        ++i;
    const std::size_t digitsFrom = i;
    while (i < word.size() && (isDigit(word[i]) || word[i] == '.' || word[i] == ','))
        ++i;
    const std::string_view body = word.substr(digitsFrom, i - digitsFrom);
    // Returns 0 unless the run holds at least one digit, so "-", "." and "dB" are not numbers.
    // "+12dB" gives 3, and "1.2.3" gives all 5, which number() later rejects.
    return std::any_of(body.begin(), body.end(), isDigit) ? i : 0;
}

// Which decimal separator a number uses: '.', ',' or 0 for none.
char separatorOf(std::string_view number) {
    const bool point = number.find('.') != std::string_view::npos;
    const bool comma = number.find(',') != std::string_view::npos;
    // "1.5" gives '.', "1,5" gives ',', "12" gives 0, and "1,000.5" gives '?', which readLine
    // reports as malformed.
    return point == comma ? (point ? '?' : 0) : (point ? '.' : ',');
}

// "Filter:" or "Filter N:"; the index of the word after it, or 0.
std::size_t filterHead(const std::vector<std::string_view>& w) {
    if (w.empty())
        return 0;
    if (equalsNoCase(w[0], "Filter:"))
        return 1;
    // "Filter 3:" form; the size check makes a lone ":" fail, so the digit run is never empty.
    if (w.size() >= 2 && equalsNoCase(w[0], "Filter") && w[1].size() >= 2 && w[1].back() == ':') {
        const std::string_view digits = w[1].substr(0, w[1].size() - 1);
        if (std::all_of(digits.begin(), digits.end(), isDigit))
            return 2;
    }
    // "Filter1:", as some editors join them
    if (w[0].size() > 7 && equalsNoCase(w[0].substr(0, 6), "Filter") && w[0].back() == ':') {
        // The digits sit between the six letters and the colon, so "Filter12:" yields "12". The
        // size test above ensures at least one digit, and "Filter:" is handled by the first test.
        const std::string_view digits = w[0].substr(6, w[0].size() - 7);
        if (std::all_of(digits.begin(), digits.end(), isDigit))
            return 1;
    }
    return 0;
}

bool isPreamp(const std::vector<std::string_view>& w) { return !w.empty() && equalsNoCase(w[0], "Preamp:"); }

// The words of a line that hold numbers, for the choice of the separator.
std::vector<std::string_view> numbersOf(const std::vector<std::string_view>& w, std::size_t from) {
    // Only each word's leading numeric run is kept, so "100Hz" contributes "100", while "Fc" and
    // "ON" contribute nothing.
    std::vector<std::string_view> out;
    for (std::size_t i = from; i < w.size(); ++i)
        if (const std::size_t n = numberLength(w[i]))
            out.push_back(w[i].substr(0, n));
    return out;
}

// How one file writes its numbers.
struct NumberStyle {
    char separator = '.';
    int line = 0;              // the first line that shows it; 0: no line does
    std::string_view example;  // the number there
};

std::optional<double> number(std::string_view text, char separator) {
    // Drops one leading '+', because from_chars does not accept it.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::string s(text);
    // With a comma style, any point fails and commas become points: "-3,5" parses as -3.5. With a
    // point style, any comma fails, so "1,5" is rejected rather than read as 1.
    if (separator == ',') {
        if (s.find('.') != std::string::npos)
            return std::nullopt;
        std::replace(s.begin(), s.end(), ',', '.');
    } else if (s.find(',') != std::string::npos) {
        return std::nullopt;
    }
    double v = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used, so "12abc" fails. Out-of-range values such as "1e400" fail
    // through ec. Infinity and NaN fail through isfinite.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

struct LineResult {
    enum Kind { Blank, Filter, Skipped, Malformed } kind = Blank;
    FileFilter filter;
    std::string reason;
};

LineResult malformed(std::string reason) { return {LineResult::Malformed, {}, std::move(reason)}; }

// A value with its unit, joined ("100Hz") or as the next word ("100 Hz").
struct Value {
    std::string_view number;
    std::string_view unit; // empty when neither
    bool unitJoined = false;
};

Value valueAt(const std::vector<std::string_view>& w, std::size_t i) {
    Value v;
    if (i >= w.size())
        return v;
    const std::size_t n = numberLength(w[i]);
    // A word with no numeric prefix, or one that is a number throughout, is taken whole. The next
    // word becomes the unit unchecked, and it may be an unrelated key such as "Gain", so callers
    // test the unit before consuming it.
    if (n == 0 || n == w[i].size()) {
        v.number = w[i];
        if (i + 1 < w.size())
            v.unit = w[i + 1];
        return v;
    }
    // A mixed word is split: "100Hz" gives number "100" and unit "Hz", marked joined.
    v.number = w[i].substr(0, n);
    v.unit = w[i].substr(n);
    v.unitJoined = true;
    return v;
}

// Values past these bounds make the line Malformed rather than being clamped.
constexpr double kMostHz = 100000.0;
constexpr double kMostGain = 60.0;
constexpr double kMostQ = 100.0;
constexpr double kMostSlope = 12.0;

std::string numberText(double v) {
    char buf[32];
    // Uses general format with six significant digits: 1000 prints "1000", 1234567 prints
    // "1.23457e+06".
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

// The checks run in a fixed order: preamp, filter header, separators, ON/OFF, type, optional shelf
// slope, key-value pairs, presence of the required values, then ranges. Because the separator
// check runs first, a line that is off is still malformed if it mixes separators.
LineResult readLine(const std::vector<std::string_view>& w, const NumberStyle& style) {
    if (w.empty())
        return {};
    if (isPreamp(w))
        return {LineResult::Skipped, {}, "preamp (the output level is not changed)"};
    const std::size_t head = filterHead(w);
    if (head == 0)
        return {LineResult::Skipped, {}, "not a filter line"};

    // Every number on a filter line uses the file's separator.
    for (const std::string_view n : numbersOf(w, head)) {
        const char sep = separatorOf(n);
        if (sep == '?')
            return malformed("expected a number with one decimal separator, found " + quoted(n));
        if (sep != 0 && sep != style.separator)
            return malformed(quoted(n) + " has a decimal " + (sep == ',' ? "comma" : "point") + ", but line " +
                             std::to_string(style.line) + " writes " + quoted(style.example) +
                             ": expected the file's numbers to use one decimal separator");
    }

    // For example, "Filter 1:" with nothing after it.
    if (head >= w.size())
        return malformed("expected ON or OFF after " + quoted(w[head - 1]) + ", found nothing");
    if (equalsNoCase(w[head], "OFF"))
        return {LineResult::Skipped, {}, "filter is off"};
    if (!equalsNoCase(w[head], "ON"))
        return malformed("expected ON or OFF after " + quoted(w[head - 1]) + ", found " + quoted(w[head]));
    if (head + 1 >= w.size())
        return malformed("expected a filter type after ON (PK, LS, HS, LSC, HSC), found nothing");
    const std::string_view type = w[head + 1];
    FileFilter f;
    if (equalsNoCase(type, "PK")) {
        f.kind = FilterKind::Peaking;
    } else if (equalsNoCase(type, "LS") || equalsNoCase(type, "LSC")) {
        f.kind = FilterKind::LowShelf;
        f.corner = type.size() == 3;
    } else if (equalsNoCase(type, "HS") || equalsNoCase(type, "HSC")) {
        f.kind = FilterKind::HighShelf;
        f.corner = type.size() == 3;
    } else if (equalsNoCase(type, "None")) {
        return {LineResult::Skipped, {}, "no filter set (None)"};
    } else {
        // Other types, such as pass filters, are only skipped, so they never block an import.
        return {LineResult::Skipped, {}, "not a peaking filter or a shelf (" + std::string(type) + ")"};
    }

    std::size_t i = head + 2;
    // A shelf's slope follows its type: "LS 6dB", "LSC 12 dB".
    if (f.kind != FilterKind::Peaking && i < w.size() && numberLength(w[i]) > 0) {
        const Value v = valueAt(w, i);
        const auto slope = number(v.number, style.separator);
        // The slope needs the unit dB, either joined ("12dB") or as the next word.
        if (!slope || !equalsNoCase(v.unit, "dB"))
            return malformed("expected the slope in dB per octave after " + std::string(type) + " (\"" +
                             std::string(type) + " 12 dB\"), found " + quoted(v.unitJoined ? w[i] : v.number));
        if (!(*slope > 0.0 && *slope <= kMostSlope))
            return malformed("expected a slope above 0 and at most 12 dB per octave, found " +
                             std::string(v.number) + " dB");
        f.slope = *slope;
        i += v.unitJoined ? 1 : 2;
    }

    // Keys match case-insensitively, and unknown words are passed one at a time without error. A
    // key that appears again overwrites its earlier value.
    std::optional<double> fc, gain, q;
    for (; i < w.size(); ++i) {
        const std::string_view key = w[i];
        if (equalsNoCase(key, "Fc")) {
            const Value v = valueAt(w, i + 1);
            const auto hz = number(v.number, style.separator);
            const bool kilo = equalsNoCase(v.unit, "kHz");
            // A joined unit must be Hz or kHz. A separate next word is consumed only when it is
            // one of them.
            if (!hz || (v.unitJoined && !kilo && !equalsNoCase(v.unit, "Hz")))
                return malformed("expected the frequency after Fc (a number, then Hz or kHz), found " +
                                 (v.number.empty() ? std::string("nothing") : quoted(w[i + 1])));
            fc = *hz * (kilo ? 1000.0 : 1.0);
            // Counting the loop's own ++i, "Fc 2 kHz" moves past all three words and stores 2000.
            // "Fc 100 Gain -3" moves past only the number, so Gain is read next.
            i += (v.unitJoined || !(kilo || equalsNoCase(v.unit, "Hz"))) ? 1 : 2;
        } else if (equalsNoCase(key, "Gain")) {
            const Value v = valueAt(w, i + 1);
            gain = number(v.number, style.separator);
            if (!gain || (v.unitJoined && !equalsNoCase(v.unit, "dB")))
                return malformed("expected the gain after Gain (a number of dB), found " +
                                 (v.number.empty() ? std::string("nothing") : quoted(w[i + 1])));
            i += (v.unitJoined || !equalsNoCase(v.unit, "dB")) ? 1 : 2;
        } else if (equalsNoCase(key, "Q")) {
            // Q takes the next word whole and has no unit.
            const std::string_view text = i + 1 < w.size() ? w[i + 1] : std::string_view();
            q = number(text, style.separator);
            if (!q)
                return malformed("expected the Q after Q (a number), found " +
                                 (text.empty() ? std::string("nothing") : quoted(text)));
            ++i;
        } else if (equalsNoCase(key, "BW")) {
            const std::string_view unit = i + 1 < w.size() ? w[i + 1] : std::string_view();
            const std::string_view text = i + 2 < w.size() ? w[i + 2] : std::string_view();
            const auto octaves = number(text, style.separator);
            if (!equalsNoCase(unit, "Oct") || !octaves)
                return malformed("expected the width in octaves after BW (\"BW Oct 0.50\"), found " +
                                 (unit.empty() ? std::string("nothing") : quoted(std::string(unit) + " " + std::string(text))));
            if (!(*octaves > 0.0 && *octaves <= 10.0))
                return malformed("expected a width above 0 and at most 10 octaves, found BW Oct " + std::string(text));
            // The Q of the same width between the half-gain points.
            const double r = std::exp2(*octaves);
            // This turns octaves into Q: 1 octave gives r = 2, so Q = 1.414/1 ≈ 1.41. At 0.01
            // octave, r ≈ 1.00696, so Q ≈ 144, which the Q bound below rejects.
            q = std::sqrt(r) / (r - 1.0);
            // With the loop's ++i, this passes BW, Oct and the number.
            i += 2;
        }
    }
    if (!fc)
        return malformed("expected Fc and the frequency");
    if (!gain)
        return malformed("expected Gain and the gain in dB");
    // Fc and Gain are required for every filter, Q only for peaking. A shelf without Q is designed
    // from its slope.
    if (!q && f.kind == FilterKind::Peaking)
        return malformed("expected Q or BW Oct and the width");
    if (!(*fc > 0.0 && *fc <= kMostHz))
        return malformed("expected a frequency above 0 Hz and at most 100 kHz, found Fc " + numberText(*fc) + " Hz");
    if (!(std::abs(*gain) <= kMostGain))
        return malformed("expected a gain from -60 to +60 dB, found Gain " + numberText(*gain) + " dB");
    // A Q that came from BW is checked here too, and reported as a Q.
    if (q && !(*q > 0.0 && *q <= kMostQ))
        return malformed("expected a Q above 0 and at most 100, found Q " + numberText(*q));
    f.fc = *fc;
    f.gain = *gain;
    // A Q of 0 tells fileSection to design the shelf from its slope.
    f.q = q.value_or(0.0);
    return {LineResult::Filter, f, {}};
}

struct Line {
    // Numbers are 1-based and count blank lines, so they match the lines as an editor shows them.
    int number = 0;
    std::string_view text;
    std::vector<std::string_view> words;
};

bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the sequence length: 0xxxxxxx is 1, 110xxxxx is 2,
        // 1110xxxx is 3, 11110xxx is 4. A stray continuation byte or a lead byte of 0xF8 or more
        // gives 0 and fails. So does a sequence cut off at the end of the text.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
                return false;
        i += length;
    }
    return true;
}

// The text of a file that is not UTF-8, as the Windows code page of western
// Europe writes it (a header line "Notes: Hörplatz"), in UTF-8; only the
// lines shown to the user are affected, the filter lines are ASCII.
std::string fromWindows1252(std::string_view text) {
    // 0x80..0x9F; the rest of the upper half is Latin-1
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Each byte becomes one code unit: 0x80..0x9F through the table, every other byte its own
        // value. All results lie below 0x10000, so three UTF-8 bytes at most suffice.
        const char16_t u = c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // Two-byte form, for example 0xF6 becomes 0xC3 0xB6.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::vector<Line> linesOf(std::string_view text) {
    std::vector<Line> out;
    std::size_t pos = 0;
    int number = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        out.push_back({++number, text.substr(pos, end - pos), {}});
        out.back().words = words(out.back().text);
        // "\r\n", a lone "\r" and a lone "\n" each end one line. A final line break adds no empty
        // line, since the loop stops at the end of the text.
        if (end < text.size() && text[end] == '\r')
            ++end;
        if (end < text.size() && text[end] == '\n')
            ++end;
        pos = end;
    }
    return out;
}

// The decimal separator of the file: that of the first number on a filter
// or preamp line that has one. Header lines ("Dated: 12.03.2024") do not
// count.
NumberStyle styleOf(const std::vector<Line>& lines) {
    for (const Line& l : lines) {
        // On a preamp line the numbers start after "Preamp:"; lines of any other kind are passed
        // over.
        const std::size_t head = isPreamp(l.words) ? 1 : filterHead(l.words);
        if (head == 0)
            continue;
        for (const std::string_view n : numbersOf(l.words, head)) {
            const char sep = separatorOf(n);
            // A '?' number is passed over here; readLine reports it when it reads that line.
            if (sep == '.' || sep == ',')
                return {sep, l.number, n};
        }
    }
    return {};
}

} // namespace

int EqFile::peakingCount() const {
    return static_cast<int>(std::count_if(filters.begin(), filters.end(),
                                          [](const FileFilter& f) { return f.kind == FilterKind::Peaking; }));
}

// Every non-peaking filter counts as a shelf, which matches the three kinds readLine produces.
int EqFile::shelfCount() const { return static_cast<int>(filters.size()) - peakingCount(); }

EqFile parseEqFile(std::string_view text) {
    EqFile out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::string decoded;
    // This test runs after the byte-order mark is removed. When it fails, text views decoded, so
    // decoded must live until the lines are read.
    if (!validUtf8(text)) {
        decoded = fromWindows1252(text);
        text = decoded;
    }
    const std::vector<Line> lines = linesOf(text);
    const NumberStyle style = styleOf(lines);
    out.decimalComma = style.separator == ',';
    for (const Line& l : lines) {
        LineResult r = readLine(l.words, style);
        switch (r.kind) {
        case LineResult::Blank: break;
        case LineResult::Filter:
            // The line number is set here because readLine sees only the words.
            r.filter.line = l.number;
            out.filters.push_back(r.filter);
            break;
        // The text is copied because the views may point into decoded, which ends with this call.
        case LineResult::Skipped: out.skipped.push_back({l.number, std::string(l.text), r.reason}); break;
        case LineResult::Malformed: out.malformed.push_back({l.number, std::string(l.text), r.reason}); break;
        }
    }
    return out;
}

std::string describeLine(const FileLine& line) {
    return "line " + std::to_string(line.line) + ": " + line.text + " (" + line.reason + ")";
}

std::string filterText(const FileFilter& f) {
    char gain[32];
    // Gain is shown with one decimal and Q with two.
    std::snprintf(gain, sizeof gain, "%.1f", f.gain);
    char q[32];
    std::snprintf(q, sizeof q, "%.2f", f.q);
    const std::string values = "Fc " + numberText(f.fc) + " Hz Gain " + gain + " dB";
    if (f.kind == FilterKind::Peaking)
        return values + " Q " + q;
    std::string type = f.kind == FilterKind::LowShelf ? "low shelf " : "high shelf ";
    type += f.kind == FilterKind::LowShelf ? "LS" : "HS";
    if (f.corner)
        type += "C";
    if (f.slope > 0.0)
        type += " " + numberText(f.slope) + " dB";
    // For example: "low shelf LSC 12 dB Fc 100 Hz Gain -3.0 dB". " Q ..." follows only when a Q
    // was given.
    return type + " " + values + (f.q > 0.0 ? std::string(" Q ") + q : std::string());
}

ImportRefusal importRefusal(const EqFile& file) {
    ImportRefusal out;
    // Any malformed line refuses the whole file, even alongside good filters, and takes precedence
    // over an empty filter list. Skipped lines never refuse.
    if (!file.malformed.empty()) {
        out.summary = "has lines that cannot be read; nothing was imported";
        for (const FileLine& l : file.malformed)
            out.lines.push_back(describeLine(l));
    } else if (file.filters.empty()) {
        out.summary = "holds no enabled peaking filter or shelf";
    }
    return out;
}

Section cookbookPeaking(double fc, double gain, double q) {
    // A is the square root of the linear gain, so gain 0 gives A = 1. Then the numerator equals
    // the denominator and the section is flat.
    const double A = std::pow(10.0, gain / 40.0);
    const double w0 = 2.0 * std::numbers::pi * fc / kSampleRate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    const double a0 = 1.0 + alpha / A;
    Section s;
    // Every coefficient is divided by a0, so the stored section has a0 = 1 implied. b1 and a1 are
    // equal for a peaking section.
    s.b0 = (1.0 + alpha * A) / a0;
    s.b1 = -2.0 * c / a0;
    s.b2 = (1.0 - alpha * A) / a0;
    s.a1 = -2.0 * c / a0;
    s.a2 = (1.0 - alpha / A) / a0;
    return s;
}

Section cookbookShelf(FilterKind kind, double f0, double gain, double q, double slope) {
    const double A = std::pow(10.0, gain / 40.0);
    const double w0 = 2.0 * std::numbers::pi * f0 / kSampleRate;
    const double c = std::cos(w0);
    // Without a Q, alpha comes from the shelf slope S. At S = 1 the root is sqrt(2), so alpha =
    // sin(w0)/sqrt(2), the same as Q = 0.707.
    const double alpha = q > 0.0 ? std::sin(w0) / (2.0 * q)
                                 : std::sin(w0) / 2.0 * std::sqrt((A + 1.0 / A) * (1.0 / slope - 1.0) + 2.0);
    const double root = 2.0 * std::sqrt(A) * alpha;
    // the high shelf is the low shelf with the sign of the cosine turned
    const double sign = kind == FilterKind::LowShelf ? 1.0 : -1.0;
    const double a0 = (A + 1.0) + sign * (A - 1.0) * c + root;
    Section s;
    s.b0 = A * ((A + 1.0) - sign * (A - 1.0) * c + root) / a0;
    s.b1 = sign * 2.0 * A * ((A - 1.0) - sign * (A + 1.0) * c) / a0;
    s.b2 = A * ((A + 1.0) - sign * (A - 1.0) * c - root) / a0;
    s.a1 = -sign * 2.0 * ((A - 1.0) + sign * (A + 1.0) * c) / a0;
    s.a2 = ((A + 1.0) + sign * (A - 1.0) * c - root) / a0;
    return s;
}

Section fileSection(const FileFilter& f) {
    // Past half the sample rate the designs fold over; such filters act on
    // nothing the unit plays, so they are taken just below it.
    const double highest = 0.49 * kSampleRate;
    if (f.kind == FilterKind::Peaking)
        return cookbookPeaking(std::min(f.fc, highest), f.gain, f.q);
    double f0 = f.fc;
    // The file's dB per octave is divided by 12: 12 dB gives 1 and 6 dB gives 0.5. Without a given
    // slope, corner types use 1 and the others 0.9.
    const double slope = f.slope > 0.0 ? f.slope / 12.0 : (f.corner ? 1.0 : 0.9);
    if (!f.corner && f.q <= 0.0) {
        // from the centre of the slope to the cookbook's frequency
        const double half = std::pow(10.0, std::abs(f.gain) / 80.0 / slope);
        // For example, gain 6 dB at S = 0.9 gives half = 10^(6/72) ≈ 1.21. A low shelf at 100 Hz
        // is then designed at about 121 Hz, a high shelf at about 82.5 Hz. Corner shelves and
        // shelves with a Q keep the file's frequency.
        f0 = f.kind == FilterKind::LowShelf ? f0 * half : f0 / half;
    }
    return cookbookShelf(f.kind, std::min(f0, highest), f.gain, f.q, slope);
}

// The result has the EqCurve sums layout: index m for plot points 1..kPlotPoints, entry 0 left at
// 0. Each filter adds its dB at every point, accumulated in float, with the plot cosines computed
// once and shared. An empty list gives a flat 0 dB line.
PointArray fileResponse(std::span<const FileFilter> filters) {
    PointArray sums{};
    const auto& cs = plotCosines();
    for (const FileFilter& f : filters) {
        const Section s = fileSection(f);
        for (int m = 1; m <= kPlotPoints; ++m)
            sums[at(m)] += static_cast<float>(SectionResponseDb(s, cs.c1[at(m)], cs.c2[at(m)]));
    }
    return sums;
}

} // namespace qr::curves
