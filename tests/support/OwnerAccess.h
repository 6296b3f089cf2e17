#pragma once

#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "ui/editing/ParamOwner.h"

namespace qr {

// A test's set-up writes the owner's parameters directly, as the unit's or
// a file's state would be: nothing is sent, shown, marked or recorded.
struct ParamOwnerTestAccess {
    static ParameterImage& image(ParamOwner& owner) { return owner.image_; }
    static EqBypass& bypass(ParamOwner& owner) { return owner.bypass_; }
};

} // namespace qr
