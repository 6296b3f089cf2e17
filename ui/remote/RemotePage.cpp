#include "ui/remote/RemotePage.h"

#include "remote/RemoteModel.h"
#include "remote/RemoteServer.h"
#include "ui/remote/RemoteDialog.h"

namespace qr {

RemotePage::RemotePage(std::unique_ptr<RemoteModel> model, QWidget* window)
    : QObject(window), model_(std::move(model)), window_(window) {}

RemotePage::~RemotePage() { server_.reset(); }

bool RemotePage::start(const RemoteEndpoint& endpoint, QString* error) {
    stop();
    auto server = std::make_unique<RemoteServer>(*model_);
    if (!server->start(endpoint, error))
        return false;
    server_ = std::move(server);
    last_ = server_->endpoint();
    emit runningChanged(true);
    return true;
}

void RemotePage::stop() {
    if (!server_)
        return;
    server_.reset();
    emit runningChanged(false);
}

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
