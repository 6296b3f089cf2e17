#pragma once

#include "core/model/ParameterImage.h"
#include "apps/ctl/CtlArgs.h"
#include "core/protocol/PutBack.h"

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace qr {
class UnitConversation;
class UnitLock;
}

namespace qr::ctl {

// What the commands share: how they speak on the console, how an image is
// held, and how files are written.

inline constexpr int kUsage = 2;

// A line on standard output; a line on standard error after "qr5530ctl: ".
void say(const QString& text);
void complain(const QString& text);
// A usage error: the message and where to read more; returns kUsage.
int usage(const QString& message);
// A file the command cannot take or write: the message alone; returns kUsage.
int refuse(const QString& message);
// From now on say() writes to standard error: standard output carries the
// data asked for (--out -).
void keepStdoutForData();

// Whether a command may write its output at path: "-" (standard output), a
// path where nothing is yet, or a regular file, which is replaced as a
// whole. A device, a FIFO, a socket or a folder is refused, with *error
// saying so: nothing may take its place.
bool outputAllowed(const QString& path, QString* error);
// Writes data to standard output; false when it could not.
bool writeStdout(const QByteArray& data);

// Takes the lock of the unit at target (and of its MAC, when the names
// file knows it) for a command that changes what the unit runs; false,
// having said who holds it and what to do, when another program does.
bool lockUnit(UnitLock& lock, const Target& target);
// The same for a unit named in words (its MAC, its address) by its keys.
bool lockUnit(UnitLock& lock, const QString& unit, const QStringList& keys);

// The 826 bytes of a device image, and back.
QByteArray bytesOf(const ParameterImage& image);
DeviceImageSpan spanOf(const QByteArray& bytes);
ParameterImage imageOf(const QByteArray& bytes);
// The total preset file of an image's bytes.
QByteArray presetText(const QByteArray& bytes);

// A .bin of exactly 826 bytes, or a total preset over the factory defaults.
bool loadImage(const QString& path, ParameterImage* image, QString* error);

// All files or none: every one is written in full to its temporary file
// before the first replaces an earlier one.
bool writeAll(const QList<std::pair<QString, QByteArray>>& files, QString* error);

// Why a file could not be written, in words a user can act on.
QString fileErrorText(const QFileDevice& file, qint64 bytesWanted);

// Runs the chain that start() begins until the conversation finishes; its
// message goes to standard output on success, else to standard error.
int runConversation(UnitConversation& unit, const std::function<void()>& start);

} // namespace qr::ctl
