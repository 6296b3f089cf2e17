/*
 * Turns a Discovery failure into a translated sentence for the window. The wording depends on the
 * failure kind, and the failure's port, address and detail are filled in. Kind::None, or any kind
 * not listed, gives an empty string.
 */
#pragma once

#include "link/Discovery.h"

#include <QCoreApplication>
#include <QString>

namespace qr {

// What a failed discovery says in the window.
inline QString discoveryFailureText(const Discovery::Failure& f) {
    switch (f.kind) {
    case Discovery::Failure::Kind::Bind:
        return QCoreApplication::translate("Discovery", "Cannot use UDP port %1: %2").arg(f.port).arg(f.detail);
    case Discovery::Failure::Kind::Probe:
        return QCoreApplication::translate("Discovery", "Cannot send the discovery probe to %1:%2: %3")
            .arg(f.address)
            .arg(f.port)
            .arg(f.detail);
    case Discovery::Failure::Kind::Settings:
        return QCoreApplication::translate("Discovery", "Cannot send the settings to %1:%2: %3")
            .arg(f.address)
            .arg(f.port)
            .arg(f.detail);
    case Discovery::Failure::Kind::None: break;
    }
    return {};
}

} // namespace qr
