#pragma once

#include <QObject>

#include <array>
#include <functional>

class QTimer;

namespace qr {

// Timer2 and the one job it paces: an equaliser bypass sweep, which sends
// the gains of a channel's equaliser one band per 50 ms instead of in one
// burst. The editor that owns an equaliser registers its sweep step; its
// bypass button starts the job and the tick carries it on, band by band.
//
// A sweep step sends at most one packet, for the first band from its start
// band on that needs one, and reports it with stepSent(), which enables
// Timer2; a step that finds no band reports stepsExhausted(). The tick
// disables Timer2, runs the next step and enables it again, so a job that
// sent at least one packet ends two ticks after its last packet, while a
// job whose first step sent nothing gets no tick: it stays in its state
// with JobStep() == JobSteps() until the next start replaces it.
class PacedJob : public QObject {
    Q_OBJECT
public:
    static constexpr int kIdle = 0;
    static constexpr int kInputEqSweep = 8;
    static constexpr int kOutputEqSweep = 14;
    static constexpr int kIntervalMs = 50;

    // Sends the next packet of the sweep from band start on; restore sends
    // the stored gain, otherwise the flat gain.
    using SweepStep = std::function<void(int start, bool restore)>;
    // Whether the channel being swept is bypassed; each tick restores
    // when it is not.
    using BypassFlag = std::function<bool()>;

    explicit PacedJob(QObject* parent = nullptr);

    // The sweep of a job state (kInputEqSweep or kOutputEqSweep; any other
    // state is ignored). Empty functions unregister it.
    void setSweep(int state, SweepStep step, BypassFlag bypassed);

    // Starts the job, replacing whatever ran before: JobSteps := steps,
    // JobStep := 0, JobState := state, then the sweep step once for band 0.
    void start(int state, int steps, bool restore);

    // Reported by a sweep step.
    void stepSent(int step);
    void stepsExhausted();

    // Tick handler, callable directly.
    void Timer2_Timer();
    QTimer* Timer2() const { return timer2_; }

    int JobState() const { return jobState_; }
    int JobStep() const { return jobStep_; }
    int JobSteps() const { return jobSteps_; }

private:
    struct Sweep {
        SweepStep step;
        BypassFlag bypassed;
    };
    Sweep* sweepFor(int state);
    void runStep(int state, int start, bool restore);

    QTimer* timer2_;
    int jobState_ = kIdle;
    int jobStep_ = 0;
    int jobSteps_ = 0;
    std::array<Sweep, 2> sweeps_{};
};

} // namespace qr
