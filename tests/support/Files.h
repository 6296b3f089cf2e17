#pragma once

#include "link/Bytes.h"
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
    return toByteArray(image.deviceImage());
}

} // namespace qr::test
