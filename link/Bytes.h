#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <span>

namespace qr {

// The core speaks bytes as std::uint8_t, Qt's sockets, ports and files as
// char: the one place where one is read as the other. The span views the
// array's own storage and lives as long as the array is not changed.
inline std::span<const std::uint8_t> byteSpan(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

inline QByteArray toByteArray(std::span<const std::uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

} // namespace qr
