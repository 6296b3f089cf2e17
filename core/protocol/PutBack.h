#pragma once

#include "core/model/ParameterImage.h"
#include "core/protocol/Catalogue.h"

#include <span>
#include <string>
#include <vector>

namespace qr {

using DeviceImageSpan = std::span<const std::uint8_t, kDeviceImageSize>;

// "out-eq-gain output 3 band 5": a command's element, numbered from 1.
std::string parameterName(const CommandInfo& info, int channel, int index);

// What it takes to bring a unit that holds `from` back to `to`, one
// parameter command per element that differs, in catalogue order. The
// unit's own byte goes back whatever the knob's range: factory settings hold
// values no knob reaches (a limiter threshold of 120). Differing bytes that
// no command sets cannot be put back this way and are listed.
struct PutBackPlan {
    std::vector<Payload> packets;
    std::vector<int> unsettableBytes; // offsets in the device image
};
PutBackPlan planPutBack(DeviceImageSpan from, DeviceImageSpan to);

// One element a command sets, with the value wanted there.
struct ElementValue {
    Cmd cmd;
    int channel;
    int index;
    std::uint8_t value;
    bool operator==(const ElementValue&) const = default;
};
// The elements with a command that differ between from and to, with to's
// values, in catalogue order (the packets of planPutBack, as elements).
std::vector<ElementValue> differingElements(DeviceImageSpan from, DeviceImageSpan to);

// Names of the elements with a command whose values differ.
std::vector<std::string> commandedDifferences(DeviceImageSpan a, DeviceImageSpan b);

} // namespace qr
