#pragma once

#include <cstdint>

namespace qr {

// The unit's protocol is the same on both transports except in the receive
// path (TCP-only reply, early ends of a read) and in the bulk write (one
// checksummed frame on serial, two acknowledged parts on TCP).
enum class TransportKind : std::uint8_t { Serial, Tcp };

} // namespace qr
