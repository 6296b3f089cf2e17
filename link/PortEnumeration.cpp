#include "link/PortEnumeration.h"

#include <QSerialPortInfo>

namespace qr {

QStringList enumerateSerialPorts() {
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports) {
        const QString name = info.portName();
        // An entry with a full stop would be taken for a network address.
        if (!name.isEmpty() && !name.contains(QLatin1Char('.')))
            names << name;
    }
    return names;
}

} // namespace qr
