/*
 * Checks the remote-control request reader. readRequest turns one JSON text into a ReadResult that
 * holds either a request or a ReadError with a non-empty detail. The request carries type, cmd, a
 * zero-based channel, index and memory, the value, the id and the A/B side. The reader works from
 * FlatJson, which parses a top-level object into flat members, keeps nested values only as a
 * Nested kind, and refuses nesting deeper than kMaxDepth. The parameter tests build set messages
 * from remoteParams(), commandInfo's lo..hi range, and hasChannel/hasBand. sameCode is checked to
 * require the whole pairing code to match, length included.
 */
#include "core/remote/FlatJson.h"
#include "core/remote/RemoteMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qr::remote {
namespace {

// Numbers in messages count from one, and the reader stores them from zero: channel 3 comes back
// as 2, band 15 as index 14, output 4 as channel 3, and memory 10 as 9. Whitespace around the
// object and the order of keys make no difference.
TEST(RemoteMessage, ReadsEachTypeCountingFromOne) {
    const ReadResult pair = readRequest(R"({"type":"pair","code":"012345"})");
    ASSERT_TRUE(pair.request);
    EXPECT_EQ(pair.request->type, RequestType::Pair);
    // The code stays a string, so its leading zero survives.
    EXPECT_EQ(pair.request->code, "012345");

    const ReadResult level = readRequest(R"( {"id": 42, "type":"set", "param":"out-level", "channel":3, "value":70} )");
    ASSERT_TRUE(level.request) << level.detail;
    EXPECT_EQ(level.request->cmd, Cmd::OutLevel);
    EXPECT_EQ(level.request->channel, 2);
    // A parameter without a band leaves index at 0.
    EXPECT_EQ(level.request->index, 0);
    EXPECT_EQ(level.request->value, 70);
    EXPECT_EQ(level.request->id, 42);

    const ReadResult band = readRequest(R"({"type":"set","param":"out-eq-gain","channel":8,"band":15,"value":30})");
    ASSERT_TRUE(band.request) << band.detail;
    EXPECT_EQ(band.request->cmd, Cmd::OutEqGain);
    EXPECT_EQ(band.request->channel, 7);
    EXPECT_EQ(band.request->index, 14);

    const ReadResult master = readRequest(R"({"type":"set","param":"master-mute","value":1})");
    ASSERT_TRUE(master.request) << master.detail;
    EXPECT_EQ(master.request->cmd, Cmd::MasterMute);
    // master-mute takes no channel, so the field keeps its zero.
    EXPECT_EQ(master.request->channel, 0);

    const ReadResult watch = readRequest(R"({"type":"watch","output":4,"band":2})");
    ASSERT_TRUE(watch.request);
    // A watch request names the channel through "output" rather than "channel", and it still lands
    // in the channel field, shifted down by one.
    EXPECT_EQ(watch.request->channel, 3);
    EXPECT_EQ(watch.request->index, 1);

    const ReadResult recall = readRequest(R"({"type":"recall","memory":10})");
    ASSERT_TRUE(recall.request);
    EXPECT_EQ(recall.request->memory, 9);

    // A/B: the other side, or the side named.
    for (const auto& [text, side] : {std::pair{std::string(R"({"type":"ab-switch"})"), AbSide::Other},
                                     std::pair{std::string(R"({"type":"ab-switch","side":"A"})"), AbSide::A},
                                     std::pair{std::string(R"({"id":3,"type":"ab-switch","side":"B"})"), AbSide::B}}) {
        // With no side the request asks for Other, and an id may ride along with it.
        const ReadResult ab = readRequest(text);
        ASSERT_TRUE(ab.request) << text;
        EXPECT_EQ(ab.request->type, RequestType::AbSwitch);
        EXPECT_EQ(ab.request->side, side) << text;
    }
}

// For each remote parameter, builds a set message with channel 1 and band 1 where the parameter
// has them. It then sends every value from -1 through hi+1. Only lo..hi may be accepted, and every
// refused value must fail as OutOfRange rather than any other error. For example, with lo 0 and hi
// 100, values -1 and 101 are refused and the 101 values between are accepted.
TEST(RemoteMessage, TakesEveryStepOfEveryParameterAndNoOther) {
    for (Cmd c : remoteParams()) {
        const CommandInfo& ci = commandInfo(c);
        const std::string head = R"({"type":"set","param":")" + std::string(ci.name) + "\"" +
                                 (hasChannel(c) ? R"(,"channel":1)" : "") + (hasBand(c) ? R"(,"band":1)" : "");
        for (int v = -1; v <= ci.hi + 1; ++v) {
            const ReadResult r = readRequest(head + ",\"value\":" + std::to_string(v) + "}");
            EXPECT_EQ(r.request.has_value(), v >= ci.lo && v <= ci.hi) << ci.name << ' ' << v;
            if (!r.request) {
                EXPECT_EQ(r.error, ReadError::OutOfRange) << ci.name << ' ' << v;
            }
        }
    }
}

// One refused input and the error it must produce.
struct Bad {
    std::string text;
    ReadError error;
};

// The cases pin down which error each fault gives. Bad JSON syntax is NotJson: trailing text, a
// trailing comma, single quotes, a raw control byte, a leading zero, a lone surrogate, an unknown
// escape, or 20 nested arrays. A non-object top level is NotObject. A repeated key counts as
// UnknownField. An exponent, boolean, object or null where an integer or string is wanted is
// WrongKind. An overflowing integer, a code that is not six digits, and a negative id are
// OutOfRange. Type, param and side names are matched case-sensitively.
TEST(RemoteMessage, RefusesWhatIsNotAGoodMessage) {
    // A field that does not belong to the type, such as a channel on master-level or a band on
    // out-level, is UnknownField. A missing band on out-eq-q is MissingField. The last case's
    // padding alone is kMaxMessageBytes long, so the whole text exceeds the limit and is TooLarge.
    const std::vector<Bad> cases{
        {"", ReadError::NotJson},
        {"{", ReadError::NotJson},
        {R"({"type":"pair","code":"123456"} x)", ReadError::NotJson},
        {R"({"type":"pair","code":"123456",})", ReadError::NotJson},
        {R"({'type':'pair'})", ReadError::NotJson},
        {"{\"type\":\"pa\x01ir\"}", ReadError::NotJson},
        {R"({"type":"set","param":"out-level","channel":03,"value":70})", ReadError::NotJson},
        {R"({"type":"pair","code":"\ud800"})", ReadError::NotJson},
        {R"({"type":"pair","code":"\q"})", ReadError::NotJson},
        {std::string(20, '[') + std::string(20, ']'), ReadError::NotJson},
        {"[]", ReadError::NotObject},
        {"\"pair\"", ReadError::NotObject},
        {"{}", ReadError::UnknownType},
        {R"({"type":1})", ReadError::UnknownType},
        {R"({"type":"store","memory":1})", ReadError::UnknownType},
        {R"({"type":"pair","code":"123456","code":"654321"})", ReadError::UnknownField},
        {R"({"type":"pair","code":"123456","admin":true})", ReadError::UnknownField},
        {R"({"type":"set","param":"master-level","channel":1,"value":80})", ReadError::UnknownField},
        {R"({"type":"set","param":"out-level","channel":1,"band":1,"value":80})", ReadError::UnknownField},
        {R"({"type":"pair"})", ReadError::MissingField},
        {R"({"type":"set","param":"out-level","value":80})", ReadError::MissingField},
        {R"({"type":"set","param":"out-eq-q","channel":1,"value":2})", ReadError::MissingField},
        {R"({"type":"pair","code":123456})", ReadError::WrongKind},
        {R"({"type":"set","param":"out-level","channel":1,"value":8e1})", ReadError::WrongKind},
        {R"({"type":"set","param":"out-level","channel":1,"value":true})", ReadError::WrongKind},
        {R"({"type":"set","param":"out-level","channel":{"n":1},"value":80})", ReadError::WrongKind},
        {R"({"type":"set","param":7,"channel":1,"value":80})", ReadError::WrongKind},
        {R"({"type":"pair","code":"12345"})", ReadError::OutOfRange},
        {R"({"type":"pair","code":"12345a"})", ReadError::OutOfRange},
        {R"({"type":"pair","code":"1234567"})", ReadError::OutOfRange},
        {R"({"id":-1,"type":"pair","code":"123456"})", ReadError::OutOfRange},
        {R"({"type":"watch","output":9,"band":1})", ReadError::OutOfRange},
        {R"({"type":"watch","output":1,"band":0})", ReadError::OutOfRange},
        {R"({"type":"recall","memory":0})", ReadError::OutOfRange},
        {R"({"type":"ab-switch","side":"C"})", ReadError::OutOfRange},
        {R"({"type":"ab-switch","side":"a"})", ReadError::OutOfRange},
        {R"({"type":"ab-switch","side":""})", ReadError::OutOfRange},
        {R"({"type":"ab-switch","side":1})", ReadError::WrongKind},
        {R"({"type":"ab-switch","side":null})", ReadError::WrongKind},
        {R"({"type":"ab-switch","memory":2})", ReadError::UnknownField},
        {R"({"type":"ab-switch","side":"A","side":"B"})", ReadError::UnknownField},
        {R"({"type":"AB-SWITCH"})", ReadError::UnknownType},
        {R"({"type":"set","param":"out-level","channel":1,"value":9999999999999999999999})", ReadError::OutOfRange},
        {R"({"type":"set","param":"matrix","channel":1,"value":3})", ReadError::UnknownParam},
        {R"({"type":"set","param":"OUT-LEVEL","channel":1,"value":3})", ReadError::UnknownParam},
        {R"({"type":"pair","code":"123456","pad":")" + std::string(kMaxMessageBytes, ' ') + "\"}",
         ReadError::TooLarge},
    };
    for (const Bad& c : cases) {
        const ReadResult r = readRequest(c.text);
        // Only the first 80 characters go into a failure message, which keeps the TooLarge case
        // short.
        EXPECT_FALSE(r.request) << c.text.substr(0, 80);
        EXPECT_EQ(r.error, c.error) << c.text.substr(0, 80);
        // Every refusal must carry a text explanation as well as the error code.
        EXPECT_FALSE(r.detail.empty());
    }
}

// The message is refused, yet the id read from it is still returned in r.id beside the error.
TEST(RemoteMessage, GivesTheIdBackEvenWithAnError) {
    const ReadResult r = readRequest(R"({"id":9,"type":"set","param":"out-level","channel":1,"value":99})");
    EXPECT_FALSE(r.request);
    EXPECT_EQ(r.id, 9);
}

TEST(RemoteMessage, ReadsStringsWithTheirEscapes) {
    const FlatJson j = FlatJson::parse(R"({"a":"x\"\\\/\n\u00e9\ud83d\ude00","b":[1,{"c":null}],"d":-0,"e":false})");
    ASSERT_TRUE(j.ok);
    ASSERT_EQ(j.members.size(), 4u);
    EXPECT_EQ(j.find("a")->text, "x\"\\/\n\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(j.find("b")->kind, FlatJson::Kind::Nested);
    EXPECT_EQ(j.find("d")->kind, FlatJson::Kind::Integer);
    EXPECT_EQ(j.find("e")->kind, FlatJson::Kind::Bool);
    // kMaxDepth + 1 brackets fail to parse, while kMaxDepth brackets parse.
    EXPECT_FALSE(FlatJson::parse(std::string(FlatJson::kMaxDepth + 1, '[') + std::string(FlatJson::kMaxDepth + 1, ']')).ok);
    EXPECT_TRUE(FlatJson::parse(std::string(FlatJson::kMaxDepth, '[') + std::string(FlatJson::kMaxDepth, ']')).ok);
}

// Lengths must match as well as characters. A prefix, a longer code, an empty string, and a code
// with a trailing NUL byte all compare unequal. The NUL case is built with an explicit length of 7
// so the byte is kept.
TEST(RemoteMessage, ComparesCodesWhole) {
    EXPECT_TRUE(sameCode("123456", "123456"));
    EXPECT_FALSE(sameCode("123457", "123456"));
    EXPECT_FALSE(sameCode("12345", "123456"));
    EXPECT_FALSE(sameCode("1234567", "123456"));
    EXPECT_FALSE(sameCode("", "123456"));
    EXPECT_FALSE(sameCode(std::string("123456\0", 7), "123456"));
}

} // namespace
} // namespace qr::remote
