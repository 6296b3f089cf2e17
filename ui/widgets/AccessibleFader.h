#pragma once

namespace qr {

// Registers, once per process, the accessibility interface of the Fader:
// a slider named by its channel ("IN 3", "MASTER"), its level 0..86 as the
// value that can be read and set, and its value label as description.
// Setting the value moves the fader as a wheel notch would, with its packet.
void installAccessibleFader();

} // namespace qr
