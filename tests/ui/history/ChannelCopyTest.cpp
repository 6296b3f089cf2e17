/*
 * Tests copying one channel's settings to other channels in the main window. Only the elements
 * that differ are sent, one packet each: the first goes out at once and the rest are paced by a
 * timer. The whole copy, or the part done before a cancel, becomes one undo step. The fixture goes
 * online over a fake serial port, sets four elements on outputs 1 and 5, and then clears the write
 * log. Tests drive the copy by calling the pace timer's tick handler directly and compare channels
 * through ChannelCopy::differences.
 */
#include "core/model/ParameterImage.h"
#include "core/protocol/Packet.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/editing/PacedProgress.h"
#include "ui/editors/ChannelCopy.h"
#include "ui/editors/ChannelCopyBar.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/history/EditHistory.h"
#include "ui/widgets/msDial.h"

#include <QCheckBox>
#include <QFrame>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace qr {
namespace {

using Item = ChannelCopy::Item;
using Side = ChannelCopy::Side;

// Copying a channel in the main window, linked over a fake serial port.
class CopyChannel : public ::testing::Test, protected test::WindowRig {
protected:
    CopyChannel() {
        open();
        goOnline();
        // Output 1 differs from the factory settings in one element of
        // each block; output 5 already equals it.
        for (int o : {0, 4}) {
            poke().set(field::outEqGain(o, 2), 24);
            poke().set(field::outEqFreq(o, 7), 40);
            poke().set(field::outHpfFreq(o), 9);
            poke().set(field::limThreshold(o), 3);
        }
        // Clearing here makes each test's packet counts start from zero, whatever opening, going
        // online and the setup writes put in the log.
        serial.written.clear();
    }

    // Returns the number of writes since the last call and clears the log, so successive calls
    // count separate stretches of the test.
    int packets() {
        const int n = static_cast<int>(serial.written.size());
        serial.written.clear();
        return n;
    }

    // Calls the tick handler directly instead of waiting 50 ms per packet, and stops as soon as
    // the copy ends; the 2000 cap keeps a copy that never finishes from hanging the test.
    void runCopy(ChannelCopy& copy) {
        for (int i = 0; i < 2000 && copy.running(); ++i)
            job().PaceTimer_Timer();
    }

    // Two outputs are equal when comparing a against the single target b yields no differing item.
    bool outputsEqual(int a, int b) const {
        return ChannelCopy::differences(image, Side::Output, a, {b}).empty();
    }

    OutputStripPanel& out() { return *w->PicPEQ(); }
    ChannelCopy& copy() { return out().copyBar()->copy(); }
    EditHistory& history() { return *w->history(); }
};

// A bypassed target of an active source is released after its bands are
// stored: each of its gains goes out once, with the release.
TEST_F(CopyChannel, SendsOnlyWhatDiffersAndReleasesABypassedTargetAfterItsBands) {
    // Index 6 is OUT7; its gains must be stored while bypassed and then released.
    pokeBypass().OutEqBypass[6] = true; // OUT7
    const QList<int> targets{1, 2, 3, 4, 5, 6, 7};
    const std::vector<Item> items = ChannelCopy::differences(image, Side::Output, 0, targets);
    for (const Item& item : items)
        EXPECT_NE(item.channel, 4) << "output 5 already equals output 1";
    // Seven targets less output 5, which already matches, times the four elements set in the
    // fixture: 6 × 4 = 24 items.
    EXPECT_EQ(items.size(), 6u * 4u);

    w->ImgPEQ_Click();
    out().copyBar()->copyTo(targets);
    EXPECT_TRUE(copy().running());
    EXPECT_TRUE(job().PaceTimer()->isActive());
    EXPECT_EQ(job().PaceTimer()->interval(), 50);
    // copyTo sends the first item itself, so one packet is written before any tick.
    EXPECT_EQ(packets(), 1); // the first at once, the rest paced
    runCopy(copy());
    // Adding back the packet counted above, the whole copy writes exactly one packet per differing
    // item, 24 in all, with nothing sent twice.
    EXPECT_EQ(packets() + 1, static_cast<int>(items.size()));
    EXPECT_FALSE(bypass.OutEqBypass[6]);
    for (int o = 1; o < 8; ++o)
        EXPECT_TRUE(outputsEqual(0, o)) << o;
    EXPECT_EQ(history().count(), 1);
}

// Output 5 already equals output 1, so the copy never starts and leaves nothing in the history.
TEST_F(CopyChannel, NothingDiffersNothingIsSentNorRecorded) {
    out().copyBar()->copyTo({4});
    EXPECT_FALSE(copy().running());
    EXPECT_EQ(packets(), 0);
    EXPECT_FALSE(history().canUndo());
}

TEST_F(CopyChannel, CancelKeepsTheCopiedPartAsOneUndoStep) {
    const ParameterImage start = image;
    w->ImgPEQ_Click();
    out().copyBar()->copyTo({1, 2, 3});
    // The packet sent by copyTo plus these two ticks make three items done before the cancel.
    job().PaceTimer_Timer();
    job().PaceTimer_Timer();
    EXPECT_FALSE(w->pacedProgress()->cancelButton()->isHidden());
    w->pacedProgress()->cancelButton()->click();
    EXPECT_FALSE(copy().running());
    EXPECT_EQ(copy().done(), 3);
    EXPECT_TRUE(w->pacedProgress()->isHidden());
    EXPECT_EQ(packets(), 3);
    // A tick after the cancel must find the copy stopped.
    job().PaceTimer_Timer(); // a late tick sends nothing
    EXPECT_EQ(packets(), 0);
    EXPECT_NE(image, start);
    ASSERT_EQ(history().count(), 1);

    // Undo and redo are paced the same way, so each needs its own run to finish, and each resends
    // only the three items that were copied.
    history().undo();
    runCopy(copy());
    EXPECT_EQ(image, start);
    EXPECT_EQ(packets(), 3);
    history().redo();
    runCopy(copy());
    EXPECT_EQ(packets(), 3);
    EXPECT_EQ(image.get(field::outEqGain(1, 2)), 24);
}

TEST_F(CopyChannel, WholeCopyUndoesAsOneStepAndTheShownChannelFollows) {
    const ParameterImage start = image;
    w->ImgPEQ_Click();
    out().ImgPEQNum_Click(0);
    out().copyBar()->copyTo({1, 2});
    runCopy(copy());
    // Showing output 3 after the copy must load its knobs from the image: its HPF now has step 9,
    // copied from output 1.
    out().ImgPEQNum_Click(2);
    EXPECT_EQ(out().hpf()->freqKnob()->dial()->Value(),
              CrossoverFilter::outputHpf().freq.knobFromStep(9));
    history().undo();
    runCopy(copy());
    EXPECT_EQ(image, start);
    // the undo shows a channel the copy changed
    EXPECT_EQ(out().CurOutput(), 1);
}

TEST_F(CopyChannel, InputsLeaveTheSideChainAlone) {
    const int sideChain = image.get(field::compSideChain(1));
    // The side chain on input 2 must not already be 3; otherwise the check at the end could not
    // tell whether it was left alone.
    ASSERT_NE(sideChain, 3);
    poke().set(field::compSideChain(0), 3);
    poke().set(field::compThreshold(0), 7);
    poke().set(field::gateHold(0), 5);
    // The side chain differs too, yet only gate hold and compressor threshold are listed, gate
    // hold first.
    const auto items = ChannelCopy::differences(image, Side::Input, 0, {1});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (Item{Cmd::GateHold, 1, 0, 5}));
    EXPECT_EQ(items[1], (Item{Cmd::CompThreshold, 1, 0, 7}));
    w->ImgFilterin_Click();
    w->PicPEQIn()->copyBar()->copyTo({1});
    runCopy(w->PicPEQIn()->copyBar()->copy());
    EXPECT_EQ(image.get(field::compSideChain(1)), sideChain);
}

TEST_F(CopyChannel, ChooserTicksOtherChannels) {
    w->show();
    w->ImgPEQ_Click();
    ChannelCopyBar& bar = *out().copyBar();
    EXPECT_FALSE(bar.copyButton()->toolTip().isEmpty());
    bar.copyButton()->click();
    EXPECT_TRUE(bar.chooser()->isVisible());
    // The existing comment applies; the copy then goes to outputs 2 and 3 only.
    EXPECT_FALSE(bar.target(0)->isEnabled()); // the shown channel
    bar.target(1)->setChecked(true);
    bar.target(2)->setChecked(true);
    // Copies to the ticked outputs and closes the chooser, so output 4, which is not ticked, still
    // differs.
    bar.copyTicked();
    EXPECT_TRUE(bar.chooser()->isHidden());
    runCopy(bar.copy());
    EXPECT_TRUE(outputsEqual(0, 1));
    EXPECT_TRUE(outputsEqual(0, 2));
    EXPECT_FALSE(outputsEqual(0, 3));

    // Enter on a ticked box copies, as the Copy button does.
    bar.copyButton()->click();
    bar.target(3)->setChecked(true);
    // Enter on a ticked box starts the copy as the Copy button does.
    QTest::keyClick(bar.target(3), Qt::Key_Return);
    EXPECT_TRUE(bar.chooser()->isHidden());
    runCopy(bar.copy());
    EXPECT_TRUE(outputsEqual(0, 3));
}

} // namespace
} // namespace qr
