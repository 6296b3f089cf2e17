/*
 * Guards a command that changes what a unit runs, so the unit can be put back to the settings it
 * ran before. keep saves the live settings to a per-target file under the state folder before
 * anything is recalled, and recalling and storing mark the unit as changed. putBack sends only the
 * parameters that differ, paced, then reads the settings again to check them. The state
 * (Untouched, Kept, Changed, PuttingBack, Mending, Done) decides what a link failure or a signal
 * does. sayRuns keeps an abort line ready for a second signal, naming what the unit may run and
 * the restore command.
 */
#include "apps/ctl/PutBackGuard.h"

#include "apps/ctl/CommandIo.h"
#include "link/Bytes.h"
#include "apps/ctl/SignalWatch.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/PutBack.h"
#include "store/MemoryNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <cstdio>

#include <unistd.h>

namespace qr::ctl {

namespace {

// One packet per 50 ms, as the panel paces its own.
constexpr int kPaceMs = 50;
constexpr int kDefaultTimeoutMs = 3000;

QString stateFolder() {
    // XDG_STATE_HOME is used only when it holds an absolute path; otherwise the folder is
    // ~/.local/state.
    const QString given = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    const QString base = QDir::isAbsolutePath(given) ? given : QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/qr5530-panel/put-back");
}

QString shellQuoted(QString text) {
    // Text made only of these characters goes out unquoted; anything else is single-quoted, with
    // each ' written as '\'' so that, for example, it's becomes 'it'\''s'.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:%@+=,-]+$"));
    if (plain.match(text).hasMatch())
        return text;
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

// A line on standard error that tells how far the run has got.
void progress(const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); }

QString signalName(int signal) { return QString::fromLatin1(SignalWatch::name(signal)); }

} // namespace

QString PutBackGuard::fileFor(const Target& target) {
    // The name is the target's key, or its raw text when no key comes back, percent-encoded so
    // that characters such as '/' and ':' cannot form a path.
    QString key = MemoryNames::targetKey(target.text);
    if (key.isEmpty())
        key = target.text;
    return stateFolder() + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(key)) + QStringLiteral(".bin");
}

QString PutBackGuard::commandFor(const Target& target, int timeoutMs, const QString& file) {
    QString command = QStringLiteral("qr5530ctl --target ") + shellQuoted(target.text);
    // The default timeout is left out; any other one is repeated so restore talks to the unit with
    // the same timeout as this run.
    if (timeoutMs != kDefaultTimeoutMs)
        command += QStringLiteral(" --timeout %1").arg(timeoutMs);
    return command + QStringLiteral(" restore --current --from ") + shellQuoted(file);
}

PutBackGuard::PutBackGuard(UnitConversation& unit, SignalWatch& watch, QObject* parent)
    : QObject(parent), unit_(unit), file_(fileFor(unit.target())) {
    // Both handlers capture this; the destructor clears them so the conversation holds none after
    // the guard is gone.
    unit_.setFailureHandler([this](UnitConversation::Failure kind, const QString& message) {
        return onFailure(kind, message);
    });
    unit_.setStepGate([this] { return stopAtStep(); });
    connect(&watch, &SignalWatch::signalled, this, &PutBackGuard::onSignal);
    // An abort line is in place from the start, saying nothing was recalled.
    sayRuns(QString());
}

PutBackGuard::~PutBackGuard() {
    unit_.setFailureHandler({});
    unit_.setStepGate({});
}

QString PutBackGuard::pendingFile() const { return QFileInfo::exists(file_) ? file_ : QString(); }

bool PutBackGuard::keep(const QByteArray& live, QString* error) {
    // A file left by an earlier run means the unit may still run other settings; keeping new ones
    // would replace the only copy of the real live settings, so the run is refused.
    if (!pendingFile().isEmpty()) {
        *error = QStringLiteral("an earlier run kept the unit's live settings in %1 and did not put the unit back; "
                                "put it back first with: %2 (or remove the file if the unit runs what it should)")
                     .arg(file_, commandFor(unit_.target(), unit_.timeoutMs(), file_));
        return false;
    }
    // QSaveFile makes the named file appear only at commit, and fsync first puts the bytes on
    // disk.
    QSaveFile file(file_);
    // Each step runs only if the one before succeeded; a short write counts as failure.
    const bool ok = QDir().mkpath(QFileInfo(file_).absolutePath()) && file.open(QIODevice::WriteOnly) &&
                    file.write(live) == live.size() && file.flush() && ::fsync(file.handle()) == 0 && file.commit();
    if (!ok) {
        *error = QStringLiteral("cannot keep the unit's live settings in %1: %2; nothing was recalled")
                     .arg(file_, fileErrorText(file, live.size()));
        return false;
    }
    live_ = live;
    state_ = State::Kept;
    progress(QStringLiteral("kept the live settings in %1 until the unit is put back").arg(file_));
    sayRuns(QStringLiteral("its live settings"));
    return true;
}

void PutBackGuard::keepFrom(const QString& file, const QByteArray& settings) {
    file_ = file;
    // forgetFile removes the file only when ownFile_ is set; here it is set only when the given
    // file is this target's own state file.
    ownFile_ = QFileInfo(file).absoluteFilePath() == QFileInfo(fileFor(unit_.target())).absoluteFilePath();
    live_ = settings;
    state_ = State::Changed;
    sayRuns(QStringLiteral("settings partly put back"));
}

void PutBackGuard::recalling(int m) {
    // Only the first recall or store moves Kept to Changed; the later states keep theirs.
    if (state_ == State::Kept)
        state_ = State::Changed;
    // m is zero-based; the message shows it one-based.
    sayRuns(QStringLiteral("memory mode %1").arg(m + 1));
}

void PutBackGuard::storing(int m) {
    if (state_ == State::Kept)
        state_ = State::Changed;
    sayRuns(QStringLiteral("the settings just stored into memory mode %1").arg(m + 1));
}

void PutBackGuard::putBack(const QByteArray& now, const QByteArray& to, std::function<void()> then) {
    // A put-back started by mend keeps Mending; mended_ already makes a second failure give up.
    if (state_ != State::Mending)
        state_ = State::PuttingBack;
    // planPutBack yields packets for the differing bytes plus offsets that no command sets; those
    // offsets are reported and left as they are.
    const PutBackPlan plan = planPutBack(spanOf(now), spanOf(to));
    if (!plan.unsettableBytes.empty()) {
        QStringList offsets;
        for (int o : plan.unsettableBytes)
            offsets << QString::number(o);
        say(QStringLiteral("not put back (no command sets them): image bytes %1").arg(offsets.join(QLatin1String(", "))));
    }
    QList<QByteArray> packets;
    for (const Payload& p : plan.packets) {
        const Packet framed = framePacket(p);
        packets << toByteArray(framed);
    }
    progress(packets.size() == 1 ? QStringLiteral("putting back 1 parameter")
                                 : QStringLiteral("putting back %1 parameters").arg(packets.size()));
    // base holds the run text from before the send, so each progress line reads like "memory mode
    // 3 with 4 of 9 parameters put back" rather than building on the last progress line.
    const QString base = runs_;
    const auto verify = [this, to, then] {
        unit_.read(kCurrentSettings, [this, to, then](const QByteArray& after) {
            // Only bytes that some command sets are compared; the others may differ without
            // failing the check.
            const auto differ = commandedDifferences(spanOf(after), spanOf(to));
            if (!differ.empty()) {
                QStringList names;
                for (const std::string& n : differ)
                    names << QString::fromStdString(n);
                // Sending them again would not help: the unit does not take them.
                giveUp(QStringLiteral("the unit was not put back; these parameters differ from before: %1")
                           .arg(names.join(QLatin1String(", "))));
                return;
            }
            state_ = State::Done;
            // The state file is removed once the settings are confirmed; on giving up it stays for
            // the restore command.
            forgetFile();
            // Comparing with live_ tells whether the unit now runs its live settings or some other
            // put-back target.
            sayRuns(to == live_ ? QStringLiteral("its live settings") : QStringLiteral("the settings it was put back to"));
            then();
        });
    };
    unit_.sendPaced(packets, kPaceMs, verify, [this, base](int sent, int total) {
        sayRuns(QStringLiteral("%1 with %2 of %3 parameters put back").arg(base).arg(sent).arg(total));
    });
}

void PutBackGuard::finish(int code, const QString& message) {
    // With no signal waiting, the command's own status stands.
    if (signal_ == 0) {
        unit_.finish(code, message);
        return;
    }
    // The command got to its end while a signal waited for the put-back.
    complain(message);
    // The exit status is 128 + the signal number, as shells report a signal: SIGINT, number 2,
    // gives 130.
    unit_.finish(128 + signal_, QStringLiteral("stopped by %1 once the unit was put back").arg(signalName(signal_)));
}

bool PutBackGuard::onFailure(UnitConversation::Failure kind, const QString& message) {
    switch (state_) {
    // Returns true only when the guard takes the failure over by mending or giving up.
    case State::Untouched:
    case State::Done: return false;
    case State::Kept:
        // Nothing was recalled: the unit runs its live settings.
        forgetFile();
        return false;
    case State::Changed:
    case State::PuttingBack:
    case State::Mending: break;
    }
    // Only one mend is tried: a failure during the put-back itself gives up and prints the restore
    // command.
    if (mended_) {
        giveUp(message);
        return true;
    }
    // A lost link is reopened before the put-back; other failures reuse the open link.
    mend(message, kind == UnitConversation::Failure::Lost);
    return true;
}

bool PutBackGuard::stopAtStep() {
    // The gate stops a step only in Changed with a signal waiting, and starts the put-back in
    // place of that step.
    if (!stopPending_ || state_ != State::Changed)
        return false;
    stopPending_ = false;
    mend(QStringLiteral("stopped by %1").arg(signalName(signal_)), false);
    return true;
}

void PutBackGuard::onSignal(int signal) {
    // The first signal's number is kept for the exit status; later ones do not replace it.
    if (signal_ == 0)
        signal_ = signal;
    const QString name = signalName(signal);
    switch (state_) {
    case State::Untouched:
    case State::Kept:
    case State::Done: {
        // In these states the unit runs its live settings or was already put back, so the run
        // stops at once and the file is forgotten.
        const bool back = state_ == State::Done;
        forgetFile();
        state_ = State::Done;
        unit_.abandon();
        unit_.finish(128 + signal, back ? QStringLiteral("stopped by %1; the unit was put back").arg(name)
                                        : QStringLiteral("stopped by %1; nothing was recalled").arg(name));
        return;
    }
    case State::Changed:
        stopPending_ = true;
        progress(QStringLiteral("qr5530ctl: %1: the unit is put back to its live settings as soon as it has answered "
                                "the step under way; a second signal stops at once")
                     .arg(name));
        return;
    case State::PuttingBack:
    case State::Mending:
        progress(QStringLiteral("qr5530ctl: %1: finishing the put-back first; a second signal stops at once").arg(name));
        return;
    }
}

void PutBackGuard::mend(const QString& reason, bool reopen) {
    mended_ = true;
    reason_ = reason;
    state_ = State::Mending;
    complain(reason);
    unit_.abandon();
    if (reopen) {
        progress(QStringLiteral("opening the link to %1 again to put the unit back").arg(unit_.target().text));
        unit_.reopen([this] { readAndPutBack(); });
        return;
    }
    progress(QStringLiteral("putting the unit back to its live settings"));
    // The probe's answer comes after every answer still on its way.
    unit_.probe([this] { readAndPutBack(); });
}

void PutBackGuard::readAndPutBack() {
    // The current settings are read again, since the failed step may have changed some of them.
    unit_.read(kCurrentSettings, [this](const QByteArray& now) {
        putBack(now, live_, [this] {
            // Even a complete put-back ends with a failure status because the command itself did
            // not finish: 1, or 128 + the signal.
            const int code = signal_ ? 128 + signal_ : 1;
            unit_.finish(code, QStringLiteral("the unit was put back to its live settings; the command did not "
                                              "finish (%1)")
                                   .arg(reason_));
        });
    });
}

void PutBackGuard::giveUp(const QString& reason) {
    state_ = State::Done;
    complain(reason);
    // The state file stays, and fixLine gives the command that restores from it.
    unit_.finish(signal_ ? 128 + signal_ : 1, fixLine());
}

void PutBackGuard::sayRuns(const QString& runs) {
    runs_ = runs;
    // In the other states the unit runs its live settings, so the abort line needs no restore
    // command.
    const bool changed = state_ == State::Changed || state_ == State::PuttingBack || state_ == State::Mending;
    const QString line = changed ? fixLine() : QStringLiteral("nothing was recalled");
    // The line is built ahead as local-encoded bytes and handed to SignalWatch for the stop at a
    // second signal.
    SignalWatch::setAbortLine(QStringLiteral("qr5530ctl: stopped at once by a second signal; %1\n").arg(line).toLocal8Bit());
}

QString PutBackGuard::fixLine() const {
    return QStringLiteral("the unit may now run %1, not its live settings; to put it back: %2")
        .arg(runs_, commandFor(unit_.target(), unit_.timeoutMs(), file_));
}

void PutBackGuard::forgetFile() {
    // Only this target's own file is removed, and only when live settings are held.
    if (ownFile_ && !live_.isEmpty())
        QFile::remove(file_);
}

} // namespace qr::ctl
