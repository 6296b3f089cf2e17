/*
 * Checks how the window's paced job sweeps equaliser bands after an EQ bypass click. The tests
 * drive the job by calling Timer2_Timer by hand rather than waiting on its timer. Each test seeds
 * gains with poke() and clicks through the panels. It calls sent() once before the bypass click,
 * discarding earlier payloads so only the sweep's remain. It then compares what went out with the
 * gain messages built by outGain and inGain, and reads the shared bypass flags to see which
 * channel ended bypassed.
 */
#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "ui/editing/PacedJob.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/services/Pictures.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/widgets/PictureButton.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace qr {
namespace {

using namespace pictures;

// An equaliser bypass sweep finishes on the channel its click started it
// on, whatever the panels show or start meanwhile.
class BypassSweep : public ::testing::Test, protected test::WindowRig {
protected:
    BypassSweep() {
        open();
        goOnline();
    }
    OutputStripPanel& outputs() { return *w->PicPEQ(); }
    InputStripPanel& inputs() { return *w->PicPEQIn(); }

    // Ticks until the job is idle (bounded).
    void runOut() {
        // Caps the loop at 100 ticks so a job that never goes idle fails the checks below instead
        // of hanging the test; an idle job must also have stopped its timer.
        for (int i = 0; i < 100 && job().JobState() != PacedJob::kIdle; ++i)
            job().Timer2_Timer();
        EXPECT_EQ(job().JobState(), PacedJob::kIdle);
        EXPECT_FALSE(job().Timer2()->isActive());
    }
    // The gain message for output o, band b, gain g; inGain differs only in its first byte, so
    // output and input sweeps can be told apart in one list.
    static Payload outGain(int o, int b, int g) {
        return {10, 3, static_cast<std::uint8_t>(o), static_cast<std::uint8_t>(b),
                static_cast<std::uint8_t>(g)};
    }
    static Payload inGain(int i, int b, int g) {
        return {4, 3, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(b),
                static_cast<std::uint8_t>(g)};
    }
};

TEST_F(BypassSweep, SelectingAnotherOutputMidSweepStillFlattensTheFirst) {
    for (int b = 0; b < kOutEqBands; ++b) {
        // Bands 0 to 8 of output 3 get 20 to 28 and the rest their own index, so every band of
        // output 3 is off 18 and is expected in the sweep; output 1 gets 25 in every band.
        poke().set(field::outEqGain(3, b), static_cast<std::uint8_t>(b < 9 ? 20 + b : b));
        poke().set(field::outEqGain(1, b), 25);
    }
    w->ImgPEQ_Click();
    outputs().ImgPEQNum_Click(3);
    sent();
    outputs().ImgPEQbyPass_Click();
    job().Timer2_Timer();
    job().Timer2_Timer();
    outputs().ImgPEQNum_Click(1); // about 120 ms later
    // Selecting output 1 mid-sweep does not move the sweep: all bands of output 3 go out at 18,
    // nothing is sent for output 1, and its flag stays clear.
    runOut();

    std::vector<Payload> expected;
    for (int b = 0; b < kOutEqBands; ++b)
        expected.push_back(outGain(3, b, 18));
    EXPECT_EQ(sent(), expected);
    EXPECT_TRUE(bypass.OutEqBypass[3]);
    EXPECT_FALSE(bypass.OutEqBypass[1]);
    EXPECT_TRUE(outputs().ImgPEQbyPass()->showsPictureOf(ImgEQON));
}

// Only bands whose gain is off 18 are sent: bands 2, 7 and 14 of output 3 and bands 1 and 4 of
// input 2, one per click or tick.
TEST_F(BypassSweep, AnInputSweepStartsAtOnceAndBothEndFullySwept) {
    poke().set(field::outEqGain(3, 2), 24);
    poke().set(field::outEqGain(3, 7), 10);
    poke().set(field::outEqGain(3, 14), 30);
    poke().set(field::inEqGain(2, 1), 12);
    poke().set(field::inEqGain(2, 4), 27);
    w->ImgPEQ_Click();
    outputs().ImgPEQNum_Click(3);
    sent();
    outputs().ImgPEQbyPass_Click();
    // The click itself sends the first band that needs it, before any tick.
    EXPECT_EQ(sent(), std::vector<Payload>{outGain(3, 2, 18)});

    w->ImgFilterin_Click();
    inputs().ImgGEQNum1_Click(2);
    inputs().ImgGEQbyPass_Click();
    EXPECT_EQ(sent(), std::vector<Payload>{inGain(2, 1, 18)}); // from the click
    // The input click sends its first band at once and takes over the job; the ticks finish input
    // 2 before going back to output 3 at band 7.
    EXPECT_EQ(job().JobState(), PacedJob::kInputEqSweep);
    job().Timer2_Timer();
    EXPECT_EQ(sent(), std::vector<Payload>{inGain(2, 4, 18)});
    job().Timer2_Timer();
    EXPECT_EQ(sent(), std::vector<Payload>{outGain(3, 7, 18)});
    job().Timer2_Timer();
    EXPECT_EQ(sent(), std::vector<Payload>{outGain(3, 14, 18)});
    runOut();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(bypass.OutEqBypass[3]);
    EXPECT_TRUE(bypass.InEqBypass[2]);
}

TEST_F(BypassSweep, AReceivedFlagClearMidSweepTurnsTheRestToStoredGains) {
    poke().set(field::outEqGain(5, 0), 20);
    poke().set(field::outEqGain(5, 9), 22);
    w->ImgPEQ_Click();
    outputs().ImgPEQNum_Click(5);
    sent();
    outputs().ImgPEQbyPass_Click();
    outputs().ImgPEQNum_Click(0);
    pokeBypass().clear(); // as a received image or a loaded preset does
    runOut();
    // Band 0 went out at 18 with the click; after the flags are cleared, the remaining band 9 goes
    // out with its stored gain 22, still for output 5 although output 0 is shown.
    EXPECT_EQ(sent(), (std::vector<Payload>{outGain(5, 0, 18), outGain(5, 9, 22)}));
}

TEST_F(BypassSweep, ASecondClickOnTheSameOutputRestartsFromBandZero) {
    poke().set(field::outEqGain(4, 1), 20);
    poke().set(field::outEqGain(4, 8), 5);
    w->ImgPEQ_Click();
    outputs().ImgPEQNum_Click(4);
    sent();
    outputs().ImgPEQbyPass_Click();
    job().Timer2_Timer();
    // This second click comes after bands 1 and 8 went out at 18; the job starts over and sends
    // the stored gains 20 and 5 for the same bands, and no sweep is left queued.
    outputs().ImgPEQbyPass_Click();
    runOut();
    EXPECT_EQ(sent(), (std::vector<Payload>{outGain(4, 1, 18), outGain(4, 8, 18), outGain(4, 1, 20),
                                            outGain(4, 8, 5)}));
    EXPECT_EQ(job().pendingSweeps(), 0);
}

} // namespace
} // namespace qr
