#pragma once

#include "remote/RemoteEndpoint.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace qr {

class RemoteDialog;
class RemoteModel;
class RemoteServer;

// The window's remote page: off until started (by --remote or from the
// "Remote page…" dialog), each start with a new pairing code; the server
// lives only while it runs, so nothing listens and nothing is compared
// while it is off.
class RemotePage : public QObject {
    Q_OBJECT
public:
    // The page owns its model, which outlives the server.
    RemotePage(std::unique_ptr<RemoteModel> model, QWidget* window);
    ~RemotePage() override;

    bool start(const RemoteEndpoint& endpoint, QString* error);
    void stop();
    bool running() const { return server_ != nullptr; }
    // Null while the page is off.
    RemoteServer* server() const { return server_.get(); }
    RemoteModel& model() const { return *model_; }
    // The last endpoint started, for the dialog to offer again.
    const RemoteEndpoint& lastEndpoint() const { return last_; }

    // The dialog with the address, its QR code, the pairing code and the
    // pages connected; made on first use, shown without blocking the window.
    RemoteDialog* showDialog();
    RemoteDialog* dialog() const;

signals:
    void runningChanged(bool running);

private:
    std::unique_ptr<RemoteModel> model_;
    QWidget* window_;
    std::unique_ptr<RemoteServer> server_;
    RemoteEndpoint last_;
    QPointer<RemoteDialog> dialog_;
};

} // namespace qr
