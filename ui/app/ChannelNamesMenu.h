#pragma once

#include "store/MemoryNames.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

namespace qr {

class ChannelStripPanel;
class Notifier;

// The names the user gives the unit's channels ("Sub L"), set in the window:
// "Channel names…" in the menu asks for all sixteen, a channel button's
// context menu for its own. They are kept in the same store, per unit, as
// qr5530ctl channels keeps them, and shown on the channel panels' buttons
// and in their copy lists.
class ChannelNamesMenu : public QObject {
    Q_OBJECT
public:
    // unit: the unit whose names apply now; report puts a text on the
    // status line. Without names nothing is kept and the menu item is off.
    ChannelNamesMenu(MemoryNames* names, std::function<MemoryNames::Unit()> unit, Notifier& notifier,
                     ChannelStripPanel& inputs, ChannelStripPanel& outputs, QMenu& menu,
                     std::function<void(const QString&)> report, QObject* parent);

    QAction* menuChannelNames() const { return menuChannelNames_; }
    // The context menu item of channel c's button (0..7 inputs, 8..15 outputs).
    QAction* nameAction(int c) const { return nameActions_.value(c); }

    // Asks for every channel's name and keeps the ones changed.
    void menuChannelNames_Click();
    // Asks for channel c's name alone.
    void nameChannel(int c);
    // Shows the names the store holds now for the unit (another unit,
    // or names another program saved).
    void refresh();
    // The names shown now, IN1..IN8 then OUT1..OUT8.
    const MemoryNames::Channels& shown() const { return shown_; }

signals:
    // The names shown changed.
    void changed();

protected:
    // A channel panel coming into view shows the names saved meanwhile.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Asks for the given channels' names and keeps those the user changed.
    void ask(const QString& text, const QList<int>& channels);
    bool known() const;

    MemoryNames* names_;
    std::function<MemoryNames::Unit()> unit_;
    Notifier& notifier_;
    ChannelStripPanel& inputs_;
    ChannelStripPanel& outputs_;
    std::function<void(const QString&)> report_;
    QAction* menuChannelNames_;
    QList<QAction*> nameActions_;
    MemoryNames::Channels shown_{};
};

} // namespace qr
