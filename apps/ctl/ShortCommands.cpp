#include "apps/ctl/ShortCommands.h"

#include "apps/ctl/CommandIo.h"
#include "apps/ctl/PutBackGuard.h"
#include "apps/ctl/UnitConversation.h"
#include "core/protocol/Catalogue.h"

#include <QSaveFile>

#include <unistd.h>

namespace qr {

ShortCommands::ShortCommands(const ctl::Target& target, int timeoutMs, ctl::SignalWatch& watch, QObject* parent)
    : QObject(parent), unit_(std::make_unique<UnitConversation>(target, timeoutMs)),
      guard_(std::make_unique<ctl::PutBackGuard>(*unit_, watch)) {
    connect(unit_.get(), &UnitConversation::finished, this, [this](int code, const QString& message) {
        out_.reset(); // an uncommitted output is discarded; the old file stays
        emit finished(code, message);
    });
}

ShortCommands::~ShortCommands() {
    guard_.reset();
}

void ShortCommands::probe() {
    unit_->start([this] { unit_->succeed(QStringLiteral("unit answered")); });
}

std::pair<int, QString> ShortCommands::save(const QString& outFile, const QByteArray& bytes) {
    if (!out_) {
        if (!ctl::writeStdout(bytes))
            return {2, QStringLiteral("cannot write to standard output")};
        std::fprintf(stderr, "wrote %lld bytes to standard output\n", static_cast<long long>(bytes.size()));
        return {0, QString()};
    }
    QSaveFile& file = *out_;
    const bool ok = file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError &&
                    ::fsync(file.handle()) == 0 && file.commit();
    if (!ok)
        return {2, QStringLiteral("cannot write %1: %2").arg(outFile, ctl::fileErrorText(file, bytes.size()))};
    return {0, QStringLiteral("saved %1 bytes to %2").arg(bytes.size()).arg(outFile)};
}

void ShortCommands::fetch(int memory, const QString& outFile, ImageEncoder encode) {
    // The output is checked and opened before the unit is asked anything,
    // so a recall never happens for an image that could not be saved. The
    // new bytes go to a temporary file that replaces the old one only once
    // all is on disk; a device or FIFO is never replaced.
    QString error;
    if (!ctl::outputAllowed(outFile, &error)) {
        unit_->finish(2, error);
        return;
    }
    if (outFile != QLatin1String("-")) {
        out_ = std::make_unique<QSaveFile>(outFile);
        if (!out_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            unit_->finish(2, QStringLiteral("cannot write %1: %2").arg(outFile, ctl::fileErrorText(*out_, 0)));
            return;
        }
    } else {
        ctl::keepStdoutForData();
    }
    if (memory >= 0) {
        fetchMemory(memory, outFile, encode);
        return;
    }
    unit_->start([this, outFile, encode] {
        unit_->read(kCurrentSettings, [this, outFile, encode](const QByteArray& image) {
            const auto [code, message] = save(outFile, encode ? encode(image) : image);
            unit_->finish(code, message);
        });
    });
}

void ShortCommands::fetchMemory(int memory, const QString& outFile, const ImageEncoder& encode) {
    unit_->start([this, memory, outFile, encode] {
        unit_->read(kCurrentSettings, [this, memory, outFile, encode](const QByteArray& before) {
            QString error;
            if (!guard_->keep(before, &error)) {
                unit_->finish(2, error);
                return;
            }
            guard_->recalling(memory);
            unit_->read(memory, [this, before, outFile, encode](const QByteArray& image) {
                // The unit runs the memory now; it goes back whether the
                // file could be written or not.
                const auto saved = save(outFile, encode ? encode(image) : image);
                guard_->putBack(image, before, [this, saved] {
                    const QString done = QStringLiteral("put the unit back");
                    guard_->finish(saved.first, saved.second.isEmpty() ? done : saved.second + QStringLiteral("; ") + done);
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
