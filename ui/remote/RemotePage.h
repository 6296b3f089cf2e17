#pragma once

#include "ui/remote/RemoteService.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace qr {

class RemoteDialog;

// The window's remote page: the service, started by --remote or from the
// "Remote page…" dialog, and that dialog.
class RemotePage : public RemoteService {
    Q_OBJECT
public:
    RemotePage(std::unique_ptr<RemoteModel> model, QWidget* window);

    // The dialog with the address, its QR code, the pairing code and the
    // pages connected; made on first use, shown without blocking the window.
    RemoteDialog* showDialog();
    RemoteDialog* dialog() const;

private:
    QWidget* window_;
    QPointer<RemoteDialog> dialog_;
};

} // namespace qr
