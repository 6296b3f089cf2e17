/*
 * Runs the unit simulator as a child process for tests. It starts the simulator on a free TCP
 * port, with UDP off unless the options set it. It then reads the simulator's standard output line
 * by line, recording the addresses it announces, until "ready" arrives or ten seconds pass.
 * Standard error goes to a file in a temporary folder, which log() and waitForLog() read again on
 * each call. stop() ends the process, and runCtl() runs the control tool to its end and reports
 * its exit code.
 */
#include "tests/rig/SimProcess.h"

#include <QDeadlineTimer>
#include <QFile>

namespace qr::test {

// Both paths come from macros the build must define.
QString SimProcess::simPath() { return QStringLiteral(QR_SIM_PATH); }
QString SimProcess::ctlPath() { return QStringLiteral(QR_CTL_PATH); }

SimProcess::SimProcess(const QStringList& options) {
    process_.setProgram(simPath());
    // A free TCP port, and no UDP side unless the options ask for one: the
    // default discovery port is shared by every run on the machine.
    QStringList args{QStringLiteral("--port"), QStringLiteral("0")};
    // "--no-udp" is added only when neither UDP option is given. The caller's options follow the
    // defaults.
    if (!options.contains(QStringLiteral("--udp-port")) && !options.contains(QStringLiteral("--no-udp")))
        args << QStringLiteral("--no-udp");
    process_.setArguments(args + options);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // logDir_ is declared before process_, so the folder outlives the process writing into it.
    logPath_ = logDir_.filePath(QStringLiteral("sim-stderr.log"));
    process_.setStandardErrorFile(logPath_);
    process_.start();
    // On a failed start, error_ holds the reason and ready_ stays false.
    if (!process_.waitForStarted(5000)) {
        error_ = process_.errorString();
        return;
    }
    // The simulator prints "tcp ADDRESS:PORT", "pty PATH" and then "ready".
    QDeadlineTimer deadline(10000);
    QByteArray pending;
    while (!ready_ && !deadline.hasExpired()) {
        // Waits up to 200 ms for a line. If the simulator has exited, it stops early instead of
        // running to the 10 s deadline.
        if (!process_.canReadLine() && !process_.waitForReadyRead(200)) {
            if (process_.state() != QProcess::Running)
                break;
            continue;
        }
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            // Any other line is ignored. A "udp" line comes only when the UDP side is on.
            if (line.startsWith(QLatin1String("tcp ")))
                tcp_ = line.mid(4);
            else if (line.startsWith(QLatin1String("udp ")))
                udp_ = line.mid(4);
            else if (line.startsWith(QLatin1String("pty ")))
                pty_ = line.mid(4);
            else if (line == QLatin1String("ready"))
                ready_ = true;
        }
    }
    if (!ready_)
        error_ = QStringLiteral("simulator did not start: ") + log();
}

SimProcess::~SimProcess() { stop(); }

void SimProcess::stop() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        // A polite end first; the process is killed only if it has not finished after 3 s.
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

QString SimProcess::log() const {
    QFile f(logPath_);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool SimProcess::waitForLog(const QString& text, int ms) {
    QDeadlineTimer deadline(ms);
    // The whole file is read again on each pass, so text split across two writes is still found.
    while (!log().contains(text)) {
        if (deadline.hasExpired() || process_.state() != QProcess::Running)
            return false;
        // A file gives no signal when it grows: look again shortly, or at
        // once when the simulator ends.
        process_.waitForFinished(20);
    }
    return true;
}

int runCtl(const QStringList& args, QString* stdErr, QString* stdOut) {
    QProcess ctl;
    ctl.start(SimProcess::ctlPath(), args);
    // After 20 s the tool is killed and -1 is returned, with no output read.
    if (!ctl.waitForFinished(20000)) {
        ctl.kill();
        ctl.waitForFinished(3000);
        return -1;
    }
    if (stdErr)
        *stdErr = QString::fromUtf8(ctl.readAllStandardError());
    if (stdOut)
        *stdOut = QString::fromUtf8(ctl.readAllStandardOutput());
    // A crash gives -1 and not whatever exit code was left.
    return ctl.exitStatus() == QProcess::NormalExit ? ctl.exitCode() : -1;
}

} // namespace qr::test
