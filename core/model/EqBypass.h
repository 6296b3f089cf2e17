#pragma once

#include "core/model/ParameterImage.h"

#include <array>

namespace qr {

// Which channel equalisers are bypassed. The stored gains stay in the image;
// a bypassed equaliser is sent to the unit with flat gains instead.
struct EqBypass {
    std::array<bool, kInputs> InEqBypass{};
    std::array<bool, kOutputs> OutEqBypass{};

    void clear() {
        InEqBypass.fill(false);
        OutEqBypass.fill(false);
    }
};

} // namespace qr
