/*
 * Adapts the window to the remote model. Edits from pages go through the window's faders, mute
 * buttons and band knobs. Changes are found by comparing snapshots: now() captures every element a
 * page shows, along with the bypass flags, the link, the busy state and the names. check()
 * compares that with seen_, stores the new snapshot, and emits per-element changed or one
 * replaced, plus bypass, link and name signals. Comparing starts when the first listener connects
 * to changed and stops when none remain. Owner signals check at once, session signals check on a
 * zero-delay timer, and the poll timer covers everything else.
 */
#include "ui/remote/WindowRemoteModel.h"

#include "core/model/EqBypass.h"
#include "core/remote/RemoteMessage.h"
#include "link/LinkSession.h"
#include "ui/compare/AbCompare.h"
#include "ui/editors/ChannelEqualiser.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/panels/FaderPanel.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QTimer>

namespace qr {

namespace {

// Every element a page shows: (command, channel, index).
struct Element {
    Cmd cmd;
    int channel;
    int index;
};

const std::vector<Element>& elements() {
    // Built once on first use; a command with no indexes still gets index 0, so 2 channels and 0
    // indexes yield 2 elements.
    static const std::vector<Element> all = [] {
        std::vector<Element> out;
        for (Cmd c : remote::remoteParams()) {
            const CommandInfo& ci = commandInfo(c);
            for (int ch = 0; ch < ci.channels; ++ch)
                for (int i = 0; i < std::max<int>(ci.indexes, 1); ++i)
                    out.push_back({c, ch, i});
        }
        return out;
    }();
    return all;
}

// Seen::values is indexed by this offset in the image buffer, so now() and check() address each
// element the same way.
std::size_t offset(const Element& e) { return commandInfo(e.cmd).target(e.channel, e.index).offset(); }

// More changed elements than this are reported as the whole image replaced.
constexpr int kManyChanges = 24;

constexpr int kMasterFader = 8;

} // namespace

WindowRemoteModel::WindowRemoteModel(Window window, LinkSession& session, const EqBypass& bypass,
                                     MemoryNames* names, std::function<MemoryNames::Unit()> unit, QObject* parent)
    : RemoteModel(parent), window_(std::move(window)), session_(session), bypass_(bypass), names_(names),
      unit_(std::move(unit)), poll_(new QTimer(this)), soon_(new QTimer(this)) {
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, &WindowRemoteModel::check);

    // Every change of the parameters, undo and redo and whole images
    // included, passes through the owner.
    const auto look = [this] {
        // Owner signals arrive whether or not a server listens; comparing runs only while watched_
        // is set.
        if (watched_)
            check();
    };
    connect(window_.owner, &ParamOwner::changed, this, look);
    connect(window_.owner, &ParamOwner::eqBypassChanged, this, look);
    connect(window_.owner, &ParamOwner::replaced, this, look);
    // The window is enabled again, or the link state shown, by other
    // slots of the same signals: looked at once they have run.
    soon_->setSingleShot(true);
    // Several session signals in one event pass restart the same single-shot timer, so they lead
    // to a single check after the current slots finish.
    soon_->setInterval(0);
    connect(soon_, &QTimer::timeout, this, [this] {
        if (watched_)
            check();
    });
    const auto soon = [this] { soon_->start(); };
    connect(&session_, &LinkSession::linkStateChanged, this, soon);
    connect(&session_, &LinkSession::countDownChanged, this, soon);
    connect(&session_, &LinkSession::waitEnded, this, soon);
    connect(&session_, &LinkSession::storeAcknowledged, this, soon);
    connect(&session_, &LinkSession::imageReceived, this, [this] {
        // A pending recall ends successfully when an image arrives; std::exchange clears
        // recalling_ so the recall is reported only once.
        if (recalling_ >= 0)
            emit recallEnded(std::exchange(recalling_, -1), true);
        soon_->start();
    });
    if (window_.ab)
        connect(window_.ab, &AbCompare::changed, this, &RemoteModel::abChanged);
    connect(&session_, &LinkSession::waitTimedOut, this, [this](WaitAction action) {
        // Only a timed-out recall wait reports the pending recall as failed; other wait actions
        // just lead to a check.
        if (action == WaitAction::Recall && recalling_ >= 0)
            emit recallEnded(std::exchange(recalling_, -1), false);
        soon_->start();
    });
}

WindowRemoteModel::~WindowRemoteModel() = default;

const ParameterImage& WindowRemoteModel::image() const { return window_.owner->image(); }

bool WindowRemoteModel::eqBypassed(int output) const {
    // Outputs out of range read as not bypassed.
    return output >= 0 && output < kOutputs && bypass_.OutEqBypass[static_cast<std::size_t>(output)];
}

RemoteModel::Link WindowRemoteModel::link() const {
    switch (session_.linkState()) {
    case LinkState::Linked: return Link::Linked;
    case LinkState::Connecting:
    case LinkState::Probing: return Link::Connecting;
    case LinkState::Lost: return Link::Lost;
    case LinkState::Idle:
    // Idle and Demo both appear to pages as Offline; the return after the switch covers values
    // outside the enum.
    case LinkState::Demo: return Link::Offline;
    }
    return Link::Offline;
}

// While the window is disabled for a store, recall or update, its controls
// take nothing, and neither do the pages.
bool WindowRemoteModel::busy() const { return !window_.overview->window()->isEnabled(); }

RemoteModel::MemoryNameList WindowRemoteModel::memoryNames() const {
    MemoryNameList out;
    // With no names store, no unit source or an unknown unit, the default list is returned.
    if (!names_ || !unit_)
        return out;
    const MemoryNames::Unit unit = unit_();
    if (!MemoryNames::known(unit))
        return out;
    const MemoryNames::Set set = names_->names(unit);
    for (std::size_t m = 0; m < out.size(); ++m)
        out[m] = set[m].name;
    return out;
}

RemoteModel::ChannelNameList WindowRemoteModel::channelNames() const {
    ChannelNameList out;
    if (!names_ || !unit_)
        return out;
    const MemoryNames::Unit unit = unit_();
    if (!MemoryNames::known(unit))
        return out;
    const MemoryNames::Channels set = names_->channels(unit);
    for (std::size_t c = 0; c < out.size() && c < set.size(); ++c)
        out[c] = set[c];
    return out;
}

RemoteModel::AbState WindowRemoteModel::abState() const {
    AbState out;
    if (!window_.ab)
        return out;
    const AbCompare& ab = *window_.ab;
    out.a = ab.memory(AbCompare::Side::A);
    out.b = ab.memory(AbCompare::Side::B);
    out.live = ab.live() == AbCompare::Side::A   ? AbSide::A
               : ab.live() == AbCompare::Side::B ? AbSide::B
                                                 : AbSide::None;
    out.pending = ab.pending();
    return out;
}

bool WindowRemoteModel::abSwitch(AbSide side) {
    // Switching needs a compare, a linked unit and an enabled window.
    if (!window_.ab || link() != Link::Linked || busy())
        return false;
    switch (side) {
    case AbSide::A: return window_.ab->switchTo(AbCompare::Side::A);
    case AbSide::B: return window_.ab->switchTo(AbCompare::Side::B);
    case AbSide::None: break;
    }
    // AbSide::None toggles between the sides instead of choosing one.
    return window_.ab->toggle();
}

bool WindowRemoteModel::edit(Cmd cmd, int channel, int index, int step) {
    // Refused unless the unit is linked, the window is enabled and the address is valid. The step
    // must also lie within the command's lo..hi.
    if (link() != Link::Linked || busy() || !ParamOwner::valid(cmd, channel, index))
        return false;
    const CommandInfo& ci = commandInfo(cmd);
    if (step < ci.lo || step > ci.hi)
        return false;
    const Field target = ci.target(channel, index);
    // A step already in the image succeeds without touching any control.
    if (image().get(target) == step)
        return true;
    switch (cmd) {
    // A fader moved to the level, as the wheel or an assistive tool moves it.
    case Cmd::InLevel: window_.inputs->setFaderLevel(channel, step); break;
    case Cmd::OutLevel: window_.outputs->setFaderLevel(channel, step); break;
    // The master level ignores channel and moves fader kMasterFader of the output panel.
    case Cmd::MasterLevel: window_.outputs->setFaderLevel(kMasterFader, step); break;
    // A mute set to the state, through its button's binding (a click would
    // turn over whatever the button shows).
    case Cmd::InMute:
        window_.owner->edit(cmd, channel, 0, step, window_.inputs->muteButton(channel));
        break;
    case Cmd::OutMute:
        window_.owner->edit(cmd, channel, 0, step, window_.outputs->muteButton(channel));
        break;
    case Cmd::MasterMute:
        window_.owner->edit(cmd, 0, 0, step, window_.outputs->muteButton(kMasterFader));
        break;
    // A band knob of the output panel, for any output and band: the knob
    // moves when it shows that band, as a dragged graph handle moves it.
    case Cmd::OutEqFreq:
    case Cmd::OutEqGain:
    case Cmd::OutEqQ: {
        OutputStripPanel& panel = *window_.outputStrip;
        ChannelEqualiser& eq = *panel.equaliser();
        LabelledKnob* knob = cmd == Cmd::OutEqFreq ? eq.freqKnob() : cmd == Cmd::OutEqGain ? eq.gainKnob() : eq.qKnob();
        const auto change = window_.owner->edit(cmd, channel, index, step, knob);
        // The knob's dial moves only when the panel shows that output and band; otherwise only the
        // image changes.
        if (change && channel == panel.CurOutput() && index == panel.CurOutBand())
            knob->dial()->setValue(scales::knobFromStep(ci.scale, change->after));
        break;
    }
    default: return false;
    }
    // Success is judged by the image afterwards, so a control that clamps or refuses the step
    // reports false.
    return image().get(target) == step;
}

bool WindowRemoteModel::recall(int memory) {
    if (link() != Link::Linked || busy() || !window_.overview->recall(memory))
        return false;
    // Remembered until imageReceived or a timed-out recall wait reports the outcome.
    recalling_ = memory;
    return true;
}

// ---- changes ----------------------------------------------------------------

WindowRemoteModel::Seen WindowRemoteModel::now() const {
    Seen s;
    const ParameterImage& im = image();
    for (const Element& e : elements())
        s.values[offset(e)] = im.get(commandInfo(e.cmd).target(e.channel, e.index));
    s.bypass = bypass_.OutEqBypass;
    s.link = link();
    s.busy = busy();
    s.names = memoryNames();
    s.channels = channelNames();
    return s;
}

void WindowRemoteModel::check() {
    Seen s = now();
    std::vector<Element> changes;
    for (const Element& e : elements())
        if (s.values[offset(e)] != seen_.values[offset(e)])
            changes.push_back(e);
    // seen_ is replaced before any signal goes out, so a slot that calls check again compares
    // against the new snapshot.
    const Seen before = std::exchange(seen_, std::move(s));
    // More than kManyChanges changed elements (24) are reported as one replaced.
    if (static_cast<int>(changes.size()) > kManyChanges)
        emit replaced();
    else
        for (const Element& e : changes)
            emit changed(e.cmd, e.channel, e.index);
    for (int o = 0; o < kOutputs; ++o)
        if (seen_.bypass[static_cast<std::size_t>(o)] != before.bypass[static_cast<std::size_t>(o)])
            emit eqBypassChanged(o);
    // A change of link state or of busy both come out as linkChanged.
    if (seen_.link != before.link || seen_.busy != before.busy)
        emit linkChanged();
    if (seen_.names != before.names || seen_.channels != before.channels)
        emit memoryNamesChanged();
}

// The comparing runs only while a server listens to the changes.
void WindowRemoteModel::connectNotify(const QMetaMethod& signal) {
    // Only connections to changed start the comparing. seen_ is taken fresh, so the first check
    // reports only changes made after this point.
    if (signal != QMetaMethod::fromSignal(&RemoteModel::changed) || watched_)
        return;
    watched_ = true;
    seen_ = now();
    poll_->start();
}

void WindowRemoteModel::disconnectNotify(const QMetaMethod& signal) {
    // An invalid method: every signal was disconnected at once.
    if (signal.isValid() && signal != QMetaMethod::fromSignal(&RemoteModel::changed))
        return;
    // Other listeners may remain, so the poll stops only when none is left connected to changed.
    if (watched_ && !isSignalConnected(QMetaMethod::fromSignal(&RemoteModel::changed))) {
        watched_ = false;
        poll_->stop();
    }
}

} // namespace qr
