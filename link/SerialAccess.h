#pragma once

#include <QString>

namespace qr {

// Whether opening a serial device fails for lack of permission (the user
// is not in the group that owns it), as opposed to a busy, locked or
// missing device. Only that case has a remedy the user can apply.
bool serialAccessDenied(const QString& device);

// Whether the serial device is not there at all (unplugged, or a typing error).
bool serialDeviceMissing(const QString& device);

// What the user can do about it, in one line.
QString serialPermissionHint(const QString& device);

} // namespace qr
