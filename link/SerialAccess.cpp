#include "link/SerialAccess.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace qr {

namespace {

// A bare name ("ttyUSB0") is a device under /dev, as the serial port takes it.
QString devicePath(const QString& device) {
    if (device.isEmpty() || device.startsWith(QLatin1Char('/')))
        return device;
    return QStringLiteral("/dev/") + device;
}

} // namespace

bool serialDeviceMissing(const QString& device) {
    return !device.isEmpty() && !QFile::exists(devicePath(device));
}

bool serialAccessDenied(const QString& device) {
    const QByteArray path = QFile::encodeName(devicePath(device));
    if (path.isEmpty())
        return false;
    // access() checks the real user's rights, which is who opens the port.
    return ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
}

QString serialPermissionHint(const QString& device) {
    return QCoreApplication::translate("SerialAccess", "No permission to open %1: join the dialout group "
                                                       "(sudo adduser $USER dialout), then log in again.")
        .arg(device);
}

} // namespace qr
