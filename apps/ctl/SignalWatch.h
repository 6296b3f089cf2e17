#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

namespace qr::ctl {

// SIGINT, SIGTERM and SIGHUP for qr5530ctl. The first of them arrives on
// the event loop as signalled(), through a socket pair the handler writes
// one byte to (the only thing a handler may safely do besides write and
// _exit). A second one does not wait for the event loop: the handler
// writes the abort line on standard error and ends the process at once
// with 128 + the signal's number, as a shell reports it. While nothing
// listens to signalled() (nothing under way needs putting back), the
// first signal ends the run with that status too.
class SignalWatch : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; once per process.
    explicit SignalWatch(QObject* parent = nullptr);
    ~SignalWatch() override;

    // What a second signal writes before the process ends: one line,
    // newline included (at most 4000 bytes). The handler always reads a
    // whole line, never one being changed.
    static void setAbortLine(const QByteArray& line);
    // "SIGINT", "SIGTERM", "SIGHUP".
    static const char* name(int signal);

signals:
    void signalled(int signal);

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace qr::ctl
