/*
 * Turns the --fault and --fault-at texts into a FaultPlan. The fault text gives the kind and, for
 * late and slow, its milliseconds. The at text gives the trigger's kind, the memory for mode and
 * an optional occurrence. Every bad text returns nothing with *error set.
 */
#include "apps/sim/FaultPlan.h"

#include <QStringList>

namespace qr {

namespace {

// A plain decimal number from lo to hi.
std::optional<int> number(const QString& text, int lo, int hi) {
    bool ok = false;
    const int v = text.toInt(&ok);
    // toInt accepts a leading plus sign, so it is refused here to keep the number plain; since
    // every caller passes lo of 1 or more, a minus sign fails the range check.
    if (!ok || v < lo || v > hi || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<FaultPlan> FaultPlan::parse(const QString& fault, const QString& at, QString* error) {
    FaultPlan plan;
    const QStringList f = fault.split(QLatin1Char(':'));
    const QString kind = f.value(0);
    // cut takes no argument: 'cut:5' splits into two parts and falls through to the error below.
    if (kind == QLatin1String("cut") && f.size() == 1) {
        plan.kind = Kind::Cut;
    } else if ((kind == QLatin1String("late") || kind == QLatin1String("slow")) && f.size() == 2) {
        const auto ms = number(f[1], 1, 600'000);
        if (!ms) {
            *error = QStringLiteral("--fault %1 needs a number of milliseconds, as %1:1500").arg(kind);
            return std::nullopt;
        }
        plan.kind = kind == QLatin1String("late") ? Kind::Late : Kind::Slow;
        plan.ms = *ms;
    } else {
        *error = QStringLiteral("--fault is cut, late:MS or slow:MS, not '%1'").arg(fault);
        return std::nullopt;
    }

    using TK = UnitSimulator::Trigger::Kind;
    QStringList w = at.split(QLatin1Char(':'));
    const QString what = w.value(0);
    std::optional<int> memory;
    if (what == QLatin1String("mode")) {
        memory = number(w.value(1), 1, 10);
        if (!memory) {
            *error = QStringLiteral("--fault-at mode needs a memory 1..10, as mode:4");
            return std::nullopt;
        }
        // Dropping M leaves the list shaped like any other WHAT: 'mode:4:2' becomes ['mode', '2'],
        // so the check below reads occurrence 2.
        w.removeAt(1);
    }
    if (w.size() > 2) {
        *error = QStringLiteral("--fault-at takes WHAT or WHAT:N, not '%1'").arg(at);
        return std::nullopt;
    }
    if (w.size() == 2) {
        const auto n = number(w[1], 1, 1'000'000);
        if (!n) {
            *error = QStringLiteral("--fault-at %1:N needs N from 1").arg(what);
            return std::nullopt;
        }
        plan.at.occurrence = *n;
    }
    if (what == QLatin1String("probe"))
        plan.at.kind = TK::Probe;
    else if (what == QLatin1String("current"))
        plan.at.kind = TK::Current;
    else if (what == QLatin1String("mode"))
        plan.at.kind = TK::Memory, plan.at.memory = *memory - 1;
    else if (what == QLatin1String("param"))
        plan.at.kind = TK::Param;
    else if (what == QLatin1String("store"))
        plan.at.kind = TK::Store;
    else {
        *error = QStringLiteral("--fault-at is probe, current, mode:M, param or store, not '%1'").arg(at);
        return std::nullopt;
    }
    return plan;
}

} // namespace qr
