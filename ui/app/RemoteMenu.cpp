/*
 * Makes a RemotePage that owns a WindowRemoteModel built from the given window parts, and adds a
 * menu action that opens the page's dialog.
 */
#include "ui/app/RemoteMenu.h"

#include "ui/remote/RemotePage.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <memory>
#include <utility>

namespace qr {

RemoteMenu::RemoteMenu(WindowRemoteModel::Window window, LinkSession& session, const EqBypass& bypass,
                       MemoryNames* names, std::function<MemoryNames::Unit()> unit, QMenu& menu, QWidget* parent)
    : QObject(parent),
      page_(new RemotePage(
          std::make_unique<WindowRemoteModel>(window, session, bypass, names, std::move(unit)), parent)) {
    // The action is connected to page_, so each time it is triggered it calls showDialog on that
    // page.
    menuRemote_ = menu.addAction(tr("Remote page…"), page_, &RemotePage::showDialog);
    menuRemote_->setObjectName(QStringLiteral("menuRemote"));
}

} // namespace qr
