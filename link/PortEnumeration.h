#pragma once

#include <QStringList>

namespace qr {

// The serial ports of this computer as the target list names them: "COM"
// and the number on Windows, the port's system name ("ttyUSB0") elsewhere.
// Every port found is kept; the list has no fixed size.
QStringList enumerateSerialPorts();

} // namespace qr
