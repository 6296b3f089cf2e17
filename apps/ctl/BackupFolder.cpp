#include "apps/ctl/BackupFolder.h"

#include "core/model/ParameterImage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace qr::ctl::backup {

namespace {

QByteArray sha256(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(); }

// The sums SHA256SUMS lists, by file name.
std::optional<QMap<QString, QByteArray>> listedSums(const QDir& dir, QString* error) {
    const QString sumsPath = dir.filePath(QLatin1String(kSums));
    QFile sumsFile(sumsPath);
    if (!sumsFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2; without it the backup cannot be checked")
                     .arg(sumsPath, sumsFile.errorString());
        return std::nullopt;
    }
    QMap<QString, QByteArray> sums;
    for (const QByteArray& line : sumsFile.read(1024 * 1024).split('\n')) {
        const qsizetype gap = line.indexOf("  ");
        if (gap == 64)
            sums.insert(QString::fromUtf8(line.mid(66)), line.left(64).toLower());
    }
    return sums;
}

} // namespace

QString modeBase(int m) { return QStringLiteral("mode%1").arg(m + 1, 2, 10, QLatin1Char('0')); }

QByteArray sumsOf(const QList<File>& files) {
    QByteArray out;
    for (const auto& [path, data] : files)
        out += sha256(data) + "  " + QFileInfo(path).fileName().toUtf8() + '\n';
    return out;
}

bool folderTakes(const QDir& dir, qint64 bytes, QString* error) {
    QTemporaryFile probe(dir.filePath(QStringLiteral(".qr5530ctl-XXXXXX")));
    if (!probe.open()) {
        *error = QStringLiteral("cannot write in %1: %2").arg(dir.path(), probe.errorString());
        return false;
    }
    const QStorageInfo storage(dir.absolutePath());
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
    if (!sums->contains(name)) {
        if (QFile::exists(path)) {
            *error = QStringLiteral("%1 is not listed in %2").arg(path, dir.filePath(QLatin1String(kSums)));
            return std::nullopt;
        }
        return std::optional<MemoryNames::Set>{};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray data = file.read(1024 * 1024);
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
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
            return std::nullopt;
        }
        const QByteArray data = file.read(qsizetype(kDeviceImageSize) + 1);
        if (data.size() != qsizetype(kDeviceImageSize)) {
            *error = QStringLiteral("%1 holds %2 bytes; a parameter image has exactly %3")
                         .arg(path).arg(file.size()).arg(kDeviceImageSize);
            return std::nullopt;
        }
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
