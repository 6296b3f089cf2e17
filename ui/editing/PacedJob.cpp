#include "ui/editing/PacedJob.h"

#include "ui/editing/ParamOwner.h"
#include "ui/history/EditHistory.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace qr {

PacedJob::PacedJob(ParamOwner& owner)
    : QObject(&owner), owner_(owner), history_(new EditHistory(this)), timer2_(new QTimer(this)),
      paceTimer_(new QTimer(this)) {
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(kIntervalMs);
    connect(timer2_, &QTimer::timeout, this, &PacedJob::Timer2_Timer);
    paceTimer_->setObjectName(QStringLiteral("PaceTimer"));
    paceTimer_->setInterval(kIntervalMs);
    connect(paceTimer_, &QTimer::timeout, this, &PacedJob::PaceTimer_Timer);
    connect(&owner_, &ParamOwner::aboutToEdit, this, &PacedJob::elementAboutToChange);
    // What was sent so far becomes the step the undo takes back.
    connect(history_, &EditHistory::aboutToStep, this, [this] {
        if (running() && record_)
            end(true);
    });
}

PacedJob::~PacedJob() {
    // The window is going away: waiting undos have nothing left to act on.
    if (std::exchange(holding_, false))
        history_->release(this, false);
}

// ---- sweeps ----------------------------------------------------------------------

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
            const bool restore = !(sweep && sweep->bypassed && sweep->bypassed(current_.channel));
            runStep(current_.step, restore);
        }
        // Keep the pace: a sweep with nothing left hands this tick on.
        if (current_.step < current_.steps || pending_.empty())
            return;
        current_ = pending_.front();
        pending_.pop_front();
    }
}

void PacedJob::Timer2_Timer() {
    timer2_->stop();
    if (!sweepFor(current_.state))
        return;
    if (current_.step < current_.steps || !pending_.empty()) {
        advance();
        timer2_->start();
    } else {
        current_.state = kIdle;
        current_.step = 0;
    }
}

// ---- runs ------------------------------------------------------------------------

bool PacedJob::running() const { return paceTimer_->isActive(); }

int PacedJob::run(std::vector<Item> items, Run spec) {
    const int n = static_cast<int>(items.size());
    if (running() && !record_) {
        // An undo of a run is still being sent; this one follows it.
        next_ = Pending{std::move(items), std::move(spec)};
        return n;
    }
    begin(std::move(items), std::move(spec), true);
    return n;
}

void PacedJob::begin(std::vector<Item> items, Run spec, bool record) {
    if (running())
        end(true);
    items_ = std::move(items);
    spec_ = std::move(spec);
    before_.clear();
    before_.reserve(items_.size());
    done_ = 0;
    record_ = record;
    emit started();
    emit progress(0, total());
    if (items_.empty()) {
        emit finished(false);
        record_ = false;
        return;
    }
    if (!record) {
        // Undos and redos wait until this one has been sent.
        history_->hold(this);
        holding_ = true;
    }
    // The first item goes at once; the rest follow at the pace.
    paceTimer_->start();
    PaceTimer_Timer();
}

bool PacedJob::runItem(std::size_t at) {
    const Item item = items_[at];
    switch (item.kind) {
    case Kind::Send:
        owner_.sendOnly(item.cmd, item.channel, item.index, item.value);
        return true;
    case Kind::Bypass: {
        const bool on = item.value != 0;
        if (!owner_.bypassEq(item.cmd, item.channel, on, nullptr, ParamOwner::Origin::Bulk, false))
            return false;
        before_.push_back({item.cmd, item.channel, 0, on ? 0 : 1, Kind::Bypass});
        // What a bypass click's sweep would send, queued at the run's pace.
        std::vector<Item> sends;
        const Cmd gain = commandInfo(item.cmd).group == Group::InEq ? Cmd::InEqGain : Cmd::OutEqGain;
        const int bands = std::max<int>(1, commandInfo(gain).indexes);
        for (auto s = owner_.sweepSend(gain, item.channel, 0, !on, bands); s;
             s = owner_.sweepSend(gain, item.channel, s->band + 1, !on, bands))
            sends.push_back({gain, item.channel, s->band, s->gain, Kind::Send});
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at) + 1, sends.begin(), sends.end());
        return false;
    }
    case Kind::Set: break;
    }
    const std::optional<ParamOwner::Change> change = owner_.edit(
        item.cmd, item.channel, item.index, item.value, nullptr, ParamOwner::Origin::Bulk);
    if (change)
        before_.push_back({item.cmd, item.channel, item.index, change->before});
    return change && change->sent;
}

void PacedJob::PaceTimer_Timer() {
    if (!running())
        return;
    int lastChannel = -1;
    while (done_ < total()) {
        const int channel = items_[static_cast<std::size_t>(done_)].channel;
        const bool sent = runItem(static_cast<std::size_t>(done_));
        ++done_;
        if (spec_.shown && channel != lastChannel && lastChannel >= 0)
            spec_.shown(lastChannel);
        lastChannel = channel;
        if (sent)
            break;
    }
    if (spec_.shown && lastChannel >= 0)
        spec_.shown(lastChannel);
    emit progress(done_, total());
    if (done_ >= total())
        end(false);
}

void PacedJob::cancel() {
    if (running() && record_)
        end(true);
}

void PacedJob::abandon() {
    next_.reset();
    if (!running())
        return;
    paceTimer_->stop();
    before_.clear();
    emit finished(true);
    record_ = false;
    if (std::exchange(holding_, false))
        history_->release(this, false);
}

bool PacedJob::touches(Cmd cmd, int channel, int index) const {
    return std::any_of(items_.begin(), items_.end(), [&](const Item& i) {
        return i.kind == Kind::Set && i.cmd == cmd && i.channel == channel && i.index == index;
    });
}

void PacedJob::elementAboutToChange(Cmd cmd, int channel, int index) {
    if (!running())
        return;
    if (record_) {
        // The run's step must not undo the edit that follows it.
        if (spec_.endsOn == EndsOn::AnyEdit || touches(cmd, channel, index))
            end(true);
        return;
    }
    if (!touches(cmd, channel, index))
        return;
    // An undo still being sent would overwrite the edit later: what it
    // still has to set on this element is set now, under the edit.
    for (std::size_t k = static_cast<std::size_t>(done_); k < items_.size();) {
        const Item& i = items_[k];
        if (i.kind == Kind::Set && i.cmd == cmd && i.channel == channel && i.index == index) {
            owner_.edit(i.cmd, i.channel, i.index, i.value, nullptr, ParamOwner::Origin::Bulk);
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            ++k;
        }
    }
    emit progress(done_, total());
    if (done_ >= total())
        end(false);
}

void PacedJob::end(bool cancelled) {
    paceTimer_->stop();
    if (record_ && !before_.empty()) {
        // Both directions share one copy of the lists and the spec.
        auto step = std::make_shared<Step>();
        step->after.reserve(static_cast<std::size_t>(done_));
        for (auto i = items_.begin(); i != items_.begin() + done_; ++i)
            if (i->kind != Kind::Send) // a replayed bypass sends them again
                step->after.push_back(*i);
        step->before = std::move(before_);
        before_.clear();
        std::reverse(step->before.begin(), step->before.end());
        step->spec = spec_;
        QPointer<PacedJob> self(this);
        history_->recordGroup(
            spec_.control, spec_.channel, spec_.text,
            [self, step] {
                if (self)
                    self->begin(step->before, step->spec, false);
            },
            [self, step] {
                if (self)
                    self->begin(step->after, step->spec, false);
            });
    }
    // Listeners still see whether it was the user's own run.
    emit finished(cancelled);
    record_ = false;
    // Last: a waiting undo or run may start a run at once.
    if (std::exchange(holding_, false))
        history_->release(this);
    if (!running() && next_) {
        Pending next = std::move(*next_);
        next_.reset();
        run(std::move(next.items), std::move(next.spec));
    }
}

} // namespace qr
