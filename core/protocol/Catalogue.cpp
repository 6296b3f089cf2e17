/*
 * Holds the table of every command and the lookups built on it: commandInfo indexes the table by
 * Cmd value, findCommand searches it by the group and sub bytes of a payload, makePayload lays out
 * bytes 3..5 according to the row's layout, and decodeParamWrite goes the other way, turning a
 * received payload into the image element its row's target function names. PutBack walks the same
 * table to find every element a command can set.
 */
#include "core/protocol/Catalogue.h"

#include <algorithm>

namespace qr {

namespace {
using namespace field;

// Adapters from the per-channel position functions to the target signature.
template <Field (*F)(int)>
Field perChannel(int ch, int) { return F(ch); }
// Equaliser rows pass channel and band straight through; the matrix row uses its own lambda
// instead, because its field takes the input first.
template <Field (*F)(int, int)>
Field perBand(int ch, int b) { return F(ch, b); }

// Short aliases that keep each table row on one line.
constexpr auto CV = Layout::ChannelValue;
constexpr auto CBV = Layout::ChannelBandValue;

// Row k must describe Cmd value k, because commandInfo indexes the table by the enum value. Each
// group and sub pair must be unique, because findCommand returns the first match. The channels and
// indexes columns bound decodeParamWrite and PutBack's element loops: for example, 5 bands for the
// input equaliser, 15 for the output equaliser and 8 inputs for the matrix. The two link rows have
// no target, so they are never decoded or planned. The matrix lambda receives (output, input) and
// swaps them for matrix().
const std::array<CommandInfo, kCommandCount> kCatalogue{{
    {Cmd::InHpfBypass, "in-hpf-bypass", Group::InHpf, 1, CV, 0, 1, Scale::Switch, 8, 0, perChannel<inHpfBypass>},
    {Cmd::InHpfFreq, "in-hpf-freq", Group::InHpf, 2, CV, 0, 70, Scale::Frequency, 8, 0, perChannel<inHpfFreq>},
    {Cmd::InHpfGain, "in-hpf-gain", Group::InHpf, 3, CV, 0, 80, Scale::CrossoverGain, 8, 0, perChannel<inHpfGain>},
    {Cmd::InLpfBypass, "in-lpf-bypass", Group::InLpf, 1, CV, 0, 1, Scale::Switch, 8, 0, perChannel<inLpfBypass>},
    {Cmd::InLpfFreq, "in-lpf-freq", Group::InLpf, 2, CV, 0, 70, Scale::Frequency, 8, 0, perChannel<inLpfFreq>},
    {Cmd::InLpfGain, "in-lpf-gain", Group::InLpf, 3, CV, 0, 80, Scale::CrossoverGain, 8, 0, perChannel<inLpfGain>},
    {Cmd::InEqFreq, "in-eq-freq", Group::InEq, 2, CBV, 0, 70, Scale::Frequency, 8, 5, perBand<inEqFreq>},
    {Cmd::InEqGain, "in-eq-gain", Group::InEq, 3, CBV, 0, 30, Scale::EqGain, 8, 5, perBand<inEqGain>},
    {Cmd::InEqQ, "in-eq-q", Group::InEq, 4, CBV, 0, 4, Scale::Q, 8, 5, perBand<inEqQ>},
    {Cmd::CompBypass, "comp-bypass", Group::Comp, 1, CV, 0, 1, Scale::Switch, 8, 0, perChannel<compBypass>},
    {Cmd::CompThreshold, "comp-threshold", Group::Comp, 2, CV, 0, 112, Scale::CompThreshold, 8, 0, perChannel<compThreshold>},
    {Cmd::CompHold, "comp-hold", Group::Comp, 3, CV, 0, 102, Scale::Hold, 8, 0, perChannel<compHold>},
    {Cmd::CompDepth, "comp-depth", Group::Comp, 4, CV, 0, 100, Scale::Depth, 8, 0, perChannel<compDepth>},
    {Cmd::CompAttack, "comp-attack", Group::Comp, 5, CV, 0, 35, Scale::Attack, 8, 0, perChannel<compAttack>},
    {Cmd::CompRelease, "comp-release", Group::Comp, 6, CV, 0, 56, Scale::Release, 8, 0, perChannel<compRelease>},
    {Cmd::CompSideChain, "comp-sidechain", Group::Comp, 7, CV, 1, 8, Scale::SideChain, 8, 0, perChannel<compSideChain>},
    {Cmd::GateBypass, "gate-bypass", Group::Gate, 1, CV, 0, 1, Scale::Switch, 8, 0, perChannel<gateBypass>},
    {Cmd::GateThreshold, "gate-threshold", Group::Gate, 2, CV, 0, 100, Scale::GateThreshold, 8, 0, perChannel<gateThreshold>},
    {Cmd::GateHold, "gate-hold", Group::Gate, 3, CV, 0, 102, Scale::Hold, 8, 0, perChannel<gateHold>},
    {Cmd::InLevel, "in-level", Group::InLevel, 1, CV, 0, 86, Scale::Level, 8, 0, perChannel<inLevel>},
    {Cmd::InMute, "in-mute", Group::InLevel, 2, CV, 0, 1, Scale::Switch, 8, 0, perChannel<inMute>},
    // byte 3 is the output, byte 4 the input
    {Cmd::MatrixLevel, "matrix", Group::Matrix, 1, Layout::OutputInputValue, 0, 80, Scale::Matrix, 8, 8,
     [](int out, int in) { return matrix(in, out); }},
    {Cmd::OutLpfBypass, "out-lpf-bypass", Group::OutLpf, 1, CV, 0, 1, Scale::Switch, 8, 0, perChannel<outLpfBypass>},
    {Cmd::OutLpfFreq, "out-lpf-freq", Group::OutLpf, 2, CV, 0, 70, Scale::Frequency, 8, 0, perChannel<outLpfFreq>},
    {Cmd::OutLpfGain, "out-lpf-gain", Group::OutLpf, 3, CV, 0, 80, Scale::CrossoverGain, 8, 0, perChannel<outLpfGain>},
    {Cmd::OutEqFreq, "out-eq-freq", Group::OutEq, 2, CBV, 0, 70, Scale::Frequency, 8, 15, perBand<outEqFreq>},
    {Cmd::OutEqGain, "out-eq-gain", Group::OutEq, 3, CBV, 0, 30, Scale::EqGain, 8, 15, perBand<outEqGain>},
    {Cmd::OutEqQ, "out-eq-q", Group::OutEq, 4, CBV, 0, 4, Scale::Q, 8, 15, perBand<outEqQ>},
    {Cmd::OutHpfBypass, "out-hpf-bypass", Group::OutHpf, 1, CV, 0, 1, Scale::Switch, 8, 0, perChannel<outHpfBypass>},
    {Cmd::OutHpfFreq, "out-hpf-freq", Group::OutHpf, 2, CV, 0, 70, Scale::Frequency, 8, 0, perChannel<outHpfFreq>},
    {Cmd::OutHpfGain, "out-hpf-gain", Group::OutHpf, 3, CV, 0, 80, Scale::CrossoverGain, 8, 0, perChannel<outHpfGain>},
    {Cmd::LimBypass, "limiter-bypass", Group::Limiter, 1, CV, 0, 1, Scale::Switch, 8, 0, perChannel<limBypass>},
    {Cmd::LimThreshold, "limiter-threshold", Group::Limiter, 2, CV, 0, 106, Scale::LimiterThreshold, 8, 0, perChannel<limThreshold>},
    {Cmd::LimKnee, "limiter-knee", Group::Limiter, 3, CV, 0, 100, Scale::Knee, 8, 0, perChannel<limKnee>},
    {Cmd::LimAttack, "limiter-attack", Group::Limiter, 4, CV, 0, 35, Scale::Attack, 8, 0, perChannel<limAttack>},
    {Cmd::LimRelease, "limiter-release", Group::Limiter, 5, CV, 0, 56, Scale::Release, 8, 0, perChannel<limRelease>},
    {Cmd::OutLevel, "out-level", Group::OutLevel, 1, CV, 0, 86, Scale::Level, 8, 0, perChannel<outLevel>},
    {Cmd::OutMute, "out-mute", Group::OutLevel, 2, CV, 0, 1, Scale::Switch, 8, 0, perChannel<outMute>},
    {Cmd::MasterLevel, "master-level", Group::Master, 1, CV, 0, 86, Scale::Level, 1, 0,
     [](int, int) { return masterLevel(); }},
    {Cmd::MasterMute, "master-mute", Group::Master, 2, CV, 0, 1, Scale::Switch, 1, 0,
     [](int, int) { return masterMute(); }},
    {Cmd::LinkProbe, "probe", Group::Link, 0, Layout::None, 0, 0, Scale::Switch, 1, 0, nullptr},
    {Cmd::ImageRequest, "image-request", Group::Link, 1, Layout::Request, 0, 20, Scale::Switch, 1, 0, nullptr},
}};

// Keeps the low 8 bits, so 300 becomes 44.
constexpr std::uint8_t u8(int v) { return static_cast<std::uint8_t>(v); }
} // namespace

const std::array<CommandInfo, kCommandCount>& commandCatalogue() { return kCatalogue; }

// c must be one of the enum's named values, since it is used directly as the array index.
const CommandInfo& commandInfo(Cmd c) { return kCatalogue[static_cast<std::size_t>(c)]; }

// Linear search over all rows: for example, b1 = 16 and b2 = 1 yield the image-request row, and a
// pair that no row holds yields nullptr.
const CommandInfo* findCommand(std::uint8_t b1, std::uint8_t b2) {
    auto it = std::find_if(kCatalogue.begin(), kCatalogue.end(), [&](const CommandInfo& ci) {
        return static_cast<std::uint8_t>(ci.group) == b1 && ci.sub == b2;
    });
    return it == kCatalogue.end() ? nullptr : &*it;
}

// b1 and b2 come from the row; bytes 3..5 stay 0 unless the layout fills them.
Payload makePayload(Cmd c, int channel, int index, int value) {
    const CommandInfo& ci = commandInfo(c);
    Payload p{static_cast<std::uint8_t>(ci.group), ci.sub, 0, 0, 0};
    // For example, InEqGain with channel 2, band 4 and value 15 gives {4, 3, 2, 4, 15}. Arguments
    // that a layout does not use are ignored.
    switch (ci.layout) {
    case Layout::ChannelValue:
        p.b3 = u8(channel);
        p.b4 = u8(value);
        break;
    case Layout::ChannelBandValue:
    case Layout::OutputInputValue:
        p.b3 = u8(channel);
        p.b4 = u8(index);
        p.b5 = u8(value);
        break;
    // The value is the memory 0..9 or kCurrentSettings, so ImageRequest with value 20 equals
    // imageRequest(20).
    case Layout::Request:
        p.b3 = u8(value);
        break;
    // LinkProbe yields {16, 0, 0, 0, 0}, the same as kLinkProbe.
    case Layout::None: break;
    }
    return p;
}

std::optional<ParamWrite> decodeParamWrite(const Payload& p) {
    const CommandInfo* ci = findCommand(p.b1, p.b2);
    // Unknown byte pairs and rows without a target, such as the probe and the image request,
    // decode to nothing.
    if (!ci || !ci->target)
        return std::nullopt;
    // Master rows have one channel, so only b3 = 0 passes for them.
    if (p.b3 >= ci->channels)
        return std::nullopt;
    switch (ci->layout) {
    // b5 is ignored here. The value is not checked against the row's lo..hi range.
    case Layout::ChannelValue: return ParamWrite{ci->target(p.b3, 0), p.b4};
    case Layout::ChannelBandValue:
    case Layout::OutputInputValue:
        // For example, b4 = 5 is rejected for the input equaliser, whose bands are 0..4.
        if (p.b4 >= ci->indexes)
            return std::nullopt;
        return ParamWrite{ci->target(p.b3, p.b4), p.b5};
    default: return std::nullopt;
    }
}

} // namespace qr
