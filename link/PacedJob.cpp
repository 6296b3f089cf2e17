/*
 * Paces equaliser bypass sweeps. start() runs a channel's first step at once, and the registered
 * sweep step reports back through stepSent() or stepsExhausted(). Each Timer2 tick then runs one
 * more step. current_ holds the running sweep and pending_ the interrupted ones; the tick moves on
 * to the front of pending_ once current_ has no bands left.
 */
#include "link/PacedJob.h"

#include <QTimer>

#include <algorithm>

namespace qr {

// The timer repeats, but every tick stops it first. Only stepSent() or a tick that keeps going
// starts it again.
PacedJob::PacedJob(QObject* parent) : QObject(parent), timer2_(new QTimer(this)) {
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(kIntervalMs);
    connect(timer2_, &QTimer::timeout, this, &PacedJob::Timer2_Timer);
}

// Only the two sweep states have a slot. Any other state yields null, which runStep and the tick
// treat as nothing to do.
PacedJob::Sweep* PacedJob::sweepFor(int state) {
    switch (state) {
    case kInputEqSweep: return &sweeps_[0];
    case kOutputEqSweep: return &sweeps_[1];
    default: return nullptr;
    }
}

void PacedJob::setSweep(int state, SweepStep step, BypassFlag bypassed) {
    if (Sweep* sweep = sweepFor(state))
        *sweep = {std::move(step), std::move(bypassed)};
}

void PacedJob::runStep(int start, bool restore) {
    const Sweep* sweep = sweepFor(current_.state);
    if (sweep && sweep->step)
        sweep->step(current_.channel, start, restore);
}

bool PacedJob::unfinished(const Job& job) const {
    return (job.state == kInputEqSweep || job.state == kOutputEqSweep) && job.step < job.steps;
}

void PacedJob::start(int state, int channel, int steps, bool restore) {
    // A restart covers what the channel's interrupted sweep had left.
    std::erase_if(pending_, [&](const Job& j) { return j.state == state && j.channel == channel; });
    const bool sameSweep = current_.state == state && current_.channel == channel;
    // The running sweep is queued only if it belongs to another channel and has bands left. It
    // goes to the front, so the latest interrupted sweep resumes first.
    if (!sameSweep && unfinished(current_))
        pending_.push_front(current_);
    current_ = {state, channel, 0, steps};
    runStep(current_.step, restore);
    // Nothing to send here, but an interrupted sweep still has bands to go.
    if (current_.step >= current_.steps && !pending_.empty())
        timer2_->start();
}

void PacedJob::stepSent(int step) {
    current_.step = step;
    timer2_->start();
}

void PacedJob::stepsExhausted() { current_.step = current_.steps; }

void PacedJob::advance() {
    for (;;) {
        if (current_.step < current_.steps) {
            ++current_.step;
            const Sweep* sweep = sweepFor(current_.state);
            // The direction is read from the channel's bypass flag at each tick, not kept from
            // start(). A state without a bypass function restores.
            const bool restore = !(sweep && sweep->bypassed && sweep->bypassed(current_.channel));
            runStep(current_.step, restore);
        }
        // Keep the pace: a sweep with nothing left hands this tick on.
        if (current_.step < current_.steps || pending_.empty())
            return;
        // The next pending sweep continues from its own step number within this same tick.
        current_ = pending_.front();
        pending_.pop_front();
    }
}

void PacedJob::Timer2_Timer() {
    timer2_->stop();
    // With an idle or unregistered state, the timer stays stopped.
    if (!sweepFor(current_.state))
        return;
    if (current_.step < current_.steps || !pending_.empty()) {
        advance();
        timer2_->start();
    } else {
        // This is the only place a job returns to kIdle; steps keeps its value.
        current_.state = kIdle;
        current_.step = 0;
    }
}

} // namespace qr
