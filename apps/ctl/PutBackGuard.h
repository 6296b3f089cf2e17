#pragma once

#include "apps/ctl/CtlArgs.h"
#include "apps/ctl/UnitConversation.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace qr::ctl {

class SignalWatch;

// Keeps a command that makes the unit run other settings (fetch --mode,
// backup and restore recall memories) from stranding it there.
//
// - Before the first recall the live settings go into a put-back file in
//   the user's state folder, one per unit; `restore --current --from FILE`
//   puts the unit back from it, and every message about it names it.
// - The command's last step is the put-back: the differing parameters are
//   sent, the current settings read again and compared.
// - A failure after a recall (a late or missing answer, a lost link, a
//   wrong answer) leads to the put-back while the link is up; a lost link
//   is opened again once first. A first SIGINT, SIGTERM or SIGHUP leads to
//   it once the step under way has its answer; a second one stops at once.
// - Whatever fails after that, the last line names what the unit may run
//   now and the exact command that puts it back.
class PutBackGuard : public QObject {
    Q_OBJECT
public:
    // The put-back file of a unit: its target's key, percent-encoded, in
    // qr5530-panel/put-back of the user's state folder ($XDG_STATE_HOME,
    // else ~/.local/state).
    static QString fileFor(const Target& target);
    // The command that puts the unit back from file, ready to paste.
    static QString commandFor(const Target& target, int timeoutMs, const QString& file);

    PutBackGuard(UnitConversation& unit, SignalWatch& watch, QObject* parent = nullptr);
    ~PutBackGuard() override;

    // A put-back file an earlier run left: that run did not put the unit
    // back. Empty when there is none.
    QString pendingFile() const;
    // The live settings, read before anything is recalled, go into the
    // put-back file. False, with *error, when it cannot be written: then
    // nothing may be recalled.
    bool keep(const QByteArray& live, QString* error);
    // The put-back file is one the user gives (restore --from): the unit
    // may be partly put back from the start.
    void keepFrom(const QString& file, const QByteArray& settings);
    // The unit is about to run other settings.
    void recalling(int m);
    void storing(int m);

    // The command's own steps are done; the unit runs `now`. Puts it back
    // to `to` (the live settings, or the settings a restore was asked to
    // leave), verifies, and calls then() when it agrees.
    void putBack(const QByteArray& now, const QByteArray& to, std::function<void()> then);
    // Ends the run (with 128 + the signal's number instead of code when a
    // signal came).
    void finish(int code, const QString& message);

    const QString& file() const { return file_; }

private:
    enum class State {
        Untouched,   // nothing recalled: the unit runs its live settings
        Kept,        // the live settings are in the put-back file
        Changed,     // the unit runs other settings
        PuttingBack, // the command's put-back is under way
        Mending,     // a put-back after a failure or a signal
        Done,
    };

    bool onFailure(UnitConversation::Failure kind, const QString& message);
    bool stopAtStep();
    void onSignal(int signal);
    void mend(const QString& reason, bool reopen);
    void readAndPutBack();
    // The unit could not be put back: says why, what it may run and how to
    // put it back, and ends.
    void giveUp(const QString& reason);
    void sayRuns(const QString& runs);
    QString fixLine() const;
    void forgetFile();

    UnitConversation& unit_;
    State state_ = State::Untouched;
    QString file_;
    bool ownFile_ = true; // the file is ours to remove once the unit is back
    QByteArray live_;
    QString runs_;        // what the unit may run now, in words
    QString reason_;      // why a mend began
    int signal_ = 0;      // the first signal, 0 when none came
    bool stopPending_ = false;
    bool mended_ = false; // the one mend of a run has begun
};

} // namespace qr::ctl
