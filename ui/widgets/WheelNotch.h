#pragma once

namespace qr {

// One whole notch of the mouse wheel with no button or modifier key held:
// Away is a turn away from the user (angle +120), Towards one towards the
// user (-120). Wheel events that are not such a notch never reach a panel.
enum class WheelNotch { Away, Towards };

} // namespace qr
