#pragma once

#include "apps/sim/PtyPort.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace qr::test {

// A serial unit whose every answer the test writes: a pseudo-terminal whose
// master end splits what it reads into the unit's messages (7-byte packets,
// 831-byte serial bulk frames) and hands each to the script, which writes
// whatever bytes it likes back in one write.
class ScriptedSerialUnit {
public:
    // A message from the tool: the whole packet or bulk frame.
    using Script = std::function<QByteArray(const QByteArray& message)>;

    explicit ScriptedSerialUnit(Script script);

    bool ready() const { return ready_; }
    QString errorText() const { return error_; }
    QString path() const { return pty_.slavePath(); }
    // Every message read so far, in order.
    const QList<QByteArray>& messages() const { return messages_; }

private:
    void take(std::span<const std::uint8_t> bytes);

    Script script_;
    PtyPort pty_;
    QByteArray pending_;
    QList<QByteArray> messages_;
    bool ready_ = false;
    QString error_;
};

// Runs qr5530ctl while this process keeps serving events (a scripted unit
// answers from the event loop); the exit code, -1 when it did not end.
int runCtlServing(const QStringList& args, QString* stdErr = nullptr, QString* stdOut = nullptr);

} // namespace qr::test
