/*
 * Tests the edit history in the main window, linked over a fake serial port. Successive changes to
 * one control join into one step until endRun marks a pause. Undo and redo send one packet per
 * changed element, and undo brings back the panel, channel and band where the edit was made. A
 * whole image from the unit or a loaded preset clears the history. A bypassed equaliser or a muted
 * fader takes an undone value into the image without sending it. The history holds at most kLimit
 * steps.
 */
#include "core/model/ParameterImage.h"
#include "core/protocol/Packet.h"
#include "ui/editing/PacedJob.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/services/Pictures.h"
#include "ui/editors/ChannelEqualiser.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/LimiterEditor.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/history/EditHistory.h"
#include "ui/panels/MatrixPanel.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qr {
namespace {

using namespace pictures;

// The gain step that reads as 0 dB, as the label check after the first undo shows.
constexpr int kFlat = kFlatEqGain;

// Undo and redo in the main window, linked over a fake serial port.
class UndoRedo : public ::testing::Test, protected test::WindowRig {
protected:
    UndoRedo() {
        open();
        goOnline();
        serial.written.clear();
    }

    OutputStripPanel& out() { return *w->PicPEQ(); }
    EditHistory& history() { return *w->history(); }

    // A drag of a knob through the positions of each step, one change each.
    void dragGain(int from, int to) {
        msDial* dial = out().msDialPEQGain();
        const int d = to > from ? 1 : -1;
        for (int s = from + d;; s += d) {
            dial->setValue(OutputStripPanel::kEqGain.knobFromStep(s));
            out().DialChange(u"msDialPEQGain", dial->Value());
            if (s == to)
                break;
        }
    }

    // Bypass toggles send the stored elements through the paced job; this ticks its timer up to 64
    // times until the job is idle.
    void runSweep() {
        for (int i = 0; i < 64 && owner.job().JobState() != PacedJob::kIdle; ++i)
            owner.job().Timer2_Timer();
    }

    // Looks up the window's action by object name; findChild returns null when none matches, which
    // the menu test checks first.
    QAction* action(const char* name) { return w->findChild<QAction*>(QString::fromLatin1(name)); }
    void undo() { action("MenuUndo")->trigger(); }
    void redo() { action("MenuRedo")->trigger(); }

    // The curve is flat when every summed point lies within 1e-4 of zero.
    static bool isFlat(const curves::PointArray& s) {
        for (float v : s)
            if (std::abs(v) > 1e-4f)
                return false;
        return true;
    }
};

TEST_F(UndoRedo, OneDragIsOneStepUndoneThroughTheKnobPath) {
    w->ImgPEQ_Click();
    dragGain(kFlat, kFlat + 6);
    EXPECT_FALSE(sent().empty());
    EXPECT_EQ(image.get(field::outEqGain(0, 0)), kFlat + 6);
    EXPECT_EQ(history().count(), 1);

    undo();
    // The six changes of the drag undo with a single packet that puts band 1 of output 1 back at
    // kFlat.
    EXPECT_EQ(sent(), (std::vector<Payload>{makePayload(OutputStripPanel::kEqGain.cmd, 0, 0, kFlat)}));
    EXPECT_EQ(image.get(field::outEqGain(0, 0)), kFlat);
    EXPECT_EQ(out().gainKnob()->valueText(), QStringLiteral("0db"));
    EXPECT_EQ(out().msDialPEQGain()->Value(), OutputStripPanel::kEqGain.knobFromStep(kFlat));
    EXPECT_TRUE(isFlat(out().curve().sums()));
    EXPECT_FALSE(action("MenuUndo")->isEnabled());
    EXPECT_TRUE(action("MenuRedo")->isEnabled());

    redo();
    EXPECT_EQ(sent(), (std::vector<Payload>{makePayload(OutputStripPanel::kEqGain.cmd, 0, 0, kFlat + 6)}));
    EXPECT_EQ(image.get(field::outEqGain(0, 0)), kFlat + 6);
    EXPECT_EQ(out().gainKnob()->valueText(), QStringLiteral("6db"));
    EXPECT_FALSE(isFlat(out().curve().sums()));
}

TEST_F(UndoRedo, RunsOnOneControlJoinOnlyWithinTheirPause) {
    w->ImgPEQ_Click();
    dragGain(kFlat, kFlat + 2);
    history().endRun(); // the pause after the first run
    dragGain(kFlat + 2, kFlat + 4);
    out().ImgBandO_Click(1);
    dragGain(kFlat, kFlat + 4); // another band is another control element
    // Three steps: the first run, the second run after the pause, and the drag on band 2, which
    // started a new step because another control element took over.
    EXPECT_EQ(history().count(), 3);
    // A run that ends where it began leaves no step.
    history().endRun();
    dragGain(kFlat + 4, kFlat + 6);
    dragGain(kFlat + 6, kFlat + 4);
    EXPECT_EQ(history().count(), 3);
}

TEST_F(UndoRedo, UndoShowsTheOwningPanelChannelAndBand) {
    w->ImgPEQ_Click();
    out().ImgPEQNum_Click(2);
    out().ImgBandO_Click(3);
    dragGain(kFlat, kFlat - 4);
    out().ImgPEQNum_Click(5);
    w->ImgOver_Click();
    // Drains the drag's packets so that only what undo sends is checked below.
    sent();

    // The overview panel is shown and output 6 is selected; undo must switch back to the EQ panel,
    // output 3 and band 4 before it sends.
    undo();
    EXPECT_FALSE(out().isHidden());
    EXPECT_TRUE(w->ImgPEQ()->showsPictureOf(ImgPEQS));
    EXPECT_EQ(out().CurOutput(), 2);
    EXPECT_TRUE(out().outputButtons()->isLit(2));
    EXPECT_EQ(out().CurOutBand(), 3);
    EXPECT_EQ(image.get(field::outEqGain(2, 3)), kFlat);
    EXPECT_EQ(sent(), (std::vector<Payload>{makePayload(OutputStripPanel::kEqGain.cmd, 2, 3, kFlat)}));
}

TEST_F(UndoRedo, AnEditAfterAnUndoDropsTheRedoHistory) {
    w->ImgPEQ_Click();
    dragGain(kFlat, kFlat + 3);
    history().endRun();
    dragGain(kFlat + 3, kFlat + 5);
    undo();
    EXPECT_TRUE(history().canRedo());
    // This drag starts at kFlat + 3, where the undo left the gain.
    dragGain(kFlat + 3, kFlat + 1);
    EXPECT_FALSE(history().canRedo());
    EXPECT_FALSE(action("MenuRedo")->isEnabled());
    // the new edit is its own step, not joined to the one below it
    undo();
    // The first undo removes only the new edit, so the gain returns to kFlat + 3 and not to kFlat.
    EXPECT_EQ(image.get(field::outEqGain(0, 0)), kFlat + 3);
    undo();
    EXPECT_EQ(image.get(field::outEqGain(0, 0)), kFlat);
}

TEST_F(UndoRedo, AWholeImageClearsTheHistory) {
    w->ImgPEQ_Click();
    dragGain(kFlat, kFlat + 3);
    ASSERT_TRUE(history().canUndo());
    // Builds a whole device image from the current one, as if the unit had sent it.
    DeviceImageBytes unit{};
    std::copy(image.deviceImage().begin(), image.deviceImage().end(), unit.begin());
    emit session.imageArrived(unit);
    EXPECT_FALSE(history().canUndo());
    EXPECT_FALSE(action("MenuUndo")->isEnabled());
    // With the history cleared, undo changes nothing.
    undo();
    EXPECT_EQ(image.get(field::outEqGain(0, 0)), kFlat + 3);

    // a loaded preset refreshes every editor from the image in the same way
    w->ImgPEQ_Click();
    dragGain(kFlat + 3, kFlat + 6);
    ASSERT_TRUE(history().canUndo());
    // Any preset load goes through replaceAll, so it clears the history just as an arriving image
    // does.
    owner.replaceAll(image, ParamOwner::Why::Preset);
    EXPECT_FALSE(history().canUndo());
}

TEST_F(UndoRedo, BypassedEqualiserStoresTheUndoneStepWithoutSending) {
    w->ImgPEQ_Click();
    dragGain(kFlat, kFlat + 2);
    history().endRun();
    out().ImgPEQbyPass_Click();
    ASSERT_TRUE(out().ImgPEQbyPass()->showsPictureOf(ImgEqOFF));
    // Lets the bypass finish its paced sends before the history run is closed.
    runSweep();
    history().endRun();
    dragGain(kFlat + 2, kFlat + 5);
    // Drains all packets so far, so the undos below are checked on their own output.
    sent();

    undo(); // the gain drag while bypassed
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(image.get(field::outEqGain(0, 0)), kFlat + 2);
    undo(); // the bypass itself: released, the stored gain goes out paced
    EXPECT_TRUE(out().ImgPEQbyPass()->showsPictureOf(ImgEQON));
    EXPECT_FALSE(bypass.OutEqBypass[0]);
    runSweep();
    EXPECT_EQ(sent(), (std::vector<Payload>{makePayload(OutputStripPanel::kEqGain.cmd, 0, 0, kFlat + 2)}));
    // The first drag's undo sends normally now that the equaliser is active again.
    undo();
    EXPECT_EQ(sent(), (std::vector<Payload>{makePayload(OutputStripPanel::kEqGain.cmd, 0, 0, kFlat)}));
}

TEST_F(UndoRedo, MatrixKnobFaderMuteAndSwitchesUndo) {
    const ParameterImage start = image;
    MatrixPanel& mix = *w->PicMixer();
    mix.msDial_Mix(9)->setValue(37);
    mix.msDial_Mix_DialChange(9, 37);
    history().endRun();
    w->PicOut()->setFaderLevel(2, 10);
    history().endRun();
    w->PicOut()->muteClick(3);
    history().endRun();
    out().ImgHPO_Click();
    out().ImgLimitByPass_Click();
    const int steps = history().count();
    // Five steps from these edits, each separated by endRun where a run could otherwise join the
    // next.
    EXPECT_EQ(steps, 5);
    EXPECT_NE(image, start);
    sent();

    for (int i = 0; i < steps; ++i)
        undo();
    EXPECT_EQ(image, start);
    // One packet per undone step; redo below sends the same number.
    EXPECT_EQ(sent().size(), 5u); // one packet each
    EXPECT_FALSE(w->PicOut()->muted(3));
    // Undo must move the mixer knob back to the position of the stored start value.
    EXPECT_EQ(mix.msDial_Mix(9)->Value(), MatrixPanel::kMix.knobFromStep(start.get(mix.element(9))));
    EXPECT_FALSE(mix.isHidden()); // the first edit's panel was shown for its undo
    for (int i = 0; i < steps; ++i)
        redo();
    EXPECT_TRUE(w->PicOut()->muted(3));
    EXPECT_EQ(sent().size(), 5u);
}

TEST_F(UndoRedo, MutedFaderUndoStoresWithoutSending) {
    OutputFaderPanel& faders = *w->PicOut();
    const int f = 0; // OUT1
    faders.muteClick(f);
    history().endRun();
    // The level is stored while output 1 is muted, so this raise is also recorded without a
    // packet.
    const int before = faders.storedLevel(f);
    faders.setFaderLevel(f, before + 5);
    sent();
    undo();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(faders.storedLevel(f), before);
}

TEST_F(UndoRedo, MenuItemsAndKeysAndABoundedHistory) {
    QAction* u = action("MenuUndo");
    QAction* r = action("MenuRedo");
    ASSERT_TRUE(u && r);
    EXPECT_TRUE(w->frmmenu()->actions().contains(u));
    EXPECT_TRUE(w->frmmenu()->actions().contains(r));
    EXPECT_TRUE(u->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
    EXPECT_TRUE(r->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    EXPECT_TRUE(r->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    EXPECT_FALSE(u->toolTip().isEmpty());

    w->ImgPEQ_Click();
    // Drags alternate between going up and going down, and each ends its run, so every iteration
    // leaves a step with a net change; 20 more than kLimit must leave exactly kLimit.
    for (int i = 0; i < EditHistory::kLimit + 20; ++i) {
        dragGain(i % 2 == 0 ? kFlat + 2 : kFlat + 6, i % 2 == 0 ? kFlat + 6 : kFlat + 2);
        history().endRun();
    }
    EXPECT_EQ(history().count(), EditHistory::kLimit);
}

} // namespace
} // namespace qr
