/*
 * Checks how serial port names are filtered and ordered for the user. orderSerialPorts drops names
 * listed as consoles and dotted names such as tty.usb, then puts ports flagged true ahead of the
 * rest, keeping input order within each group. consoleTtys reads the console names from a file.
 */
#include "link/PortEnumeration.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qr {
namespace {

TEST(PortEnumeration, ConsolesAreLeftOutAndUsbAdaptersComeFirst) {
    struct Row {
        const char* name;
        QList<SerialPortEntry> ports;
        QStringList consoles;
        QStringList expected;
    };
    const QString S0 = QStringLiteral("ttyS0"), S1 = QStringLiteral("ttyS1"),
                  U0 = QStringLiteral("ttyUSB0"), A0 = QStringLiteral("ttyACM0"),
                  AMA = QStringLiteral("ttyAMA0");
    // In "usb first", ttyUSB0 and ttyACM0 are flagged true, so they lead in the order given and
    // ttyS0, ttyS1 follow. When the only port is a console, the expected list is empty.
    const Row rows[] = {
        {"console first port", {{S0, false}, {S1, false}}, {S0, QStringLiteral("tty0")}, {S1}},
        {"usb first", {{S0, false}, {U0, true}, {S1, false}, {A0, true}}, {}, {U0, A0, S0, S1}},
        {"both", {{S0, false}, {U0, true}}, {S0}, {U0}},
        {"firmware console", {{AMA, false}, {U0, true}}, {AMA}, {U0}},
        {"only the console", {{S0, false}}, {S0}, {}},
        {"dotted name dropped", {{QStringLiteral("tty.usb"), true}, {S1, false}}, {}, {S1}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(orderSerialPorts(r.ports, r.consoles), r.expected) << r.name;
}

TEST(PortEnumeration, ConsoleNamesAreReadFromTheActiveFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("active"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ttyS0 tty0\n");
    f.close();
    EXPECT_EQ(consoleTtys(path), (QStringList{QStringLiteral("ttyS0"), QStringLiteral("tty0")}));
    EXPECT_TRUE(consoleTtys(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

} // namespace
} // namespace qr
