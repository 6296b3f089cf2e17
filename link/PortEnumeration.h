#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qr {

// A serial port as the computer lists it.
struct SerialPortEntry {
    QString name;    // system name: "ttyUSB0", "COM3"
    bool usb = false; // a USB serial adapter
};

// Where Linux names the kernel's consoles, those set by firmware included.
inline const QString kConsoleActivePath = QStringLiteral("/sys/class/tty/console/active");

// The tty names that the file at activePath names as consoles; empty when
// it cannot be read (other systems).
QStringList consoleTtys(const QString& activePath = kConsoleActivePath);

// The ports a unit may be on, the likeliest first: consoles are left out
// (a probe written there lands on the system console), USB adapters come
// first, and a name with a full stop (it would read as an address) is
// dropped. The order is otherwise kept.
QStringList orderSerialPorts(const QList<SerialPortEntry>& ports, const QStringList& consoles);

// The serial ports of this computer as the target list names them: "COM"
// and the number on Windows, the port's system name ("ttyUSB0") elsewhere.
// The list has no fixed size.
QStringList enumerateSerialPorts();

} // namespace qr
