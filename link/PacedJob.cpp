#include "link/PacedJob.h"

#include <QTimer>

namespace qr {

PacedJob::PacedJob(QObject* parent) : QObject(parent), timer2_(new QTimer(this)) {
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(kIntervalMs);
    connect(timer2_, &QTimer::timeout, this, &PacedJob::Timer2_Timer);
}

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

void PacedJob::runStep(int state, int start, bool restore) {
    const Sweep* sweep = sweepFor(state);
    if (sweep && sweep->step)
        sweep->step(start, restore);
}

void PacedJob::start(int state, int steps, bool restore) {
    jobSteps_ = steps;
    jobStep_ = 0;
    jobState_ = state;
    runStep(state, jobStep_, restore);
}

void PacedJob::stepSent(int step) {
    jobStep_ = step;
    timer2_->start();
}

void PacedJob::stepsExhausted() { jobStep_ = jobSteps_; }

void PacedJob::Timer2_Timer() {
    timer2_->stop();
    const Sweep* sweep = sweepFor(jobState_);
    if (!sweep)
        return;
    if (jobStep_ < jobSteps_) {
        ++jobStep_;
        const bool restore = !(sweep->bypassed && sweep->bypassed());
        runStep(jobState_, jobStep_, restore);
        timer2_->start();
    } else {
        jobState_ = kIdle;
        jobStep_ = 0;
    }
}

} // namespace qr
