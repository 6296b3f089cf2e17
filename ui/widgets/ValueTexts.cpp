/*
 * Turns steps of a scale into display text using the scales library: labelValue gives the number,
 * quantityOf picks the unit, and step 0 of the three level-like scales is shown by the scale's own
 * label. rangeText scans every step for the lowest and highest values. expectedText joins a hint
 * for the quantity with that range. Every text is translated in the "ValueTexts" context.
 */
#include "ui/widgets/ValueTexts.h"

#include "core/scales/TypedValue.h"

#include <QCoreApplication>

namespace qr::valuetexts {

namespace {


// The number has six significant digits, with trailing zeros dropped. For example, 1200 gives
// "1200", 1.25 gives "1.25", and 1234567 gives "1.23457e+06".
QString number(double v) { return QString::number(v, 'g', 6); }

// Only step 0 of Level, Matrix and CrossoverGain is shown as a word.
bool isWord(Scale s, int step) {
    return step == 0 && (s == Scale::Level || s == Scale::Matrix || s == Scale::CrossoverGain);
}

} // namespace

QString valueText(Scale s, int step) {
    if (isWord(s, step))
        return QString::fromStdString(scales::label(s, step)).trimmed();
    const double v = scales::labelValue(s, step);
    switch (scales::quantityOf(s)) {
    case scales::Quantity::Frequency:
        // Values below 1000 stay in Hz: 999 gives "999 Hz", while 1200 gives "1.2 kHz". Time uses
        // the same split between ms and s.
        return v < 1000 ? QCoreApplication::translate("ValueTexts", "%1 Hz").arg(number(v)) : QCoreApplication::translate("ValueTexts", "%1 kHz").arg(number(v / 1000));
    case scales::Quantity::Decibels:
        // Only positive values get an explicit sign: 12 gives "+12 dB", 0 gives "0 dB", and −3
        // gives "−3 dB".
        return QCoreApplication::translate("ValueTexts", "%1 dB").arg(v > 0 ? QLatin1Char('+') + number(v) : number(v));
    case scales::Quantity::Time:
        return v < 1000 ? QCoreApplication::translate("ValueTexts", "%1 ms").arg(number(v)) : QCoreApplication::translate("ValueTexts", "%1 s").arg(number(v / 1000));
    // An input scale shows the step itself, not its label value.
    case scales::Quantity::Input: return QCoreApplication::translate("ValueTexts", "input %1").arg(step);
    case scales::Quantity::Ratio:
    case scales::Quantity::None: return number(v);
    }
    // Reached only for a quantity outside the cases above.
    return number(v);
}

QString rangeText(Scale s) {
    const scales::StepRange range = scales::stepRange(s);
    // The lowest and highest values are found by value rather than by step index, so a scale whose
    // values fall as the steps rise still reads from smallest to largest.
    int low = range.first;
    int high = range.first;
    for (int step = range.first; step <= range.last; ++step) {
        if (scales::labelValue(s, step) < scales::labelValue(s, low))
            low = step;
        if (scales::labelValue(s, step) > scales::labelValue(s, high))
            high = step;
    }
    // The result is the two end texts joined by an en dash, such as "20 Hz – 20 kHz".
    return QCoreApplication::translate("ValueTexts", "%1 – %2").arg(valueText(s, low), valueText(s, high));
}

QString expectedText(Scale s) {
    QString what;
    switch (scales::quantityOf(s)) {
    case scales::Quantity::Frequency: what = QCoreApplication::translate("ValueTexts", "Type a frequency in Hz or kHz, such as 125, 125 Hz or 1.2k."); break;
    case scales::Quantity::Decibels:
        // The level-like scales also accept the label of step 0 as typed text, so the hint names
        // it.
        what = s == Scale::Level || s == Scale::Matrix || s == Scale::CrossoverGain
                   ? QCoreApplication::translate("ValueTexts", "Type a level in dB, such as -6 or -6 dB, or %1.")
                         .arg(QString::fromStdString(scales::label(s, 0)))
                   : QCoreApplication::translate("ValueTexts", "Type a value in dB, such as -3.5 or -3.5 dB.");
        break;
    case scales::Quantity::Time: what = QCoreApplication::translate("ValueTexts", "Type a time in ms or s, such as 20 ms or 1.5 s."); break;
    case scales::Quantity::Ratio: what = QCoreApplication::translate("ValueTexts", "Type a number, such as 1.4."); break;
    case scales::Quantity::Input: what = QCoreApplication::translate("ValueTexts", "Type an input number."); break;
    case scales::Quantity::None: what = QCoreApplication::translate("ValueTexts", "This control takes no typed value."); break;
    }
    // The hint ends with the range, for example "… Range: 20 Hz – 20 kHz."
    return QCoreApplication::translate("ValueTexts", "%1 Range: %2.").arg(what, rangeText(s));
}

QString typingHint() { return QCoreApplication::translate("ValueTexts", "Double-click or press Enter to type a value."); }

} // namespace qr::valuetexts
