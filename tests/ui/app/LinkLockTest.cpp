// The panel and qr5530ctl on one unit: the panel holds the unit's lock
// while it is linked, and does not link to a unit another program has.

#include "core/model/ParameterImage.h"
#include "link/LinkProbe.h"
#include "store/UnitLock.h"
#include "tests/rig/SimProcess.h"
#include "tests/support/Files.h"
#include "tests/support/SimulatorRig.h"
#include "ui/app/FrmMain.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace qr {
namespace {

using test::readAll;
using test::runCtl;
using test::SimProcess;
using test::waitFor;

class PanelAndTool : public ::testing::TestWithParam<bool>, protected test::SimulatorRig {
protected:
    void start(const QStringList& options = {}) {
        startSimulator(QStringList{QStringLiteral("--verbose")} + options);
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
        target = GetParam() ? sim->tcpTarget() : sim->ptyPath();
    }
    QStringList ctlArgs(const QStringList& command) const {
        return QStringList{QStringLiteral("--target"), target, QStringLiteral("--timeout"), QStringLiteral("3000")} + command;
    }
    // How many link probes the unit has read so far.
    int probes() const { return int(sim->log().count(QStringLiteral(" in  EE 10 00 00 00 00 10"))); }

    QString target;
    QTemporaryDir dir;
};

TEST_P(PanelAndTool, WhileThePanelIsLinkedQr5530ctlChangesNothing) {
    start();
    openWindow(target, UnitLock::defaultFolder());
    ASSERT_TRUE(waitFor([&] { return receivedImages() > 0; }));
    const QString holder = QStringLiteral("in use by PID %1 (").arg(QCoreApplication::applicationPid());
    for (const QStringList& command : {QStringList{QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral("2")},
                                       QStringList{QStringLiteral("backup"), QStringLiteral("--dir"), dir.filePath(QStringLiteral("b"))},
                                       QStringList{QStringLiteral("send"), QStringLiteral("15"), QStringLiteral("1"),
                                                   QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("0")}}) {
        QString err;
        EXPECT_EQ(runCtl(ctlArgs(command), &err), 1) << command.front().toStdString();
        EXPECT_TRUE(err.contains(holder)) << err.toStdString();
    }
    if (GetParam()) {
        // a reading tool beside the panel: the two images compare equal
        EXPECT_EQ(fetchUnitAside(), image);
    } else {
        // the panel has the serial line; a reading tool is told who
        QString err;
        EXPECT_EQ(runCtl(ctlArgs({QStringLiteral("probe")}), &err), 1);
        EXPECT_TRUE(err.contains(holder)) << err.toStdString();
    }
    // unlinked: the unit is free again
    w->Combo1()->setEditText(QStringLiteral("NONE"));
    w->ImgLink_Click();
    QString err;
    EXPECT_EQ(runCtl(ctlArgs({QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral("2")}), &err), 0)
        << err.toStdString();
}

TEST_P(PanelAndTool, LinkToAUnitQr5530ctlHoldsSendsNoProbeAndSaysWho) {
    // the tool's backup holds the unit: the unit stalls at memory 2
    start({QStringLiteral("--fault"), QStringLiteral("late:2500"), QStringLiteral("--fault-at"), QStringLiteral("mode:2")});
    QProcess backup;
    backup.start(SimProcess::ctlPath(), {QStringLiteral("--target"), target, QStringLiteral("--timeout"),
                                         QStringLiteral("5000"), QStringLiteral("backup"), QStringLiteral("--dir"),
                                         dir.filePath(QStringLiteral("b"))});
    ASSERT_TRUE(backup.waitForStarted(5000));
    ASSERT_TRUE(sim->waitForLog(QStringLiteral("fault: the unit stalls"), 20000));
    const int probesBefore = probes();

    openWindow(target, UnitLock::defaultFolder()); // links at start-up
    EXPECT_TRUE(w->LblStatus()->text().contains(QStringLiteral("in use by PID %1 (qr5530ctl)").arg(backup.processId())))
        << w->LblStatus()->text().toStdString();
    EXPECT_TRUE(w->LblStatus()->text().contains(QStringLiteral("did not link"))) << w->LblStatus()->text().toStdString();
    EXPECT_FALSE(session.Online());
    EXPECT_FALSE(session.Timer1()->isActive());
    EXPECT_NE(session.linkState(), LinkState::Probing);
    EXPECT_EQ(w->windowTitle(), FrmMain::demoCaption());
    // pressed again while the tool works: still nothing goes out
    w->ImgLink_Click();
    EXPECT_FALSE(session.Timer1()->isActive());

    ASSERT_TRUE(waitFor([&] { return backup.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(backup.exitCode(), 0) << backup.readAllStandardError().toStdString();
    EXPECT_EQ(probes(), probesBefore + 1); // the tool's own, ending its put-back

    // the tool is done: the panel links and shows what the unit runs
    w->ImgLink_Click();
    ASSERT_TRUE(waitFor([&] { return receivedImages() > 0; }));
    if (GetParam()) {
        EXPECT_EQ(fetchUnitAside(), image);
    }
    ParameterImage unit;
    unit.loadFactoryDefaults();
    EXPECT_EQ(image, unit);
}

INSTANTIATE_TEST_SUITE_P(Transports, PanelAndTool, ::testing::Values(true, false),
                         [](const auto& row) { return row.param ? "Tcp" : "Pty"; });

} // namespace
} // namespace qr
