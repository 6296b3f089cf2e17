/*
 * Rewrites a value label from the unit's tables into SI spelling, and only when the installed
 * language is English.
 */
#include "ui/editors/ValueUnits.h"

#include "ui/services/Language.h"

#include <QRegularExpression>

namespace qr::units {

QString siSpelling(const QString& label, bool hertz) {
    // Captures an optional minus sign and digits with an optional fraction, then one optional
    // unit, with blanks allowed around them. For example, " 100mS" splits into "100" and "mS".
    static const QRegularExpression numberAndUnit(QStringLiteral("^\\s*(-?\\d+(?:\\.\\d+)?)\\s*(db|dB|mS|S|k)?\\s*$"));
    const QRegularExpressionMatch m = numberAndUnit.match(label);
    if (!m.hasMatch())
        return label.trimmed();
    const QString number = m.captured(1);
    const QString unit = m.captured(2);
    if (unit.compare(QLatin1String("db"), Qt::CaseInsensitive) == 0)
        return number + QStringLiteral(" dB");
    if (unit == QLatin1String("mS"))
        return number + QStringLiteral(" ms");
    if (unit == QLatin1String("S"))
        return number + QStringLiteral(" s");
    // Only a label with no unit or with k gets here. Without hertz, "1.2k" keeps its k and gets no
    // blank.
    if (hertz)
        return number + (unit == QLatin1String("k") ? QStringLiteral(" kHz") : QStringLiteral(" Hz"));
    return number + unit;
}

QString shown(const QString& label, bool hertz) {
    return language::installed() == language::kEnglish ? siSpelling(label, hertz) : label;
}

} // namespace qr::units
