#include "ui/editors/ChannelCopy.h"

#include "core/model/ParameterImage.h"
#include "ui/editing/ParamEdit.h"
#include "ui/history/EditHistory.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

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
}

bool ChannelCopy::running() const { return timer_->isActive(); }

int ChannelCopy::start(int source, const QList<int>& targets) {
    return apply(source, differences(image_, side_, source, targets), tr("Copy channel"));
}

int ChannelCopy::apply(int channel, std::vector<Item> items, const QString& text) {
    if (running())
        end(true);
    source_ = channel;
    text_ = text;
    const int n = static_cast<int>(items.size());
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
    // The first element goes at once; the rest follow at the pace.
    timer_->start();
    CopyTimer_Timer();
}

void ChannelCopy::CopyTimer_Timer() {
    if (!running())
        return;
    int lastChannel = -1;
    while (done_ < total()) {
        const Item& item = items_[static_cast<std::size_t>(done_)];
        const std::optional<ParamEdit::Change> change =
            edit_.edit(item.cmd, item.channel, item.index, item.value, nullptr, ParamEdit::Origin::Bulk);
        if (change)
            before_.push_back({item.cmd, item.channel, item.index, change->before});
        const bool send = change && change->sent;
        ++done_;
        if (shown_ && item.channel != lastChannel && lastChannel >= 0)
            shown_(lastChannel);
        lastChannel = item.channel;
        if (send)
            break;
    }
    if (shown_ && lastChannel >= 0)
        shown_(lastChannel);
    emit progress(done_, total());
    if (done_ >= total())
        end(false);
}

void ChannelCopy::cancel() {
    if (running())
        end(true);
}

void ChannelCopy::end(bool cancelled) {
    timer_->stop();
    if (record_ && !before_.empty()) {
        if (EditHistory* h = EditHistory::of(control_)) {
            std::vector<Item> after(items_.begin(), items_.begin() + done_);
            std::vector<Item> before = before_;
            std::reverse(before.begin(), before.end());
            QPointer<ChannelCopy> self(this);
            h->recordGroup(
                control_, source_, text_,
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
}

} // namespace qr
