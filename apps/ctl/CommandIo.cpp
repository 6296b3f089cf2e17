/*
 * Shared console and file helpers for the commands. say, complain, usage and refuse route
 * messages, the latter two returning kUsage, and a file-level flag moves say to standard error
 * once standard output carries data. The image helpers convert between raw bytes, ParameterImage
 * and total-preset text. writeAll writes every file in full before committing any. runConversation
 * blocks in a local event loop until the conversation's finished signal.
 */
#include "apps/ctl/CommandIo.h"

#include "apps/ctl/PresetCommands.h"
#include "link/Bytes.h"
#include "apps/ctl/UnitConversation.h"
#include "core/presets/TotalPreset.h"
#include "store/MemoryNames.h"
#include "store/UnitLock.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace qr::ctl {

namespace {
// Set once by keepStdoutForData and never cleared.
bool stdoutForData = false;
} // namespace

void say(const QString& text) { std::fprintf(stdoutForData ? stderr : stdout, "%s\n", qPrintable(text)); }

void keepStdoutForData() { stdoutForData = true; }
void complain(const QString& text) { std::fprintf(stderr, "qr5530ctl: %s\n", qPrintable(text)); }

int usage(const QString& message) {
    std::fprintf(stderr, "qr5530ctl: %s\nTry 'qr5530ctl --help'.\n", qPrintable(message));
    return kUsage;
}

int refuse(const QString& message) {
    complain(message);
    return kUsage;
}

bool outputAllowed(const QString& path, QString* error) {
    if (path == QLatin1String("-"))
        return true;
    // A dangling link fails exists(), which follows the link, but passes isSymLink(), so it is
    // refused below.
    const QFileInfo info(path); // a symbolic link is judged by what it names
    if (!info.exists() && !info.isSymLink())
        return true;
    // An existing regular file, or a link to one, may be replaced.
    if (info.exists() && info.isFile())
        return true;
    *error = QStringLiteral("%1 is not a regular file (a device, FIFO, socket or folder, or a link to nothing); "
                            "nothing was written to it. Give a new file name, or - for standard output")
                 .arg(path);
    return false;
}

bool writeStdout(const QByteArray& data) {
    // A short write or a failed flush counts as failure.
    return std::fwrite(data.constData(), 1, std::size_t(data.size()), stdout) == std::size_t(data.size()) &&
           std::fflush(stdout) == 0;
}

bool lockUnit(UnitLock& lock, const Target& target) {
    const MemoryNames names;
    // The lock keys combine the address with the MAC the names file records for it.
    return lockUnit(lock, QStringLiteral("at ") + target.text, UnitLock::keysOf(target.text, names.macAt(target.text)));
}

bool lockUnit(UnitLock& lock, const QString& unit, const QStringList& keys) {
    if (lock.acquire(keys))
        return true;
    complain(QStringLiteral("the unit %1 is %2; nothing was sent to it. Let that program finish with the unit "
                            "(in the panel: choose NONE and press Link, or close it), then run this again")
                 .arg(unit, lock.refusal()));
    return false;
}

QByteArray bytesOf(const ParameterImage& image) {
    return toByteArray(image.deviceImage());
}

DeviceImageSpan spanOf(const QByteArray& bytes) {
    // The fixed-size first<> requires bytes to hold at least kDeviceImageSize bytes.
    return byteSpan(bytes).first<kDeviceImageSize>();
}

ParameterImage imageOf(const QByteArray& bytes) {
    ParameterImage image;
    image.setDeviceImage(spanOf(bytes));
    return image;
}

QByteArray presetText(const QByteArray& bytes) { return QByteArray::fromStdString(saveTotalPreset(imageOf(bytes))); }

bool loadImage(const QString& path, ParameterImage* image, QString* error) {
    // A link to a device or a FIFO is no image, whatever it reads as.
    const auto read = readRegularFile(path, 4 * 1024 * 1024, error);
    if (!read)
        return false;
    const QByteArray& data = *read;
    // Raw or preset is decided by the file name, so a .bin of the wrong size is refused rather
    // than parsed as a preset.
    if (isRawImageName(path.toStdString())) {
        if (data.size() != qsizetype(kDeviceImageSize)) {
            *error = QStringLiteral("%1 holds %2 bytes; a parameter image has exactly %3")
                         .arg(path).arg(QFileInfo(path).size()).arg(kDeviceImageSize);
            return false;
        }
        *image = imageOf(data);
        return true;
    }
    ParameterImage base;
    // Presets are loaded over the factory defaults, so parameters a preset leaves out keep their
    // default values.
    base.loadFactoryDefaults();
    PresetLoad load = loadTotalPreset(std::string_view(data.constData(), std::size_t(data.size())), base);
    if (!load.recognised) {
        *error = QStringLiteral("%1 is neither an 826-byte .bin image nor a total preset").arg(path);
        return false;
    }
    *image = load.image;
    return true;
}

bool writeAll(const QList<std::pair<QString, QByteArray>>& files, QString* error) {
    // The save files are kept alive until all are written. Returning early destroys the
    // uncommitted ones and discards their contents.
    std::vector<std::unique_ptr<QSaveFile>> saves;
    for (const auto& [path, data] : files) {
        auto f = std::make_unique<QSaveFile>(path);
        // fsync pushes each file's data to disk before any commit replaces an earlier file.
        if (!f->open(QIODevice::WriteOnly) || f->write(data) != data.size() || !f->flush() ||
            ::fsync(f->handle()) != 0) {
            *error = QStringLiteral("cannot write %1: %2").arg(path, fileErrorText(*f, data.size()));
            return false; // the save files discard what they hold
        }
        saves.push_back(std::move(f));
    }
    for (auto& f : saves) {
        if (!f->commit()) {
            *error = QStringLiteral("cannot write %1: %2").arg(f->fileName(), fileErrorText(*f, 0));
            return false;
        }
    }
    return true;
}

QString fileErrorText(const QFileDevice& file, qint64 bytesWanted) {
    // A full file system shows as "Unknown error" in the file's own words.
    const QStorageInfo storage(QFileInfo(file.fileName()).absolutePath());
    // Reports a full disk when free space is under the wanted bytes plus 4096. For example, 826
    // wanted with 2000 free gives "No space left on device".
    if (storage.isValid() && storage.bytesAvailable() < bytesWanted + 4096)
        return QStringLiteral("No space left on device");
    const QString why = file.errorString();
    return why.isEmpty() ? QStringLiteral("Unknown error") : why;
}

int runConversation(UnitConversation& unit, const std::function<void()>& start) {
    // The code stays 1 unless the finished signal arrives.
    int code = 1;
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&unit, &UnitConversation::finished, &loop, [&](int c, const QString& message) {
        code = c;
        finished = true;
        // A failure message goes to standard error. A success message goes through say, and an
        // empty one prints nothing.
        if (c != 0)
            complain(message);
        else if (!message.isEmpty())
            say(message);
        loop.quit();
    });
    start();
    // When start() finishes the conversation synchronously, quit() came before exec(). exec()
    // would then wait for good, so it is skipped.
    if (!finished)
        loop.exec();
    return code;
}

} // namespace qr::ctl
