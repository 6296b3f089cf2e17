#pragma once

#include "core/sim/UnitSimulator.h"

#include <QString>

#include <optional>

namespace qr {

// The one thing a test asks the simulator to do wrong, and the message at
// which it happens (--fault KIND --fault-at WHAT):
//   cut       the connection closes (TCP) or the line hangs up and comes
//             back as a new pseudo-terminal (serial; see --pty-link); the
//             message is lost
//   late:MS   the unit stalls MS ms before it acts on the message and on
//             everything after it
//   slow:MS   from the message on, every byte of a reply goes out on its
//             own, one per MS ms
// WHAT is probe, current, mode:M (the recall of memory M, 1..10), param
// (a parameter command) or store, with :N for the N-th such message.
struct FaultPlan {
    enum class Kind { None, Cut, Late, Slow };

    Kind kind = Kind::None;
    int ms = 0;
    UnitSimulator::Trigger at;

    // Nothing, with *error set, for a text that is neither.
    static std::optional<FaultPlan> parse(const QString& fault, const QString& at, QString* error);
};

} // namespace qr
