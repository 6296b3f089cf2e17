#pragma once

#include <QString>

namespace qr::status {

// Status-line texts of the link, in the window's words.

// The transport of a link went away; detail is the platform's error text
// or empty.
inline QString linkLost(const QString& detail) {
    QString text = QStringLiteral("Link to the unit lost");
    if (!detail.isEmpty())
        text += QStringLiteral(" (") + detail + QLatin1Char(')');
    return text + QStringLiteral(": demonstration mode. Press Link to link again.");
}

// A store sent to the unit was not acknowledged; m is the memory 0..9.
inline QString storeUnconfirmed(int m) {
    return QStringLiteral("The unit did not confirm the store of mode %1.").arg(m + 1);
}

} // namespace qr::status
