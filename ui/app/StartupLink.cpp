#include "ui/app/StartupLink.h"

#include "link/LinkSession.h"
#include "link/LinkTarget.h"

#include <QComboBox>

namespace qr {

QString StartupLink::target(const QStringList& ports, const QString& named, const QString& last) {
    if (!named.isEmpty())
        return named;
    if (ports.contains(last) || LinkTarget::isNetwork(last))
        return last;
    return {};
}

void StartupLink::run(QComboBox& list, const QStringList& ports, const QString& target, LinkSession& session,
                      const Steps& steps) {
    const QString none = QStringLiteral("NONE");
    if (!target.isEmpty()) {
        // Linked at start-up to that target.
        list.addItem(none);
        list.setEditText(target);
        if (list.findText(target) < 0)
            list.insertItem(list.count() - 1, target);
        list.setCurrentIndex(list.findText(target));
        steps.select();
        if (session.target() == target)
            steps.link();
        return;
    }
    if (ports.isEmpty()) {
        // No serial port: no transport and no link attempt; demo mode until
        // the user makes a link.
        list.setEditText(none);
        list.addItem(none);
        session.useNoPath();
        return;
    }
    // The first port is selected and probed at once; any failure leaves
    // the program in demonstration mode.
    list.setCurrentIndex(0);
    steps.select();
    list.addItem(none);
    steps.link();
    if (steps.refused())
        return; // demonstration mode until the user links
    session.useSerialPath();
    session.assumeOnline();
}

} // namespace qr
