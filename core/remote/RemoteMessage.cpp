/*
 * Turns one text message from a remote page into a checked Request, or into an error kind with a
 * few words of detail. readRequest() bounds the size, parses with FlatJson, refuses repeated keys,
 * reads the optional id and the type, then hands a Fields reader to the reader for that type. Each
 * take() marks a member used, so whatever no reader took is reported afterwards as an unknown
 * field. Channels, bands and memories are shifted from the message's 1-based count to 0-based. The
 * file also maps parameter names to commands through the catalogue and compares pairing codes with
 * work that depends only on the expected length.
 */
#include "core/remote/RemoteMessage.h"

#include "core/remote/FlatJson.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qr::remote {

namespace {

// The commands a page may set. remoteParam() searches only these, so any other catalogue name is
// refused as UnknownParam.
constexpr std::array<Cmd, 9> kParams{Cmd::InLevel,     Cmd::InMute,     Cmd::OutLevel,
                                     Cmd::OutMute,     Cmd::MasterLevel, Cmd::MasterMute,
                                     Cmd::OutEqFreq,   Cmd::OutEqGain,   Cmd::OutEqQ};

struct Failure {
    ReadError error;
    std::string detail;
};

// Reads the message's fields; each take() marks a field as used, so that
// whatever is left over is a field the type does not take.
class Fields {
public:
    explicit Fields(const FlatJson& json) : json_(json), used_(json.members.size(), false) {}

    // Returns the first member with the key. readRequest has already refused repeated keys, so the
    // first is the only one.
    const FlatJson::Member* take(std::string_view key) {
        for (std::size_t i = 0; i < json_.members.size(); ++i) {
            if (json_.members[i].key == key) {
                used_[i] = true;
                return &json_.members[i];
            }
        }
        return nullptr;
    }

    // A whole number in lo..hi; first counts from 1 in the message.
    std::optional<Failure> integer(std::string_view key, std::int64_t lo, std::int64_t hi, int* out) {
        const FlatJson::Member* m = take(key);
        if (!m)
            return Failure{ReadError::MissingField, std::string(key) + " is missing"};
        if (m->kind != FlatJson::Kind::Integer)
            return Failure{ReadError::WrongKind, std::string(key) + " is not a whole number"};
        if (m->tooLarge || m->integer < lo || m->integer > hi)
            return Failure{ReadError::OutOfRange, std::string(key) + " is not in " + std::to_string(lo) + ".." +
                                                      std::to_string(hi)};
        *out = static_cast<int>(m->integer);
        return std::nullopt;
    }

    // Reports only the first untaken member, in message order.
    std::optional<Failure> leftOver() const {
        for (std::size_t i = 0; i < used_.size(); ++i)
            if (!used_[i])
                return Failure{ReadError::UnknownField, "unknown field " + quoted(json_.members[i].key)};
        return std::nullopt;
    }

private:
    static std::string quoted(const std::string& key) {
        std::string out = "\"";
        // Only the start of a hostile key goes back, and only printable ASCII.
        for (char c : key.substr(0, 32))
            out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
        return out + "\"";
    }

    const FlatJson& json_;
    std::vector<bool> used_;
};

// The code must be a string of exactly kPairingDigits ASCII digits. The number 123456 gives
// WrongKind, while "12345" or "12a456" gives OutOfRange.
std::optional<Failure> readPair(Fields& f, Request& r) {
    const FlatJson::Member* code = f.take("code");
    if (!code)
        return Failure{ReadError::MissingField, "code is missing"};
    if (code->kind != FlatJson::Kind::String)
        return Failure{ReadError::WrongKind, "code is not a string of six digits"};
    if (code->text.size() != static_cast<std::size_t>(kPairingDigits) ||
        !std::all_of(code->text.begin(), code->text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return Failure{ReadError::OutOfRange, "code is not six digits"};
    r.code = code->text;
    return std::nullopt;
}

std::optional<Failure> readSet(Fields& f, Request& r) {
    const FlatJson::Member* param = f.take("param");
    if (!param)
        return Failure{ReadError::MissingField, "param is missing"};
    if (param->kind != FlatJson::Kind::String)
        return Failure{ReadError::WrongKind, "param is not a string"};
    const std::optional<Cmd> cmd = remoteParam(param->text);
    if (!cmd)
        return Failure{ReadError::UnknownParam, "param names nothing a page may set"};
    r.cmd = *cmd;
    const CommandInfo& ci = commandInfo(*cmd);
    // A channel is read only for commands with more than one channel. Example: channel 3 of a
    // 4-channel command is stored as 2. A channel sent to a single-channel command is refused here
    // with a detail naming the command.
    if (hasChannel(*cmd)) {
        if (auto e = f.integer("channel", 1, ci.channels, &r.channel))
            return e;
        --r.channel;
    } else if (f.take("channel")) {
        return Failure{ReadError::UnknownField, std::string(ci.name) + " takes no channel"};
    }
    // A band is needed only when the command has indexes. A band sent to a command without them is
    // not taken, so leftOver() reports it.
    if (hasBand(*cmd)) {
        if (auto e = f.integer("band", 1, ci.indexes, &r.index))
            return e;
        --r.index;
    }
    // The value is checked against the command's own lo..hi range and stored unshifted.
    return f.integer("value", ci.lo, ci.hi, &r.value);
}

// Both fields are checked before either is shifted. On failure the partly filled request is
// discarded by readRequest.
std::optional<Failure> readWatch(Fields& f, Request& r) {
    if (auto e = f.integer("output", 1, kOutputs, &r.channel))
        return e;
    if (auto e = f.integer("band", 1, kOutEqBands, &r.index))
        return e;
    --r.channel;
    --r.index;
    return std::nullopt;
}

std::optional<Failure> readRecall(Fields& f, Request& r) {
    if (auto e = f.integer("memory", 1, kMemories, &r.memory))
        return e;
    --r.memory;
    return std::nullopt;
}

// "side" is optional: "A" or "B", as the page shows them.
std::optional<Failure> readAbSwitch(Fields& f, Request& r) {
    const FlatJson::Member* side = f.take("side");
    if (!side)
        return std::nullopt;
    if (side->kind != FlatJson::Kind::String)
        return Failure{ReadError::WrongKind, "side is not a string"};
    if (side->text == "A")
        r.side = AbSide::A;
    else if (side->text == "B")
        r.side = AbSide::B;
    else
        return Failure{ReadError::OutOfRange, "side is not \"A\" or \"B\""};
    return std::nullopt;
}

} // namespace

std::span<const Cmd> remoteParams() { return kParams; }

std::optional<Cmd> remoteParam(std::string_view name) {
    for (Cmd c : kParams)
        if (commandInfo(c).name == name)
            return c;
    return std::nullopt;
}

std::string_view paramName(Cmd cmd) { return commandInfo(cmd).name; }

bool hasBand(Cmd cmd) { return commandInfo(cmd).indexes > 0; }
// A command with one channel never takes a channel field.
bool hasChannel(Cmd cmd) { return commandInfo(cmd).channels > 1; }

std::string_view errorCode(ReadError error) {
    switch (error) {
    case ReadError::TooLarge: return "too-large";
    case ReadError::NotJson: return "not-json";
    case ReadError::NotObject: return "not-object";
    case ReadError::UnknownType: return "unknown-type";
    case ReadError::UnknownField: return "unknown-field";
    case ReadError::MissingField: return "missing-field";
    case ReadError::WrongKind: return "wrong-kind";
    case ReadError::OutOfRange: return "out-of-range";
    case ReadError::UnknownParam: return "unknown-param";
    }
    // Reached only for a value outside the listed enumerators.
    return "not-json";
}

// Example: given "12345" and expected "123456". diff starts at 1 because the lengths differ, all
// six expected bytes are still compared, and the sixth is compared against 0.
bool sameCode(std::string_view given, std::string_view expected) {
    // Every byte of the expected code is compared whatever happened before;
    // a missing byte of the given one counts as a difference.
    unsigned diff = given.size() == expected.size() ? 0u : 1u;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0u;
        diff |= static_cast<unsigned>(g ^ static_cast<unsigned char>(expected[i]));
    }
    return diff == 0;
}

ReadResult readRequest(std::string_view text) {
    ReadResult out;
    // The size is checked before parsing, so the parse, and the pairwise key check below, work on
    // at most kMaxMessageBytes bytes.
    if (text.size() > kMaxMessageBytes) {
        out.error = ReadError::TooLarge;
        out.detail = "a message is at most " + std::to_string(kMaxMessageBytes) + " bytes";
        return out;
    }
    const FlatJson json = FlatJson::parse(text);
    if (!json.ok) {
        out.error = ReadError::NotJson;
        out.detail = "not one JSON value";
        return out;
    }
    if (!json.object) {
        out.error = ReadError::NotObject;
        out.detail = "a message is a JSON object";
        return out;
    }
    // A key given twice could be read two ways: refused.
    for (std::size_t i = 0; i < json.members.size(); ++i) {
        for (std::size_t j = i + 1; j < json.members.size(); ++j) {
            if (json.members[i].key == json.members[j].key) {
                out.error = ReadError::UnknownField;
                out.detail = "a field is given twice";
                return out;
            }
        }
    }

    Fields fields(json);
    Request r;
    // id is read before type so that out.id is set early and replies to any later error can carry
    // it. An integer that is negative, too long or above kMaxRequestId gives OutOfRange; any other
    // kind gives WrongKind.
    if (const FlatJson::Member* id = fields.take("id")) {
        if (id->kind != FlatJson::Kind::Integer || id->tooLarge || id->integer < 0 ||
            id->integer > kMaxRequestId) {
            out.error = id->kind == FlatJson::Kind::Integer ? ReadError::OutOfRange : ReadError::WrongKind;
            out.detail = "id is not a whole number in 0.." + std::to_string(kMaxRequestId);
            return out;
        }
        r.id = id->integer;
        out.id = id->integer;
    }
    const FlatJson::Member* type = fields.take("type");
    // A type of the wrong kind is reported the same way as a missing one.
    if (!type || type->kind != FlatJson::Kind::String) {
        out.error = ReadError::UnknownType;
        out.detail = "type is missing";
        return out;
    }
    std::optional<Failure> failure;
    if (type->text == "pair") {
        r.type = RequestType::Pair;
        failure = readPair(fields, r);
    } else if (type->text == "set") {
        r.type = RequestType::Set;
        failure = readSet(fields, r);
    } else if (type->text == "watch") {
        r.type = RequestType::Watch;
        failure = readWatch(fields, r);
    } else if (type->text == "recall") {
        r.type = RequestType::Recall;
        failure = readRecall(fields, r);
    } else if (type->text == "ab-switch") {
        r.type = RequestType::AbSwitch;
        failure = readAbSwitch(fields, r);
    } else {
        out.error = ReadError::UnknownType;
        out.detail = "type is not pair, set, watch, recall or ab-switch";
        return out;
    }
    // Left-over fields are checked only after the type's reader succeeds, so an error in a taken
    // field is reported first.
    if (!failure)
        failure = fields.leftOver();
    if (failure) {
        out.error = failure->error;
        out.detail = std::move(failure->detail);
        return out;
    }
    out.request = std::move(r);
    return out;
}

} // namespace qr::remote
