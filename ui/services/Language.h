#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace qr {

// The program's two languages: "zh", the unit's own texts (the texts in the
// sources, shown when nothing else is chosen), and "en", the English
// translation compiled into the program.
namespace language {

inline const QString kChinese = QStringLiteral("zh");
inline const QString kEnglish = QStringLiteral("en");

// The languages the program knows, by code.
QStringList codes();
bool isKnown(const QString& code);

// The language remembered in the settings, or empty when none was chosen
// (or the stored one is unknown).
QString remembered(const QSettings* settings);
void remember(QSettings* settings, const QString& code);

// The value of --language in the arguments ("--language en" or
// "--language=en"), or empty; *given tells whether the option is there.
// Read before the command line is parsed so that --help is already in
// the chosen language.
QString fromArguments(const QStringList& arguments, bool* given = nullptr);

// Installs the translation of code in the application, replacing the one
// installed before; "zh" (and empty) removes it. False when code is not a
// known language or its translation cannot be loaded.
bool install(const QString& code);

// The language installed last ("zh" when none).
QString installed();

} // namespace language
} // namespace qr
