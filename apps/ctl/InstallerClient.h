#pragma once

#include "apps/ctl/CtlArgs.h"
#include "core/protocol/ReceiveParser.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace qr {

namespace ctl {
class CtlChannel;
}

// A longer conversation with a unit for the installer commands (backup,
// restore, curve): one connection, then a chain of steps, each handing on
// to the next when the unit has answered. Any failure ends the chain with
// exit 1; nothing that follows it runs.
class InstallerClient : public QObject, private ReceiveParser::Listener {
    Q_OBJECT
public:
    InstallerClient(const ctl::Target& target, int timeoutMs, QObject* parent = nullptr);
    ~InstallerClient() override;

    // Opens the target and checks the link.
    void start(std::function<void()> then);
    // Image request r (0..9 recalls a memory, 20 the current settings); the
    // 826 checked bytes.
    void read(int r, std::function<void(const QByteArray&)> then);
    // Bulk write of an 826-byte image into memory m (0..9), acknowledged.
    void store(int m, const QByteArray& image, std::function<void()> then);
    // Framed command packets, one per intervalMs, then a link probe whose
    // answer shows the unit has read them all.
    void sendPaced(const QList<QByteArray>& packets, int intervalMs, std::function<void()> then);

    void fail(const QString& message) { finish(1, message); }
    void succeed(const QString& message) { finish(0, message); }
    bool done() const { return done_; }

signals:
    void finished(int exitCode, const QString& message);

private:
    enum class Step { Idle, Probing, Requesting, StoringA, StoringB, Pacing };

    void finish(int code, const QString& message);
    void write(const QByteArray& bytes);
    void arm(const QString& timeoutMessage);
    void probe(std::function<void()> then);
    // The unit answered the step: the chain goes on with next_.
    void handOn();
    void paceNext();

    void onLinkAnswer() override;
    void onPartATaken() override;
    void onStoreAck() override;
    void onImage(RxImageView image) override;

    ctl::Target target_;
    bool tcp_;
    int timeoutMs_;
    ctl::CtlChannel* channel_ = nullptr;
    ReceiveParser parser_;
    QTimer* timer_;
    QTimer* pacer_;
    QString timeoutMessage_;
    Step step_ = Step::Idle;
    bool done_ = false;

    std::function<void()> next_;
    std::function<void(const QByteArray&)> onImage_;
    QByteArray frameB_;
    QList<QByteArray> pending_;
};

} // namespace qr
