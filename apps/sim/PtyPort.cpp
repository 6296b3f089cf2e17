/*
 * Simulates the serial line with a pseudo-terminal pair. openPair creates and sets up the pair. A
 * socket notifier on the master calls readAvailable, which hands each read to the reader, and
 * write pushes replies back through the master. renew parks the current descriptors in the old
 * slots until closeOld.
 */
#include "apps/sim/PtyPort.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace qr {

PtyPort::~PtyPort() {
    // The notifier watches master_, so it is destroyed before that descriptor closes.
    notifier_.reset();
    closeOld();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

bool PtyPort::open(Reader reader, QString& error) {
    reader_ = std::move(reader);
    return openPair(error);
}

bool PtyPort::renew(QString& error) {
    closeOld();
    notifier_.reset();
    // The old pair stays open but is no longer read: its notifier was reset above, and openPair
    // makes a new one for the new master.
    oldMaster_ = std::exchange(master_, -1);
    oldSlave_ = std::exchange(slave_, -1);
    return openPair(error);
}

void PtyPort::closeOld() {
    if (oldSlave_ >= 0)
        ::close(std::exchange(oldSlave_, -1));
    if (oldMaster_ >= 0)
        ::close(std::exchange(oldMaster_, -1));
}

bool PtyPort::openPair(QString& error) {
    auto fail = [&error](const char* what) {
        error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    // O_NOCTTY keeps the pseudo-terminal from becoming this process's controlling terminal.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return fail("posix_openpt");
    if (::grantpt(master_) != 0)
        return fail("grantpt");
    if (::unlockpt(master_) != 0)
        return fail("unlockpt");
    std::array<char, 128> name{};
    if (::ptsname_r(master_, name.data(), name.size()) != 0)
        return fail("ptsname");
    slavePath_ = QString::fromLocal8Bit(name.data());

    slave_ = ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        return fail("open slave");
    // Raw mode turns off echo and line editing, so bytes pass through unchanged in both
    // directions.
    termios tio{};
    if (::tcgetattr(slave_, &tio) != 0)
        return fail("tcgetattr");
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B115200);
    ::cfsetospeed(&tio, B115200);
    if (::tcsetattr(slave_, TCSANOW, &tio) != 0)
        return fail("tcsetattr");

    const int flags = ::fcntl(master_, F_GETFL);
    // With the master non-blocking, the read loop stops at EAGAIN once it is drained, and a full
    // buffer makes write fail instead of waiting.
    if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0)
        return fail("fcntl");

    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { readAvailable(); });
    return true;
}

void PtyPort::readAvailable() {
    std::array<std::uint8_t, 4096> buf;
    for (;;) {
        const ssize_t n = ::read(master_, buf.data(), buf.size());
        if (n > 0) {
            if (reader_)
                reader_(std::span<const std::uint8_t>(buf.data(), static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return; // EAGAIN: drained; EIO and the like: nothing to read
    }
}

bool PtyPort::write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A zero count, or any error but EINTR (such as EAGAIN from a full buffer), ends the write
        // with the rest unsent.
        return false;
    }
    return true;
}

} // namespace qr
