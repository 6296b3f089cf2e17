#include "apps/ctl/SignalWatch.h"

#include <QMetaMethod>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace qr::ctl {

namespace {

int fds[2] = {-1, -1};
volatile std::sig_atomic_t signalCount = 0;

// Two buffers: the handler reads the one `shownLine` names while the event
// loop writes the other and then names it.
constexpr std::size_t kLineSize = 4096;
char lines[2][kLineSize];
volatile std::sig_atomic_t lineLength[2] = {0, 0};
volatile std::sig_atomic_t shownLine = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void onSignal(int signal) {
    const int savedErrno = errno;
    signalCount = signalCount + 1;
    if (signalCount >= 2) {
        const int i = shownLine;
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, lines[i], std::size_t(lineLength[i]));
        ::_exit(128 + signal);
    }
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t sent = ::write(fds[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

SignalWatch::SignalWatch(QObject* parent) : QObject(parent) {
    setAbortLine("qr5530ctl: stopped at once by a second signal\n");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    notifier_ = new QSocketNotifier(fds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        while (::read(fds[0], &byte, 1) == 1) {
            const int signal = static_cast<unsigned char>(byte);
            // Nothing under way that must be put back: the run just ends.
            if (!isSignalConnected(QMetaMethod::fromSignal(&SignalWatch::signalled))) {
                std::fprintf(stderr, "qr5530ctl: stopped by %s\n", name(signal));
                std::fflush(stderr);
                ::_exit(128 + signal);
            }
            emit signalled(signal);
        }
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // One handler at a time: a second signal waits for the first's handler.
    for (const int s : kSignals)
        sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals)
        ::sigaction(s, &action, nullptr);
    // A closed terminal or a reader that went away must not end the run
    // in the middle of a put-back.
    std::signal(SIGPIPE, SIG_IGN);
}

SignalWatch::~SignalWatch() {
    for (const int s : kSignals)
        std::signal(s, SIG_DFL);
}

void SignalWatch::setAbortLine(const QByteArray& line) {
    const int next = 1 - shownLine;
    const std::size_t n = std::min<std::size_t>(std::size_t(line.size()), kLineSize);
    std::memcpy(lines[next], line.constData(), n);
    lineLength[next] = static_cast<std::sig_atomic_t>(n);
    // The line is complete before the handler may be pointed at it.
    std::atomic_signal_fence(std::memory_order_release);
    shownLine = next;
}

const char* SignalWatch::name(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

} // namespace qr::ctl
