#pragma once

#include "core/model/ParameterImage.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace qr::test {

// The whole file; empty when it cannot be read.
inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether every byte was written.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The image as the unit keeps it, as bytes to write or compare.
inline QByteArray deviceBytes(const ParameterImage& image) {
    const auto dev = image.deviceImage();
    return QByteArray(reinterpret_cast<const char*>(dev.data()), qsizetype(dev.size()));
}

} // namespace qr::test
