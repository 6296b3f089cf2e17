/*
 * Builds the serial target list: availablePorts supplies names with a USB guess, consoleTtys reads
 * the console names, and orderSerialPorts filters and orders them.
 */
#include "link/PortEnumeration.h"

#include <QFile>
#include <QRegularExpression>
#include <QSerialPortInfo>

#include <algorithm>

namespace qr {

QStringList consoleTtys(const QString& activePath) {
    // At most 4096 bytes are read.
    QFile file(activePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One line of blank-separated names, such as "ttyS0 tty0".
    return QString::fromLocal8Bit(file.read(4096)).split(QRegularExpression(QStringLiteral("\\s+")),
                                                         Qt::SkipEmptyParts);
}

QStringList orderSerialPorts(const QList<SerialPortEntry>& ports, const QStringList& consoles) {
    QList<SerialPortEntry> kept;
    for (const SerialPortEntry& p : ports) {
        // Consoles are matched by exact name, so "ttyS0" in the file drops port "ttyS0".
        if (p.name.isEmpty() || p.name.contains(QLatin1Char('.')) || consoles.contains(p.name))
            continue;
        kept << p;
    }
    // For example, [ttyS1, ttyUSB0, ttyS2, ttyACM0] becomes [ttyUSB0, ttyACM0, ttyS1, ttyS2].
    std::stable_partition(kept.begin(), kept.end(), [](const SerialPortEntry& p) { return p.usb; });
    QStringList names;
    for (const SerialPortEntry& p : kept)
        names << p.name;
    return names;
}

QStringList enumerateSerialPorts() {
    QList<SerialPortEntry> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        const QString name = info.portName();
        // A vendor identifier or a ttyUSB/ttyACM name marks a port as USB.
        const bool usb = info.hasVendorIdentifier() || name.startsWith(QLatin1String("ttyUSB")) ||
                         name.startsWith(QLatin1String("ttyACM"));
        ports << SerialPortEntry{name, usb};
    }
    return orderSerialPorts(ports, consoleTtys());
}

} // namespace qr
