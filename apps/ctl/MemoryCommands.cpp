#include "apps/ctl/MemoryCommands.h"

#include "apps/ctl/CommandIo.h"
#include "store/MemoryNames.h"

namespace qr::ctl {

int runMemories(const Invocation& inv, const std::optional<Target>& target) {
    const QString mac = inv.value(QStringLiteral("--mac")).trimmed();
    if (!target && mac.isEmpty())
        return usage(QStringLiteral("memories needs --target or --mac to know the unit"));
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
        MemoryNames::Memory memory = names.memory(unit, *m);
        memory.name = inv.arguments.front();
        if (inv.has(QStringLiteral("--note")))
            memory.note = inv.value(QStringLiteral("--note"));
        if (!names.setMemory(unit, *m, memory)) {
            complain(names.saveProblem());
            return kUsage;
        }
    }
    const MemoryNames::Set set = names.names(unit);
    for (int m = 0; m < MemoryNames::kMemories; ++m) {
        const MemoryNames::Memory& memory = set[std::size_t(m)];
        say(QStringLiteral("%1\t%2\t%3").arg(m + 1).arg(memory.name, memory.note));
    }
    return 0;
}

} // namespace qr::ctl
