/*
 * Compares two device images element by element, over every offset a catalogue command with a
 * target can set. The visiting order is catalogue order, then channel, then index. planPutBack
 * turns each difference into a packet and lists differing offsets that no command reaches;
 * differingElements returns the same differences as elements, and commandedDifferences returns
 * them as names.
 */
#include "core/protocol/PutBack.h"

#include <array>

namespace qr {
namespace {

int channelsOf(const CommandInfo& c) { return c.channels; }
// A row with indexes 0 takes no index, so it is still visited once, with index 0.
int indexesOf(const CommandInfo& c) { return c.indexes == 0 ? 1 : c.indexes; }

// Calls f(info, channel, index, offset) for every element a command sets.
template <typename F>
void forEachElement(F&& f) {
    for (const CommandInfo& c : commandCatalogue()) {
        if (!c.target)
            continue;
        for (int ch = 0; ch < channelsOf(c); ++ch)
            for (int i = 0; i < indexesOf(c); ++i) {
                const std::size_t offset = c.target(ch, i).offset();
                // Offsets at or beyond the device image size are skipped, so they are neither
                // compared nor marked as commanded.
                if (offset < kDeviceImageSize)
                    f(c, ch, i, offset);
            }
    }
}

} // namespace

std::string parameterName(const CommandInfo& info, int channel, int index) {
    std::string out(info.name);
    if (info.group == Group::Master)
        return out;
    const bool matrix = info.layout == Layout::OutputInputValue;
    // This relies on the Group numbering: groups up to InLevel (7) are input blocks, so a Limiter
    // row (12) is named as an output. The matrix is excluded because its channel is the output.
    const bool input = !matrix && (info.group <= Group::InLevel);
    out += input ? " input " : " output ";
    out += std::to_string(channel + 1);
    if (matrix)
        out += " input " + std::to_string(index + 1);
    else if (info.layout == Layout::ChannelBandValue)
        out += " band " + std::to_string(index + 1);
    return out;
}

PutBackPlan planPutBack(DeviceImageSpan from, DeviceImageSpan to) {
    PutBackPlan plan;
    // Marks each offset some command reaches. Only unmarked offsets that differ end up in
    // unsettableBytes.
    std::array<bool, kDeviceImageSize> commanded{};
    forEachElement([&](const CommandInfo& c, int ch, int i, std::size_t offset) {
        commanded[offset] = true;
        const std::uint8_t want = to[offset];
        if (from[offset] == want)
            return;
        // to's byte is sent unclamped, even when it lies outside the row's lo..hi range.
        plan.packets.push_back(makePayload(c.id, ch, i, want));
    });
    for (std::size_t o = 0; o < kDeviceImageSize; ++o)
        if (!commanded[o] && from[o] != to[o])
            plan.unsettableBytes.push_back(static_cast<int>(o));
    return plan;
}

std::vector<ElementValue> differingElements(DeviceImageSpan from, DeviceImageSpan to) {
    std::vector<ElementValue> out;
    forEachElement([&](const CommandInfo& c, int ch, int i, std::size_t offset) {
        if (from[offset] != to[offset])
            out.push_back({c.id, ch, i, to[offset]});
    });
    return out;
}

std::vector<std::string> commandedDifferences(DeviceImageSpan a, DeviceImageSpan b) {
    std::vector<std::string> out;
    forEachElement([&](const CommandInfo& c, int ch, int i, std::size_t offset) {
        if (a[offset] != b[offset])
            out.push_back(parameterName(c, ch, i));
    });
    return out;
}

} // namespace qr
