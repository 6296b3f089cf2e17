#pragma once

#include "apps/ctl/CtlArgs.h"

#include <optional>

namespace qr::ctl {

// Lists or sets the names of the unit's memories kept on this computer;
// the unit is not asked. Returns the exit status.
int runMemories(const Invocation& inv, const std::optional<Target>& target);

} // namespace qr::ctl
