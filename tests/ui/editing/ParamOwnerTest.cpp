/*
 * Tests ParamOwner, through which edits, held-back sends, undo history, whole-image replacement,
 * equaliser sweeps, offline marks and control bindings all pass. Parameterised suites run every
 * catalogue command through edit, the four holdable commands through heldBack, and two mute/level
 * pairs through edits, undo and a paced job run. The Owner fixture covers replaceAll,
 * imageToWrite, the changed and replaced signals, sweepSend and bind. poke() and pokeBypass() set
 * state directly before an edit. sent() is read after each step for the packets recorded since the
 * last read, and a bare call discards them.
 */
#include "core/protocol/BulkFrames.h"
#include "tests/support/Bytes.h"
#include "tests/support/PanelRig.h"

#include "ui/editing/ParamOwner.h"
#include "ui/history/EditHistory.h"

#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>

namespace qr {
namespace {

// Every parameter command of the catalogue through the one edit path, on the
// last channel and the last index it has.
class EditCommand : public ::testing::TestWithParam<Cmd>, protected test::PanelRig {
protected:
    // The control is parented to window, which frees it. It is passed to each edit as the source
    // widget.
    EditCommand() : control(new QWidget(&window)) { session.resumeSends(); }

    const CommandInfo& info() const { return commandInfo(GetParam()); }
    int channel() const { return info().channels - 1; }
    // A command without indexes uses index 0; one with 15 indexes is edited at index 14.
    int index() const { return info().indexes > 0 ? info().indexes - 1 : 0; }
    Field element() const { return info().target(channel(), index()); }
    int stored() const { return image.get(element()); }
    // A step in range other than the stored one.
    int otherStep() const { return stored() != info().hi ? info().hi : info().lo; }
    Payload packet(int step) const { return makePayload(GetParam(), channel(), index(), step); }

    std::optional<ParamOwner::Change> editTo(int step) {
        return owner.edit(GetParam(), channel(), index(), step, control);
    }

    QWidget window;
    // The owner's own history, so undo and redo here go through the same path the window uses.
    EditHistory& history = owner.history();
    QWidget* control;
};

class EditEveryCommand : public EditCommand {};

TEST_P(EditEveryCommand, AnUnchangedStepSendsNothing) {
    const int before = stored();
    // An unchanged step yields no Change, no packet and no history entry.
    EXPECT_FALSE(editTo(before).has_value());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(history.count(), 0);
}

TEST_P(EditEveryCommand, AChangedStepSendsOnePacketStoresItAndUndoPutsItBack) {
    const int before = stored();
    const int step = otherStep();
    const std::optional<ParamOwner::Change> change = editTo(step);
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(change->field, element());
    EXPECT_EQ(change->before, before);
    EXPECT_EQ(change->after, step);
    EXPECT_TRUE(change->sent);
    EXPECT_EQ(sent(), std::vector<Payload>{packet(step)});
    EXPECT_EQ(stored(), step);

    ASSERT_EQ(history.count(), 1);
    // Undo puts the old step back in the image and sends it; redo sends the new one again. Only
    // the first packet of each batch is compared.
    history.undo();
    EXPECT_EQ(stored(), before);
    const std::vector<Payload> undone = sent();
    ASSERT_FALSE(undone.empty());
    EXPECT_EQ(undone.front(), packet(before));
    history.redo();
    EXPECT_EQ(stored(), step);
    EXPECT_EQ(sent().front(), packet(step));
}

// The commands whose element something can hold back on its channel: a
// bypassed equaliser its gains, a mute its level.
class EditHeldBackCommand : public EditCommand {
protected:
    // Each case acts on channel 7. The list must match the Values of the suite below, since any
    // other command fails the test.
    void holdBack() {
        switch (GetParam()) {
        case Cmd::InEqGain: pokeBypass().InEqBypass[7] = true; break;
        case Cmd::OutEqGain: pokeBypass().OutEqBypass[7] = true; break;
        case Cmd::OutLevel: poke().set(field::outMute(7), 1); break;
        case Cmd::MasterLevel: poke().set(field::masterMute(), 1); break;
        default: FAIL() << "nothing holds " << info().name << " back";
        }
    }
};

TEST_P(EditHeldBackCommand, AHeldBackElementIsStoredWithoutBeingSent) {
    holdBack();
    // heldBack must report the hold before the edit, or the rest of the test means nothing.
    ASSERT_TRUE(owner.heldBack(GetParam(), channel()));
    const int before = stored();
    const int step = otherStep();
    const std::optional<ParamOwner::Change> change = editTo(step);
    ASSERT_TRUE(change.has_value());
    EXPECT_FALSE(change->sent);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(stored(), step);
    history.undo();
    EXPECT_EQ(stored(), before);
    // Undoing a held element restores the image and still sends nothing.
    EXPECT_TRUE(sent().empty());
}

std::vector<Cmd> parameterCommands() {
    std::vector<Cmd> out;
    for (const CommandInfo& ci : commandCatalogue()) {
        // Only commands with a target name an element the owner can store.
        if (ci.target)
            out.push_back(ci.id);
    }
    return out;
}

// gtest parameter names may hold only letters, digits and underscores, so hyphens become
// underscores.
std::string commandName(const ::testing::TestParamInfo<Cmd>& p) {
    std::string name(commandInfo(p.param).name);
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EditEveryCommand, ::testing::ValuesIn(parameterCommands()), commandName);
// Only the four commands holdBack handles; any other would end in FAIL.
INSTANTIATE_TEST_SUITE_P(Catalogue, EditHeldBackCommand,
                         ::testing::Values(Cmd::InEqGain, Cmd::OutEqGain, Cmd::OutLevel, Cmd::MasterLevel),
                         commandName);

// Only the gains of a bypassed equaliser wait for the release: frequency and
// Q change nothing the unit plays while its gains are flat.
struct BypassCase {
    Cmd cmd;
    bool held;
};

class EditWhileBypassed : public ::testing::TestWithParam<BypassCase>, protected test::PanelRig {
protected:
    EditWhileBypassed() { session.resumeSends(); }
    // A reference to the rig's owner, so the test reads as edits on one object.
    ParamOwner& edit = owner;
};

TEST_P(EditWhileBypassed, OnlyTheGainIsHeldBack) {
    pokeBypass().InEqBypass[2] = true;
    pokeBypass().OutEqBypass[2] = true;
    const Cmd cmd = GetParam().cmd;
    // The step is 3, or 4 if 3 is stored, so the edit is a change.
    const int step = image.get(commandInfo(cmd).target(2, 1)) == 3 ? 4 : 3;
    ASSERT_TRUE(edit.edit(cmd, 2, 1, step).has_value());
    EXPECT_EQ(image.get(commandInfo(cmd).target(2, 1)), step);
    if (GetParam().held)
        EXPECT_TRUE(sent().empty());
    else
        EXPECT_EQ(sent(), std::vector<Payload>{makePayload(cmd, 2, 1, step)});
}

INSTANTIATE_TEST_SUITE_P(ParamOwner, EditWhileBypassed,
                         ::testing::Values(BypassCase{Cmd::InEqFreq, false}, BypassCase{Cmd::InEqGain, true},
                                           BypassCase{Cmd::InEqQ, false}, BypassCase{Cmd::OutEqFreq, false},
                                           BypassCase{Cmd::OutEqGain, true}, BypassCase{Cmd::OutEqQ, false}));

// A level moved while muted goes out just before the mute packet on unmute.
struct UnmuteCase {
    Cmd level;
    Cmd mute;
    int channel;
};

class UnmuteSendsTheLevel : public ::testing::TestWithParam<UnmuteCase>, protected test::PanelRig {
protected:
    UnmuteSendsTheLevel() { session.resumeSends(); }
    ParamOwner& edit = owner;
};

TEST_P(UnmuteSendsTheLevel, MutedMovedUnmuted) {
    const UnmuteCase c = GetParam();
    ASSERT_TRUE(edit.edit(c.mute, c.channel, 0, 1).has_value());
    EXPECT_EQ(sent(), std::vector<Payload>{makePayload(c.mute, c.channel, 0, 1)});
    // The level is 40, or 42 if 40 is stored, so the edit is a change.
    const int level = image.get(commandInfo(c.level).target(c.channel, 0)) == 40 ? 42 : 40;
    ASSERT_TRUE(edit.edit(c.level, c.channel, 0, level).has_value());
    // The mute holds the level: it is stored, not sent.
    EXPECT_TRUE(sent().empty());
    ASSERT_TRUE(edit.edit(c.mute, c.channel, 0, 0).has_value());
    // the level first, so the unit is never unmuted at the old level
    EXPECT_EQ(sent(), (std::vector<Payload>{makePayload(c.level, c.channel, 0, level),
                                            makePayload(c.mute, c.channel, 0, 0)}));
}

// A held level that came back to what the unit has, by hand or by undo,
// is not sent again on the unmute.
TEST_P(UnmuteSendsTheLevel, ALevelPutBackIsNotSentAgain) {
    const UnmuteCase c = GetParam();
    QWidget window;
    // The mute button and the fader, as in the window: two controls.
    auto* button = new QWidget(&window);
    auto* fader = new QWidget(&window);
    // start is what the unit has. level differs from it, so moving there and back are both
    // changes.
    const int start = image.get(commandInfo(c.level).target(c.channel, 0));
    const int level = start == 40 ? 42 : 40;
    // The same sequence runs twice: first the level is put back by a second fader edit, then by
    // undo. Each pass starts unmuted at start, where the one before ended.
    for (const bool byUndo : {false, true}) {
        ASSERT_TRUE(edit.edit(c.mute, c.channel, 0, 1, button).has_value());
        ASSERT_TRUE(edit.edit(c.level, c.channel, 0, level, fader).has_value());
        // Undo takes back the last edit, the fader's. The assert below checks the level is at
        // start again.
        if (byUndo)
            edit.history().undo();
        else
            ASSERT_TRUE(edit.edit(c.level, c.channel, 0, start, fader).has_value());
        ASSERT_EQ(image.get(commandInfo(c.level).target(c.channel, 0)), start);
        // Discards the mute packet of this pass, so only the unmute's packets are left to compare.
        sent();
        ASSERT_TRUE(edit.edit(c.mute, c.channel, 0, 0, button).has_value());
        // Only the unmute goes out, because the level the unit has is already start.
        EXPECT_EQ(sent(), std::vector<Payload>{makePayload(c.mute, c.channel, 0, 0)}) << byUndo;
    }
}

// A run that muted and moved a level (an offline push, say), taken back:
// the unit hears the unmute at the level it already has, nothing else.
TEST_P(UnmuteSendsTheLevel, UndoingARunThatMutedSendsOnlyTheUnmute) {
    const UnmuteCase c = GetParam();
    QWidget window;
    auto* control = new QWidget(&window);
    const int start = image.get(commandInfo(c.level).target(c.channel, 0));
    const int level = start == 40 ? 42 : 40;
    // The run's text and control go with the job.
    PacedJob::Run run;
    run.text = QStringLiteral("run");
    run.control = control;
    // Two items on one channel: the mute first, then a level that the mute then holds back.
    job().run({{c.mute, c.channel, 0, 1}, {c.level, c.channel, 0, level}}, run);
    // Up to four pace ticks, stopping as soon as the job is idle.
    for (int i = 0; i < 4 && job().running(); ++i)
        job().PaceTimer_Timer();
    ASSERT_FALSE(job().running());
    // Only the mute reaches the unit; the level moved under it is held.
    EXPECT_EQ(sent(), std::vector<Payload>{makePayload(c.mute, c.channel, 0, 1)});
    // One undo takes back both items of the run.
    edit.history().undo();
    for (int i = 0; i < 4 && job().running(); ++i)
        job().PaceTimer_Timer();
    EXPECT_EQ(image.get(commandInfo(c.level).target(c.channel, 0)), start);
    // The level is back at start, which the unit already has, so only the unmute is sent.
    EXPECT_EQ(sent(), std::vector<Payload>{makePayload(c.mute, c.channel, 0, 0)});
}

INSTANTIATE_TEST_SUITE_P(ParamOwner, UnmuteSendsTheLevel,
                         ::testing::Values(UnmuteCase{Cmd::OutLevel, Cmd::OutMute, 3},
                                           UnmuteCase{Cmd::MasterLevel, Cmd::MasterMute, 0}));

// The owner's three ways of writing, seen from outside: what replaceAll
// clears, what it keeps, and the marks of work done without the unit.
class Owner : public ::testing::Test, protected test::PanelRig {
protected:
    Owner() : control(new QWidget(&window)) { session.resumeSends(); }

    // The probe answered on the fake serial port: the panel is linked.
    void link() {
        // The fake port name must resolve to the serial path, or the rest of the fixture cannot
        // link.
        ASSERT_EQ(session.selectTarget(QStringLiteral("ttyUSB0")), LinkSession::Selection::Serial);
        session.link();
        // The canned answer bytes arrive as if from the unit, which moves the session to Linked.
        serial.receive(test::kLinkAnswerBytes);
        ASSERT_EQ(session.linkState(), LinkState::Linked);
        // Discards the packets of the link exchange.
        sent();
    }

    QWidget window;
    QWidget* control;
};

TEST_F(Owner, ReplaceAllClearsFlagsHistoryAndHeldLevelsAndSaysSoOnce) {
    std::vector<ParamOwner::Why> replaced;
    // Every replaced emission is collected; exactly one is expected.
    QObject::connect(&owner, &ParamOwner::replaced, [&](ParamOwner::Why why) { replaced.push_back(why); });
    // Three kinds of state for replaceAll to clear: an equaliser bypass, and a mute holding back a
    // level on output 3.
    ASSERT_TRUE(owner.bypassEq(Cmd::OutEqGain, 2, true, control));
    ASSERT_TRUE(owner.edit(Cmd::OutMute, 3, 0, 1, control));
    ASSERT_TRUE(owner.edit(Cmd::OutLevel, 3, 0, 40, control)); // held back by the mute
    ASSERT_TRUE(owner.history().canUndo());
    // next differs in one output gain and keeps output 3 muted. That makes the later unmute a
    // change against the replaced image.
    ParameterImage next = image;
    next.set(field::outEqGain(5, 5), 30);
    next.set(field::outMute(3), 1);
    // Discards the packets of the setup edits.
    sent();

    owner.replaceAll(next, ParamOwner::Why::Received);
    EXPECT_EQ(replaced, std::vector<ParamOwner::Why>{ParamOwner::Why::Received});
    EXPECT_EQ(image, next);
    // The bypass flag is cleared even though nothing in next refers to it.
    EXPECT_FALSE(bypass.OutEqBypass[2]);
    EXPECT_FALSE(owner.history().canUndo());
    EXPECT_TRUE(sent().empty());
    // the level held back under the old image is not sent on the unmute
    ASSERT_TRUE(owner.edit(Cmd::OutMute, 3, 0, 0, control));
    EXPECT_EQ(sent(), std::vector<Payload>{makePayload(Cmd::OutMute, 3, 0, 0)});
}

TEST_F(Owner, ReplaceAllEndsARunWithoutAStep) {
    std::vector<PacedJob::Item> items;
    // One item per output band on channel 1, so the run is still going after the first step.
    for (int b = 0; b < kOutEqBands; ++b)
        items.push_back({Cmd::OutEqGain, 1, b, 30});
    PacedJob::Run run;
    run.text = QStringLiteral("run");
    run.control = control;
    job().run(items, run);
    ASSERT_TRUE(job().running());
    // replaceAll with the unchanged image still ends the run and clears the history.
    owner.replaceAll(image, ParamOwner::Why::Preset);
    EXPECT_FALSE(job().running());
    EXPECT_FALSE(owner.history().canUndo());
    sent();
    // A tick after the replace sends nothing, so no further step of the run happens.
    job().PaceTimer_Timer();
    EXPECT_TRUE(sent().empty());
}

TEST_F(Owner, AStoreCarriesBypassedEqualisersFlatAndTheImageKeepsItsGains) {
    // Input 2 band 3 gets gain 25 and output 6 band 14 gets gain 7, so both differ from flat.
    poke().set(field::inEqGain(2, 3), 25);
    poke().set(field::outEqGain(6, 14), 7);
    // The command names the input equaliser of channel 2, which is then bypassed.
    ASSERT_TRUE(owner.bypassEq(Cmd::InEqFreq, 2, true));
    const DeviceImageBytes bytes = owner.imageToWrite();
    // Every band of the bypassed input is written flat, whatever the image holds.
    for (int b = 0; b < kInEqBands; ++b)
        EXPECT_EQ(bytes[field::inEqGain(2, b).offset()], kFlatEqGain) << b;
    // The output equaliser is not bypassed and keeps its stored 7.
    EXPECT_EQ(bytes[field::outEqGain(6, 14).offset()], 7);
    // The image itself still holds 25; only the bytes to write are flattened.
    EXPECT_EQ(image.get(field::inEqGain(2, 3)), 25);
}

TEST_F(Owner, EveryChangeIsReportedWithItsElementBeforeAndAfter) {
    std::vector<ParamOwner::Change> changes;
    QObject::connect(&owner, &ParamOwner::changed, [&](const ParamOwner::Change& c) { changes.push_back(c); });
    // after is 40, or 41 if 40 is stored, so the first edit is a change.
    const int before = image.get(field::matrix(2, 5));
    const int after = before == 40 ? 41 : 40;
    // No control and a Bulk origin; the report carries that origin.
    owner.edit(Cmd::MatrixLevel, 5, 2, after, nullptr, ParamOwner::Origin::Bulk);
    // The same value again changes nothing, so changed is not emitted.
    owner.edit(Cmd::MatrixLevel, 5, 2, after); // unchanged: no report
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].cmd, Cmd::MatrixLevel);
    EXPECT_EQ(changes[0].channel, 5);
    EXPECT_EQ(changes[0].index, 2);
    EXPECT_EQ(changes[0].field, field::matrix(2, 5));
    EXPECT_EQ(changes[0].before, before);
    EXPECT_EQ(changes[0].after, after);
    EXPECT_EQ(changes[0].origin, ParamOwner::Origin::Bulk);
}

TEST_F(Owner, TheSweepRuleSendsOnlyBandsThatAreNotFlat) {
    // Channel 4 gets band 3 at 20 and band 11 at 2. The test relies on the other bands being flat
    // in the rig's image.
    poke().set(field::outEqGain(4, 3), 20);
    poke().set(field::outEqGain(4, 11), 2);
    // From band 0 with false, the first band that is not flat is 3, and the gain given is the flat
    // one.
    const auto first = owner.sweepSend(Cmd::OutEqGain, 4, 0, false, kOutEqBands);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->band, 3);
    EXPECT_EQ(first->gain, kFlatEqGain);
    // From band 4 with true, the next band that is not flat is 11, with its stored gain 2.
    const auto second = owner.sweepSend(Cmd::OutEqGain, 4, 4, true, kOutEqBands);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->band, 11);
    EXPECT_EQ(second->gain, 2);
    // From band 12 no band that is not flat is left, so nothing is returned.
    EXPECT_FALSE(owner.sweepSend(Cmd::OutEqGain, 4, 12, true, kOutEqBands).has_value());
    // A sweep of 3 bands ends before band 3, so nothing is returned.
    EXPECT_FALSE(owner.sweepSend(Cmd::OutEqGain, 4, 0, true, 3).has_value()); // a shorter sweep
}

TEST_F(Owner, ChangesWhileNotLinkedAreMarkedUntilSent) {
    // Not linked yet: both the control edit and the Bulk edit are stored and marked.
    ASSERT_TRUE(owner.edit(Cmd::LimThreshold, 6, 0, 90, control));
    ASSERT_TRUE(owner.edit(Cmd::InLevel, 1, 0, 33, nullptr, ParamOwner::Origin::Bulk));
    EXPECT_TRUE(owner.markedOffline(Cmd::LimThreshold, 6, 0));
    EXPECT_TRUE(owner.markedOffline(Cmd::InLevel, 1, 0));
    // The mark is per channel: output 5 was not edited.
    EXPECT_FALSE(owner.markedOffline(Cmd::LimThreshold, 5, 0));

    // The unit's image on linking replaces the values; the marks keep them.
    link();
    // The unit's image differs in both marked elements.
    ParameterImage unit = image;
    unit.set(field::limThreshold(6), 120);
    unit.set(field::inLevel(1), 80);
    owner.replaceAll(unit, ParamOwner::Why::Received);
    std::vector<ElementValue> marks = owner.offlineMarks();
    // Sorted by command, so the comparison does not depend on the order offlineMarks returns.
    std::sort(marks.begin(), marks.end(), [](const ElementValue& a, const ElementValue& b) {
        return a.cmd < b.cmd;
    });
    // The marks keep the offline values 33 and 90, not the 80 and 120 now in the image.
    EXPECT_EQ(marks, (std::vector<ElementValue>{{Cmd::InLevel, 1, 0, 33}, {Cmd::LimThreshold, 6, 0, 90}}));

    // Sent while linked: the unit has it, the mark goes.
    ASSERT_TRUE(owner.edit(Cmd::LimThreshold, 6, 0, 90, control));
    // 90 differs from the 120 now stored, so the edit above was a change. It was sent while
    // linked, which clears that mark and leaves the other.
    EXPECT_FALSE(owner.markedOffline(Cmd::LimThreshold, 6, 0));
    EXPECT_TRUE(owner.markedOffline(Cmd::InLevel, 1, 0));
    owner.discardOfflineMarks();
    EXPECT_TRUE(owner.offlineMarks().empty());
}

TEST_F(Owner, APresetLoadedWhileNotLinkedMarksWhatItChanged) {
    ParameterImage preset = image;
    preset.set(field::outEqFreq(2, 7), 40);
    preset.set(field::compRelease(4), 12);
    owner.replaceAll(preset, ParamOwner::Why::Preset);
    // Two elements differ from the image, so two marks.
    EXPECT_EQ(owner.offlineMarks().size(), 2u);
    EXPECT_TRUE(owner.markedOffline(Cmd::OutEqFreq, 2, 7));
    EXPECT_TRUE(owner.markedOffline(Cmd::CompRelease, 4, 0));

    // Loaded while linked, it goes to the unit through Store: no marks.
    owner.discardOfflineMarks();
    link();
    // 41 makes the preset differ again from the image, which still holds 40.
    preset.set(field::outEqFreq(2, 7), 41);
    owner.replaceAll(preset, ParamOwner::Why::Preset);
    EXPECT_TRUE(owner.offlineMarks().empty());
}

TEST_F(Owner, ABindingGoesWithItsControl) {
    auto* knob = new QWidget(&window);
    int shown = 0;
    // The binding's last function counts the changes handed to it.
    owner.bind({knob, Cmd::InLevel, [] { return 0; }, {}, [&](const ParamOwner::Change&) { ++shown; }});
    ASSERT_TRUE(owner.edit(Cmd::InLevel, 0, 0, 50));
    EXPECT_EQ(shown, 1);
    const std::size_t bound = owner.bindings().size();
    // Deleting the widget removes its binding.
    delete knob;
    EXPECT_EQ(owner.bindings().size(), bound - 1);
    // 51 is a change, yet the count stays at 1: nothing calls the deleted control's binding.
    ASSERT_TRUE(owner.edit(Cmd::InLevel, 0, 0, 51));
    EXPECT_EQ(shown, 1);
}

} // namespace
} // namespace qr
