/*
 * Splits the byte stream from the pseudo-terminal into whole unit messages and answers each one
 * through the test's script. It also runs the control tool as a child process. Bytes build up in
 * pending_ across calls to take. Each complete message is taken off the front, recorded in
 * messages_ and only then handed to the script. A non-empty answer goes back to the port in one
 * write.
 */
#include "tests/support/ScriptedSerialUnit.h"

#include "core/protocol/Catalogue.h"
#include "tests/rig/SimProcess.h"

#include <QProcess>

namespace qr::test {

ScriptedSerialUnit::ScriptedSerialUnit(Script script) : script_(std::move(script)) {
    // The callback captures this, so every read from the port lands in take. When opening fails,
    // ready_ stays false and error_ holds the reason.
    ready_ = pty_.open([this](std::span<const std::uint8_t> bytes) { take(bytes); }, error_);
}

void ScriptedSerialUnit::take(std::span<const std::uint8_t> bytes) {
    pending_.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    for (;;) {
        // Bytes before a header are dropped, so a message always starts at pending_[0].
        while (!pending_.isEmpty() && std::uint8_t(pending_[0]) != kHeader)
            pending_.remove(0, 1);
        if (pending_.size() < 2)
            return;
        // The second byte picks the length: the bulk-write marker means a whole serial frame,
        // anything else a 7-byte packet. With 5 bytes of a packet pending, the next check returns
        // and waits for the other 2.
        const qsizetype size = std::uint8_t(pending_[1]) == kBulkWriteA ? qsizetype(kSerialFrameSize) : 7;
        if (pending_.size() < size)
            return;
        const QByteArray message = pending_.left(size);
        pending_.remove(0, size);
        messages_ << message;
        const QByteArray answer = script_(message);
        if (!answer.isEmpty())
            pty_.write(std::span(reinterpret_cast<const std::uint8_t*>(answer.constData()),
                                 static_cast<std::size_t>(answer.size())));
    }
}

int runCtlServing(const QStringList& args, QString* stdErr, QString* stdOut) {
    QProcess ctl;
    ctl.start(SimProcess::ctlPath(), args);
    // The wait goes through waitFor with a 20 s limit. Past it the child is killed, given 3 s to
    // end, and -1 is returned without reading its output.
    if (!waitFor([&ctl] { return ctl.state() == QProcess::NotRunning; }, 20000)) {
        ctl.kill();
        ctl.waitForFinished(3000);
        return -1;
    }
    if (stdErr)
        *stdErr = QString::fromUtf8(ctl.readAllStandardError());
    if (stdOut)
        *stdOut = QString::fromUtf8(ctl.readAllStandardOutput());
    // A crash gives -1, as a time-out does, so it never reads as an exit code.
    return ctl.exitStatus() == QProcess::NormalExit ? ctl.exitCode() : -1;
}

} // namespace qr::test
