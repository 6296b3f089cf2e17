#pragma once

#include "link/LinkProbe.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace qr {

class LinkSession;
class Notifier;
class OfflineSettings;
class ParamOwner;

// The offline settings as the window offers them: kept when the panel
// links (what was prepared without the unit), measured again from each
// image the unit sends, counted on the status line, and sent by the menu
// item "Send offline settings to the unit…" from a box that says how many
// values it sends and how long that takes, lists them by channel with a
// tick box each, and offers Send, Discard and Cancel. The push runs on the
// paced engine, whose progress and Cancel the status line shows.
class OfflineBar : public QObject {
    Q_OBJECT
public:
    // report: puts a text on the status line. control: what an undo of a
    // push shows. The menu item is added to menu.
    OfflineBar(ParamOwner& owner, LinkSession& session, Notifier& notifier, QMenu& menu, QWidget* control,
               std::function<void(const QString&)> report, QObject* parent = nullptr);

    OfflineSettings* settings() const { return offline_; }
    // Enabled while linked with offline settings that differ from the unit's.
    QAction* menuSendOffline() const { return menuSendOffline_; }
    void menuSendOffline_Click();

private:
    void linkStateChanged(LinkState state);
    // The status line and the menu item after the unit's settings or the
    // offline ones changed.
    void showDifferences();

    LinkSession& session_;
    Notifier& notifier_;
    std::function<void(const QString&)> report_;
    OfflineSettings* offline_;
    QAction* menuSendOffline_;
    LinkState linkState_ = LinkState::Idle;
    // The count the status line last gave, so that an edit that changes
    // it (a live edit of a prepared value) gives it again.
    int reported_ = -1;
};

} // namespace qr
