#pragma once

#include <QStringList>

namespace qr::ctl {

// True when the arguments ask for a network command (discover, set-ip),
// which needs no --target.
bool isNetCommand(const QStringList& args);

// Runs discover or set-ip to its end; returns the exit status.
int runNetCommand(const QStringList& args);

extern const char* const kNetHelp;

} // namespace qr::ctl
