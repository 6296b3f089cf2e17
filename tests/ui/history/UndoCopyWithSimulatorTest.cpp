/*
 * Runs undo and channel copy end to end against a unit simulator reached over loopback TCP. After
 * each test the unit's own state is fetched back and compared, not just the window's image. Each
 * test first checks that the simulator started and waits for its first whole image, so the
 * starting snapshot matches the unit.
 */
#include "tests/support/SimulatorRig.h"
#include "ui/editors/ChannelCopy.h"
#include "ui/editors/ChannelCopyBar.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/LimiterEditor.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/history/EditHistory.h"
#include "ui/panels/MatrixPanel.h"
#include "ui/widgets/msDial.h"

#include <gtest/gtest.h>

namespace qr {
namespace {

using test::waitFor;

// Undo and copy in the real window linked to the unit simulator over
// loopback TCP: what the unit keeps afterwards is fetched back.
class UndoCopyWithSimulator : public ::testing::Test, protected test::SimulatorRig {
protected:
    UndoCopyWithSimulator() {
        startSimulator();
        openWindow(sim->tcpTarget());
    }
    // Sets the dial, emits its change signal as a user turn would, then ends the history run, so
    // each turn is its own undo step and does not join the next one.
    void turn(LabelledKnob* k, int position) {
        k->dial()->setValue(position);
        emit k->dial()->DialChange(k->dial()->Value());
        w->history()->endRun();
    }
};

TEST_F(UndoCopyWithSimulator, UndoingEveryEditLeavesTheUnitAsItWas) {
    ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
    ASSERT_TRUE(waitFor([&] { return receivedImages() >= 1; }));
    const ParameterImage start = image;
    w->ImgPEQ_Click();
    OutputStripPanel& out = *w->PicPEQ();
    out.ImgPEQNum_Click(3);
    out.ImgBandO_Click(4);
    turn(out.gainKnob(), 85);
    turn(out.freqKnob(), 30);
    turn(out.hpf()->freqKnob(), 60);
    turn(out.limiter()->knob(1), 70);
    out.ImgPEQNum_Click(6);
    turn(out.qKnob(), 90);
    // The mixer knob's handler is called directly after setValue, because setValue alone is not
    // shown to record an edit.
    w->PicMixer()->msDial_Mix(12)->setValue(55);
    w->PicMixer()->msDial_Mix_DialChange(12, 55);
    ASSERT_NE(image, start);
    // Undoes every recorded step, the mixer change included, back to the state after the first
    // image.
    while (w->history()->canUndo())
        w->history()->undo();
    EXPECT_EQ(image, start);
    // The unit's state fetched back must match as well, so every undo packet reached the simulator
    // and was applied.
    EXPECT_EQ(fetchUnit(), start);
}

TEST_F(UndoCopyWithSimulator, CopyingOutputOneToAllMakesEveryOutputEqual) {
    ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
    ASSERT_TRUE(waitFor([&] { return receivedImages() >= 1; }));
    w->ImgPEQ_Click();
    OutputStripPanel& out = *w->PicPEQ();
    out.ImgPEQNum_Click(0);
    for (int b : {1, 9}) {
        out.ImgBandO_Click(b);
        turn(out.gainKnob(), 20 + 5 * b);
    }
    out.ImgHPO_Click();
    turn(out.lpf()->gainKnob(), 40);
    turn(out.limiter()->knob(0), 35);
    ChannelCopy& copy = out.copyBar()->copy();
    out.copyBar()->copyTo({1, 2, 3, 4, 5, 6, 7});
    // The copy is paced, so the test waits until it stops running before fetching the unit.
    EXPECT_TRUE(waitFor([&] { return !copy.running(); }));
    const ParameterImage unit = fetchUnit();
    // Each output from 2 up must have no element that differs from output 1 in what the unit kept.
    for (int o = 1; o < kOutputs; ++o)
        EXPECT_TRUE(ChannelCopy::differences(unit, ChannelCopy::Side::Output, 0, {o}).empty()) << o;
}

} // namespace
} // namespace qr
