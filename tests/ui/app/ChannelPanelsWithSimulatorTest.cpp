/*
 * Runs the real main window against the unit simulator over loopback TCP. Each test fetches the
 * simulator's image back to check that edits and an EQ bypass sweep change the unit as they change
 * the local image. Each test first waits until the window has received an image from the
 * simulator. It then makes its edits with turn(), which sets a dial and emits that dial's
 * DialChange as a user's turn would.
 */
#include "ui/editing/PacedJob.h"
#include "tests/support/SimulatorRig.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/DynamicsEditor.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <gtest/gtest.h>

namespace qr {
namespace {

using test::waitFor;

// The channel panels of the real window linked to the unit simulator over
// loopback TCP: what the knobs send must land where the unit keeps it.
class PanelsWithSimulator : public ::testing::Test, protected test::SimulatorRig {
protected:
    PanelsWithSimulator() {
        startSimulator();
        openWindow(sim->tcpTarget());
    }
    void turn(LabelledKnob* k, int position) {
        k->dial()->setValue(position);
        emit k->dial()->DialChange(k->dial()->Value());
    }
};

TEST_F(PanelsWithSimulator, EveryInputEditorChangesTheUnitWhereItKeepsIt) {
    ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
    ASSERT_TRUE(waitFor([&] { return receivedImages() >= 1; }));
    w->ImgFilterin_Click();
    InputStripPanel& in = *w->PicPEQIn();
    in.ImgGEQNum1_Click(5);
    in.ImgBandI_Click(3);
    turn(in.freqKnob(), 40);
    turn(in.gainKnob(), 90);
    turn(in.qKnob(), 100);
    in.ImgHPI_Click();
    turn(in.hpf()->freqKnob(), 20);
    turn(in.hpf()->gainKnob(), 50);
    in.ImgLPI_Click();
    turn(in.lpf()->freqKnob(), 90);
    turn(in.lpf()->gainKnob(), 30);
    in.ImgGateIn_Click();
    turn(in.gate()->knob(0), 45);
    turn(in.gate()->knob(1), 70);
    in.ImgCompByPass_Click();
    // One position per compressor knob, in knob order.
    const std::array<int, 6> comp{80, 30, 60, 50, 40, 90};
    for (int n = 0; n < 6; ++n)
        turn(in.compressor()->knob(n), comp[static_cast<std::size_t>(n)]);
    const ParameterImage edited = image;
    ParameterImage factory;
    factory.loadFactoryDefaults();
    // The edits must differ from factory values, or the fetch below could match without carrying
    // them.
    ASSERT_NE(edited, factory);

    poke().loadFactoryDefaults(); // so that only the unit's copy can bring the edits back
    EXPECT_EQ(fetchUnit(), edited);

    // the fetched image shows in every input editor
    in.ImgGEQNum1_Click(0);
    in.ImgGEQNum1_Click(5);
    in.ImgBandI_Click(3);
    EXPECT_EQ(in.gainKnob()->valueText(), QStringLiteral("9dB"));
    EXPECT_EQ(in.compressor()->knob(5)->valueText(), QStringLiteral("7"));
    EXPECT_EQ(in.gate()->knob(0)->valueText(), QStringLiteral("-55db"));
    EXPECT_EQ(in.hpf()->gainKnob()->valueText(), QStringLiteral("-40db"));
}

TEST_F(PanelsWithSimulator, ABypassSweepLeavesTheUnitFlatWhenAnotherOutputIsSelected) {
    ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
    ASSERT_TRUE(waitFor([&] { return receivedImages() >= 1; }));
    w->ImgPEQ_Click();
    OutputStripPanel& out = *w->PicPEQ();
    out.ImgPEQNum_Click(2);
    // give output 3 (index 2) fifteen bands with gain, on the unit too
    for (int b = 0; b < kOutEqBands; ++b) {
        out.ImgBandO_Click(b);
        // Alternating positions move every band's gain; band 14 is then checked on the unit so the
        // sweep has something to flatten.
        turn(out.gainKnob(), b % 2 ? 20 : 90);
    }
    ASSERT_NE(fetchUnit().get(field::outEqGain(2, 14)), kFlatEqGain);

    out.ImgPEQNum_Click(2);
    out.ImgPEQbyPass_Click();
    owner.job().Timer2_Timer();
    owner.job().Timer2_Timer();
    out.ImgPEQNum_Click(0); // about 120 ms later
    // Bounded at 40 ticks so a job that never goes idle still ends the loop.
    for (int i = 0; i < 40 && owner.job().JobState() != PacedJob::kIdle; ++i)
        owner.job().Timer2_Timer();
    const ParameterImage stored = image;
    const ParameterImage unit = fetchUnit();
    // Output 2 must be flat in every band on the unit, while output 0, only selected for display,
    // must match the local image.
    for (int b = 0; b < kOutEqBands; ++b) {
        EXPECT_EQ(unit.get(field::outEqGain(2, b)), kFlatEqGain) << b;
        EXPECT_EQ(unit.get(field::outEqGain(0, b)), stored.get(field::outEqGain(0, b))) << b;
    }
}

} // namespace
} // namespace qr
