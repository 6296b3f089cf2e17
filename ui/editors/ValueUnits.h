#pragma once

#include <QString>

namespace qr::units {

// A value label of the unit's tables with its unit in SI spelling and a
// blank before it: "20db" → "20 dB", " 100mS" → "100 ms", " 1.0  S" →
// "1.0 s"; with hertz, a bare frequency gets its unit: "  57 " → "57 Hz",
// "1.2k " → "1.2 kHz". Texts without a number and unit ("Mute", "OFF",
// "0.707") come back trimmed.
QString siSpelling(const QString& label, bool hertz = false);

// The label as a knob shows it: the SI spelling in English, the unit's own
// text in its own language.
QString shown(const QString& label, bool hertz = false);

} // namespace qr::units
