/*
 * Checks the simulated unit that answers network configuration packets. NetResponder holds a
 * NetRecord and a SettingsCode. feed takes received bytes and returns an optional reply carrying
 * the bytes to send and a moved flag. A probe gets the record back unchanged. A set packet built
 * by buildSetPacket changes the unit's address only when both the MAC and the code match.
 */
#include "core/netconfig/NetCommands.h"
#include "core/sim/NetResponder.h"

#include <gtest/gtest.h>

#include <vector>

namespace qr {
namespace {

// A fixed record that the tests compare against after each packet.
NetRecord simUnit() {
    NetRecord r;
    r.setMac({0x02, 0x00, 0x00, 0x55, 0x30, 0x01});
    r.setUnit({127, 0, 0, 2}, 8233);
    r.setIdentifier({1, 2, 3});
    return r;
}

// Copies any byte container into a vector so replies can be compared element by element.
std::vector<std::uint8_t> bytesOf(const auto& c) { return {c.begin(), c.end()}; }

TEST(NetResponder, AnswersTheProbeWithItsRecord) {
    NetResponder unit(simUnit(), *SettingsCode::parse("246810"));
    const auto reply = unit.feed(bytesOf(ProbeText));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes, bytesOf(simUnit().bytes));
    EXPECT_FALSE(reply->moved);
    // Bytes that are neither a probe nor a command get no reply.
    EXPECT_FALSE(unit.feed(std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(NetResponder, TakesACommandForItsMacWithItsCodeOnly) {
    const auto code = *SettingsCode::parse("246810");
    NetResponder unit(simUnit(), code);
    NetRecord other = simUnit();
    other.setMac({0x02, 0, 0, 0, 0, 0x99});
    EXPECT_FALSE(unit.feed(buildSetPacket(other, code, {127, 0, 0, 1}, 1500, {127, 0, 0, 9})));
    EXPECT_FALSE(unit.feed(buildSetPacket(simUnit(), *SettingsCode::parse("111111"), {127, 0, 0, 1}, 1500,
                                          {127, 0, 0, 9})));
    // The packet for another MAC is ignored without being counted; only the wrong code raises
    // refusedCount to 1.
    EXPECT_EQ(unit.refusedCount(), 1);
    // Neither rejected packet changes the record.
    EXPECT_EQ(unit.record(), simUnit());

    const auto reply = unit.feed(buildSetPacket(simUnit(), code, {127, 0, 0, 1}, 1500, {127, 0, 0, 9}));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->moved);
    EXPECT_EQ(unit.record().unitAddress(), (Ipv4{127, 0, 0, 9}));
    EXPECT_EQ(reply->bytes, bytesOf(unit.record().bytes));
    // The move rewrites the unit address but keeps the MAC.
    EXPECT_EQ(unit.record().mac(), simUnit().mac());
    // The same address again: a reply, no move.
    EXPECT_FALSE(unit.feed(buildSetPacket(unit.record(), code, {127, 0, 0, 1}, 1500, {127, 0, 0, 9}))->moved);
}

} // namespace
} // namespace qr
