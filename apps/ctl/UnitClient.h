#pragma once

#include "apps/ctl/CtlArgs.h"
#include "core/protocol/ReceiveParser.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSaveFile;
class QTimer;

namespace qr {

namespace ctl {
class CtlChannel;
}

// One short conversation with a unit for the command-line tool: open the
// target, run the steps of one command, report how it ended. Driven by
// events and a time-out, never by blocking waits.
class UnitClient : public QObject, private ReceiveParser::Listener {
    Q_OBJECT
public:
    enum class Exit { Ok = 0, UnitFailed = 1, Usage = 2 };

    UnitClient(const ctl::Target& target, int timeoutMs, QObject* parent = nullptr);
    ~UnitClient() override;

    // Each starts the conversation; finished() reports the end.
    void probe();
    // How a fetched image is written to its file; the raw bytes without one.
    using ImageEncoder = std::function<QByteArray(const QByteArray& image)>;
    // Turns the unit's current image into the one to store, or gives why not.
    using ImageEditor = std::function<std::optional<QByteArray>(const QByteArray& current, QString* error)>;

    void fetch(int memory, const QString& outFile, ImageEncoder encode = {}); // memory -1: current settings
    void store(int memory, const QByteArray& image);
    // Fetches the current settings, edits them and stores the result.
    void storeOver(int memory, ImageEditor edit);
    void recall(int memory);
    void send(const QByteArray& packet);

signals:
    void finished(int exitCode, const QString& message);

private:
    enum class Step { Idle, Connecting, Probing, Requesting, StoringA, StoringB, Sending };

    void open(std::function<void()> then);
    void linkThen(std::function<void()> then);
    void request(int r);
    void startStore(std::uint8_t memory, const QByteArray& image);
    // Starts one exchange: stale input gone, parser reset, then the bytes.
    void exchange(const QByteArray& bytes);
    void finish(Exit code, const QString& message);
    void write(const QByteArray& bytes);
    void onBytes(const QByteArray& bytes);
    void arm(const QString& timeoutMessage);

    void onLinkAnswer() override;
    void onPartATaken() override;
    void onStoreAck() override;
    void onImage(RxImageView image) override;

    ctl::Target target_;
    bool tcp_ = false;
    int timeoutMs_;
    ctl::CtlChannel* channel_ = nullptr;
    ReceiveParser parser_;
    QTimer* timer_;
    QString timeoutMessage_;
    Step step_ = Step::Idle;
    bool done_ = false;

    std::function<void()> afterLink_;
    std::function<void(RxImageView)> onImage_;
    QByteArray frameB_;
    std::unique_ptr<QSaveFile> out_;
};

} // namespace qr
