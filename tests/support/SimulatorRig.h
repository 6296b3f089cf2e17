#pragma once

#include "link/Bytes.h"
#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/Catalogue.h"
#include "link/LinkSession.h"
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"
#include "tests/support/OwnerAccess.h"
#include "tests/support/RecordingNotifier.h"
#include "tests/rig/SimProcess.h"
#include "ui/app/FrmMain.h"
#include "ui/editing/PacedJob.h"
#include "ui/editing/ParamOwner.h"
#include "ui/panels/OverviewPanel.h"

#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <memory>

namespace qr::test {

// The real window, session and transports (socket and serial) for linking
// to the unit simulator. A fixture starts the simulator, sets up what the
// test needs and then opens the window on the simulator's address.
class SimulatorRig {
protected:
    SimulatorRig() {
        session.setSerialTransport(&serial);
        session.setTcpTransport(&tcp);
    }

    void startSimulator(const QStringList& options = {}) { sim = std::make_unique<SimProcess>(options); }

    // The window links to the target as it opens; with a lock folder it
    // holds the unit's lock while linked, as the panel does; with names it
    // keeps the memories' and channels' names there.
    void openWindow(const QString& target, const QString& lockFolder = {}, MemoryNames* names = nullptr) {
        FrmMain::Options options;
        options.exit = [] {};
        options.target = target;
        options.lockFolder = lockFolder;
        options.memoryNames = names;
        w = std::make_unique<FrmMain>(owner, session, notifier, options);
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

    // The unit's image read over a connection of its own by qr5530ctl,
    // leaving the panel, its bypass flags and its history alone. Whatever
    // the panel wrote is in the unit's socket before qr5530ctl connects, so
    // the unit has taken it when it answers.
    ParameterImage fetchUnitAside() {
        ParameterImage unit;
        if (auto* socket = tcp.findChild<QTcpSocket*>()) {
            EXPECT_EQ(socket->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
            // Out of Qt's buffer, then taken by the unit's side of the
            // connection: nothing of it is still on its way.
            EXPECT_TRUE(waitFor([&] {
                int queued = 0;
                return socket->bytesToWrite() == 0 &&
                       ::ioctl(static_cast<int>(socket->socketDescriptor()), TIOCOUTQ, &queued) == 0 &&
                       queued == 0;
            }));
        }
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("unit.bin"));
        QString err;
        EXPECT_EQ(runCtl({QStringLiteral("--target"), sim->tcpTarget(), QStringLiteral("fetch"),
                          QStringLiteral("--out"), file},
                         &err),
                  0)
            << err.toStdString();
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            if (bytes.size() == static_cast<qsizetype>(kDeviceImageSize))
                unit.setDeviceImage(byteSpan(bytes).first<kDeviceImageSize>());
            else
                ADD_FAILURE() << "qr5530ctl wrote " << bytes.size() << " bytes";
        }
        return unit;
    }

    // Stores the panel's settings into memory m as the overview's clicks
    // do, and waits until the unit took them; their box is taken as read.
    void storeIntoMemory(int m) {
        OverviewPanel& overview = *w->PicConfigure();
        overview.ToggleStore();
        overview.ImgNumber_Click(m);
        ASSERT_TRUE(waitFor([&] { return notifier.texts().contains(QStringLiteral("下载完毕")); }));
        session.Timer3()->stop();
        notifier.shown.clear();
        ASSERT_TRUE(w->isEnabled());
    }

    PacedJob& job() { return owner.job(); }
    // The set-up's own writes: no packet, no show, no undo step.
    ParameterImage& poke() { return ParamOwnerTestAccess::image(owner); }
    EqBypass& pokeBypass() { return ParamOwnerTestAccess::bypass(owner); }

    std::unique_ptr<SimProcess> sim;
    SerialTransport serial;
    TcpTransport tcp;
    LinkSession session;
    ParamOwner owner{session};
    const ParameterImage& image = owner.image();
    const EqBypass& bypass = owner.bypass();
    RecordingNotifier notifier;
    std::unique_ptr<FrmMain> w;
};

} // namespace qr::test
