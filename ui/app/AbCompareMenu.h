#pragma once

#include "store/MemoryNames.h"
#include "ui/app/PanelTabs.h"
#include "ui/compare/AbCompare.h"
#include "ui/compare/AbDialog.h"

#include <QObject>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace qr {

class LinkSession;
class ParamOwner;

// The window's A/B compare: the dialog and the switch in the menu (the
// switch also on Ctrl+B from anywhere in the window), and the way a
// switch's image is taken: the panel the user works on stays, and no box
// opens.
class AbCompareMenu : public QObject {
    Q_OBJECT
public:
    struct Host {
        // The unit is linked and the window waits for nothing.
        std::function<bool()> canSwitch;
        // The unit whose memory and channel names apply.
        std::function<MemoryNames::Unit()> unit;
        // Stores the current settings into a memory after the store's
        // question with an extra line; false when the user said no.
        std::function<bool(int m, const QString& line)> storeInto;
        // Opens a tab as its click does.
        std::function<void(PanelTabs::Index)> openTab;
        // Puts a text on the status line.
        std::function<void(const QString&)> report;
    };

    AbCompareMenu(LinkSession& session, ParamOwner& owner, const PanelTabs& tabs, MemoryNames* names,
                  QMenu& menu, QWidget* window, Host host);

    AbCompare* compare() const { return ab_; }
    AbDialog* dialog() const { return dialog_; }
    QAction* menuAbCompare() const { return menuAbCompare_; }
    QAction* menuAbSwitch() const { return menuAbSwitch_; }

    // Asked before the window takes a received image: true when a switch
    // waits for it. The window then leaves its panels as they are, and the
    // panel shown now is opened again once the image is in.
    bool takesImage();
    // Whether the box of the image just received stays closed; asked once
    // per image.
    bool quietBox() { return ab_->quietBox(); }

private:
    const PanelTabs& tabs_;
    Host host_;
    AbCompare* ab_;
    AbDialog* dialog_;
    QAction* menuAbCompare_;
    QAction* menuAbSwitch_;
    std::optional<PanelTabs::Index> shown_;
};

} // namespace qr
