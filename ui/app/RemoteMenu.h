#pragma once

#include "ui/remote/WindowRemoteModel.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace qr {

class RemotePage;

// "Remote page…" in the window's menu and the page it starts, whose edits
// go through the window's own controls.
class RemoteMenu : public QObject {
    Q_OBJECT
public:
    RemoteMenu(WindowRemoteModel::Window window, LinkSession& session, const EqBypass& bypass,
               MemoryNames* names, std::function<MemoryNames::Unit()> unit, QMenu& menu, QWidget* parent);

    RemotePage* page() const { return page_; }
    QAction* menuRemote() const { return menuRemote_; }

private:
    RemotePage* page_;
    QAction* menuRemote_;
};

} // namespace qr
