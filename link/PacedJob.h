#pragma once

#include <QObject>

#include <array>
#include <deque>
#include <functional>

class QTimer;

namespace qr {

// Timer2 and the one job it paces: an equaliser bypass sweep, which sends
// the gains of a channel's equaliser one band per 50 ms instead of in one
// burst. The editor that owns an equaliser registers its sweep step; its
// bypass button starts the job and the tick carries it on, band by band.
//
// A sweep belongs to the channel its click started it on: every step of it
// sends for that channel, whatever the panel shows meanwhile, and reads
// that channel's bypass flag for its direction.
//
// A sweep step sends at most one packet, for the first band from its start
// band on that needs one, and reports it with stepSent(), which enables
// Timer2; a step that finds no band reports stepsExhausted(). The tick
// disables Timer2, runs the next step and enables it again, so a job that
// sent at least one packet ends two ticks after its last packet, while a
// job whose first step sent nothing gets no tick: it stays in its state
// with JobStep() == JobSteps() until the next start replaces it.
//
// A start for another channel while a sweep is under way runs the new
// sweep at once; the interrupted sweep's remaining bands follow it at the
// same pace, so no channel is left half swept. A start for the channel
// being swept restarts it from band 0.
class PacedJob : public QObject {
    Q_OBJECT
public:
    static constexpr int kIdle = 0;
    static constexpr int kInputEqSweep = 8;
    static constexpr int kOutputEqSweep = 14;
    static constexpr int kIntervalMs = 50;

    // Sends the next packet of the sweep of a channel from band start on;
    // restore sends the stored gain, otherwise the flat gain.
    using SweepStep = std::function<void(int channel, int start, bool restore)>;
    // Whether a channel is bypassed; each tick restores when it is not.
    using BypassFlag = std::function<bool(int channel)>;

    explicit PacedJob(QObject* parent = nullptr);

    // The sweep of a job state (kInputEqSweep or kOutputEqSweep; any other
    // state is ignored). Empty functions unregister it.
    void setSweep(int state, SweepStep step, BypassFlag bypassed);

    // Starts the sweep of a channel: JobSteps := steps, JobStep := 0,
    // JobState := state, then the sweep step once for band 0.
    void start(int state, int channel, int steps, bool restore);

    // Reported by a sweep step.
    void stepSent(int step);
    void stepsExhausted();

    // Tick handler, callable directly.
    void Timer2_Timer();
    QTimer* Timer2() const { return timer2_; }

    int JobState() const { return current_.state; }
    int JobStep() const { return current_.step; }
    int JobSteps() const { return current_.steps; }
    // The channel the running sweep sends for.
    int JobChannel() const { return current_.channel; }
    // Interrupted sweeps still to finish.
    int pendingSweeps() const { return static_cast<int>(pending_.size()); }

private:
    struct Sweep {
        SweepStep step;
        BypassFlag bypassed;
    };
    struct Job {
        int state = kIdle;
        int channel = 0;
        int step = 0;
        int steps = 0;
    };
    Sweep* sweepFor(int state);
    void runStep(int start, bool restore);
    // One tick's step of the running sweep, then of the interrupted ones
    // while the running one has nothing left to send.
    void advance();
    bool unfinished(const Job& job) const;

    QTimer* timer2_;
    Job current_;
    std::deque<Job> pending_;
    std::array<Sweep, 2> sweeps_{};
};

} // namespace qr
