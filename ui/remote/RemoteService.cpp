/*
 * Owns the model for the service's whole life and a server only while it runs. start always stops
 * first, so every start builds a fresh RemoteServer.
 */
#include "ui/remote/RemoteService.h"

#include "remote/RemoteModel.h"
#include "remote/RemoteServer.h"

namespace qr {

RemoteService::RemoteService(std::unique_ptr<RemoteModel> model, QObject* parent)
    : QObject(parent), model_(std::move(model)) {}

RemoteService::~RemoteService() { server_.reset(); }

bool RemoteService::start(const RemoteEndpoint& endpoint, QString* error) {
    stop();
    auto server = std::make_unique<RemoteServer>(*model_);
    // On failure the new server is discarded and the service stays off, because stop already ran.
    if (!server->start(endpoint, error))
        return false;
    server_ = std::move(server);
    last_ = server_->endpoint();
    emit runningChanged(true);
    return true;
}

void RemoteService::stop() {
    if (!server_)
        return;
    server_.reset();
    emit runningChanged(false);
}

} // namespace qr
