#pragma once

#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/Packet.h"
#include "link/LinkSession.h"
#include "tests/support/FakeFileChooser.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/OwnerAccess.h"
#include "tests/support/RecordingNotifier.h"
#include "ui/app/FrmMain.h"
#include "ui/editing/PacedJob.h"
#include "ui/editing/ParamOwner.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qr::test {

// The application's parts as the panel wires them, with a fake serial port
// for the unit and recorded message boxes. A fixture derives from it and
// opens the window when its own set-up is done.
class WindowRig {
protected:
    WindowRig() { session.setSerialTransport(&serial); }

    FrmMain& open(FrmMain::Options options = {}) {
        if (!options.exit)
            options.exit = [] {};
        if (!options.fileChooser)
            options.fileChooser = &chooser;
        w = std::make_unique<FrmMain>(owner, session, notifier, std::move(options));
        return *w;
    }

    // As after a link on the serial port: packets reach the fake port.
    void goOnline() {
        session.assumeOnline();
        session.useSerialPath();
    }

    // Payloads of the whole packets handed to the fake port since the last
    // call; anything else written there is passed over.
    std::vector<Payload> sent() { return serial.takePayloads(); }

    PacedJob& job() { return owner.job(); }
    // The set-up's own writes: no packet, no show, no undo step.
    ParameterImage& poke() { return ParamOwnerTestAccess::image(owner); }
    EqBypass& pokeBypass() { return ParamOwnerTestAccess::bypass(owner); }

    FakeTransport serial{Transport::Kind::Serial};
    LinkSession session;
    ParamOwner owner{session};
    const ParameterImage& image = owner.image();
    const EqBypass& bypass = owner.bypass();
    RecordingNotifier notifier;
    FakeFileChooser chooser; // no real dialog ever blocks a test
    std::unique_ptr<FrmMain> w;
};

} // namespace qr::test
