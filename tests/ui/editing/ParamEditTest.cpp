/*
 * Drives ParamEdit through the image, bypass flags and session of a PanelRig. It covers every
 * catalogue command that has a target, then the equaliser-bypass and mute cases where an edit is
 * held back. Each fixture resumes the session's sends in its constructor, so edits reach the
 * recorded packet list. sent() is read after each action to see what went out. The EditHistory
 * built on the window records each edit that changes a value, so undo and redo can be checked
 * against the image and the packets they send.
 */
#include "tests/support/PanelRig.h"

#include "ui/editing/ParamEdit.h"
#include "ui/history/EditHistory.h"

#include <QWidget>

#include <functional>
#include <string>

namespace qr {
namespace {

// Every parameter command of the catalogue through the one edit path, on the
// last channel and the last index it has.
class EditEveryCommand : public ::testing::TestWithParam<Cmd>, protected test::PanelRig {
protected:
    // The control is parented to window, which frees it. It is passed to each edit as the widget
    // the change came from.
    EditEveryCommand() : control(new QWidget(&window)) { session.resumeSends(); }

    const CommandInfo& info() const { return commandInfo(GetParam()); }
    int channel() const { return info().channels - 1; }
    // A command without indexes is edited at index 0; one with, say, 15 indexes is edited at index
    // 14.
    int index() const { return info().indexes > 0 ? info().indexes - 1 : 0; }
    Field element() const { return info().target(channel(), index()); }
    int stored() const { return image.get(element()); }
    // A step in range other than the stored one.
    int otherStep() const { return stored() != info().hi ? info().hi : info().lo; }
    Payload packet(int step) const { return makePayload(GetParam(), channel(), index(), step); }

    // What holds the command's element back on its channel, if anything.
    std::function<void()> holdBack() {
        // Each hold acts on channel 7. Commands not listed get an empty function, and the
        // held-back test skips them.
        switch (GetParam()) {
        case Cmd::InEqGain: return [this] { bypass.InEqBypass[7] = true; };
        case Cmd::OutEqGain: return [this] { bypass.OutEqBypass[7] = true; };
        case Cmd::OutLevel: return [this] { image.set(field::outMute(7), 1); };
        case Cmd::MasterLevel: return [this] { image.set(field::masterMute(), 1); };
        default: return {};
        }
    }

    // An unchanged step comes back as an empty optional; a changed one comes back with the Change
    // record.
    std::optional<ParamEdit::Change> editTo(int step) {
        return edit.edit(GetParam(), channel(), index(), step, control);
    }

    QWidget window;
    EditHistory history{&window};
    QWidget* control;
    // image, bypass and session belong to the PanelRig base, which is built before these members,
    // so ParamEdit can bind to them here.
    ParamEdit edit{image, &bypass, session};
};

TEST_P(EditEveryCommand, AnUnchangedStepSendsNothing) {
    const int before = stored();
    // An unchanged step gives no Change, writes nothing to the image and adds no history entry.
    EXPECT_FALSE(editTo(before).has_value());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(history.count(), 0);
}

TEST_P(EditEveryCommand, AChangedStepSendsOnePacketStoresItAndUndoPutsItBack) {
    const int before = stored();
    const int step = otherStep();
    const std::optional<ParamEdit::Change> change = editTo(step);
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(change->field, element());
    EXPECT_EQ(change->before, before);
    EXPECT_EQ(change->after, step);
    EXPECT_TRUE(change->sent);
    // Exactly one packet, built the same way makePayload builds it for this command, channel,
    // index and step.
    EXPECT_EQ(sent(), std::vector<Payload>{packet(step)});
    EXPECT_EQ(stored(), step);

    // Undo restores the image and sends the old step; redo sends the new one again. Only the first
    // packet of each batch is compared.
    ASSERT_EQ(history.count(), 1);
    history.undo();
    EXPECT_EQ(stored(), before);
    const std::vector<Payload> undone = sent();
    ASSERT_FALSE(undone.empty());
    EXPECT_EQ(undone.front(), packet(before));
    history.redo();
    EXPECT_EQ(stored(), step);
    EXPECT_EQ(sent().front(), packet(step));
}

TEST_P(EditEveryCommand, AHeldBackElementIsStoredWithoutBeingSent) {
    const std::function<void()> hold = holdBack();
    // Only the four commands listed in holdBack reach the rest of this test.
    if (!hold)
        GTEST_SKIP() << "nothing holds " << info().name << " back";
    // The hold is set before the stored step is read, so before is the value under the hold.
    hold();
    const int before = stored();
    const int step = otherStep();
    const std::optional<ParamEdit::Change> change = editTo(step);
    ASSERT_TRUE(change.has_value());
    EXPECT_FALSE(change->sent);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(stored(), step);
    // Undoing a held-back edit restores the image and also sends nothing.
    history.undo();
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(sent().empty());
}

// Commands with no target have no element to store, so they are left out of the suite.
std::vector<Cmd> parameterCommands() {
    std::vector<Cmd> out;
    for (const CommandInfo& ci : commandCatalogue()) {
        if (ci.target)
            out.push_back(ci.id);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EditEveryCommand, ::testing::ValuesIn(parameterCommands()),
                         [](const ::testing::TestParamInfo<Cmd>& p) {
                             // gtest parameter names may hold only letters, digits and
                             // underscores, so hyphens in command names become underscores.
                             std::string name(commandInfo(p.param).name);
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

// Only the gains of a bypassed equaliser wait for the release: frequency and
// Q change nothing the unit plays while its gains are flat.
struct BypassCase {
    Cmd cmd;
    bool held;
};

class EditWhileBypassed : public ::testing::TestWithParam<BypassCase>, protected test::PanelRig {
protected:
    EditWhileBypassed() { session.resumeSends(); }
    ParamEdit edit{image, &bypass, session};
};

TEST_P(EditWhileBypassed, OnlyTheGainIsHeldBack) {
    // Channel 2 is bypassed on both equalisers, so one setup serves the input and output commands
    // alike.
    bypass.InEqBypass[2] = true;
    bypass.OutEqBypass[2] = true;
    const Cmd cmd = GetParam().cmd;
    // The step is 3, or 4 if 3 is already stored, so the edit is a change and returns a Change.
    const int step = image.get(commandInfo(cmd).target(2, 1)) == 3 ? 4 : 3;
    ASSERT_TRUE(edit.edit(cmd, 2, 1, step).has_value());
    EXPECT_EQ(image.get(commandInfo(cmd).target(2, 1)), step);
    if (GetParam().held)
        EXPECT_TRUE(sent().empty());
    else
        EXPECT_EQ(sent(), std::vector<Payload>{makePayload(cmd, 2, 1, step)});
}

INSTANTIATE_TEST_SUITE_P(ParamEdit, EditWhileBypassed,
                         ::testing::Values(BypassCase{Cmd::InEqFreq, false}, BypassCase{Cmd::InEqGain, true},
                                           BypassCase{Cmd::InEqQ, false}, BypassCase{Cmd::OutEqFreq, false},
                                           BypassCase{Cmd::OutEqGain, true}, BypassCase{Cmd::OutEqQ, false}));

// A level moved while muted goes out after the mute packet on unmute.
struct UnmuteCase {
    Cmd level;
    Cmd mute;
    int channel;
};

class UnmuteSendsTheLevel : public ::testing::TestWithParam<UnmuteCase>, protected test::PanelRig {
protected:
    UnmuteSendsTheLevel() { session.resumeSends(); }
    ParamEdit edit{image, &bypass, session};
};

TEST_P(UnmuteSendsTheLevel, MutedMovedUnmuted) {
    const UnmuteCase c = GetParam();
    // The mute itself is not held, so its packet goes out at once.
    ASSERT_TRUE(edit.edit(c.mute, c.channel, 0, 1).has_value());
    EXPECT_EQ(sent(), std::vector<Payload>{makePayload(c.mute, c.channel, 0, 1)});
    // The level is 40, or 42 if 40 is already stored, so the edit is a change.
    const int level = image.get(commandInfo(c.level).target(c.channel, 0)) == 40 ? 42 : 40;
    ASSERT_TRUE(edit.edit(c.level, c.channel, 0, level).has_value());
    // The level is stored but not sent while the mute is on.
    EXPECT_TRUE(sent().empty());
    ASSERT_TRUE(edit.edit(c.mute, c.channel, 0, 0).has_value());
    // Unmuting sends the mute packet first, then the level stored while muted.
    EXPECT_EQ(sent(), (std::vector<Payload>{makePayload(c.mute, c.channel, 0, 0),
                                            makePayload(c.level, c.channel, 0, level)}));
}

INSTANTIATE_TEST_SUITE_P(ParamEdit, UnmuteSendsTheLevel,
                         ::testing::Values(UnmuteCase{Cmd::OutLevel, Cmd::OutMute, 3},
                                           UnmuteCase{Cmd::MasterLevel, Cmd::MasterMute, 0}));

} // namespace
} // namespace qr
