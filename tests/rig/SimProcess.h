#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qr::test {

// The unit simulator as a child process: started with the given options on
// a free loopback port, without its UDP side unless the options give
// "--udp-port" (0 picks a free one), stopped when this object goes away. Its standard
// error goes to a file: a pipe that nobody reads while a test waits on
// another process fills up, and a verbose simulator then blocks and stops
// answering.
class SimProcess {
public:
    explicit SimProcess(const QStringList& options = {});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool ready() const { return ready_; }
    // "127.0.0.2:PORT"
    QString tcpTarget() const { return tcp_; }
    QString ptyPath() const { return pty_; }
    // "127.0.0.2:PORT" of the discovery and settings side, if it has one.
    QString udpTarget() const { return udp_; }
    QString errorText() const { return error_; }
    // Waits until the simulator has written text on its standard error.
    bool waitForLog(const QString& text, int ms = 5000);
    // All it has written on its standard error so far.
    QString log() const;

    // Ends the simulator now, as a unit that is switched off or unplugged.
    void stop();

    static QString simPath();
    static QString ctlPath();

private:
    QTemporaryDir logDir_;
    QString logPath_;
    QProcess process_;
    bool ready_ = false;
    QString tcp_;
    QString pty_;
    QString udp_;
    QString error_;
};

// Runs qr5530ctl to its end; returns its exit code (-1 when it did not end).
int runCtl(const QStringList& args, QString* stdErr = nullptr, QString* stdOut = nullptr);

// Processes events until pred() holds or the deadline passes: for socket
// and pty traffic, which arrives when the other process sends it.
template <typename Pred>
bool waitFor(Pred pred, int ms = 5000);

} // namespace qr::test

#include <QCoreApplication>
#include <QDeadlineTimer>

template <typename Pred>
bool qr::test::waitFor(Pred pred, int ms) {
    QDeadlineTimer deadline(ms);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
