#pragma once

#include "link/LinkTarget.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace qr::ctl {

// Where the tool talks to: a dotted IPv4 address with a port, or a serial
// device, as LinkTarget reads the text. The tool takes no host names, so
// nothing it is given goes to a name resolver.
using Target = LinkTarget;

// Each returns nothing and sets *error when the text is not exactly what is
// asked: no signs, blanks or other decoration are taken.
std::optional<Target> parseTarget(const QString& text, quint16 defaultPort, QString* error);
std::optional<int> parseMode(const QString& text);          // "1".."10" -> 0..9
std::optional<std::uint8_t> parseByte(const QString& text);  // 0..255, decimal or 0x hex
std::optional<int> parsePositive(const QString& text, int maximum);

// One command the tool knows: the options it takes (each with a value),
// those it needs, and how many plain arguments follow it.
struct CommandSpec {
    // Rows of a command table name only what they need; the rest stays empty.
    CommandSpec(QString name_, QStringList options_ = {}, QStringList required_ = {},
                int arguments_ = 0, QStringList flags_ = {}, bool offline_ = false,
                int mostArguments_ = -1)
        : name(std::move(name_)), options(std::move(options_)), required(std::move(required_)),
          arguments(arguments_), flags(std::move(flags_)), offline(offline_),
          mostArguments(std::max(mostArguments_, arguments_)) {}

    QString name;
    QStringList options;
    QStringList required;
    int arguments = 0;
    QStringList flags = {}; // options that take no value
    bool offline = false; // works on files alone: the required globals are not asked for
    int mostArguments = 0; // more than arguments: that many plain arguments at most
};

// What the command line asked for, checked against the command's spec.
struct Invocation {
    bool help = false;
    QString command;
    QMap<QString, QString> options; // "--mode" -> "3"
    QStringList arguments;

    bool has(const QString& option) const { return options.contains(option); }
    QString value(const QString& option) const { return options.value(option); }
};

// Splits and checks the arguments; knows nothing of what the values mean.
// Options that every command takes are listed apart from the commands.
class ArgParser {
public:
    ArgParser(QStringList globalOptions, QStringList requiredGlobals, QList<CommandSpec> commands);

    // Nothing, with a message in *error, for a usage error.
    std::optional<Invocation> parse(const QStringList& args, QString* error) const;

private:
    const CommandSpec* command(const QString& name) const;
    bool knownOption(const QString& name) const;
    bool isFlag(const QString& name) const;

    QStringList globals_;
    QStringList requiredGlobals_;
    QList<CommandSpec> commands_;
};

} // namespace qr::ctl
