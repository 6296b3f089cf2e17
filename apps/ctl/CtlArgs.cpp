/*
 * Turns command-line text into checked values: small decimal and hex readers for numbers, a target
 * check on top of LinkTarget::parse, and ArgParser, which checks an argument list against a table
 * of CommandSpec rows. ArgParser::parse walks the list once. It collects "--" options into a map
 * and everything else as plain words. The first plain word names the command, and the rest become
 * its arguments only after the required globals, the per-command options, the required options and
 * the argument count all pass. A failure in parseTarget or ArgParser::parse leaves a message in
 * *error; the number readers return nothing without one.
 */
#include "apps/ctl/CtlArgs.h"

#include "core/text/Digits.h"

namespace qr::ctl {

namespace {

// Only ASCII '0'..'9' count, so signs, blanks and other Unicode digits make the text fail; empty
// text fails too.
bool allDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Plain decimal with at most maxDigits digits.
std::optional<quint64> decimal(const QString& text, int maxDigits) {
    // The length cap keeps the sum from overflowing: the longest cap used is 10 digits, at most
    // 9,999,999,999, far below the quint64 limit. Leading zeros pass, so "007" with a cap of 3
    // gives 7.
    if (!allDigits(text) || text.size() > maxDigits)
        return std::nullopt;
    quint64 v = 0;
    for (const QChar c : text)
        v = v * 10 + static_cast<quint64>(c.unicode() - '0');
    return v;
}

} // namespace

// The kind decides the check. A serial name must be non-empty and have no blanks at either end. A
// network target passes only when it is not named, and a named one gets LinkTarget's own problem
// text. None falls out of the switch to the generic message.
std::optional<Target> parseTarget(const QString& text, quint16 defaultPort, QString* error) {
    const LinkTarget t = LinkTarget::parse(text, defaultPort);
    switch (t.kind) {
    case LinkTarget::Kind::Serial:
        if (text.isEmpty() || text.trimmed() != text) {
            *error = QStringLiteral("'%1' is not a device name").arg(text);
            return std::nullopt;
        }
        return t;
    case LinkTarget::Kind::Network:
        if (!t.named)
            return t;
        // A named network target takes the Invalid branch, so its message comes from t.problem.
        [[fallthrough]];
    case LinkTarget::Kind::Invalid: *error = t.problem; return std::nullopt;
    case LinkTarget::Kind::None: break;
    }
    *error = QStringLiteral("'%1' is not a device name").arg(text);
    return std::nullopt;
}

// Two digits at most, so "010" fails on length. "10" gives 9 and "1" gives 0; "0" and "11" fail
// the range check.
std::optional<int> parseMode(const QString& text) {
    const auto v = decimal(text, 2);
    if (!v || *v < 1 || *v > 10)
        return std::nullopt;
    return static_cast<int>(*v) - 1;
}

// The hex form needs "0x" or "0X" and then one or two hex digits: "0xff" gives 255, and "0x100"
// fails on length. A bare "0x" is only two characters, so it goes to the decimal branch and fails
// there on the 'x'.
std::optional<std::uint8_t> parseByte(const QString& text) {
    if (text.size() > 2 && text[0] == QLatin1Char('0') && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
        const QString digits = text.mid(2);
        if (digits.size() > 2)
            return std::nullopt;
        uint v = 0;
        for (const QChar c : digits) {
            const int d = hexDigit(c.unicode());
            if (d < 0)
                return std::nullopt;
            v = v * 16 + static_cast<uint>(d);
        }
        return static_cast<std::uint8_t>(v);
    }
    // Up to three decimal digits with a value of at most 255: "099" gives 99, and "256" fails.
    const auto v = decimal(text, 3);
    if (!v || *v > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(*v);
}

std::optional<int> parsePositive(const QString& text, int maximum) {
    const auto v = decimal(text, 10);
    // The comparison is done on the 64-bit value before the cast, so only values from 1 to maximum
    // reach the int cast.
    if (!v || *v < 1 || *v > static_cast<quint64>(maximum))
        return std::nullopt;
    return static_cast<int>(*v);
}

ArgParser::ArgParser(QStringList globalOptions, QStringList requiredGlobals, QList<CommandSpec> commands)
    : globals_(std::move(globalOptions)), requiredGlobals_(std::move(requiredGlobals)),
      commands_(std::move(commands)) {}

// Linear search in table order; with two rows of the same name the first one wins, and an unknown
// name gives nullptr.
const CommandSpec* ArgParser::command(const QString& name) const {
    for (const CommandSpec& c : commands_)
        if (c.name == name)
            return &c;
    return nullptr;
}

// A name is known if any command takes it. Whether this command takes it is checked later in
// parse, after the command word is found.
bool ArgParser::knownOption(const QString& name) const {
    if (globals_.contains(name))
        return true;
    for (const CommandSpec& c : commands_)
        if (c.options.contains(name) || c.flags.contains(name))
            return true;
    return false;
}

// A name listed as a flag by any command is read without a value, whichever command is given.
bool ArgParser::isFlag(const QString& name) const {
    for (const CommandSpec& c : commands_)
        if (c.flags.contains(name))
            return true;
    return false;
}

std::optional<Invocation> ArgParser::parse(const QStringList& args, QString* error) const {
    Invocation inv;
    QStringList plain;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Help wins over everything after it and returns at once, with no command set. Options
        // read before it stay in the result.
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            inv.help = true;
            return inv;
        }
        // Single-dash words are refused, but a lone "-" falls through as a plain word.
        if (a.size() > 1 && a.startsWith(QLatin1Char('-')) && !a.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("unknown option %1").arg(a);
            return std::nullopt;
        }
        if (!a.startsWith(QLatin1String("--"))) {
            plain << a;
            continue;
        }
        if (!knownOption(a)) {
            *error = QStringLiteral("unknown option %1").arg(a);
            return std::nullopt;
        }
        // QMap keeps one value per key, so a repeated option is refused here rather than
        // overwriting the first.
        if (inv.options.contains(a)) {
            *error = QStringLiteral("%1 is given twice").arg(a);
            return std::nullopt;
        }
        if (isFlag(a)) {
            inv.options.insert(a, QString());
            continue;
        }
        // The value may not start with "--", but it may start with one dash: "--out -" takes "-".
        if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("%1 needs a value").arg(a);
            return std::nullopt;
        }
        // The pre-increment consumes the value so the loop does not read it again as a word.
        inv.options.insert(a, args[++i]);
    }
    if (plain.isEmpty()) {
        *error = QStringLiteral("no command given");
        return std::nullopt;
    }
    inv.command = plain.takeFirst();
    const CommandSpec* spec = command(inv.command);
    if (!spec) {
        *error = QStringLiteral("unknown command '%1'").arg(inv.command);
        return std::nullopt;
    }
    // Offline commands skip every required global. The check sits inside the loop, so a command
    // with required globals and offline set never reports any of them.
    for (const QString& g : requiredGlobals_) {
        if (!spec->offline && !inv.options.contains(g)) {
            *error = QStringLiteral("%1 is required").arg(g);
            return std::nullopt;
        }
    }
    // QMap iterates in key order, so when several options are foreign to the command, the
    // alphabetically first is the one reported.
    for (auto it = inv.options.cbegin(); it != inv.options.cend(); ++it) {
        if (!globals_.contains(it.key()) && !spec->options.contains(it.key()) && !spec->flags.contains(it.key())) {
            *error = QStringLiteral("%1 does not take %2").arg(spec->name, it.key());
            return std::nullopt;
        }
    }
    for (const QString& r : spec->required) {
        if (!inv.options.contains(r)) {
            *error = QStringLiteral("%1 needs %2").arg(spec->name, r);
            return std::nullopt;
        }
    }
    // The constructor keeps mostArguments no smaller than arguments, so this is a closed range.
    // For example, arguments 1 and mostArguments 3 with four words gives "X takes at most 3
    // arguments, got 4".
    if (plain.size() < spec->arguments || plain.size() > spec->mostArguments) {
        const auto arguments = [](int n) {
            return n == 1 ? QStringLiteral("1 argument") : QStringLiteral("%1 arguments").arg(n);
        };
        *error = spec->mostArguments > spec->arguments
                     ? QStringLiteral("%1 takes at most %2, got %3")
                           .arg(spec->name, arguments(spec->mostArguments))
                           .arg(plain.size())
                 : spec->arguments == 0
                     ? QStringLiteral("%1 takes no arguments, got '%2'").arg(spec->name, plain.join(QLatin1Char(' ')))
                     : QStringLiteral("%1 needs exactly %2, got %3")
                           .arg(spec->name, arguments(spec->arguments))
                           .arg(plain.size());
        return std::nullopt;
    }
    // What remains after the command word is taken off is the argument list.
    inv.arguments = plain;
    return inv;
}

} // namespace qr::ctl
