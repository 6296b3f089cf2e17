#pragma once

#include "apps/ctl/CtlArgs.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>

#include <optional>

namespace qr {
class InstallerClient;
}

namespace qr::ctl {

// The installer commands: backup and restore of every memory, the
// equaliser response as numbers, and the fit of a measured EQ. Each returns
// the exit status; target is set when --target was given.
int runBackup(const Invocation& inv, const Target& target, int timeoutMs);
int runRestore(const Invocation& inv, const Target& target, int timeoutMs);
int runCurve(const Invocation& inv, const std::optional<Target>& target, int timeoutMs);
int runImportEq(const Invocation& inv);
// Lists or sets the names of the unit's memories kept on this computer.
int runMemories(const Invocation& inv, const std::optional<Target>& target);

// The help text of these commands.
extern const char* const kInstallerHelp;

// Sends what differs between what the unit now runs and what it ran before
// (one packet per 50 ms), then reads the current settings and compares them
// on every byte that a command sets; then() runs when they agree.
void putBack(InstallerClient& client, const QByteArray& now, const QByteArray& before, std::function<void()> then);

// Why a file could not be written, in words a user can act on.
QString fileErrorText(const QFileDevice& file, qint64 bytesWanted);

} // namespace qr::ctl
