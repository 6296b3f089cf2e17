/*
 * Stores edits of elements in the ParameterImage and sends them through the LinkSession, holding
 * back packets for a bypassed equaliser's gains and a muted level. Each accepted edit is shown on
 * the bound controls of its command and, when it came from a control, recorded in that control's
 * EditHistory with a replay that edits again. Equaliser bypass flags live in the optional
 * EqBypass; toggling one can start a paced sweep on the session's PacedJob. Bindings are kept in
 * one list and indexed by command, so show() reaches only the bindings of the command that
 * changed.
 */
#include "ui/editing/ParamEdit.h"

#include "core/model/EqBypass.h"
#include "core/scales/Scales.h"
#include "link/LinkSession.h"
#include "link/PacedJob.h"
#include "ui/editing/ControlTexts.h"
#include "ui/history/EditHistory.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/msDial.h"

#include <QWidget>

namespace qr {

namespace {
std::size_t at(Cmd c) { return static_cast<std::size_t>(c); }
std::size_t at(int c) { return static_cast<std::size_t>(c); }

// The level a mute holds back, if the command is a mute that does.
std::optional<Cmd> levelOfMute(Cmd mute) {
    switch (mute) {
    case Cmd::OutMute: return Cmd::OutLevel;
    case Cmd::MasterMute: return Cmd::MasterLevel;
    default: return std::nullopt;
    }
}
} // namespace

ParamEdit::ParamEdit(ParameterImage& image, EqBypass* bypass, LinkSession& session, QObject* parent)
    : QObject(parent), image_(image), bypass_(bypass), session_(session) {}

ParamEdit::~ParamEdit() = default;

// Rejects commands with no target and channels out of range; a command with no indexes accepts
// only index 0, one with 4 indexes accepts 0 to 3.
bool ParamEdit::valid(Cmd cmd, int channel, int index) {
    const CommandInfo& ci = commandInfo(cmd);
    if (!ci.target || channel < 0 || channel >= ci.channels)
        return false;
    return ci.indexes == 0 ? index == 0 : index >= 0 && index < ci.indexes;
}

Field ParamEdit::element(Cmd cmd, int channel, int index) {
    return commandInfo(cmd).target(channel, index);
}

int ParamEdit::stored(Cmd cmd, int channel, int index) const {
    return image_.get(element(cmd, channel, index));
}

bool ParamEdit::eqBypassed(Cmd cmd, int channel) const {
    if (!bypass_ || channel < 0 || channel >= kOutputs)
        return false;
    switch (commandInfo(cmd).group) {
    case Group::InEq: return bypass_->InEqBypass[at(channel)];
    case Group::OutEq: return bypass_->OutEqBypass[at(channel)];
    default: return false;
    }
}

// Returns false, changing nothing, without a bypass model, for a channel out of range, for a
// non-equaliser command or when the flag already has this value, so a repeated request records no
// step.
bool ParamEdit::bypassEq(Cmd cmd, int channel, bool on, const QWidget* control, Origin origin,
                         bool sweep) {
    if (!bypass_ || channel < 0 || channel >= kOutputs)
        return false;
    const Group group = commandInfo(cmd).group;
    if (group != Group::InEq && group != Group::OutEq)
        return false;
    bool& flag = group == Group::InEq ? bypass_->InEqBypass[at(channel)]
                                      : bypass_->OutEqBypass[at(channel)];
    if (flag == on)
        return false;
    flag = on;
    emit eqBypassChanged(group, channel, on);
    // restore is !on: a release sweeps the stored gains back, a bypass sends flat gains.
    if (sweep) {
        const bool in = group == Group::InEq;
        session_.job().start(in ? PacedJob::kInputEqSweep : PacedJob::kOutputEqSweep, channel,
                             in ? kInEqBands : kOutEqBands, !on);
    }
    // Bulk changes come from a paced run, which records its own grouped step.
    if (control && origin != Origin::Bulk) {
        if (EditHistory* h = EditHistory::of(control))
            h->record({control, channel, 0}, on ? 0 : 1, on ? 1 : 0,
                      [guard = QPointer<ParamEdit>(this), cmd, channel, control](int step) {
                          if (guard)
                              guard->bypassEq(cmd, channel, step != 0, control, Origin::Replay);
                      });
    }
    return true;
}

bool ParamEdit::heldBack(Cmd cmd, int channel) const {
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

std::optional<ParamEdit::Change> ParamEdit::edit(Cmd cmd, int channel, int index, int step,
                                                 const QWidget* control, Origin origin) {
    if (!valid(cmd, channel, index))
        return std::nullopt;
    const Field target = element(cmd, channel, index);
    // Checked before aboutToEdit so a no-op edit does not end a running copy.
    if (step == image_.get(target))
        return std::nullopt;
    // A running copy ends (or settles this element) first, which may
    // change the stored step.
    if (origin == Origin::Control)
        emit aboutToEdit(cmd, channel, index);
    // Read again because aboutToEdit may have let a running undo set this element; if that leaves
    // it at the new step, nothing is sent.
    const int before = image_.get(target);
    if (step == before)
        return std::nullopt;
    const bool held = heldBack(cmd, channel);
    if (!held)
        session_.SendOut(makePayload(cmd, channel, index, step));
    image_.set(target, static_cast<std::uint8_t>(step));
    // Only levels are remembered: a released equaliser's sweep sends the gains again, but nothing
    // else resends a held level.
    if (held && (cmd == Cmd::OutLevel || cmd == Cmd::MasterLevel))
        heldLevels_.insert(target.offset());
    // A released mute lets the level it held back go out after it.
    if (const std::optional<Cmd> level = levelOfMute(cmd); level && !heldBack(*level, channel)) {
        const Field l = element(*level, channel, 0);
        if (heldLevels_.erase(l.offset()) > 0)
            session_.SendOut(makePayload(*level, channel, 0, image_.get(l)));
    }
    // sent is !held, which PacedJob uses to decide where one paced tick ends.
    const Change change{cmd, channel, index, target, before, step, !held, origin};
    show(change);
    if (control && origin != Origin::Bulk)
        record(change, control);
    return change;
}

std::optional<ParamEdit::Change> ParamEdit::edit(const Binding& binding, int step) {
    // A binding without a channel or index function edits channel 0 or index 0.
    const int c = binding.channel ? binding.channel() : 0;
    const int i = binding.index ? binding.index() : 0;
    return edit(binding.cmd, c, i, step, binding.control, Origin::Control);
}

std::optional<ParamEdit::Change> ParamEdit::turn(const Binding& binding, int position) {
    return edit(binding, scales::stepFromKnob(commandInfo(binding.cmd).scale, position));
}

const ParamEdit::Binding& ParamEdit::bind(Binding binding) {
    bindings_.push_back(std::move(binding));
    const Binding& b = bindings_.back();
    byCommand_[at(b.cmd)].push_back(&b);
    describe(b);
    return b;
}

void ParamEdit::describe(const Binding& b) {
    if (!b.control)
        return;
    // Read when shown: a knob's element follows the channel and band.
    const auto text = [&b] {
        return controltexts::toolTip(b.cmd, b.channel ? b.channel() : 0, b.index ? b.index() : 0);
    };
    const auto name = [&b] {
        return controltexts::accessibleName(b.cmd, b.channel ? b.channel() : 0, b.index ? b.index() : 0);
    };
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

void ParamEdit::show(const Change& change) {
    for (const Binding* b : byCommand_[at(change.cmd)]) {
        // A binding without a channel function is shown changes of every channel of its command.
        if (b->show && (!b->channel || b->channel() == change.channel))
            b->show(change);
    }
}

void ParamEdit::record(const Change& change, const QWidget* control) {
    EditHistory* h = EditHistory::of(control);
    if (!h)
        return;
    // The QPointer guard makes a replay after this object is gone do nothing; the replay edits
    // with Origin::Replay so aboutToEdit is not emitted.
    h->record({control, change.channel, change.index}, change.before, change.after,
              [this, guard = QPointer<ParamEdit>(this), cmd = change.cmd, c = change.channel,
               i = change.index, control](int step) {
                  if (guard)
                      edit(cmd, c, i, step, control, Origin::Replay);
              });
}

} // namespace qr
