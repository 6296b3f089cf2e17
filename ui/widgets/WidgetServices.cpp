/*
 * Registers the knob and fader accessibility interfaces and the dial focus guard in one call.
 */
#include "ui/widgets/WidgetServices.h"

#include "ui/widgets/AccessibleFader.h"
#include "ui/widgets/AccessibleWidgets.h"
#include "ui/widgets/DialFocusGuard.h"

namespace qr {

void installWidgetServices() {
    installAccessibleWidgets();
    installAccessibleFader();
    DialFocusGuard::install();
}

} // namespace qr
