#include "ui/editors/ChannelCopy.h"

#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "ui/editing/ParamEdit.h"
#include "ui/history/EditHistory.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace qr {

namespace {
int indexCount(Cmd c) { return std::max<int>(1, commandInfo(c).indexes); }
} // namespace

std::vector<Cmd> ChannelCopy::commands(Side side) {
    if (side == Side::Output)
        return {Cmd::OutEqFreq,    Cmd::OutEqGain,  Cmd::OutEqQ,      Cmd::OutHpfBypass,
                Cmd::OutHpfFreq,   Cmd::OutHpfGain, Cmd::OutLpfBypass, Cmd::OutLpfFreq,
                Cmd::OutLpfGain,   Cmd::LimBypass,  Cmd::LimThreshold, Cmd::LimKnee,
                Cmd::LimAttack,    Cmd::LimRelease};
    return {Cmd::InEqFreq,      Cmd::InEqGain,    Cmd::InEqQ,       Cmd::InHpfBypass,
            Cmd::InHpfFreq,     Cmd::InHpfGain,   Cmd::InLpfBypass, Cmd::InLpfFreq,
            Cmd::InLpfGain,     Cmd::GateBypass,  Cmd::GateThreshold, Cmd::GateHold,
            Cmd::CompBypass,    Cmd::CompThreshold, Cmd::CompHold, Cmd::CompDepth,
            Cmd::CompAttack,    Cmd::CompRelease};
}

std::vector<ChannelCopy::Item> ChannelCopy::differences(const ParameterImage& image, Side side,
                                                        int source, const QList<int>& targets) {
    std::vector<Item> out;
    const std::vector<Cmd> cmds = commands(side);
    for (int t : targets) {
        if (t == source)
            continue;
        for (Cmd c : cmds) {
            const CommandInfo& info = commandInfo(c);
            if (source < 0 || source >= info.channels || t < 0 || t >= info.channels)
                continue;
            for (int i = 0; i < indexCount(c); ++i) {
                const int v = image.get(info.target(source, i));
                if (image.get(info.target(t, i)) != v)
                    out.push_back({c, t, i, v});
            }
        }
    }
    return out;
}

ChannelCopy::ChannelCopy(Side side, ParamEdit& edit, QWidget* control)
    : QObject(control), side_(side), edit_(edit), image_(edit.image()), control_(control),
      timer_(new QTimer(this)) {
    timer_->setObjectName(QStringLiteral("CopyTimer"));
    timer_->setInterval(kIntervalMs);
    connect(timer_, &QTimer::timeout, this, &ChannelCopy::CopyTimer_Timer);
    connect(&edit_, &ParamEdit::aboutToEdit, this, &ChannelCopy::elementAboutToChange);
}

ChannelCopy::~ChannelCopy() {
    // The window is going away: waiting undos have nothing left to act on.
    if (holding_)
        holding_->release(this, false);
}

bool ChannelCopy::running() const { return timer_->isActive(); }

std::vector<ChannelCopy::Item> ChannelCopy::plan(int source, const QList<int>& targets) const {
    const Cmd eq = side_ == Side::Output ? Cmd::OutEqGain : Cmd::InEqGain;
    const bool sourceBypassed = edit_.eqBypassed(eq, source);
    std::vector<Item> out;
    for (int t : targets) {
        if (t == source)
            continue;
        std::vector<Item> values = differences(image_, side_, source, {t});
        const bool bypassed = edit_.eqBypassed(eq, t);
        // Bypassed first, so the gains are stored without being heard;
        // released last, so each gain goes out once, as copied.
        if (sourceBypassed && !bypassed)
            out.push_back({eq, t, 0, 1, Kind::Bypass});
        out.insert(out.end(), values.begin(), values.end());
        if (!sourceBypassed && bypassed)
            out.push_back({eq, t, 0, 0, Kind::Bypass});
    }
    return out;
}

int ChannelCopy::start(int source, const QList<int>& targets) {
    return apply(source, plan(source, targets), tr("Copy channel"));
}

int ChannelCopy::apply(int channel, std::vector<Item> items, const QString& text) {
    const int n = static_cast<int>(items.size());
    if (running() && !record_) {
        // An undo of a copy is still being sent; this one follows it.
        next_ = Pending{channel, std::move(items), text};
        return n;
    }
    if (running())
        end(true);
    // An undo shows a channel that changed: the first target.
    shownOnUndo_ = items.empty() ? channel : items.front().channel;
    text_ = text;
    begin(std::move(items), true);
    return n;
}

void ChannelCopy::begin(std::vector<Item> items, bool record) {
    if (running())
        end(true);
    items_ = std::move(items);
    before_.clear();
    done_ = 0;
    record_ = record;
    emit progress(0, total());
    if (items_.empty()) {
        emit finished(false);
        return;
    }
    if (!record) {
        // Undos and redos wait until this one has been sent.
        if (EditHistory* h = EditHistory::of(control_)) {
            h->hold(this);
            holding_ = h;
        }
    } else if (EditHistory* h = EditHistory::of(control_)) {
        connect(h, &EditHistory::aboutToStep, this, &ChannelCopy::historyAboutToStep,
                Qt::UniqueConnection);
    }
    // The first element goes at once; the rest follow at the pace.
    timer_->start();
    CopyTimer_Timer();
}

bool ChannelCopy::runItem(std::size_t at) {
    const Item item = items_[at];
    switch (item.kind) {
    case Kind::Send:
        edit_.session().SendOut(makePayload(item.cmd, item.channel, item.index, item.value));
        return true;
    case Kind::Bypass: {
        const bool on = item.value != 0;
        if (!edit_.bypassEq(item.cmd, item.channel, on, nullptr, ParamEdit::Origin::Bulk, false))
            return false;
        before_.push_back({item.cmd, item.channel, 0, on ? 0 : 1, Kind::Bypass});
        // What a bypass click's sweep would send: flat gains on, the stored
        // ones on release, for every band that is not flat.
        std::vector<Item> sends;
        const CommandInfo& info = commandInfo(item.cmd);
        for (int b = 0; b < indexCount(item.cmd); ++b) {
            const int g = image_.get(info.target(item.channel, b));
            if (g != kFlatEqGain)
                sends.push_back({item.cmd, item.channel, b, on ? int{kFlatEqGain} : g, Kind::Send});
        }
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at) + 1, sends.begin(), sends.end());
        return false;
    }
    case Kind::Set: break;
    }
    const std::optional<ParamEdit::Change> change =
        edit_.edit(item.cmd, item.channel, item.index, item.value, nullptr, ParamEdit::Origin::Bulk);
    if (change)
        before_.push_back({item.cmd, item.channel, item.index, change->before});
    return change && change->sent;
}

void ChannelCopy::CopyTimer_Timer() {
    if (!running())
        return;
    int lastChannel = -1;
    while (done_ < total()) {
        const int channel = items_[static_cast<std::size_t>(done_)].channel;
        const bool sent = runItem(static_cast<std::size_t>(done_));
        ++done_;
        if (shown_ && channel != lastChannel && lastChannel >= 0)
            shown_(lastChannel);
        lastChannel = channel;
        if (sent)
            break;
    }
    if (shown_ && lastChannel >= 0)
        shown_(lastChannel);
    emit progress(done_, total());
    if (done_ >= total())
        end(false);
}

void ChannelCopy::cancel() {
    if (running() && record_)
        end(true);
}

bool ChannelCopy::touches(Cmd cmd, int channel, int index) const {
    return std::any_of(items_.begin(), items_.end(), [&](const Item& i) {
        return i.kind == Kind::Set && i.cmd == cmd && i.channel == channel && i.index == index;
    });
}

void ChannelCopy::elementAboutToChange(Cmd cmd, int channel, int index) {
    if (!running() || !touches(cmd, channel, index))
        return;
    if (record_) {
        // The copy's step must not undo the edit that follows it.
        end(true);
        return;
    }
    // An undo still being sent would overwrite the edit later: what it
    // still has to set on this element is set now, under the edit.
    for (std::size_t k = static_cast<std::size_t>(done_); k < items_.size();) {
        const Item& i = items_[k];
        if (i.kind == Kind::Set && i.cmd == cmd && i.channel == channel && i.index == index) {
            edit_.edit(i.cmd, i.channel, i.index, i.value, nullptr, ParamEdit::Origin::Bulk);
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            ++k;
        }
    }
    emit progress(done_, total());
    if (done_ >= total())
        end(false);
}

void ChannelCopy::historyAboutToStep() {
    // What was sent so far becomes the step the undo takes back.
    if (running() && record_)
        end(true);
}

void ChannelCopy::end(bool cancelled) {
    timer_->stop();
    if (record_ && !before_.empty()) {
        if (EditHistory* h = EditHistory::of(control_)) {
            std::vector<Item> after;
            for (auto i = items_.begin(); i != items_.begin() + done_; ++i)
                if (i->kind != Kind::Send) // a replayed bypass sends them again
                    after.push_back(*i);
            std::vector<Item> before = before_;
            std::reverse(before.begin(), before.end());
            QPointer<ChannelCopy> self(this);
            h->recordGroup(
                control_, shownOnUndo_, text_,
                [self, before] {
                    if (self)
                        self->begin(before, false);
                },
                [self, after] {
                    if (self)
                        self->begin(after, false);
                });
        }
    }
    record_ = false;
    emit finished(cancelled);
    // Last: a waiting undo or copy may start a run of this object at once.
    if (QPointer<EditHistory> h = std::exchange(holding_, nullptr))
        h->release(this);
    if (!running() && next_) {
        Pending next = std::move(*next_);
        next_.reset();
        apply(next.channel, std::move(next.items), next.text);
    }
}

} // namespace qr
