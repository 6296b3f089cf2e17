/*
 * Runs the built panel program as a child process with every display-related environment variable
 * removed. It checks that help and version output still work without a display, and that an
 * unknown language is refused with exit status 2 and a message that names it.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace qr {
namespace {

// The program is looked up by the fixed name qr5530-panel in the folder of the path that
// QR_SIM_PATH holds.
QString panelProgram() { return QFileInfo(QStringLiteral(QR_SIM_PATH)).dir().filePath(QStringLiteral("qr5530-panel")); }

// The program run as on a text console: no display of any kind.
struct ProgramRun {
    // Stays -1 when the run timed out or did not exit normally, so such a run fails the status
    // checks.
    int status = -1;
    QString out;
    QString err;
};

ProgramRun runWithoutDisplay(const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(panelProgram(), arguments);
    ProgramRun r;
    // Waits up to 20 seconds. A hung run is killed and reaped, and the default result with -1 and
    // empty outputs is returned.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // Qt gives a meaningful exit code only for a normal exit, so a crash is reported as -1.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(PanelProgram, HelpAndVersionWorkWithoutADisplay) {
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"-h"}, QStringList{"--language", "en", "--help"}}) {
        const ProgramRun r = runWithoutDisplay(args);
        EXPECT_EQ(r.status, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("--target")) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("--version")) << r.out.toStdString();
    }
    const ProgramRun v = runWithoutDisplay({"--version"});
    EXPECT_EQ(v.status, 0) << v.err.toStdString();
    EXPECT_TRUE(v.out.startsWith("qr5530-panel ")) << v.out.toStdString();
    // A wrong language is still refused with a message, also here.
    const ProgramRun bad = runWithoutDisplay({"--language", "xx", "--help"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.contains("xx")) << bad.err.toStdString();
}

} // namespace
} // namespace qr
