#pragma once

#include "core/protocol/Catalogue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qr::remote {

// What a remote page may send: one JSON object of at most 4 kB, with a
// "type" the panel knows and nothing but the fields that type takes, each
// of its kind and in its range. Channels, bands and memories are counted
// from 1 in the messages, as the user counts them; a Request holds them as
// the wire does, from 0.
inline constexpr std::size_t kMaxMessageBytes = 4096;
inline constexpr int kPairingDigits = 6;
// An id the page may attach to any message; the reply carries it back.
inline constexpr std::int64_t kMaxRequestId = 2147483647;

enum class RequestType {
    Pair,   // {"type":"pair","code":"123456"}
    Set,    // {"type":"set","param":"out-level","channel":3,"value":70}
    Watch,  // {"type":"watch","output":3,"band":2}: the equaliser the page shows
    Recall, // {"type":"recall","memory":4}
    AbSwitch, // {"type":"ab-switch"} or {"type":"ab-switch","side":"B"}: A/B compare
};

// The side an A/B switch asks for.
enum class AbSide {
    Other, // no side given: the one that is not live (A first)
    A,
    B,
};

enum class ReadError {
    TooLarge,     // more than kMaxMessageBytes
    NotJson,      // not one well-formed JSON value
    NotObject,    // JSON, but not an object
    UnknownType,  // "type" missing, not a string, or not a known type
    UnknownField, // a field the type does not take, or a field given twice
    MissingField, // a field the type needs is missing
    WrongKind,    // a field is not of its kind (a whole number, a string)
    OutOfRange,   // a number or code outside what the field takes
    UnknownParam, // "param" names nothing a page may set
};

struct Request {
    RequestType type = RequestType::Pair;
    std::optional<std::int64_t> id;
    std::string code; // Pair: six digits
    Cmd cmd{};        // Set
    int channel = 0;  // Set: the channel on the wire; Watch: the output
    int index = 0;    // Set: the band of an equaliser, else 0; Watch: the band
    int value = 0;    // Set: the step, within the command's range
    int memory = 0;   // Recall: 0..9
    AbSide side = AbSide::Other; // AbSwitch
};

struct ReadResult {
    std::optional<Request> request; // set when the message is good
    ReadError error = ReadError::NotJson;
    std::string detail;             // what was wrong, in a few words
    std::optional<std::int64_t> id; // the message's id when it could be read
};

// Reads one message. Never throws; anything but a good message gives an
// error and no request.
ReadResult readRequest(std::string_view text);

// The parameters a page may set, and the names the messages give them (the
// catalogue's names: "in-level", "out-mute", "out-eq-gain" ...).
std::span<const Cmd> remoteParams();
std::optional<Cmd> remoteParam(std::string_view name);
std::string_view paramName(Cmd cmd);
// Whether the command's messages carry a band, and a channel.
bool hasBand(Cmd cmd);
bool hasChannel(Cmd cmd);

// The short code an error reply carries: "too-large", "not-json" ...
std::string_view errorCode(ReadError error);

// Whether two codes are equal, in a time that does not depend on where they
// differ (only on the length of the expected one).
bool sameCode(std::string_view given, std::string_view expected);

} // namespace qr::remote
