/*
 * Pins the byte layout of the 35-byte unit record, the text and number parsers for network
 * settings, probe echo recognition, the six-digit settings code and the 40-byte set packet. All of
 * these use the one unit built by exampleUnit. The record tests compare every byte against
 * hand-written tables. The set packet tests build a packet from that record, parse it back and
 * apply it to a fresh copy, so builder and parser are checked against each other. The parser tests
 * are case tables in which each row gives a text and whether it must be refused.
 */
#include "core/netconfig/Ipv4.h"
#include "core/netconfig/NetCommands.h"
#include "core/netconfig/NetRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace qr {
namespace {

// The record of a unit at 192.168.1.7:8233 as it answers a probe.
NetRecord exampleUnit() {
    NetRecord r;
    r.setMac({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
    // Byte 6 is written straight into bytes with a value seen nowhere else, so later tests can
    // show that applyTo leaves it untouched and that the set packet does not carry it.
    r.bytes[6] = 0x77;
    // Ports are stored low byte first: 1500 is 0x05DC, so the record holds 0xDC then 0x05, after
    // the address written last number first.
    r.setServer({192, 168, 1, 2}, 1500);
    // 8233 is 0x2029, which gives 0x29 0x20 after the reversed address 7, 1, 168, 192.
    r.setUnit({192, 168, 1, 7}, 8233);
    r.setGateway({192, 168, 1, 1});
    r.setMode(3);
    // 115200 is 0x01C200 and takes three bytes, 0x00 0xC2 0x01, between the one-byte mode and the
    // one-byte format.
    r.setBaudRate(115200);
    r.setSerialFormat(3);
    r.setIdentifier({0xA1, 0xB2, 0xC3});
    r.setSubnetMask({255, 255, 255, 0});
    return r;
}

TEST(NetRecord, FieldsLieLittleEndianWithAddressesLastNumberFirst) {
    const NetRecord r = exampleUnit();
    const std::vector<std::uint8_t> expected{
        0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x77, // MAC, byte 6
        2, 1, 168, 192, 0xDC, 0x05,               // server 192.168.1.2:1500
        7, 1, 168, 192, 0x29, 0x20,               // unit 192.168.1.7:8233
        1, 1, 168, 192,                           // gateway
        3, 0x00, 0xC2, 0x01, 3,                   // mode, baud, format
        0xA1, 0xB2, 0xC3,                         // identifier
        0, 255, 255, 255};                        // mask
    // The fixed-size array is copied into a vector so it compares with the 35-entry table of the
    // same type. The seven groups in the table add up to 35: 7+6+6+4+5+3+4.
    EXPECT_EQ(std::vector<std::uint8_t>(r.bytes.begin(), r.bytes.end()), expected);
    // The getters decode the same bytes the setters wrote, so any change to the layout must keep
    // both sides in step.
    EXPECT_EQ(r.unitAddress(), (Ipv4{192, 168, 1, 7}));
    EXPECT_EQ(r.unitPort(), 8233);
    EXPECT_EQ(r.serverPort(), 1500);
    EXPECT_EQ(r.baudRate(), 115200u);
    EXPECT_EQ(r.gateway(), (Ipv4{192, 168, 1, 1}));
}

TEST(NetRecord, FromDatagramTakesTheFirst35BytesAndRefusesShorterOnes) {
    const NetRecord unit = exampleUnit();
    std::vector<std::uint8_t> d(unit.bytes.begin(), unit.bytes.end());
    // The extra 0xEE is dropped, so the parsed record must equal the original byte for byte.
    d.push_back(0xEE); // trailing bytes are not part of the record
    const auto r = NetRecord::fromDatagram(d);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, unit);
    // 34 bytes is one short of a record and must be refused, just like an empty datagram.
    d.resize(34);
    EXPECT_FALSE(NetRecord::fromDatagram(d));
    EXPECT_FALSE(NetRecord::fromDatagram({}));
}

TEST(NetRecord, Texts) {
    const NetRecord r = exampleUnit();
    // The label starts with CR LF and has a space after "PORT:" but none after "IP:".
    EXPECT_EQ(DeviceLabelText(r), "\r\ndevice IP:192.168.1.7 PORT: 8233");
    // In this example macFieldText prints the leading 0x00 as a single 0 and puts a colon after
    // every byte, the last one included. macText pads each byte to two digits and only separates
    // them.
    EXPECT_EQ(macFieldText(r.mac()), "0:1A:2B:3C:4D:5E:");
    EXPECT_EQ(macText(r.mac()), "00:1A:2B:3C:4D:5E");
}

TEST(NetRecord, ParseMac) {
    // The case of hex digits does not matter, and either a colon or a dash may separate the bytes.
    EXPECT_EQ(parseMac("00:1a:2B:3c:4D:5e"), (MacAddress{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
    EXPECT_EQ(parseMac("00-1A-2B-3C-4D-5E"), (MacAddress{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
    // The refused rows are empty text, five bytes, a non-hex digit, the macFieldText form with its
    // trailing colon, and an unseparated run. So macFieldText output does not parse back.
    for (const char* bad : {"", "00:1A:2B:3C:4D", "00:1A:2B:3C:4D:5G", "0:1A:2B:3C:4D:5E:", "001A2B3C4D5E00000"})
        EXPECT_FALSE(parseMac(bad)) << bad;
}

// One row of the address table; value is only compared when valid is true.
struct AddressCase {
    const char* text;
    bool valid;
    Ipv4 value;
};

TEST(Ipv4, ParseAcceptsFourNumbers0To255AndNothingElse) {
    // "07" reads as 7 but the four-digit "0007" is refused. Signs, blanks at either end, empty
    // numbers, a trailing dot, a fifth number and 256 are all refused.
    const AddressCase cases[] = {
        {"192.168.1.70", true, {192, 168, 1, 70}},
        {"0.0.0.0", true, {0, 0, 0, 0}},
        {"255.255.255.255", true, {255, 255, 255, 255}},
        {"192.168.1.07", true, {192, 168, 1, 7}},
        {"192.168.1.256", false, {}},
        {"192.168.1", false, {}},
        {"192.168.1.7.", false, {}},
        {"192.168..7", false, {}},
        {".168.1.7", false, {}},
        {"192.168.1.7 ", false, {}},
        {" 192.168.1.7", false, {}},
        {"192.168.1.-7", false, {}},
        {"192.168.1.+7", false, {}},
        {"192.168.1.0007", false, {}},
        {"192.168.1.x", false, {}},
        {"", false, {}},
        {"1.2.3.4.5", false, {}},
    };
    for (const auto& c : cases) {
        const auto got = parseIpv4(c.text);
        EXPECT_EQ(got.has_value(), c.valid) << c.text;
        // Checking got together with c.valid keeps the dereference off an empty optional. A wrong
        // accept or refuse then fails only the has_value check.
        if (got && c.valid) {
            EXPECT_EQ(*got, c.value) << c.text;
        }
    }
    EXPECT_EQ(ipv4Text({192, 168, 1, 70}), "192.168.1.70");
}

// zeroOk only decides whether "0" is allowed. Leading zeros pass ("00080" is 80), but signs,
// blanks, letters, empty text and anything above 65535 are refused even with zeroOk.
TEST(Ipv4, PortIsPlainDecimalUpTo65535AndZeroOnlyWhereAsked) {
    struct Case {
        const char* text;
        bool zeroOk;
        int value; // -1: refused
    } cases[] = {
        {"8233", false, 8233}, {"1", false, 1},    {"65535", false, 65535}, {"65536", false, -1},
        {"0", false, -1},      {"0", true, 0},     {"00080", false, 80},    {"", true, -1},
        {"+80", false, -1},    {" 80", false, -1}, {"80 ", false, -1},      {"123456", true, -1},
        {"8a", false, -1},     {"-1", true, -1},
    };
    for (const auto& c : cases) {
        const auto got = parsePort(c.text, c.zeroOk);
        // A refused port maps to -1, so one int column holds both outcomes.
        EXPECT_EQ(got ? int{*got} : -1, c.value) << '"' << c.text << '"';
    }
}

// The first three dot-separated numbers are compared as strings. So "01" is not "1", and
// "192.168.1" matches although it has no fourth number.
TEST(Ipv4, SubnetRuleComparesTheFirstThreeNumbersAsText) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"192.168.1.9", "192.168.1.5", true},
        {"192.168.2.9", "192.168.1.5", false},
        {"2.168.1.9", "192.168.1.5", false}, // only the first number differs
        {"127.0.0.2", "127.0.0.1", true},
        {"127.0.1.3", "127.0.0.1", false},
        {"192.168.01.9", "192.168.1.5", false}, // text, not value
        {"192.168.1", "192.168.1.5", true},
        {"192.168", "192.168.1.5", false},
        {"", "192.168.1.5", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sameSubnet(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

TEST(Probe, IsFortyDigitsAndItsEchoIsRecognisedAnywhere) {
    ASSERT_EQ(ProbeText.size(), kProbeSize);
    std::vector<std::uint8_t> probe(ProbeText.begin(), ProbeText.end());
    EXPECT_TRUE(isProbeEcho(probe));
    std::vector<std::uint8_t> shifted{0x01, 0x02};
    // Ten probe bytes taken from the middle, behind two other bytes, are accepted, while the first
    // nine bytes alone are not.
    shifted.insert(shifted.end(), probe.begin() + 10, probe.begin() + 20);
    EXPECT_TRUE(isProbeEcho(shifted)); // the digits after two other bytes
    const NetRecord r = exampleUnit();
    EXPECT_FALSE(isProbeEcho(r.bytes));
    std::vector<std::uint8_t> nine(probe.begin(), probe.begin() + 9);
    EXPECT_FALSE(isProbeEcho(nine));
}

// parse takes exactly six ASCII digits; shorter, longer, non-digit or blank-led text is refused.
TEST(SettingsCode, SixDigitsOnly) {
    EXPECT_TRUE(SettingsCode::parse("246810"));
    for (const char* bad : {"", "24681", "2468100", "24681a", " 24681"})
        EXPECT_FALSE(SettingsCode::parse(bad)) << bad;
    const auto c = SettingsCode::parse("246810");
    // bytes() returns the digit characters themselves, not their numeric values.
    EXPECT_EQ(c->bytes(), (std::array<std::uint8_t, 6>{'2', '4', '6', '8', '1', '0'}));
    const auto fallback = SettingsCode::defaultCode().bytes();
    // The fallback code must itself be a valid six-digit code.
    EXPECT_TRUE(SettingsCode::parse(std::string(fallback.begin(), fallback.end())));
}

TEST(SetPacket, TheWorkedExampleInAllFortyBytes) {
    // Unit 192.168.1.7, computer 192.168.1.5 on port 1500, new address 192.168.1.70.
    const auto code = SettingsCode::parse("246810");
    // The packet takes the record's MAC, then the code in place of byte 6, the computer's reversed
    // address with 1500 as 0xDC 0x05, and the new address with the record's unit port 8233.
    // Gateway, mode, baud, format, identifier and mask are then copied from the record. The groups
    // add up to 40: 6+6+6+6+4+5+3+4.
    const SetPacketBytes p = buildSetPacket(exampleUnit(), *code, {192, 168, 1, 5}, 1500, {192, 168, 1, 70});
    const SetPacketBytes expected{
        0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E,          // 0..5 the unit's MAC
        '2', '4', '6', '8', '1', '0',                // 6..11 the code
        5, 1, 168, 192, 0xDC, 0x05,                  // 12..17 computer and its port
        70, 1, 168, 192, 0x29, 0x20,                 // 18..23 new address, 8233
        1, 1, 168, 192,                              // 24..27 gateway
        3, 0x00, 0xC2, 0x01, 3,                      // 28..32 mode, baud, format
        0xA1, 0xB2, 0xC3,                            // 33..35 the record's identifier
        0, 255, 255, 255};                           // 36..39 mask
    EXPECT_EQ(p, expected);
}

TEST(SetPacket, AUnitReadsItBackIntoItsRecord) {
    const auto code = SettingsCode::parse("246810");
    const SetPacketBytes p = buildSetPacket(exampleUnit(), *code, {127, 0, 0, 1}, 40000, {127, 0, 0, 9});
    const auto cmd = parseSetPacket(p);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->mac, exampleUnit().mac());
    EXPECT_EQ(cmd->code, code->bytes());
    // applyTo replaces only the unit address and the server address and port. MAC, byte 6, unit
    // port and identifier stay as in the record passed in.
    const NetRecord after = cmd->applyTo(exampleUnit());
    EXPECT_EQ(after.mac(), exampleUnit().mac());
    EXPECT_EQ(after.bytes[6], 0x77);
    EXPECT_EQ(after.unitAddress(), (Ipv4{127, 0, 0, 9}));
    EXPECT_EQ(after.unitPort(), 8233);
    EXPECT_EQ(after.serverAddress(), (Ipv4{127, 0, 0, 1}));
    EXPECT_EQ(after.serverPort(), 40000);
    EXPECT_EQ(after.identifier(), exampleUnit().identifier());

    // A packet one byte short is refused, and so is the probe text.
    std::vector<std::uint8_t> shorter(p.begin(), p.end() - 1);
    EXPECT_FALSE(parseSetPacket(shorter));
    std::vector<std::uint8_t> probe(ProbeText.begin(), ProbeText.end());
    EXPECT_FALSE(parseSetPacket(probe));
}

} // namespace
} // namespace qr
