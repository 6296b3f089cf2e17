/*
 * Holds the settings prepared without the unit, measured against the unit's image. takePrepared
 * snapshots the owner's marks and the unit's image into unit_. entries compares each mark with the
 * panel's value and with what the unit had; pushed_ records what a push left, so later live edits
 * count as changes since. group turns entries into one row per channel for the send box. send
 * hands values to the shared paced engine, and mine() tells its runs apart from other users' runs.
 */
#include "ui/app/OfflineSettings.h"

#include "ui/editing/PacedJob.h"
#include "ui/editing/ParamOwner.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace qr {

namespace {

enum class Side { Input, Output, Master };

// Every group not listed, including output filters, matrix and limiter, counts as output.
Side sideOf(Group g) {
    switch (g) {
    case Group::InHpf:
    case Group::InLpf:
    case Group::InEq:
    case Group::Comp:
    case Group::Gate:
    case Group::InLevel:
        return Side::Input;
    case Group::Master:
        return Side::Master;
    default:
        return Side::Output;
    }
}

// "1–3, 7" for the indexes 0, 1, 2, 6.
QString ranges(const std::set<int>& indexes) {
    // An empty set gives an empty string. The inner loop walks the set while each index follows
    // the last, and the output numbers are one-based.
    QStringList parts;
    auto it = indexes.begin();
    while (it != indexes.end()) {
        const int first = *it;
        int last = first;
        while (++it != indexes.end() && *it == last + 1)
            last = *it;
        parts << (first == last ? QString::number(first + 1)
                                : QStringLiteral("%1–%2").arg(first + 1).arg(last + 1));
    }
    return parts.join(QStringLiteral(", "));
}

// The singular or plural form is chosen from the set's size. Only EQ and matrix list their
// indexes; the other groups, level and mute included, get a fixed name.
QString sectionName(Cmd cmd, const std::set<int>& indexes) {
    const auto n = static_cast<int>(indexes.size());
    switch (commandInfo(cmd).group) {
    case Group::InHpf:
    case Group::OutHpf:
        return OfflineSettings::tr("high-pass");
    case Group::InLpf:
    case Group::OutLpf:
        return OfflineSettings::tr("low-pass");
    case Group::InEq:
    case Group::OutEq:
        return (n == 1 ? OfflineSettings::tr("EQ band %1") : OfflineSettings::tr("EQ bands %1"))
            .arg(ranges(indexes));
    case Group::Comp:
        return OfflineSettings::tr("compressor");
    case Group::Gate:
        return OfflineSettings::tr("gate");
    case Group::Matrix:
        return (n == 1 ? OfflineSettings::tr("matrix input %1") : OfflineSettings::tr("matrix inputs %1"))
            .arg(ranges(indexes));
    case Group::Limiter:
        return OfflineSettings::tr("limiter");
    default:
        return cmd == Cmd::InMute || cmd == Cmd::OutMute || cmd == Cmd::MasterMute
                   ? OfflineSettings::tr("mute")
                   : OfflineSettings::tr("level");
    }
}

// Channel numbers are shown one-based; Master ignores the channel.
QString channelName(Side side, int channel) {
    switch (side) {
    case Side::Input:
        return OfflineSettings::tr("IN%1").arg(channel + 1);
    case Side::Output:
        return OfflineSettings::tr("OUT%1").arg(channel + 1);
    default:
        return OfflineSettings::tr("Master");
    }
}

} // namespace

std::vector<OfflineSettings::Row> OfflineSettings::group(const std::vector<Entry>& entries) {
    // Keyed by side, channel and changed since, which is the order of the
    // rows; a channel's sections by group (level and mute apart), named in
    // the order of their first commands.
    struct Section {
        Cmd first;
        std::set<int> indexes;
    };
    struct Channel {
        std::map<std::pair<int, bool>, Section> sections;
        std::vector<ElementValue> values;
    };
    std::map<std::tuple<int, int, bool>, Channel> channels;
    for (const Entry& e : entries) {
        const Group g = commandInfo(e.value.cmd).group;
        const Side side = sideOf(g);
        // The key's side order is Input, Output, Master, then channel, then unchanged before
        // changed. Master always uses channel 0, so all its values share one row per changed-since
        // flag.
        Channel& c = channels[{static_cast<int>(side), side == Side::Master ? 0 : e.value.channel,
                               e.changedSince}];
        const bool mute = e.value.cmd == Cmd::InMute || e.value.cmd == Cmd::OutMute ||
                          e.value.cmd == Cmd::MasterMute;
        // Mute is part of the key, so a group's mute and level values form separate sections. A
        // section's first is the smallest command seen for it.
        auto [it, added] = c.sections.try_emplace({static_cast<int>(g), mute}, Section{e.value.cmd, {}});
        if (!added && e.value.cmd < it->second.first)
            it->second.first = e.value.cmd;
        // Only EQ and matrix sections collect indexes, and the set drops duplicates.
        if (g == Group::InEq || g == Group::OutEq || g == Group::Matrix)
            it->second.indexes.insert(e.value.index);
        c.values.push_back(e.value);
    }
    std::vector<Row> rows;
    for (const auto& [key, c] : channels) {
        const auto [side, channel, since] = key;
        std::vector<const Section*> order;
        for (const auto& [k, section] : c.sections)
            order.push_back(&section);
        // The map orders sections by group; this sort reorders them by their first command, and
        // the stable sort keeps ties in group order.
        std::stable_sort(order.begin(), order.end(),
                         [](const Section* a, const Section* b) { return a->first < b->first; });
        QStringList names;
        for (const Section* s : order)
            names << sectionName(s->first, s->indexes);
        const QString name = channelName(static_cast<Side>(side), channel);
        const QString text = since ? tr("%1, changed on the unit since: %2").arg(name, names.join(QStringLiteral(", ")))
                                   : tr("%1: %2").arg(name, names.join(QStringLiteral(", ")));
        // A row's values stay in the order of the entries given.
        rows.push_back({text, c.values, since});
    }
    return rows;
}

// Parented to control, so it is deleted with that widget.
OfflineSettings::OfflineSettings(ParamOwner& owner, QWidget* control)
    : QObject(control), owner_(owner), job_(owner.job()), control_(control) {
    // The engine is shared, so runs it did not start are ignored. notePushed runs after a push and
    // after its undo or redo; finished is only emitted while the engine is recording.
    connect(&job_, &PacedJob::finished, this, [this](bool cancelled) {
        if (!mine())
            return;
        notePushed();
        if (job_.recording())
            emit finished(cancelled);
    });
    // The image held at construction is the first ground.
    ground_ = current();
}

OfflineSettings::DeviceBytes OfflineSettings::current() const {
    DeviceBytes out{};
    const auto d = owner_.image().deviceImage();
    // Any bytes past what deviceImage gives stay zero.
    std::copy(d.begin(), d.end(), out.begin());
    return out;
}

void OfflineSettings::startOffline() { ground_ = current(); }

bool OfflineSettings::keepIfChanged() {
    const DeviceBytes now = current();
    // When nothing changed, an earlier kept offline_ stays as it was.
    if (now == ground_)
        return false;
    offline_ = now;
    return true;
}

void OfflineSettings::forget() {
    offline_.reset();
    prepared_.clear();
    pushed_.clear();
}

void OfflineSettings::notePushed() {
    // A push, its undo or its redo ended: each prepared value the panel now
    // holds is what the unit runs; one put back is the unit's own again.
    for (const ElementValue& e : prepared_) {
        const std::size_t offset = ParamOwner::element(e.cmd, e.channel, e.index).offset();
        // Keyed by image offset. A value that is in place now counts as pushed; one that is no
        // longer there is dropped, so entries falls back to unit_.
        if (owner_.stored(e.cmd, e.channel, e.index) == e.value)
            pushed_[offset] = e.value;
        else
            pushed_.erase(offset);
    }
}

void OfflineSettings::takePrepared() {
    // The marks are copied, then sorted by image offset.
    prepared_ = owner_.offlineMarks();
    // In the order of the commands, as a push sends them.
    std::sort(prepared_.begin(), prepared_.end(), [](const ElementValue& a, const ElementValue& b) {
        return ParamOwner::element(a.cmd, a.channel, a.index).offset() <
               ParamOwner::element(b.cmd, b.channel, b.index).offset();
    });
    unit_ = current();
    // pushed_ is relative to the previous unit_, so it is cleared.
    pushed_.clear();
}

std::vector<OfflineSettings::Entry> OfflineSettings::entries() const {
    std::vector<Entry> out;
    for (const ElementValue& e : prepared_) {
        const int now = owner_.stored(e.cmd, e.channel, e.index);
        // Values the panel already holds are not differences.
        if (now == e.value)
            continue;
        const std::size_t offset = ParamOwner::element(e.cmd, e.channel, e.index).offset();
        const auto pushed = pushed_.find(offset);
        const int unitHad = pushed != pushed_.end() ? pushed->second : unit_[offset];
        // For example, prepared 5, unit had 3, panel 3 gives an unchanged entry that is sent by
        // default. If the panel now holds 4 (a live edit), the entry is marked changed since.
        // After a push of 5, the unit had value becomes 5, so a later edit to 6 is marked changed
        // since.
        out.push_back({e, now != unitHad});
    }
    return out;
}

std::vector<ElementValue> OfflineSettings::differences() const {
    std::vector<ElementValue> out;
    for (const Entry& e : entries())
        if (!e.changedSince)
            out.push_back(e.value);
    return out;
}

void OfflineSettings::discard() {
    // Nothing prepared: no undo step and no signal.
    if (prepared_.empty())
        return;
    owner_.discardOfflineMarks(control_, tr("Discard offline settings"),
                               [self = QPointer<OfflineSettings>(this), kept = prepared_](bool restored) {
                                   if (!self)
                                       return;
                                   if (restored)
                                       self->prepared_ = kept;
                                   else
                                       self->prepared_.clear();
                                   emit self->discarded();
                               });
}

QStringList OfflineSettings::notSent() const {
    QStringList out;
    if (!offline_)
        return out;
    // Empty until keepIfChanged has kept settings. Each unsettable offset is named by its raw
    // number unless it matches one input's gate depth or third level byte; an offset below 8 is
    // named reserved, and that check comes last, so it wins.
    for (const int o : planPutBack(current(), *offline_).unsettableBytes) {
        QString name = tr("image byte %1").arg(o);
        for (int ch = 0; ch < kInputs; ++ch) {
            if (std::size_t(o) == field::gateDepth(ch).offset())
                name = tr("gate depth of input %1").arg(ch + 1);
            else if (std::size_t(o) == field::at(Block::Channel, 34 + 3 * ch).offset())
                name = tr("third level byte of input %1").arg(ch + 1);
        }
        if (o < 8)
            name = tr("reserved byte %1").arg(o);
        out << name;
    }
    return out;
}

// A run is this object's only when its origin is this. The progress getters give 0 for other runs.
bool OfflineSettings::mine() const { return job_.current().origin == this; }
bool OfflineSettings::running() const { return mine() && job_.running(); }
int OfflineSettings::done() const { return mine() ? job_.done() : 0; }
int OfflineSettings::total() const { return mine() ? job_.total() : 0; }

void OfflineSettings::cancel() {
    if (mine())
        job_.cancel();
}

int OfflineSettings::send() { return send(differences()); }

// Items keep the order of values. The run's origin marks it as this object's for mine(), and the
// count comes from job_.run.
int OfflineSettings::send(const std::vector<ElementValue>& values) {
    std::vector<PacedJob::Item> items;
    for (const ElementValue& e : values)
        items.push_back({e.cmd, e.channel, e.index, e.value});
    PacedJob::Run run;
    run.text = tr("Send offline settings");
    run.control = control_;
    // The user's own edit ends a push: what was sent stays one step, the
    // edit another.
    run.endsOn = PacedJob::EndsOn::AnyEdit;
    run.origin = this;
    return job_.run(std::move(items), std::move(run));
}

} // namespace qr
