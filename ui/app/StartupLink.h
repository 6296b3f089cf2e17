#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;

namespace qr {

class LinkSession;

// Which target the window links to as it opens, and how: the target named
// on the command line, else the last one linked to while it is still there
// (a serial port that went away is not tried), else the first serial port
// (probed at once; any failure leaves demonstration mode), else none: no
// transport and no link attempt until the user makes one. It fills the
// target list (ports, then "NONE") on the way.
class StartupLink {
public:
    struct Steps {
        std::function<void()> select; // the target list's selection handler (Combo1_Click)
        std::function<void()> link;   // the Link button's handler (ImgLink_Click)
        // Whether that link was refused as another program holds the unit.
        std::function<bool()> refused = [] { return false; };
    };

    // The target to link to at start, or empty.
    static QString target(const QStringList& ports, const QString& named, const QString& last);

    // ports: the serial ports found, already in the list.
    static void run(QComboBox& list, const QStringList& ports, const QString& target, LinkSession& session,
                    const Steps& steps);
};

} // namespace qr
