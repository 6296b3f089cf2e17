#pragma once

#include <QSocketNotifier>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace qr {

// The serial side of the simulator: a pseudo-terminal in raw mode whose
// slave a panel opens as its serial port.
class PtyPort {
public:
    using Reader = std::function<void(std::span<const std::uint8_t>)>;

    PtyPort() = default;
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    // Creates the pair; on failure returns false and says why in error.
    bool open(Reader reader, QString& error);
    // A new pair in place of this one, as a cable pulled and put back: the
    // old pair stays open until closeOld(), so that whatever points at the
    // new slave (a symbolic link) can be changed before the old one hangs
    // up on its reader.
    bool renew(QString& error);
    void closeOld();
    QString slavePath() const { return slavePath_; }
    // Writes everything it can; a full line buffer drops the rest.
    bool write(std::span<const std::uint8_t> bytes);

private:
    bool openPair(QString& error);
    void readAvailable();

    int master_ = -1;
    // Held open so that the master does not hang up while no panel has the
    // port open, and so the raw settings stay.
    int slave_ = -1;
    int oldMaster_ = -1;
    int oldSlave_ = -1;
    QString slavePath_;
    Reader reader_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace qr
