#pragma once

#include "core/netconfig/NetCommands.h"
#include "core/netconfig/NetRecord.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qr {

// The unit's side of discovery and network settings: it answers a probe
// with its record and takes a settings command that names its hardware
// address and carries its code. Plain logic, no sockets.
class NetResponder {
public:
    struct Reply {
        std::vector<std::uint8_t> bytes;
        // The command gave the unit another address: the reply goes out
        // from the new one.
        bool moved = false;
    };

    NetResponder(const NetRecord& record, const SettingsCode& code) : record_(record), code_(code) {}

    // What the unit sends back for one datagram; nullopt for none (not a
    // probe, another unit's command, a wrong code).
    std::optional<Reply> feed(std::span<const std::uint8_t> datagram);

    const NetRecord& record() const { return record_; }
    // Commands refused for a wrong code, for the simulator's log.
    int refusedCount() const { return refused_; }

private:
    NetRecord record_;
    SettingsCode code_;
    int refused_ = 0;
};

} // namespace qr
