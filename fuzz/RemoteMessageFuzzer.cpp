// libFuzzer target: any bytes as a message of a remote page.
#include "core/remote/FlatJson.h"
#include "core/remote/RemoteMessage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

using namespace qr;
using namespace qr::remote;

// The request written back as the plainest message that says it.
std::string plain(const Request& r) {
    // Channel, index and memory are zero-based in the request and written one-based. For example,
    // watch with channel 0 and index 2 becomes "output":1,"band":3. The round trip below expects
    // readRequest to shift them back.
    std::string out = "{";
    // The id is written only when present, followed by a comma for the type key. An absent id must
    // stay absent on the reread, since same compares ids.
    if (r.id)
        out += "\"id\":" + std::to_string(*r.id) + ",";
    switch (r.type) {
    case RequestType::Pair: return out + R"("type":"pair","code":")" + r.code + "\"}";
    case RequestType::Watch:
        return out + R"("type":"watch","output":)" + std::to_string(r.channel + 1) + ",\"band\":" +
               std::to_string(r.index + 1) + "}";
    case RequestType::Recall: return out + R"("type":"recall","memory":)" + std::to_string(r.memory + 1) + "}";
    case RequestType::AbSwitch:
        switch (r.side) {
        // AbSide::Other is written with no side key at all, so the reader must give Other when
        // side is missing for the round trip to hold.
        case AbSide::Other: return out + R"("type":"ab-switch"})";
        case AbSide::A: return out + R"("type":"ab-switch","side":"A"})";
        case AbSide::B: return out + R"("type":"ab-switch","side":"B"})";
        }
        // Reached only for a side value outside the three enumerators.
        return out + "}";
    case RequestType::Set:
        out += R"("type":"set","param":")" + std::string(paramName(r.cmd)) + "\"";
        // Channel and band keys are added only for commands that have them. For other commands,
        // the reread must leave channel and index at the values they were read with.
        if (hasChannel(r.cmd))
            out += ",\"channel\":" + std::to_string(r.channel + 1);
        if (hasBand(r.cmd))
            out += ",\"band\":" + std::to_string(r.index + 1);
        return out + ",\"value\":" + std::to_string(r.value) + "}";
    }
    return out + "}";
}

// Compares every field the reader fills. cmd and value count only for Set, since plain writes them
// for no other type.
bool same(const Request& a, const Request& b) {
    return a.type == b.type && a.id == b.id && a.code == b.code && a.channel == b.channel && a.index == b.index &&
           a.memory == b.memory && a.side == b.side && (a.type != RequestType::Set || (a.cmd == b.cmd && a.value == b.value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReadResult r = readRequest(text);
    // Input over kMaxMessageBytes must be refused as TooLarge, whatever it contains.
    if (size > kMaxMessageBytes)
        check(!r.request && r.error == ReadError::TooLarge);
    (void)FlatJson::parse(text);
    if (!r.request) {
        // Every refusal must carry a reason text.
        check(!r.detail.empty());
        return 0;
    }
    // Whatever is taken is in its range.
    const Request& q = *r.request;
    check(!q.id || (*q.id >= 0 && *q.id <= kMaxRequestId));
    switch (q.type) {
    case RequestType::Pair:
        check(q.code.size() == 6 && std::all_of(q.code.begin(), q.code.end(), [](char c) { return c >= '0' && c <= '9'; }));
        break;
    case RequestType::Set: {
        const auto params = remoteParams();
        check(std::find(params.begin(), params.end(), q.cmd) != params.end());
        const CommandInfo& ci = commandInfo(q.cmd);
        check(q.channel >= 0 && q.channel < ci.channels);
        // A command with no band indexes still takes index 0: max(indexes, 1) turns 0 indexes into
        // the range 0..0.
        check(q.index >= 0 && q.index < std::max<int>(ci.indexes, 1));
        check(q.value >= ci.lo && q.value <= ci.hi);
        break;
    }
    case RequestType::Watch:
        check(q.channel >= 0 && q.channel < kOutputs && q.index >= 0 && q.index < kOutEqBands);
        break;
    case RequestType::Recall: check(q.memory >= 0 && q.memory < kMemories); break;
    case RequestType::AbSwitch:
        check(q.side == AbSide::Other || q.side == AbSide::A || q.side == AbSide::B);
        break;
    }
    // And it reads back the same from its plainest form.
    const ReadResult again = readRequest(plain(q));
    // The reread must succeed and match field by field, which also checks plain against the
    // reader.
    check(again.request && same(*again.request, q));
    return 0;
}
