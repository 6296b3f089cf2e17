#pragma once

#include "apps/ctl/CtlArgs.h"

namespace qr::ctl {

class SignalWatch;

// The installer's backup of every memory and its restore, and the put-back
// from a file (restore --current --from FILE). Each returns the exit status.
int runBackup(const Invocation& inv, const Target& target, int timeoutMs, SignalWatch& watch);
int runRestore(const Invocation& inv, const Target& target, int timeoutMs, SignalWatch& watch);

// The help text of these commands.
extern const char* const kBackupHelp;

} // namespace qr::ctl
