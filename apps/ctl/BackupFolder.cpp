/*
 * Fixes the layout of a backup folder and checks it. It names the files, writes sums in the format
 * sha256sum reads, tests that the folder takes a file and has room, and reads files back against
 * SHA256SUMS for a restore. checkedFiles and checkedNames each parse the sums file through
 * listedSums. They then compare each file's lowercase hex SHA-256 with the listed one, failing on
 * the first problem with *error naming the file.
 */
#include "apps/ctl/BackupFolder.h"

#include "apps/ctl/PresetCommands.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/Catalogue.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace qr::ctl::backup {

namespace {

// toHex gives 64 lowercase hex characters, which match listedSums' lowercased entries.
QByteArray sha256(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(); }

// The sums SHA256SUMS lists, by file name.
std::optional<QMap<QString, QByteArray>> listedSums(const QDir& dir, QString* error) {
    const QString sumsPath = dir.filePath(QLatin1String(kSums));
    QString why;
    // The sums file is read only when it is a regular file of at most 1 MiB.
    const auto text = readRegularFile(sumsPath, 1024 * 1024, &why);
    if (!text) {
        *error = QStringLiteral("%1; without it the backup cannot be checked").arg(why);
        return std::nullopt;
    }
    QMap<QString, QByteArray> sums;
    for (QByteArray line : text->split('\n')) {
        // Lines as sha256sum writes them, also with CR LF ends or the '*'
        // of its binary mode.
        if (line.endsWith('\r'))
            line.chop(1);
        // Keeps lines of 64 hex characters, a blank, a blank or '*', then a name from offset 66.
        // The length test rejects empty names and the empty piece after the last newline. Other
        // lines are skipped, and a repeated name keeps its last hash.
        if (line.size() > 66 && line[64] == ' ' && (line[65] == ' ' || line[65] == '*'))
            sums.insert(QString::fromUtf8(line.mid(66)), line.left(64).toLower());
    }
    return sums;
}

} // namespace

// Zero-padded to two digits: index 0 gives "mode01", 9 gives "mode10".
QString modeBase(int m) { return QStringLiteral("mode%1").arg(m + 1, 2, 10, QLatin1Char('0')); }

QStringList fileNames() {
    QStringList names{QStringLiteral("current.bin"), QStringLiteral("current.toa")};
    for (int m = 0; m < kMemories; ++m)
        names << modeBase(m) + QStringLiteral(".bin") << modeBase(m) + QStringLiteral(".toa");
    // The order is the current files, then mode01 through mode10 with .bin before .toa, then the
    // names file and SHA256SUMS.
    return names << QLatin1String(kNamesFile) << QLatin1String(kSums);
}

QByteArray sumsOf(const QList<File>& files) {
    QByteArray out;
    for (const auto& [path, data] : files)
        out += sha256(data) + "  " + QFileInfo(path).fileName().toUtf8() + '\n';
    return out;
}

bool folderTakes(const QDir& dir, qint64 bytes, QString* error) {
    // The probe proves a file can be created there. QTemporaryFile removes it when it goes out of
    // scope.
    QTemporaryFile probe(dir.filePath(QStringLiteral(".qr5530ctl-XXXXXX")));
    if (!probe.open()) {
        *error = QStringLiteral("cannot write in %1: %2").arg(dir.path(), probe.errorString());
        return false;
    }
    const QStorageInfo storage(dir.absolutePath());
    // The space check is skipped when the storage cannot be queried.
    if (storage.isValid() && storage.bytesAvailable() < bytes) {
        *error = QStringLiteral("cannot write in %1: No space left on device").arg(dir.path());
        return false;
    }
    return true;
}

std::optional<std::optional<MemoryNames::Set>> checkedNames(const QDir& dir, QString* error) {
    const auto sums = listedSums(dir, error);
    if (!sums)
        return std::nullopt;
    const QString name = QLatin1String(kNamesFile);
    const QString path = dir.filePath(name);
    // An unlisted names file that is absent marks a backup without names and gives an inner empty
    // value. One that is present but unlisted is refused.
    if (!sums->contains(name)) {
        if (QFile::exists(path)) {
            *error = QStringLiteral("%1 is not listed in %2").arg(path, dir.filePath(QLatin1String(kSums)));
            return std::nullopt;
        }
        return std::optional<MemoryNames::Set>{};
    }
    const auto read = readRegularFile(path, 1024 * 1024, error);
    if (!read)
        return std::nullopt;
    const QByteArray& data = *read;
    if (sha256(data) != sums->value(name)) {
        *error = QStringLiteral("%1 is damaged: its SHA-256 sum differs from the one in %2")
                     .arg(path, dir.filePath(QLatin1String(kSums)));
        return std::nullopt;
    }
    MemoryNames::Set names{};
    QString why;
    if (!MemoryNames::fromBackupText(data, &names, &why)) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(path, why);
        return std::nullopt;
    }
    // Every one of the memory names must pass MemoryNames::refusal, or the whole names file is
    // refused.
    for (int m = 0; m < MemoryNames::kMemories; ++m) {
        const QString refusal = MemoryNames::refusal(names[std::size_t(m)]);
        if (!refusal.isEmpty()) {
            *error = QStringLiteral("%1: the name of mode %2 cannot be kept: %3").arg(path).arg(m + 1).arg(refusal);
            return std::nullopt;
        }
    }
    return std::optional<MemoryNames::Set>(names);
}

std::optional<QMap<QString, QByteArray>> checkedFiles(const QDir& dir, const QStringList& names, QString* error) {
    const QString sumsPath = dir.filePath(QLatin1String(kSums));
    const auto listed = listedSums(dir, error);
    if (!listed)
        return std::nullopt;
    const QMap<QString, QByteArray>& sums = *listed;
    QMap<QString, QByteArray> out;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        // A link to a device (/dev/zero) is no image, whatever it reads as.
        const auto read = readRegularFile(path, qint64(kDeviceImageSize), error);
        if (!read)
            return std::nullopt;
        const QByteArray& data = *read;
        // The size is checked before the sums, so a wrong-sized file is reported by size rather
        // than as damaged.
        if (data.size() != qsizetype(kDeviceImageSize)) {
            *error = QStringLiteral("%1 holds %2 bytes; a parameter image has exactly %3")
                         .arg(path).arg(QFileInfo(path).size()).arg(kDeviceImageSize);
            return std::nullopt;
        }
        // The checks run per file in order: readable, right size, listed, matching hash. The first
        // failure ends the check.
        if (!sums.contains(name)) {
            *error = QStringLiteral("%1 is not listed in %2").arg(path, sumsPath);
            return std::nullopt;
        }
        if (sha256(data) != sums.value(name)) {
            *error = QStringLiteral("%1 is damaged: its SHA-256 sum differs from the one in %2").arg(path, sumsPath);
            return std::nullopt;
        }
        out.insert(name, data);
    }
    return out;
}

} // namespace qr::ctl::backup
