#pragma once

#include "apps/ctl/CtlArgs.h"
#include "core/protocol/ImageExchange.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace qr {

class Transport;

// A conversation with a unit for qr5530ctl: one connection through the
// link's transports, then a chain of steps, each handing on to the next
// when the unit has answered. Any failure ends the chain with exit 1;
// nothing that follows it runs. The images, stores and their time-outs are
// the image exchange's; the time-outs tick on this conversation's timer.
class UnitConversation : public QObject, private ImageExchange::Port, private ImageExchange::Listener {
    Q_OBJECT
public:
    UnitConversation(const ctl::Target& target, int timeoutMs, QObject* parent = nullptr);
    ~UnitConversation() override;

    // Opens the target and checks the link.
    void start(std::function<void()> then);
    // Image request r (0..9 recalls a memory, 20 the current settings); the
    // 826 checked bytes. Over serial the image is read twice and must agree:
    // a late reply to an earlier request looks like any other image.
    void read(int r, std::function<void(const QByteArray&)> then);
    // Bulk write of an 826-byte image into memory m (0..9), acknowledged.
    void store(int m, const QByteArray& image, std::function<void()> then);
    // Framed command packets, one per intervalMs, then a link probe whose
    // answer shows the unit has read them all.
    void sendPaced(const QList<QByteArray>& packets, int intervalMs, std::function<void()> then);

    void fail(const QString& message) { finish(1, message); }
    void succeed(const QString& message) { finish(0, message); }
    // Ends with any exit status (2 for an output that cannot be written).
    void finish(int code, const QString& message);
    bool done() const { return done_; }
    bool serial() const { return target_.kind == LinkTarget::Kind::Serial; }

signals:
    void finished(int exitCode, const QString& message);

private:
    enum class Step { Idle, Connecting, Probing, Requesting, Storing, Pacing };

    void write(const QByteArray& bytes);
    void arm(WaitAction action, const QString& timeoutMessage);
    void probe(std::function<void()> then);
    void requestOnce(int r, std::function<void(const QByteArray&)> then);
    // The unit answered the step: the chain goes on with next_.
    void handOn();
    void paceNext();
    void onOpened();
    void onLost();

    // ImageExchange::Port
    void discardInput() override;
    bool sendPacket(Payload p) override;
    bool sendFrame(std::span<const std::uint8_t> frame) override;
    // ImageExchange::Listener
    void onLinkAnswer() override;
    void onImage(DeviceImageView image) override;
    void onImageDone() override;
    void onChecksumError(int received, int computed) override;
    void onStoreAcknowledged() override;
    void onTimedOut(WaitAction action) override;

    ctl::Target target_;
    int timeoutMs_;
    Transport* transport_ = nullptr;
    ImageExchange exchange_;
    QTimer* timer_;
    QTimer* pacer_;
    QString timeoutMessage_;
    QString lostDetail_;
    Step step_ = Step::Idle;
    bool done_ = false;

    std::function<void()> next_;
    std::function<void(const QByteArray&)> onImage_;
    QByteArray image_;
    QList<QByteArray> pending_;
};

} // namespace qr
