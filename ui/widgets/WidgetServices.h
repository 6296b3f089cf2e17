#pragma once

namespace qr {

// What the program's own widgets need of the application, registered once
// per process by whoever builds them (the window, the panels, the tests):
// the accessibility interfaces of the knob, the picture button, the tab row
// and the fader, and the guard that keeps arrow keys from carrying the
// focus onto a knob. The widgets themselves register nothing, so none of
// them depends on another through its accessibility.
void installWidgetServices();

} // namespace qr
