#pragma once

#include "core/model/ParameterImage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace qr::ctl {

extern const char* const kPresetHelp;

// "preset show FILE" and "preset diff A B": no unit involved.
bool isPresetCommand(const QStringList& args);
int runPresetCommand(const QStringList& args);

// The text of a total preset file of an 826-byte device image.
QByteArray presetFileOf(const QByteArray& deviceImage);

// A settings file: a raw 826-byte image (".bin") or a total preset (any
// other name), the preset read over the given image as the panel loads it.
// Keys the load skipped are told on standard error. Nothing, with *error
// set, when the file cannot be read or is neither.
std::optional<ParameterImage> readSettingsFile(const QString& path, const ParameterImage& base, QString* error);

// At most limit + 1 bytes of a file; nothing, with *error set, when it
// cannot be read or is no regular file (a pipe or device is not opened).
std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit, QString* error);

// The preset file's text, read and checked before the unit is asked
// anything; nothing, with *error set, when it is no total preset.
std::optional<QByteArray> readPresetText(const QString& path, QString* error);
// The device image with the preset applied over it.
QByteArray applyPreset(const QByteArray& presetText, const QByteArray& deviceImage, const QString& path);

} // namespace qr::ctl
