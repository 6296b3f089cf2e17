#pragma once

#include "apps/ctl/CtlArgs.h"

#include <optional>

namespace qr::ctl {

// The equaliser commands: the response as numbers (from a file or the
// unit) and the fit of a measured EQ onto an output's bands. Each returns
// the exit status; target is set when --target was given.
int runCurve(const Invocation& inv, const std::optional<Target>& target, int timeoutMs);
int runImportEq(const Invocation& inv);

// The help text of these commands.
extern const char* const kEqHelp;

} // namespace qr::ctl
