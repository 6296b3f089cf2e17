/*
 * Serves the memories command from the names kept on this computer. It checks that the unit is
 * named by --target or --mac and, if --name is given, renames one memory (and its note) through
 * MemoryNames. It then prints every memory of that unit, either as tab-separated lines or as one
 * JSON document. A store that failed to load is reported, but the command goes on.
 */
#include "apps/ctl/MemoryCommands.h"

#include "apps/ctl/CommandIo.h"
#include "store/MemoryNames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace qr::ctl {

namespace {

// A name from an older file may hold what a line of tab-separated fields
// cannot: control characters show as '?'.
QString field(QString text) {
    // Characters are replaced in place; line and paragraph separators go too, since they would
    // split one record over several lines.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char('?');
    return text;
}

void printList(const MemoryNames::Set& set) {
    // Memory index 0 prints as 1, and there is a line for each of the kMemories memories, named or
    // not.
    for (int m = 0; m < MemoryNames::kMemories; ++m) {
        const MemoryNames::Memory& memory = set[std::size_t(m)];
        say(QStringLiteral("%1\t%2\t%3").arg(m + 1).arg(field(memory.name), field(memory.note)));
    }
}

void printJson(const MemoryNames::Unit& unit, const MemoryNames::Set& set) {
    QJsonObject who;
    // Only the identifiers that were given appear under unit; the MAC is upper-cased so the same
    // unit prints alike however it was typed.
    if (!unit.mac.isEmpty())
        who.insert(QStringLiteral("mac"), unit.mac.toUpper());
    if (!unit.target.isEmpty())
        who.insert(QStringLiteral("target"), MemoryNames::targetKey(unit.target));
    QJsonArray memories;
    for (int m = 0; m < MemoryNames::kMemories; ++m) {
        const MemoryNames::Memory& memory = set[std::size_t(m)];
        memories.append(QJsonObject{{QStringLiteral("mode"), m + 1},
                                    {QStringLiteral("name"), memory.name},
                                    {QStringLiteral("note"), memory.note}});
    }
    const QByteArray text =
        QJsonDocument(QJsonObject{{QStringLiteral("unit"), who}, {QStringLiteral("memories"), memories}}).toJson();
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
}

} // namespace

int runMemories(const Invocation& inv, const std::optional<Target>& target) {
    const QString mac = inv.value(QStringLiteral("--mac")).trimmed();
    if (!target && mac.isEmpty())
        return usage(QStringLiteral("memories needs --target or --mac to know the unit"));
    // --name and a positional TEXT must come together: --name without text, or text without
    // --name, makes the two sides differ and returns usage.
    if (inv.has(QStringLiteral("--name")) != !inv.arguments.isEmpty())
        return usage(QStringLiteral("memories takes --name N with the name as TEXT, or neither"));
    if (inv.has(QStringLiteral("--note")) && !inv.has(QStringLiteral("--name")))
        return usage(QStringLiteral("--note goes with --name N TEXT"));
    const MemoryNames::Unit unit{mac, target ? target->text : QString()};
    MemoryNames names;
    if (!names.loadProblem().isEmpty())
        complain(names.loadProblem());
    if (inv.has(QStringLiteral("--name"))) {
        const auto m = parseMode(inv.value(QStringLiteral("--name")));
        if (!m)
            return usage(QStringLiteral("--name needs a memory number from 1 to 10"));
        // The stored entry is read first so that a rename without --note keeps the old note.
        MemoryNames::Memory memory = names.memory(unit, *m);
        memory.name = inv.arguments.front();
        if (inv.has(QStringLiteral("--note")))
            memory.note = inv.value(QStringLiteral("--note"));
        if (!names.setMemory(unit, *m, memory))
            return refuse(names.saveProblem());
    }
    // After a successful set, the listing already shows the new name.
    if (inv.has(QStringLiteral("--json")))
        printJson(unit, names.names(unit));
    else
        printList(names.names(unit));
    return 0;
}

} // namespace qr::ctl
