#pragma once

#include "apps/ctl/CtlArgs.h"

#include <QByteArray>

#include <functional>

namespace qr {
class UnitConversation;
}

namespace qr::ctl {

// The installer's backup of every memory and its restore. Each returns the
// exit status.
int runBackup(const Invocation& inv, const Target& target, int timeoutMs);
int runRestore(const Invocation& inv, const Target& target, int timeoutMs);

// The help text of these commands.
extern const char* const kBackupHelp;

// Sends what differs between what the unit now runs and what it ran before
// (one packet per 50 ms), then reads the current settings and compares them
// on every byte that a command sets; then() runs when they agree.
void putBack(UnitConversation& unit, const QByteArray& now, const QByteArray& before, std::function<void()> then);

} // namespace qr::ctl
