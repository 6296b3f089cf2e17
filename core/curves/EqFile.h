#pragma once

#include "core/curves/PlotTables.h"
#include "core/curves/Section.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qr::curves {

// A parametric-filter text file as room-measurement and system-wide EQ
// software writes it:
//
//   Filter  1: ON  PK       Fc   63,5 Hz  Gain  -5,0 dB  Q  4,00
//   Filter: ON PK Fc 1.25 kHz Gain 3.0 dB BW Oct 0.50
//   Filter  3: ON  LSC 12 dB Fc    80 Hz  Gain   6,0 dB
//
// with a "Preamp: -6 dB" line and header lines around them. The numbers of a
// file use one decimal separator, a point or (as the programs write them in
// many locales) a comma; which one is decided for the whole file from its
// filter lines, never number by number. Enabled peaking filters and shelves
// are taken; other filter types, disabled filters and the preamp are
// skipped; columns the reader does not know are passed over.

enum class FilterKind { Peaking, LowShelf, HighShelf };

struct FileFilter {
    int line = 0;      // 1-based
    double fc = 0.0;   // Hz, as the file gives it
    double gain = 0.0; // dB
    // Peaking: the Q (a width given as "BW Oct" is taken as its Q). Shelf:
    // the Q when the file gives one, else 0.
    double q = 0.0;
    FilterKind kind = FilterKind::Peaking;
    // Shelf: the slope its type names in dB per octave ("LS 6dB", "LSC 12
    // dB"), 0 when it names none.
    double slope = 0.0;
    // Shelf: fc is the corner frequency (LSC, HSC) rather than the centre of
    // the slope (LS, HS).
    bool corner = false;
};

struct FileLine {
    int line = 0;       // 1-based
    std::string text;   // as in the file, without the line end
    std::string reason; // "filter is off", "expected the gain after Gain ..."
};

struct EqFile {
    // Peaking filters and shelves, in the file's order.
    std::vector<FileFilter> filters;
    std::vector<FileLine> skipped;   // other types, disabled filters, preamp, other text
    std::vector<FileLine> malformed; // filter lines that cannot be read
    bool decimalComma = false;       // the file writes 4,0 for four

    int peakingCount() const;
    int shelfCount() const;
};

// Reads the bytes of a file: UTF-8 (a byte-order mark is skipped) or, when
// they are not UTF-8, the Windows text of western Europe the programs write
// there; any line end. The texts of the lines are kept in UTF-8.
EqFile parseEqFile(std::string_view text);

// "line 6: Filter 3: ON LP Fc 80 Hz (not a peaking filter or a shelf (LP))"
std::string describeLine(const FileLine& line);

// A filter as the reports name it: "Fc 485 Hz Gain -5.5 dB Q 2.00",
// "low shelf LSC 12 dB Fc 80 Hz Gain 6.0 dB".
std::string filterText(const FileFilter& filter);

// Why a file cannot be imported as it stands. An empty summary means it
// can; otherwise nothing is imported, and lines names each line that
// cannot be read with what was expected there.
struct ImportRefusal {
    std::string summary; // "has lines that cannot be read; nothing was imported"
    std::vector<std::string> lines;
};
ImportRefusal importRefusal(const EqFile& file);

// The peaking section of the common design (the audio-EQ cookbook) at the
// unit's sample rate, normalised so the leading denominator coefficient is 1.
Section cookbookPeaking(double fc, double gain, double q);
// The cookbook's shelving section: a low shelf gives gain below f0, a high
// shelf above it; its width is a Q, or a slope S (1 is the steepest that
// rises monotonically, 12 dB per octave) when q is 0.
Section cookbookShelf(FilterKind kind, double f0, double gain, double q, double slope);
// The section a file's filter stands for, as the programs that read these
// files take it: a shelf without a Q has the slope its type names, or 0.9
// (LS, HS) or 1 (LSC, HSC) without one; the centre frequency of LS and HS
// is moved by half the slope's width to the cookbook's corner.
Section fileSection(const FileFilter& filter);

// Sum of the file filters' responses at every plot point (entry 0 unused).
PointArray fileResponse(std::span<const FileFilter> filters);

} // namespace qr::curves
