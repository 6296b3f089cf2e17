/*
 * Answers a probe echo with the unit's record. A settings command for this hardware address with
 * the right code updates the record and replies with it, flagging a changed unit address.
 */
#include "core/sim/NetResponder.h"

namespace qr {

std::optional<NetResponder::Reply> NetResponder::feed(std::span<const std::uint8_t> datagram) {
    const auto answer = [this](bool moved) {
        return Reply{std::vector<std::uint8_t>(record_.bytes.begin(), record_.bytes.end()), moved};
    };
    if (isProbeEcho(datagram))
        return answer(false);
    const auto cmd = parseSetPacket(datagram);
    if (!cmd || cmd->mac != record_.mac())
        return std::nullopt;
    // Wrong codes are counted but get no reply.
    if (cmd->code != code_.bytes()) {
        ++refused_;
        return std::nullopt;
    }
    const Ipv4 before = record_.unitAddress();
    record_ = cmd->applyTo(record_);
    return answer(record_.unitAddress() != before);
}

} // namespace qr
