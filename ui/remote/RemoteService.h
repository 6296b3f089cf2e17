#pragma once

#include "remote/RemoteEndpoint.h"

#include <QObject>

#include <memory>

namespace qr {

class RemoteModel;
class RemoteServer;

// The remote page's server, off until started, each start with a new
// pairing code; the server lives only while it runs, so nothing listens and
// nothing is compared while it is off.
class RemoteService : public QObject {
    Q_OBJECT
public:
    // The service owns its model, which outlives the server.
    RemoteService(std::unique_ptr<RemoteModel> model, QObject* parent);
    ~RemoteService() override;

    bool start(const RemoteEndpoint& endpoint, QString* error);
    void stop();
    bool running() const { return server_ != nullptr; }
    // Null while the page is off.
    RemoteServer* server() const { return server_.get(); }
    RemoteModel& model() const { return *model_; }
    // The last endpoint started, for the dialog to offer again.
    const RemoteEndpoint& lastEndpoint() const { return last_; }

signals:
    void runningChanged(bool running);

private:
    std::unique_ptr<RemoteModel> model_;
    std::unique_ptr<RemoteServer> server_;
    RemoteEndpoint last_;
};

} // namespace qr
