/*
 * Adds to RemoteService a non-modal RemoteDialog that is made on first use and parented to the
 * window. The QPointer clears itself when that dialog is destroyed, so the next showDialog makes a
 * new one.
 */
#include "ui/remote/RemotePage.h"

#include "remote/RemoteModel.h"
#include "ui/remote/RemoteDialog.h"

namespace qr {

RemotePage::RemotePage(std::unique_ptr<RemoteModel> model, QWidget* window)
    : RemoteService(std::move(model), window), window_(window) {}

RemoteDialog* RemotePage::dialog() const { return dialog_.data(); }

RemoteDialog* RemotePage::showDialog() {
    if (!dialog_)
        dialog_ = new RemoteDialog(*this, window_);
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    return dialog_;
}

} // namespace qr
