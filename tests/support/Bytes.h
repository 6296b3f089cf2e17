#pragma once

#include "core/protocol/BulkFrames.h"
#include "link/Bytes.h"
#include "core/protocol/Packet.h"

#include <QByteArray>

#include <initializer_list>
#include <span>

namespace qr::test {

inline QByteArray bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int b : list)
        out.append(static_cast<char>(b));
    return out;
}

inline QByteArray toBytes(std::span<const std::uint8_t> data) { return toByteArray(data); }

// A command packet as it appears on the wire.
inline QByteArray packet(Payload p) { return toBytes(framePacket(p)); }

// The image frame a unit sends, its checksum shifted by checksumDelta.
inline QByteArray imageFrameOf(const ParameterImage& image, int checksumDelta = 0) {
    ImageFrame f = imageFrame(image.deviceImage());
    f.back() = static_cast<std::uint8_t>(f.back() + checksumDelta);
    return toBytes(f);
}

inline const QByteArray kLinkAnswerBytes = bytes({0xEE, 0x03, 0x5A, 0x00, 0x5A});
inline const QByteArray kStoreAckBytes = bytes({0xEE, 0x03, 0x5B, 0x00, 0x5B});
inline const QByteArray kPartAAckBytes = bytes({0xEE, 0x03, 0x5E, 0x00, 0x5E});

} // namespace qr::test
