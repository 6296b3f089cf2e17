#pragma once

#include "store/MemoryNames.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace qr::ctl {

// The folder of a backup: which files it holds, the sums that vouch for
// them (SHA256SUMS, as `sha256sum -c` reads it), and the checks a restore
// makes before the unit is touched.
namespace backup {

inline constexpr const char* kSums = "SHA256SUMS";
// The names the user gave the memories, kept on the computer.
inline constexpr const char* kNamesFile = "memory-names.json";

using File = std::pair<QString, QByteArray>; // path, contents

// "mode01" .. "mode10" for memories 0..9.
QString modeBase(int m);
// Every file a backup writes.
QStringList fileNames();

// The lines `sha256sum -c` reads: the hash, two blanks, the file's name.
QByteArray sumsOf(const QList<File>& files);

// What a backup needs of its folder before the unit is touched: that a file
// can be created there and that the backup fits.
bool folderTakes(const QDir& dir, qint64 bytes, QString* error);

// The backup's files as SHA256SUMS lists them, by name; nothing, with
// *error naming the file, when a file is missing, unreadable, of the wrong
// size or not what was saved.
std::optional<QMap<QString, QByteArray>> checkedFiles(const QDir& dir, const QStringList& names, QString* error);

// The memory names a backup keeps, when it keeps them (older backups do
// not): checked against SHA256SUMS as the images are. Nothing, with
// *error set, for a names file that fails the check.
std::optional<std::optional<MemoryNames::Set>> checkedNames(const QDir& dir, QString* error);

} // namespace backup
} // namespace qr::ctl
