#pragma once

#include "apps/ctl/CtlArgs.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSaveFile;

namespace qr {

class UnitConversation;

namespace ctl {
class PutBackGuard;
class SignalWatch;
} // namespace ctl

// The short commands of qr5530ctl (probe, fetch, store, recall, send), each
// one chain of steps of a conversation with the unit.
class ShortCommands : public QObject {
    Q_OBJECT
public:
    enum class Exit { Ok = 0, UnitFailed = 1, Usage = 2 };

    ShortCommands(const ctl::Target& target, int timeoutMs, ctl::SignalWatch& watch, QObject* parent = nullptr);
    ~ShortCommands() override;

    // Each starts the conversation; finished() reports the end.
    void probe();
    // How a fetched image is written to its file; the raw bytes without one.
    using ImageEncoder = std::function<QByteArray(const QByteArray& image)>;
    // Turns the unit's current image into the one to store, or gives why not.
    using ImageEditor = std::function<std::optional<QByteArray>(const QByteArray& current, QString* error)>;

    // memory -1: current settings. A memory is read by recalling it; the
    // unit is then put back to the settings it ran before. outFile "-" is
    // standard output.
    void fetch(int memory, const QString& outFile, ImageEncoder encode = {});
    void store(int memory, const QByteArray& image);
    // Fetches the current settings, edits them and stores the result.
    void storeOver(int memory, ImageEditor edit);
    void recall(int memory);
    void send(const QByteArray& packet);

signals:
    void finished(int exitCode, const QString& message);

private:
    // The exit status and what to say once the fetched image is written.
    std::pair<int, QString> save(const QString& outFile, const QByteArray& bytes);
    void fetchMemory(int memory, const QString& outFile, const ImageEncoder& encode);

    std::unique_ptr<UnitConversation> unit_;
    std::unique_ptr<ctl::PutBackGuard> guard_;
    std::unique_ptr<QSaveFile> out_;
};

} // namespace qr
