#pragma once

#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/Catalogue.h"
#include "link/LinkSession.h"
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"
#include "tests/support/RecordingNotifier.h"
#include "tests/support/SimProcess.h"
#include "ui/app/FrmMain.h"

#include <gtest/gtest.h>

#include <memory>

namespace qr::test {

// The real window, session and transports (socket and serial) for linking
// to the unit simulator. A fixture starts the simulator, sets up what the
// test needs and then opens the window on the simulator's address.
class SimulatorRig {
protected:
    SimulatorRig() {
        image.loadFactoryDefaults();
        session.attach(&image, &bypass);
        session.setSerialTransport(&serial);
        session.setTcpTransport(&tcp);
    }

    void startSimulator(const QStringList& options = {}) { sim = std::make_unique<SimProcess>(options); }

    // The window links to the target as it opens.
    void openWindow(const QString& target) {
        FrmMain::Options options;
        options.exit = [] {};
        options.target = target;
        w = std::make_unique<FrmMain>(image, session, notifier, options);
    }

    // How many whole images the unit has sent so far.
    int receivedImages() const {
        return static_cast<int>(notifier.texts().count(QStringLiteral("接收正确数据!")));
    }

    // The unit's image, fetched again; the panel's own image is replaced.
    ParameterImage fetchUnit() {
        const int before = receivedImages();
        session.RequestImage(kCurrentSettings);
        EXPECT_TRUE(waitFor([&] { return receivedImages() > before; }));
        return image;
    }

    std::unique_ptr<SimProcess> sim;
    ParameterImage image;
    EqBypass bypass;
    SerialTransport serial;
    TcpTransport tcp;
    LinkSession session;
    RecordingNotifier notifier;
    std::unique_ptr<FrmMain> w;
};

} // namespace qr::test
