/*
 * Builds the window's A/B compare: an AbCompare object, a dialog fed with the current unit's
 * memory and channel names, and two menu actions. The window calls takesImage before it takes a
 * received image. When a switch is pending, takesImage records the tab shown now. The next
 * ParamOwner::replaced then hands the image to the compare object and reopens that tab.
 */
#include "ui/app/AbCompareMenu.h"

#include "ui/editing/ParamOwner.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace qr {

AbCompareMenu::AbCompareMenu(LinkSession& session, ParamOwner& owner, const PanelTabs& tabs, MemoryNames* names,
                             QMenu& menu, QWidget* window, Host host)
    : QObject(window), tabs_(tabs), host_(std::move(host)),
      ab_(new AbCompare(session, owner.image(), host_.canSwitch, this)) {
    AbDialog::Host dialogHost;
    // Without a names store the dialog gets an empty set rather than dereferencing null.
    dialogHost.memoryNames = [this, names] { return names ? names->names(host_.unit()) : MemoryNames::Set{}; };
    dialogHost.channelNames = [this, names] {
        return names ? names->channels(host_.unit()) : MemoryNames::Channels{};
    };
    dialogHost.storeInto = host_.storeInto;
    dialog_ = new AbDialog(*ab_, std::move(dialogHost), window);
    menuAbCompare_ = menu.addAction(tr("A/B compare…"), this, [this] {
        dialog_->refresh();
        dialog_->show();
        dialog_->raise();
    });
    menuAbCompare_->setObjectName(QStringLiteral("menuAbCompare"));
    menuAbSwitch_ = menu.addAction(tr("Switch A/B"), this, [this] { ab_->toggle(); });
    menuAbSwitch_->setObjectName(QStringLiteral("menuAbSwitch"));
    menuAbSwitch_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    menuAbSwitch_->setShortcutContext(Qt::WindowShortcut);
    // The action is also added to the window, so Ctrl+B works while the menu is closed.
    window->addAction(menuAbSwitch_);
    connect(ab_, &AbCompare::switchFailed, this, [this](int m) {
        // m is zero-based; the message counts memories from 1.
        host_.report(tr("Memory %1 did not arrive: A/B stays where it was.").arg(m + 1));
    });
    // After the window has shown the new image (its overview): back to the
    // panel the user was on.
    connect(&owner, &ParamOwner::replaced, this, [this] {
        // shown_ is set only by takesImage when a switch waits, so replacements from presets or
        // plain receives pass by here.
        if (!shown_)
            return;
        ab_->takeImage();
        // exchange clears shown_ before the tab opens, so a later replacement cannot reopen it
        // again.
        host_.openTab(*std::exchange(shown_, std::nullopt));
    });
}

bool AbCompareMenu::takesImage() {
    // Cleared first, so a tab left from an earlier image never survives a call that finds no
    // switch pending.
    shown_.reset();
    if (!ab_->pending())
        return false;
    shown_ = tabs_.shown();
    return true;
}

} // namespace qr
