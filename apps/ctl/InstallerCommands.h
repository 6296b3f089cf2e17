#pragma once

#include "apps/ctl/CtlArgs.h"

#include <optional>

namespace qr::ctl {

// The installer commands: backup and restore of every memory, the
// equaliser response as numbers, and the fit of a measured EQ. Each returns
// the exit status; target is set when --target was given.
int runBackup(const Invocation& inv, const Target& target, int timeoutMs);
int runRestore(const Invocation& inv, const Target& target, int timeoutMs);
int runCurve(const Invocation& inv, const std::optional<Target>& target, int timeoutMs);
int runImportEq(const Invocation& inv);

// The help text of these commands, and the bytes that the put-back after a
// backup or restore cannot set.
extern const char* const kInstallerHelp;

} // namespace qr::ctl
