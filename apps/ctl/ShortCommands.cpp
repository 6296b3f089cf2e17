#include "apps/ctl/ShortCommands.h"

#include "apps/ctl/UnitConversation.h"
#include "apps/ctl/BackupCommands.h"
#include "apps/ctl/CommandIo.h"
#include "core/protocol/Catalogue.h"

#include <QSaveFile>

#include <unistd.h>

namespace qr {

ShortCommands::ShortCommands(const ctl::Target& target, int timeoutMs, QObject* parent)
    : QObject(parent), unit_(std::make_unique<UnitConversation>(target, timeoutMs)) {
    connect(unit_.get(), &UnitConversation::finished, this, [this](int code, const QString& message) {
        out_.reset(); // an uncommitted output is discarded; the old file stays
        emit finished(code, message);
    });
}

ShortCommands::~ShortCommands() = default;

void ShortCommands::probe() {
    unit_->start([this] { unit_->succeed(QStringLiteral("unit answered")); });
}

void ShortCommands::fetch(int memory, const QString& outFile, ImageEncoder encode) {
    // The output is opened before the unit is asked anything, so a recall
    // never happens for an image that could not be saved. The new bytes go
    // to a temporary file that replaces the old one only once all is on disk.
    out_ = std::make_unique<QSaveFile>(outFile);
    if (!out_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        unit_->finish(2, QStringLiteral("cannot write %1: %2").arg(outFile, ctl::fileErrorText(*out_, 0)));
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
        unit_->start([this, save] {
            unit_->read(kCurrentSettings, [this, save](const QByteArray& image) {
                const auto [code, message] = save(image);
                unit_->finish(code, message);
            });
        });
        return;
    }
    unit_->start([this, memory, save] {
        unit_->read(kCurrentSettings, [this, memory, save](const QByteArray& before) {
            unit_->read(memory, [this, before, save](const QByteArray& image) {
                // The unit runs the memory now; it goes back whether the
                // file could be written or not.
                const auto saved = save(image);
                ctl::putBack(*unit_, image, before, [this, saved] {
                    unit_->finish(saved.first, saved.first == 0 ? saved.second + QStringLiteral("; put the unit back")
                                                                  : saved.second);
                });
            });
        });
    });
}

void ShortCommands::recall(int memory) {
    unit_->start([this, memory] {
        unit_->read(memory, [this, memory](const QByteArray&) {
            unit_->succeed(QStringLiteral("recalled mode %1").arg(memory + 1));
        });
    });
}

void ShortCommands::store(int memory, const QByteArray& image) {
    unit_->start([this, memory, image] {
        unit_->store(memory, image, [this] { unit_->succeed(QStringLiteral("stored")); });
    });
}

void ShortCommands::storeOver(int memory, ImageEditor edit) {
    unit_->start([this, memory, edit] {
        unit_->read(kCurrentSettings, [this, memory, edit](const QByteArray& current) {
            QString error;
            const auto edited = edit(current, &error);
            if (!edited || edited->size() != qsizetype(kDeviceImageSize)) {
                unit_->finish(2, error);
                return;
            }
            unit_->store(memory, *edited, [this] { unit_->succeed(QStringLiteral("stored")); });
        });
    });
}

void ShortCommands::send(const QByteArray& packet) {
    // The probe after the packet: its answer shows the unit has read
    // everything before it.
    unit_->start([this, packet] {
        unit_->sendPaced({packet}, 0, [this] { unit_->succeed(QStringLiteral("sent")); });
    });
}

} // namespace qr
