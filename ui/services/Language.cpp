/*
 * Chooses the program's language: it reads and stores the code in the settings, picks it from the
 * command line and swaps one process-wide QTranslator. install keeps the static translator and
 * installedCode in step, so installed reports what the last install left in place. Codes outside
 * codes() are refused when reading, storing and installing.
 */
#include "ui/services/Language.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>

#include <memory>

namespace qr::language {

namespace {

const QString kKey = QStringLiteral("ui/language");

// One translator for the whole program; replaced when another language is
// installed.
std::unique_ptr<QTranslator>& current() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

QString& installedCode() {
    // Before any install only the texts in the sources are shown, so the starting answer is zh.
    static QString code = kChinese;
    return code;
}

} // namespace

QStringList codes() { return {kChinese, kEnglish}; }

bool isKnown(const QString& code) { return codes().contains(code); }

QString remembered(const QSettings* settings) {
    if (!settings)
        return {};
    const QString code = settings->value(kKey).toString();
    // A stored value that codes() does not hold reads as no choice at all.
    return isKnown(code) ? code : QString();
}

void remember(QSettings* settings, const QString& code) {
    if (settings && isKnown(code))
        settings->setValue(kKey, code);
}

QString fromArguments(const QStringList& arguments, bool* given) {
    const QString option = QStringLiteral("--language");
    const QString withValue = option + QLatin1Char('=');
    if (given)
        *given = false;
    // The last one counts, as with QCommandLineParser::value.
    QString value;
    // Index 0 is skipped as the program's own name, and "--" ends the options, so nothing after it
    // is read.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--"))
            break;
        if (a == option) {
            if (given)
                *given = true;
            // A trailing --language with no word after it still counts as given, with an empty
            // value: for example, [prog, --language] gives empty and sets *given to true.
            value = i + 1 < arguments.size() ? arguments.at(++i) : QString();
        } else if (a.startsWith(withValue)) {
            if (given)
                *given = true;
            value = a.mid(withValue.size());
        }
    }
    return value;
}

bool install(const QString& code) {
    if (!code.isEmpty() && !isKnown(code))
        return false;
    auto& translator = current();
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    // Reset before loading, so a failed load below leaves zh recorded, matching the translator
    // just removed.
    installedCode() = kChinese;
    if (code.isEmpty() || code == kChinese)
        return true;
    auto next = std::make_unique<QTranslator>();
    // Compiled into the program as a resource, so an installed program
    // needs no file of its own.
    if (!next->load(QStringLiteral(":/i18n/qr5530_%1.qm").arg(code)))
        return false;
    QCoreApplication::installTranslator(next.get());
    translator = std::move(next);
    installedCode() = code;
    return true;
}

QString installed() { return installedCode(); }

} // namespace qr::language
