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
// when the unit has answered. The images, stores and their time-outs are
// the image exchange's.
//
// --timeout is a silence timer: a wait fails when nothing has arrived for
// that long, so a slow but live line is waited for; no wait lasts longer
// than ten times --timeout in all.
//
// A failure ends the chain with exit 1 and nothing that follows it runs,
// unless a failure handler takes it over (a command that has recalled a
// memory puts the unit back first).
class UnitConversation : public QObject, private ImageExchange::Port, private ImageExchange::Listener {
    Q_OBJECT
public:
    enum class Failure {
        Lost,    // the connection closed or the device went away, or it could not be opened
        Timeout, // the unit fell silent, or answered too slowly in all
        Refused, // an answer that cannot be taken, or a step the command refuses
    };
    // Sees a failure before it ends the conversation; true when it takes
    // the conversation over (the chain then goes on as the handler says).
    using FailureHandler = std::function<bool(Failure kind, const QString& message)>;
    // Asked each time a step is about to hand on to the next; true stops
    // the chain there, the caller having taken over.
    using StepGate = std::function<bool()>;
    // Told after each paced packet has left: how many of how many.
    using PaceProgress = std::function<void(int sent, int total)>;

    UnitConversation(const ctl::Target& target, int timeoutMs, QObject* parent = nullptr);
    ~UnitConversation() override;

    void setFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }
    void setStepGate(StepGate gate) { gate_ = std::move(gate); }

    // Opens the target and checks the link.
    void start(std::function<void()> then);
    // Closes the link and opens it again, as start() does: once, after the
    // connection was lost.
    void reopen(std::function<void()> then);
    // The link probe; its answer also shows that the unit has answered
    // everything asked before it.
    void probe(std::function<void()> then);
    // Image request r (0..9 recalls a memory, 20 the current settings); the
    // 826 checked bytes. Over serial the image is read twice and must agree:
    // a late reply to an earlier request looks like any other image.
    void read(int r, std::function<void(const QByteArray&)> then);
    // Bulk write of an 826-byte image into memory m (0..9), acknowledged.
    void store(int m, const QByteArray& image, std::function<void()> then);
    // Framed command packets, one per intervalMs, then a link probe whose
    // answer shows the unit has read them all.
    void sendPaced(const QList<QByteArray>& packets, int intervalMs, std::function<void()> then,
                   PaceProgress progress = {});
    // Drops the step under way: nothing that was to follow it runs, and a
    // late answer to it is not taken for the next step's.
    void abandon();

    // A failure of the kind the unit's answers make (the handler may take
    // it over).
    void fail(const QString& message) { fail(Failure::Refused, message); }
    void fail(Failure kind, const QString& message);
    void succeed(const QString& message) { finish(0, message); }
    // Ends with any exit status (2 for an output that cannot be written).
    void finish(int code, const QString& message);
    bool done() const { return done_; }
    bool serial() const { return target_.kind == LinkTarget::Kind::Serial; }
    const ctl::Target& target() const { return target_; }
    int timeoutMs() const { return timeoutMs_; }

signals:
    void finished(int exitCode, const QString& message);

private:
    enum class Step { Idle, Connecting, Probing, Requesting, Storing, Pacing };

    void open();
    void write(const QByteArray& bytes);
    // A wait for the unit: what it waits for names the failure ("the unit
    // did not send memory mode 4").
    void arm(WaitAction action, const QString& what);
    void requestOnce(int r, std::function<void(const QByteArray&)> then);
    // The unit answered the step: the chain goes on with then.
    void handOn(std::function<void()> then);
    bool gateCloses();
    void paceNext();
    void onOpened();
    void onLost();
    void onSilence();
    void onBytes(const QByteArray& bytes);
    void stopWaiting();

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
    QTimer* silence_;
    QTimer* overall_;
    QTimer* pacer_;
    QString waitingFor_;
    QString lostDetail_;
    Step step_ = Step::Idle;
    bool done_ = false;
    FailureHandler onFailure_;
    StepGate gate_;

    std::function<void()> next_;
    std::function<void(const QByteArray&)> onImage_;
    QByteArray image_;
    QList<QByteArray> pending_;
    int paced_ = 0;
    int paceTotal_ = 0;
    PaceProgress paceProgress_;
};

} // namespace qr
