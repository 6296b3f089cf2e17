#pragma once

namespace qr {

// Registers, once per process, the accessibility interfaces of the
// program's own widgets, so that screen readers and scripted GUI tests see
// every knob as a dial (name, value 0..100 that can be read and set,
// description) and every picture button with its name and, for the
// two-state ones, its pressed state. Setting a knob's value acts as the
// user's turn: the knob's change handler runs, with its packet and labels.
void installAccessibleWidgets();

} // namespace qr
