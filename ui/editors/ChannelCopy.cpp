/*
 * Builds channel-to-channel copies and runs them on the owner's shared paced job. commands lists
 * the commands a copy covers on each side. appendDifferences compares each element of the source
 * with a target in the parameter image and emits only those that differ. plan places
 * equaliser-bypass items around those differences, and apply hands the items to the PacedJob as
 * one named run whose origin is this object. The accessors and cancel act only on runs with that
 * origin.
 */
#include "ui/editors/ChannelCopy.h"

#include "core/model/ParameterImage.h"
#include "ui/editing/ParamOwner.h"

#include <QWidget>

#include <algorithm>
#include <utility>

namespace qr {

namespace {
// A command without indexes still has one element, index 0, so it is compared once.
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

namespace {
void appendDifferences(std::vector<ChannelCopy::Item>& out, const ParameterImage& image,
                       const std::vector<Cmd>& cmds, int source, int target) {
    for (Cmd c : cmds) {
        const CommandInfo& info = commandInfo(c);
        // If either channel is outside the command's channel count, that command is skipped rather
        // than read out of range.
        if (source < 0 || source >= info.channels || target < 0 || target >= info.channels)
            continue;
        for (int i = 0; i < indexCount(c); ++i) {
            const int v = image.get(info.target(source, i));
            // Each differing element becomes an item that gives the target the source's value.
            if (image.get(info.target(target, i)) != v)
                out.push_back({c, target, i, v});
        }
    }
}
} // namespace

std::vector<ChannelCopy::Item> ChannelCopy::differences(const ParameterImage& image, Side side,
                                                        int source, const QList<int>& targets) {
    std::vector<Item> out;
    const std::vector<Cmd> cmds = commands(side);
    // The source is skipped if it appears among the targets, so copying a channel onto itself
    // yields no items.
    for (int t : targets)
        if (t != source)
            appendDifferences(out, image, cmds, source, t);
    return out;
}

ChannelCopy::ChannelCopy(Side side, ParamOwner& owner, QWidget* control)
    : QObject(control), side_(side), owner_(owner), job_(owner.job()), control_(control) {}

std::vector<ChannelCopy::Item> ChannelCopy::plan(int source, const QList<int>& targets) const {
    const Cmd eq = side_ == Side::Output ? Cmd::OutEqGain : Cmd::InEqGain;
    // The EqGain command stands for each channel's equaliser when asking whether it is bypassed.
    const bool sourceBypassed = owner_.eqBypassed(eq, source);
    const std::vector<Cmd> cmds = commands(side_);
    std::vector<Item> out;
    out.reserve(64);
    for (int t : targets) {
        if (t == source)
            continue;
        const bool bypassed = owner_.eqBypassed(eq, t);
        // Bypassed first, so the gains are stored without being heard;
        // released last, so each gain goes out once, as copied.
        if (sourceBypassed && !bypassed)
            out.push_back({eq, t, 0, 1, Kind::Bypass});
        appendDifferences(out, owner_.image(), cmds, source, t);
        // Example: with the source live and the target bypassed, the target's values are queued
        // first, then an item with value 0 releases its bypass.
        if (!sourceBypassed && bypassed)
            out.push_back({eq, t, 0, 0, Kind::Bypass});
    }
    return out;
}

int ChannelCopy::start(int source, const QList<int>& targets) {
    return apply(source, plan(source, targets), tr("Copy channel"));
}

int ChannelCopy::apply(int channel, std::vector<Item> items, const QString& text) {
    PacedJob::Run run;
    run.text = text;
    run.control = control_;
    // An undo shows a channel that changed: the first target.
    run.channel = items.empty() ? channel : items.front().channel;
    // The run ends when one of its elements is edited from elsewhere.
    run.endsOn = PacedJob::EndsOn::EditOfItsElements;
    run.shown = shown_;
    // The origin tag lets mine() and the bar tell this object's runs apart from other runs on the
    // shared job.
    run.origin = this;
    return job_.run(std::move(items), std::move(run));
}

// job_ is shared, so every query checks that the current run is this object's; otherwise done and
// total read 0 and running is false.
bool ChannelCopy::mine() const { return job_.current().origin == this; }
bool ChannelCopy::running() const { return mine() && job_.running(); }
bool ChannelCopy::recording() const { return running() && job_.recording(); }
int ChannelCopy::done() const { return mine() ? job_.done() : 0; }
int ChannelCopy::total() const { return mine() ? job_.total() : 0; }

void ChannelCopy::cancel() {
    // Calling cancel while another origin's run is current does nothing.
    if (mine())
        job_.cancel();
}

} // namespace qr
