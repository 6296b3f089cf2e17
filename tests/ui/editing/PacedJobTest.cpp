/*
 * Tests PacedJob, the engine owned by ParamOwner that sends a sweep one step per tick of its 50 ms
 * timer. A sweep callback registered for a job state sends at most one step per call, reporting it
 * through stepSent or ending the walk with stepsExhausted. A second callback gives the channel's
 * bypass flag. start sends the first step at once and arms the timer; each tick sends the next
 * step, and the job goes idle two ticks after the last one. Starting a sweep on another channel
 * interrupts the running one and queues its remainder, which resumes afterwards.
 */
#include "link/LinkSession.h"
#include "ui/editing/PacedJob.h"
#include "ui/editing/ParamOwner.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace qr {
namespace {

// A band whose gain equals this is skipped by the sweep. A sweep that does not restore logs this
// value in place of the real gain.
constexpr int kFlat = 18;

// The sweep machinery of the paced engine, with the channels' equalisers as
// a sweep sees them: one gain per band. The step registered here sends
// (records) the first band from its start on whose gain is not flat, for
// the channel it is given.
class PacedJobTest : public ::testing::Test {
protected:
    struct Sent {
        int band;
        int gain;
        int channel = 0;
        bool operator==(const Sent&) const = default;
    };

    PacedJobTest() {
        for (auto& g : gainsOf)
            g.fill(kFlat);
        registerSweep(PacedJob::kOutputEqSweep, outSent);
    }

    // The step callback scans from start for the first band not at kFlat. It logs that band with
    // the real gain only when restoring, reports the band through stepSent and returns, so one
    // call sends at most one band. Reaching JobSteps without finding one calls stepsExhausted.
    void registerSweep(int state, std::vector<Sent>& log) {
        job.setSweep(
            state,
            [this, &log](int channel, int start, bool restore) {
                const auto& g = gainsOf[static_cast<std::size_t>(channel)];
                for (int b = start; b < job.JobSteps(); ++b) {
                    const int gain = g[static_cast<std::size_t>(b)];
                    if (gain != kFlat) {
                        log.push_back({b, restore ? gain : kFlat, channel});
                        job.stepSent(b);
                        return;
                    }
                }
                job.stepsExhausted();
            },
            [this](int channel) { return bypassedOf[static_cast<std::size_t>(channel)]; });
    }

    // The bypass button of the output equaliser of a channel.
    void bypassClick(int channel = 0) {
        bool& flag = bypassedOf[static_cast<std::size_t>(channel)];
        flag = !flag;
        job.start(PacedJob::kOutputEqSweep, channel, 15, !flag);
    }

    // Declaration order matters: owner needs session, job binds to owner's job, and the channel-0
    // aliases bind to the arrays above them.
    LinkSession session;
    ParamOwner owner{session};
    PacedJob& job = owner.job();
    std::array<std::array<int, 15>, 8> gainsOf{};
    std::array<bool, 8> bypassedOf{};
    std::array<int, 15>& gains = gainsOf[0];
    bool& bypassed = bypassedOf[0];
    std::vector<Sent> outSent;
    std::vector<Sent> inSent;
};

TEST_F(PacedJobTest, StartsIdleWithTimer2DisabledAt50Ms) {
    EXPECT_EQ(job.JobState(), PacedJob::kIdle);
    EXPECT_EQ(job.Timer2()->interval(), 50);
    EXPECT_FALSE(job.Timer2()->isActive());
    EXPECT_EQ(job.Timer2()->objectName(), QStringLiteral("Timer2"));
}

// Bands 2, 7 and 14 differ from kFlat. The click sends 2 and two ticks send 7 and 14. The third
// tick finds nothing and leaves JobStep at 15, and the fourth tick goes idle and stops the timer.
TEST_F(PacedJobTest, SendsOnePacketPerTickAndEndsTwoTicksAfterTheLast) {
    gains[2] = 24;
    gains[7] = 0;
    gains[14] = 30;

    bypassClick();
    // the first packet goes out at once, from the button
    EXPECT_EQ(outSent, (std::vector<Sent>{{2, kFlat}}));
    EXPECT_EQ(job.JobState(), PacedJob::kOutputEqSweep);
    EXPECT_EQ(job.JobStep(), 2);
    EXPECT_TRUE(job.Timer2()->isActive());

    job.Timer2_Timer();
    EXPECT_EQ(outSent.back(), (Sent{7, kFlat}));
    job.Timer2_Timer();
    EXPECT_EQ(outSent.back(), (Sent{14, kFlat}));
    EXPECT_EQ(outSent.size(), 3U);
    EXPECT_TRUE(job.Timer2()->isActive());

    // first tick after the last packet: nothing to send, but still ticking
    job.Timer2_Timer();
    EXPECT_EQ(outSent.size(), 3U);
    EXPECT_EQ(job.JobStep(), job.JobSteps());
    EXPECT_EQ(job.JobState(), PacedJob::kOutputEqSweep);
    EXPECT_TRUE(job.Timer2()->isActive());

    // second tick: the job ends
    job.Timer2_Timer();
    EXPECT_EQ(job.JobState(), PacedJob::kIdle);
    EXPECT_EQ(job.JobStep(), 0);
    EXPECT_FALSE(job.Timer2()->isActive());
    EXPECT_EQ(outSent.size(), 3U);
}

// An all-flat sweep never arms the timer. So the state stays on the sweep with JobStep 15 until
// something ticks.
TEST_F(PacedJobTest, AJobWhoseFirstStepSendsNothingStaysInertWithoutATick) {
    bypassClick();
    EXPECT_TRUE(outSent.empty());
    EXPECT_FALSE(job.Timer2()->isActive());
    EXPECT_EQ(job.JobState(), PacedJob::kOutputEqSweep);
    EXPECT_EQ(job.JobStep(), 15);
    EXPECT_EQ(job.JobSteps(), 15);
}

TEST_F(PacedJobTest, EachTickReadsTheBypassFlagForTheDirection) {
    gains[0] = 20;
    gains[1] = 10;
    bypassClick(); // bypass: flat gains
    EXPECT_EQ(outSent.back(), (Sent{0, kFlat}));
    bypassed = false; // released by someone else between ticks
    job.Timer2_Timer();
    EXPECT_EQ(outSent.back(), (Sent{1, 10}));
}

// Bands 1 and 5 go out flat, then the second click restarts from band 0 and restores 1, 5 and 9.
// Two more ticks end the job.
TEST_F(PacedJobTest, ASecondStartRestartsFromBandZero) {
    gains[1] = 20;
    gains[5] = 12;
    gains[9] = 25;
    bypassClick();
    job.Timer2_Timer(); // band 5 sent flat
    ASSERT_EQ(job.JobStep(), 5);

    bypassClick(); // released during the sweep: restore from band 0
    EXPECT_EQ(outSent.back(), (Sent{1, 20}));
    EXPECT_EQ(job.JobStep(), 1);
    job.Timer2_Timer();
    job.Timer2_Timer();
    job.Timer2_Timer();
    job.Timer2_Timer();
    EXPECT_EQ(outSent, (std::vector<Sent>{{1, kFlat}, {5, kFlat}, {1, 20}, {5, 12}, {9, 25}}));
    EXPECT_EQ(job.JobState(), PacedJob::kIdle);
}

TEST_F(PacedJobTest, TheTickRunsTheSweepOfTheRunningJobState) {
    registerSweep(PacedJob::kInputEqSweep, inSent);
    gains[0] = 19;
    gains[3] = 17;
    bypassed = true;
    job.start(PacedJob::kInputEqSweep, 0, 5, false);
    job.Timer2_Timer();
    EXPECT_EQ(inSent, (std::vector<Sent>{{0, kFlat}, {3, kFlat}}));
    EXPECT_TRUE(outSent.empty());
}

// A tick with no job stops the timer, even though it was started by hand.
TEST_F(PacedJobTest, ATickWithoutAJobDoesNothing) {
    job.Timer2()->start();
    job.Timer2_Timer();
    EXPECT_FALSE(job.Timer2()->isActive());
    EXPECT_EQ(job.JobState(), PacedJob::kIdle);
    EXPECT_TRUE(outSent.empty());
}

// With empty callbacks, the tick still advances JobStep on its own, from 0 to 1, then ends the job
// on the next tick.
TEST_F(PacedJobTest, AnUnregisteredSweepSendsNothingAndStillEnds) {
    job.setSweep(PacedJob::kOutputEqSweep, {}, {});
    gains[0] = 30;
    job.start(PacedJob::kOutputEqSweep, 0, 1, true);
    job.Timer2()->start();
    job.Timer2_Timer(); // JobStep 0 -> 1
    job.Timer2_Timer(); // ends
    EXPECT_TRUE(outSent.empty());
    EXPECT_EQ(job.JobState(), PacedJob::kIdle);
}

// Channel 3 differs from kFlat in every band, so each band is one packet. After bands 0 to 2,
// channel 1's sweep sends its band 4 at once and channel 3 waits in the queue. The loop then must
// yield all 15 bands of channel 3, flat and in order, with none repeated or skipped.
TEST_F(PacedJobTest, ASweepKeepsItsChannelWhateverClicksFollowElsewhere) {
    gainsOf[3] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 10, 11, 12, 13};
    gainsOf[1][4] = 30;
    bypassClick(3);
    EXPECT_EQ(job.JobChannel(), 3);
    job.Timer2_Timer();
    job.Timer2_Timer();
    // another channel's sweep starts at once; channel 3 carries on after it
    bypassClick(1);
    EXPECT_EQ(outSent.back(), (Sent{4, kFlat, 1}));
    EXPECT_EQ(job.pendingSweeps(), 1);
    for (int i = 0; i < 40 && job.JobState() != PacedJob::kIdle; ++i)
        job.Timer2_Timer();
    std::vector<Sent> three;
    for (const Sent& s : outSent)
        if (s.channel == 3)
            three.push_back(s);
    ASSERT_EQ(three.size(), 15U);
    for (int b = 0; b < 15; ++b)
        EXPECT_EQ(three[static_cast<std::size_t>(b)], (Sent{b, kFlat, 3}));
    EXPECT_EQ(job.pendingSweeps(), 0);
    EXPECT_FALSE(job.Timer2()->isActive());
}

// Channel 5's click interrupts channel 2 after band 0. Channel 5 has nothing after band 1, so the
// next ticks resume channel 2 at bands 6 and 9, and two more ticks end the job.
TEST_F(PacedJobTest, InterruptedSweepsFollowAtOnePacketPerTick) {
    gainsOf[2][0] = 20;
    gainsOf[2][6] = 21;
    gainsOf[2][9] = 22;
    gainsOf[5][1] = 25;
    bypassClick(2);                   // band 0 of channel 2
    bypassClick(5);                   // band 1 of channel 5, at once
    EXPECT_EQ(outSent.size(), 2U);
    job.Timer2_Timer();               // channel 5 has no more: channel 2 goes on
    EXPECT_EQ(outSent.back(), (Sent{6, kFlat, 2}));
    EXPECT_TRUE(job.Timer2()->isActive());
    job.Timer2_Timer();
    EXPECT_EQ(outSent.back(), (Sent{9, kFlat, 2}));
    EXPECT_EQ(outSent.size(), 4U);
    job.Timer2_Timer();
    job.Timer2_Timer();
    EXPECT_EQ(job.JobState(), PacedJob::kIdle);
    EXPECT_EQ(outSent.size(), 4U);
}

// The all-flat sweep on channel 4 keeps the timer running, so the next tick resumes channel 2 at
// band 8.
TEST_F(PacedJobTest, AFlatSweepOverAnInterruptedOneLetsItFinish) {
    gainsOf[2][3] = 20;
    gainsOf[2][8] = 21;
    bypassClick(2);
    bypassClick(4); // all flat: sends nothing
    EXPECT_EQ(outSent.size(), 1U);
    EXPECT_TRUE(job.Timer2()->isActive());
    job.Timer2_Timer();
    EXPECT_EQ(outSent.back(), (Sent{8, kFlat, 2}));
}

TEST_F(PacedJobTest, EachTickReadsTheFlagOfItsOwnChannel) {
    gainsOf[3][0] = 20;
    gainsOf[3][1] = 10;
    bypassClick(3);
    bypassedOf[0] = true; // another channel's flag does not steer this sweep
    job.Timer2_Timer();
    EXPECT_EQ(outSent.back(), (Sent{1, kFlat, 3}));
}

// Restarting channel 2 drops its queued remainder and queues channel 6 instead. The full log
// therefore holds channel 2's band 0 twice, first flat and then restored, but its first flat pass
// never reaches band 5.
TEST_F(PacedJobTest, RestartingAnInterruptedChannelDropsItsRemainder) {
    gainsOf[2][0] = 20;
    gainsOf[2][5] = 21;
    gainsOf[6][2] = 22;
    bypassClick(2);
    bypassClick(6);
    bypassClick(2); // released: restarts from band 0, nothing left behind
    EXPECT_EQ(outSent.back(), (Sent{0, 20, 2}));
    EXPECT_EQ(job.pendingSweeps(), 1); // channel 6's sweep was interrupted in turn
    for (int i = 0; i < 10; ++i)
        job.Timer2_Timer();
    EXPECT_EQ(outSent, (std::vector<Sent>{{0, kFlat, 2}, {2, kFlat, 6}, {0, 20, 2}, {5, 21, 2}}));
}

// The job is a child of its owner, starts idle and not running, and paces at kIntervalMs.
TEST(OwnersJob, TheOwnerOfTheParametersHasOnePacedJob) {
    LinkSession session;
    ParamOwner owner(session);
    EXPECT_EQ(owner.job().parent(), &owner);
    EXPECT_EQ(owner.job().JobState(), PacedJob::kIdle);
    EXPECT_FALSE(owner.job().running());
    EXPECT_EQ(owner.job().PaceTimer()->interval(), PacedJob::kIntervalMs);
}

} // namespace
} // namespace qr
