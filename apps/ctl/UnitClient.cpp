#include "apps/ctl/UnitClient.h"

#include "apps/ctl/InstallerClient.h"
#include "apps/ctl/InstallerCommands.h"
#include "core/protocol/Catalogue.h"

#include <QSaveFile>

#include <unistd.h>

namespace qr {

UnitClient::UnitClient(const ctl::Target& target, int timeoutMs, QObject* parent)
    : QObject(parent), client_(std::make_unique<InstallerClient>(target, timeoutMs)) {
    connect(client_.get(), &InstallerClient::finished, this, [this](int code, const QString& message) {
        out_.reset(); // an uncommitted output is discarded; the old file stays
        emit finished(code, message);
    });
}

UnitClient::~UnitClient() = default;

void UnitClient::probe() {
    client_->start([this] { client_->succeed(QStringLiteral("unit answered")); });
}

void UnitClient::fetch(int memory, const QString& outFile, ImageEncoder encode) {
    // The output is opened before the unit is asked anything, so a recall
    // never happens for an image that could not be saved. The new bytes go
    // to a temporary file that replaces the old one only once all is on disk.
    out_ = std::make_unique<QSaveFile>(outFile);
    if (!out_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        client_->finish(2, QStringLiteral("cannot write %1: %2").arg(outFile, ctl::fileErrorText(*out_, 0)));
        return;
    }
    // The exit status and what to say: 0 when the file holds the image.
    const auto save = [this, outFile, encode](const QByteArray& raw) -> std::pair<int, QString> {
        QSaveFile& file = *out_;
        const QByteArray bytes = encode ? encode(raw) : raw;
        const bool ok = file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError &&
                        ::fsync(file.handle()) == 0 && file.commit();
        if (!ok)
            return {2, QStringLiteral("cannot write %1: %2").arg(outFile, ctl::fileErrorText(file, bytes.size()))};
        return {0, QStringLiteral("saved %1 bytes to %2").arg(bytes.size()).arg(outFile)};
    };
    if (memory < 0) {
        client_->start([this, save] {
            client_->read(kCurrentSettings, [this, save](const QByteArray& image) {
                const auto [code, message] = save(image);
                client_->finish(code, message);
            });
        });
        return;
    }
    client_->start([this, memory, save] {
        client_->read(kCurrentSettings, [this, memory, save](const QByteArray& before) {
            client_->read(memory, [this, before, save](const QByteArray& image) {
                // The unit runs the memory now; it goes back whether the
                // file could be written or not.
                const auto saved = save(image);
                ctl::putBack(*client_, image, before, [this, saved] {
                    client_->finish(saved.first, saved.first == 0 ? saved.second + QStringLiteral("; put the unit back")
                                                                  : saved.second);
                });
            });
        });
    });
}

void UnitClient::recall(int memory) {
    client_->start([this, memory] {
        client_->read(memory, [this, memory](const QByteArray&) {
            client_->succeed(QStringLiteral("recalled mode %1").arg(memory + 1));
        });
    });
}

void UnitClient::store(int memory, const QByteArray& image) {
    client_->start([this, memory, image] {
        client_->store(memory, image, [this] { client_->succeed(QStringLiteral("stored")); });
    });
}

void UnitClient::storeOver(int memory, ImageEditor edit) {
    client_->start([this, memory, edit] {
        client_->read(kCurrentSettings, [this, memory, edit](const QByteArray& current) {
            QString error;
            const auto edited = edit(current, &error);
            if (!edited || edited->size() != qsizetype(kDeviceImageSize)) {
                client_->finish(2, error);
                return;
            }
            client_->store(memory, *edited, [this] { client_->succeed(QStringLiteral("stored")); });
        });
    });
}

void UnitClient::send(const QByteArray& packet) {
    // The probe after the packet: its answer shows the unit has read
    // everything before it.
    client_->start([this, packet] {
        client_->sendPaced({packet}, 0, [this] { client_->succeed(QStringLiteral("sent")); });
    });
}

} // namespace qr
