/*
 * Holds a window's parameter image and equaliser bypass flags and funnels every change through
 * edit(), bypassEq() or replaceAll(). edit() checks the element, lets a running job settle through
 * aboutToEdit, releases a level a mute held back, sends unless held, stores, keeps the level the
 * unit still has, marks offline changes, shows the change on bindings and records an undo step.
 * bypassEq() flips a flag and starts the PacedJob sweep, which calls back into sweepStep() band by
 * band. Undo closures hold a QPointer guard and replay through edit() or bypassEq() with
 * Origin::Replay.
 */
#include "ui/editing/ParamOwner.h"

#include "core/scales/Scales.h"
#include "link/LinkSession.h"
#include "ui/editing/ControlTexts.h"
#include "ui/editing/PacedJob.h"
#include "ui/history/EditHistory.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/msDial.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace qr {

namespace {
// Index helpers for byCommand_ and the per-channel bypass arrays; the int overload is for
// channels.
std::size_t at(Cmd c) { return static_cast<std::size_t>(c); }
std::size_t at(int c) { return static_cast<std::size_t>(c); }

// The level a mute holds back, if the command is a mute that does.
std::optional<Cmd> levelOfMute(Cmd mute) {
    // Only the output and master mutes hold back a level; every other command gets nullopt, so
    // edit() skips the release check for it.
    switch (mute) {
    case Cmd::OutMute: return Cmd::OutLevel;
    case Cmd::MasterMute: return Cmd::MasterLevel;
    default: return std::nullopt;
    }
}

// Any group but InEq maps to the output gain; the constructor calls it only with InEq or OutEq.
Cmd gainOf(Group group) { return group == Group::InEq ? Cmd::InEqGain : Cmd::OutEqGain; }
} // namespace

ParamOwner::ParamOwner(LinkSession& session, QObject* parent)
    : QObject(parent), session_(session), job_(new PacedJob(*this)) {
    image_.loadFactoryDefaults();
    // One sweep per equaliser group: the first callback sends one band of a channel, the second
    // reports whether that channel's equaliser is bypassed.
    for (const Group g : {Group::InEq, Group::OutEq}) {
        job_->setSweep(
            g == Group::InEq ? PacedJob::kInputEqSweep : PacedJob::kOutputEqSweep,
            [this, g](int c, int start, bool restore) { sweepStep(g, c, start, restore); },
            [this, g](int c) { return eqBypassed(gainOf(g), c); });
    }
}

ParamOwner::~ParamOwner() = default;

// ---- reading ------------------------------------------------------------------

bool ParamOwner::valid(Cmd cmd, int channel, int index) {
    const CommandInfo& ci = commandInfo(cmd);
    // False when the command has no target function or the channel is outside its channel count.
    if (!ci.target || channel < 0 || channel >= ci.channels)
        return false;
    // A command with no indexes accepts only index 0; one with 5 indexes accepts 0 to 4.
    return ci.indexes == 0 ? index == 0 : index >= 0 && index < ci.indexes;
}

Field ParamOwner::element(Cmd cmd, int channel, int index) {
    // No range check: callers pass a triple valid() accepts.
    return commandInfo(cmd).target(channel, index);
}

int ParamOwner::stored(Cmd cmd, int channel, int index) const {
    return image_.get(element(cmd, channel, index));
}

bool ParamOwner::eqBypassed(Cmd cmd, int channel) const {
    // Channels at or past kOutputs read as not bypassed for both groups.
    if (channel < 0 || channel >= kOutputs)
        return false;
    switch (commandInfo(cmd).group) {
    case Group::InEq: return bypass_.InEqBypass[at(channel)];
    case Group::OutEq: return bypass_.OutEqBypass[at(channel)];
    default: return false;
    }
}

bool ParamOwner::heldBack(Cmd cmd, int channel) const {
    switch (cmd) {
    // A bypassed equaliser keeps the unit flat; its frequencies and Qs
    // change nothing the unit plays while the gains are flat, so they go
    // out at once and the release has only the gains to send.
    case Cmd::InEqGain:
    case Cmd::OutEqGain: return eqBypassed(cmd, channel);
    // A muted output keeps its new level for the unmute; only an exact 1
    // mutes an output, any value but 0 the master.
    case Cmd::OutLevel: return image_.get(field::outMute(channel)) == 1;
    case Cmd::MasterLevel: return image_.get(field::masterMute()) != 0;
    default: return false;
    }
}

DeviceImageBytes ParamOwner::imageToWrite() const {
    // The stored image keeps the real gains of bypassed bands; only this copy for a memory is
    // flattened.
    return imageWithFlatGains(image_.deviceImage(), bypass_.InEqBypass, bypass_.OutEqBypass);
}

std::span<const std::uint8_t> ParamOwner::netRecord() const {
    // The network record sits at a fixed position inside the Output block of the image.
    return image_.block(Block::Output).subspan(field::kNetRecordPos, field::kNetRecordSize);
}

EditHistory& ParamOwner::history() const { return job_->history(); }

bool ParamOwner::linked() const { return session_.linkState() == LinkState::Linked; }

// ---- edits ----------------------------------------------------------------------

void ParamOwner::send(Payload payload) { session_.SendOut(payload); }

std::optional<ParamOwner::Change> ParamOwner::edit(Cmd cmd, int channel, int index, int step,
                                                   const QWidget* control, Origin origin) {
    if (!valid(cmd, channel, index))
        return std::nullopt;
    const Field target = element(cmd, channel, index);
    // Checked before aboutToEdit so an unchanged step does not end a running job.
    if (step == image_.get(target))
        return std::nullopt;
    // A run under way ends (or settles this element) first, which may
    // change the stored step.
    if (origin == Origin::Control)
        emit aboutToEdit(cmd, channel, index);
    const int before = image_.get(target);
    if (step == before)
        return std::nullopt;
    // Taken before the mute logic and the store; heldBack() is false for a mute command itself, so
    // mute packets always go out.
    const bool held = heldBack(cmd, channel);
    // A mute being released lets the level it held back go out first, so
    // the unit never plays unmuted at the old level.
    if (const std::optional<Cmd> level = levelOfMute(cmd)) {
        // The new mute step is stored for a moment to ask whether the level would stop being held,
        // then put back. An output mute going from 1 to 2 also releases, since only an exact 1
        // holds the level.
        const bool wasHeld = heldBack(*level, channel);
        image_.set(target, static_cast<std::uint8_t>(step));
        const bool releases = wasHeld && !heldBack(*level, channel);
        image_.set(target, static_cast<std::uint8_t>(before));
        if (releases)
            releaseHeldLevel(*level, channel);
    }
    // Any released level was already sent above, so it precedes this mute packet.
    if (!held)
        send(makePayload(cmd, channel, index, step));
    image_.set(target, static_cast<std::uint8_t>(step));
    // The unit keeps the level it had when the hold began.
    if (held && (cmd == Cmd::OutLevel || cmd == Cmd::MasterLevel))
        heldLevels_.try_emplace(target.offset(), before);
    const Change change{cmd, channel, index, target, before, step, !held, origin};
    // Marking comes before show() and changed(), so their receivers already see markedOffline().
    mark(change);
    show(change);
    emit changed(change);
    // Bulk edits leave no undo step of their own.
    if (control && origin != Origin::Bulk)
        record(change, control);
    return change;
}

// The entry is erased before anything is sent, so each hold is released once.
void ParamOwner::releaseHeldLevel(Cmd level, int channel) {
    const Field l = element(level, channel, 0);
    const auto held = heldLevels_.find(l.offset());
    if (held == heldLevels_.end())
        return;
    const int unitHas = held->second;
    heldLevels_.erase(held);
    // A level put back to what the unit has (by undo, say) is not sent again.
    if (image_.get(l) == unitHas)
        return;
    send(makePayload(level, channel, 0, image_.get(l)));
    // Like mark(), a send clears the mark only while linked.
    if (linked())
        marks_.erase(l.offset());
}

std::optional<ParamOwner::Change> ParamOwner::edit(const Binding& binding, int step) {
    // A binding without channel or index functions edits channel 0, index 0.
    const int c = binding.channel ? binding.channel() : 0;
    const int i = binding.index ? binding.index() : 0;
    return edit(binding.cmd, c, i, step, binding.control, Origin::Control);
}

std::optional<ParamOwner::Change> ParamOwner::turn(const Binding& binding, int position) {
    // The command's scale turns the 0..100 knob position into a step.
    return edit(binding, scales::stepFromKnob(commandInfo(binding.cmd).scale, position));
}

void ParamOwner::mark(const Change& change) {
    // Unlinked, a later edit of the same element overwrites its mark; linked, a sent edit clears
    // it, while a held-back edit keeps its mark.
    const std::size_t offset = change.field.offset();
    if (!linked())
        marks_[offset] = {change.cmd, change.channel, change.index, static_cast<std::uint8_t>(change.after)};
    else if (change.sent && !marks_.empty())
        marks_.erase(offset);
}

bool ParamOwner::bypassEq(Cmd cmd, int channel, bool on, const QWidget* control, Origin origin,
                          bool sweep) {
    // False on a channel out of range, a command outside the equaliser groups or an unchanged
    // flag, so nothing is emitted, swept or recorded.
    if (channel < 0 || channel >= kOutputs)
        return false;
    const Group group = commandInfo(cmd).group;
    if (group != Group::InEq && group != Group::OutEq)
        return false;
    bool& flag = group == Group::InEq ? bypass_.InEqBypass[at(channel)] : bypass_.OutEqBypass[at(channel)];
    if (flag == on)
        return false;
    flag = on;
    emit eqBypassChanged(group, channel, on);
    if (sweep) {
        const bool in = group == Group::InEq;
        // The last argument is restore: bypassing sends flat gains, releasing sends the stored
        // ones.
        job_->start(in ? PacedJob::kInputEqSweep : PacedJob::kOutputEqSweep, channel,
                    in ? kInEqBands : kOutEqBands, !on);
    }
    if (control && origin != Origin::Bulk)
        history().record({control, channel, 0}, on ? 0 : 1, on ? 1 : 0,
                         [guard = QPointer<ParamOwner>(this), cmd, channel, control](int step) {
                             if (guard)
                                 guard->bypassEq(cmd, channel, step != 0, control, Origin::Replay);
                         });
    return true;
}

void ParamOwner::replaceAll(const ParameterImage& image, Why why) {
    // A run of the old image must not go on setting elements of the new one.
    job_->abandon();
    // A preset loaded while not linked is work prepared for the unit.
    if (why == Why::Preset && !linked()) {
        // The differences are taken against the old image before it is overwritten.
        for (const ElementValue& e : differingElements(image_.deviceImage(), image.deviceImage()))
            marks_[element(e.cmd, e.channel, e.index).offset()] = e;
    }
    image_ = image;
    bypass_.clear();
    heldLevels_.clear();
    history().clear();
    emit replaced(why);
}

void ParamOwner::keepNetRecord(std::span<const std::uint8_t> record) {
    std::span<std::uint8_t> to = image_.netRecord();
    // Copies at most the room the image has; a shorter record leaves the rest of it unchanged.
    std::copy_n(record.begin(), std::min(record.size(), to.size()), to.begin());
}

// ---- sending without storing ------------------------------------------------------

std::optional<ParamOwner::SweepSend> ParamOwner::sweepSend(Cmd gainCmd, int channel, int from,
                                                           bool restore, int bands) const {
    if (channel < 0 || channel >= commandInfo(gainCmd).channels)
        return std::nullopt;
    // The job's band count is clamped to the command's index count, and a negative from starts at
    // band 0.
    const int end = std::min<int>(bands, commandInfo(gainCmd).indexes);
    // With gains flat, flat, 3 from band 0, band 2 is returned with 3 when restoring, else flat.
    for (int b = std::max(from, 0); b < end; ++b) {
        const int g = stored(gainCmd, channel, b);
        if (g != kFlatEqGain)
            return SweepSend{b, restore ? g : int{kFlatEqGain}};
    }
    return std::nullopt;
}

void ParamOwner::sendOnly(Cmd cmd, int channel, int index, int value) {
    // An invalid element is dropped without a send.
    if (valid(cmd, channel, index))
        send(makePayload(cmd, channel, index, value));
}

void ParamOwner::sweepStep(Group group, int channel, int start, bool restore) {
    // The job's step count serves as the band count; when no band is left the job is told the
    // steps are exhausted.
    if (const auto s = sweepSend(gainOf(group), channel, start, restore, job_->JobSteps())) {
        sendOnly(gainOf(group), channel, s->band, s->gain);
        job_->stepSent(s->band);
        return;
    }
    job_->stepsExhausted();
}

// ---- undo ------------------------------------------------------------------------------

void ParamOwner::record(const Change& change, const QWidget* control) {
    // The guard makes an undo after the owner is destroyed do nothing; a live one replays through
    // edit() as Replay.
    history().record({control, change.channel, change.index}, change.before, change.after,
                     [guard = QPointer<ParamOwner>(this), cmd = change.cmd, c = change.channel,
                      i = change.index, control](int step) {
                         if (guard)
                             guard->edit(cmd, c, i, step, control, Origin::Replay);
                     });
}

void ParamOwner::groupStep(const QWidget* control, int channel, const QString& text,
                           std::vector<ElementValue> before, std::vector<ElementValue> after) {
    // Values apply in order through edit(), which skips any already equal to the stored step.
    const auto put = [guard = QPointer<ParamOwner>(this), control](const std::vector<ElementValue>& values) {
        if (!guard)
            return;
        for (const ElementValue& e : values)
            guard->edit(e.cmd, e.channel, e.index, e.value, control, Origin::Replay);
    };
    history().recordGroup(
        control, channel, text, [put, before] { put(before); }, [put, after] { put(after); });
}

// ---- bindings ----------------------------------------------------------------------------

const ParamOwner::Binding& ParamOwner::bind(Binding binding) {
    // std::list keeps element addresses stable across push_back, so the pointers in byCommand_ and
    // the returned reference stay valid until unbind().
    bindings_.push_back(std::move(binding));
    const Binding& b = bindings_.back();
    byCommand_[at(b.cmd)].push_back(&b);
    describe(b);
    if (b.control)
        connect(b.control, &QObject::destroyed, this, &ParamOwner::unbind, Qt::UniqueConnection);
    return b;
}

void ParamOwner::unbind(const QObject* control) {
    // The pointers leave the index before the list entries they point to are destroyed.
    for (auto& list : byCommand_)
        std::erase_if(list, [control](const Binding* b) { return b->control == control; });
    bindings_.remove_if([control](const Binding& b) { return b.control == control; });
}

void ParamOwner::describe(const Binding& b) {
    if (!b.control)
        return;
    // Read when shown: a knob's element follows the channel and band.
    const auto text = [&b] {
        return controltexts::toolTip(b.cmd, b.channel ? b.channel() : 0, b.index ? b.index() : 0);
    };
    const auto name = [&b] {
        return controltexts::accessibleName(b.cmd, b.channel ? b.channel() : 0, b.index ? b.index() : 0);
    };
    // The dial is the control itself or one of its direct children.
    auto* dial = qobject_cast<msDial*>(b.control);
    if (!dial)
        dial = b.control->findChild<msDial*>(QString(), Qt::FindDirectChildrenOnly);
    if (dial) {
        dial->setDescription(text);
        dial->setSpokenName(name);
    } else if (qobject_cast<Fader*>(b.control)) {
        b.control->setToolTip(text());
        b.control->setAccessibleName(name());
    } else if (b.control->toolTip().isEmpty()) {
        b.control->setToolTip(text());
    }
}

void ParamOwner::show(const Change& change) {
    for (const Binding* b : byCommand_[at(change.cmd)]) {
        // A binding with no channel function sees every channel; index filtering is left to its
        // show().
        if (b->show && (!b->channel || b->channel() == change.channel))
            b->show(change);
    }
}

// ---- offline marks -------------------------------------------------------------------------

std::vector<ElementValue> ParamOwner::offlineMarks() const {
    std::vector<ElementValue> out;
    out.reserve(marks_.size());
    for (const auto& [offset, e] : marks_)
        out.push_back(e);
    return out;
}

bool ParamOwner::markedOffline(Cmd cmd, int channel, int index) const {
    // valid() first, since element() does not check its triple.
    return valid(cmd, channel, index) && marks_.count(element(cmd, channel, index).offset()) > 0;
}

void ParamOwner::discardOfflineMarks() { marks_.clear(); }

void ParamOwner::discardOfflineMarks(const QWidget* control, const QString& text,
                                     std::function<void(bool restored)> also) {
    // Copied before the discard, so the undo can put them back.
    const std::vector<ElementValue> marks = offlineMarks();
    const auto discard = [guard = QPointer<ParamOwner>(this), also] {
        if (!guard)
            return;
        guard->discardOfflineMarks();
        if (also)
            also(false);
    };
    // Discarded at once; the recorded step's undo restores the copy and its redo discards again.
    discard();
    history().recordGroup(
        control, 0, text,
        [guard = QPointer<ParamOwner>(this), marks, also] {
            if (!guard)
                return;
            guard->restoreOfflineMarks(marks);
            if (also)
                also(true);
        },
        discard);
}

void ParamOwner::restoreOfflineMarks(const std::vector<ElementValue>& marks) {
    // Entries that are no longer valid elements are skipped.
    for (const ElementValue& e : marks)
        if (valid(e.cmd, e.channel, e.index))
            marks_[element(e.cmd, e.channel, e.index).offset()] = e;
}

} // namespace qr
