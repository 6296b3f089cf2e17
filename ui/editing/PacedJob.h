#pragma once

#include "core/protocol/Catalogue.h"

#include <QObject>
#include <QString>

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QTimer;
class QWidget;

namespace qr {

class EditHistory;
class ParamOwner;

// The paced engine of a window: everything that sends many packets sends
// them one per pace interval through here, and every undo step is recorded
// in its history.
//
// Timer2 paces the equaliser bypass sweeps, which send the gains of a
// channel's equaliser one band per tick instead of in one burst. The
// owner's bypass starts a sweep and the tick carries it on, band by band.
// A sweep belongs to the channel its click started it on: every step of it
// sends for that channel, whatever the panel shows meanwhile, and reads
// that channel's bypass flag for its direction. A sweep step sends at most
// one packet, for the first band from its start band on that needs one,
// and reports it with stepSent(), which enables Timer2; a step that finds
// no band reports stepsExhausted(). The tick disables Timer2, runs the next
// step and enables it again, so a job that sent at least one packet ends
// two ticks after its last packet, while a job whose first step sent
// nothing gets no tick: it stays in its state with JobStep() == JobSteps()
// until the next start replaces it. A start for another channel while a
// sweep is under way runs the new sweep at once; the interrupted sweep's
// remaining bands follow it at the same pace, so no channel is left half
// swept. A start for the channel being swept restarts it from band 0.
// Nothing else ends a sweep, and the packets of other controls go out at
// once between its paced ones.
//
// PaceTimer paces runs: a list of items (set an element, send a value
// without storing it, bypass or release an equaliser) from a copy, an
// import or the offline push. Each tick stores items up to and including
// the next one that is sent; an element held back (a bypassed equaliser's
// gain) is stored without a packet. A run, whole or cancelled, is one undo
// step, whose undo and redo are runs again, sent at the same pace while
// the history waits for them. Which of the user's edits end a run is the
// run's own choice; an undo or redo asked for always ends it first, so its
// step holds exactly what was sent.
class PacedJob : public QObject {
    Q_OBJECT
public:
    static constexpr int kIdle = 0;
    static constexpr int kInputEqSweep = 8;
    static constexpr int kOutputEqSweep = 14;
    // The pace of every paced packet: one per interval.
    static constexpr int kIntervalMs = 50;

    // Sends the next packet of the sweep of a channel from band start on;
    // restore sends the stored gain, otherwise the flat gain.
    using SweepStep = std::function<void(int channel, int start, bool restore)>;
    // Whether a channel is bypassed; each tick restores when it is not.
    using BypassFlag = std::function<bool(int channel)>;

    // Set: store (and send unless held back) an element.
    // Bypass: bypass (value 1) or release (0) the equaliser of cmd's group;
    //   the gains the unit then needs follow as Send items.
    // Send: only send, the store keeps its step (a gain going flat).
    enum class Kind { Set, Bypass, Send };
    // One element: command, channel, band (0 where none), step.
    struct Item {
        Cmd cmd;
        int channel;
        int index;
        int value;
        Kind kind = Kind::Set;
        bool operator==(const Item&) const = default;
    };
    // Which of the user's edits end a run while it is sent: any edit, or an
    // edit of an element the run sets (a copy leaves the rest alone).
    enum class EndsOn { AnyEdit, EditOfItsElements };
    struct Run {
        QString text;                  // the undo step's name
        const QWidget* control = nullptr; // what an undo shows
        int channel = 0;               // the channel an undo shows
        EndsOn endsOn = EndsOn::EditOfItsElements;
        // Called after elements of channel c were stored, so the panel can
        // show them.
        std::function<void(int channel)> shown;
        // Who started it (its undo and redo keep it): whose run it is.
        const QObject* origin = nullptr;
    };

    explicit PacedJob(ParamOwner& owner);
    ~PacedJob() override;

    // ---- sweeps (Timer2) ------------------------------------------------------------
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

    // ---- runs (PaceTimer) --------------------------------------------------------------
    // Starts sending items as one undo step; a run of the user's still
    // going ends first, a run of an undo or redo still going is followed by
    // this one. Returns the number of items (0: nothing to do, no step).
    int run(std::vector<Item> items, Run spec);
    // Stops the user's run; what was set stays set and is one undo step. An
    // undo or redo being sent is not stopped: the history counts on it.
    void cancel();
    // Ends whatever runs without an undo step (a new image came).
    void abandon();
    bool running() const;
    // Whether the run is the user's own (not an undo or redo); still so
    // while finished() is being reported.
    bool recording() const { return record_; }
    int done() const { return done_; }
    int total() const { return static_cast<int>(items_.size()); }
    // The run going on, or the last one.
    const Run& current() const { return spec_; }
    // Tick of the runs' timer: runs items up to and including the next
    // one that is sent.
    void PaceTimer_Timer();
    QTimer* PaceTimer() const { return paceTimer_; }
    static int durationMs(int items) { return items * kIntervalMs; }

    EditHistory& history() const { return *history_; }

signals:
    // A run began (its spec is current()).
    void started();
    void progress(int done, int total);
    void finished(bool cancelled);

private:
    // ---- sweeps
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

    // ---- runs
    struct Pending {
        std::vector<Item> items;
        Run spec;
    };
    // What a recorded run's undo and redo send.
    struct Step {
        std::vector<Item> before;
        std::vector<Item> after;
        Run spec;
    };
    void begin(std::vector<Item> items, Run spec, bool record);
    void end(bool cancelled);
    bool touches(Cmd cmd, int channel, int index) const;
    void elementAboutToChange(Cmd cmd, int channel, int index);
    // Runs one item; true when it sent a packet.
    bool runItem(std::size_t at);

    ParamOwner& owner_;
    EditHistory* history_;

    QTimer* timer2_;
    Job current_;
    std::deque<Job> pending_;
    std::array<Sweep, 2> sweeps_{};

    QTimer* paceTimer_;
    Run spec_;
    std::vector<Item> items_;
    std::vector<Item> before_;
    int done_ = 0;
    bool record_ = false;
    bool holding_ = false;
    // A run asked for while an undo of one is being sent starts after it.
    std::optional<Pending> next_;
};

} // namespace qr
