/*
 * Checks PacedJob, which runs a sweep one step per Timer2 tick, through a fixture that registers a
 * fake sweep over a 15-band equaliser. start sends the first step at once and leaves Timer2
 * stopped when nothing went out. Each tick then asks the sweep for the next step after the last
 * one sent, with the restore direction read afresh from the bypass query. Once no step remains,
 * the job ticks one more time and ends on the following tick, returning to idle at step 0.
 */
#include "link/LinkSession.h"
#include "link/PacedJob.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace qr {
namespace {

// The gain treated as flat, both in the fake equaliser and in what a bypass sends.
constexpr int kFlat = 18;

// A channel's equaliser as a sweep sees it: one gain per band. The step
// sends (records) the first band from its start on whose gain is not flat.
class PacedJobTest : public ::testing::Test {
protected:
    struct Sent {
        int band;
        int gain;
        bool operator==(const Sent&) const = default;
    };

    PacedJobTest() {
        gains.fill(kFlat);
        registerSweep(PacedJob::kOutputEqSweep, outSent);
    }

    void registerSweep(int state, std::vector<Sent>& log) {
        job.setSweep(
            state,
            [this, &log](int start, bool restore) {
                for (int b = start; b < job.JobSteps(); ++b) {
                    const int g = gains[static_cast<std::size_t>(b)];
                    if (g != kFlat) {
                        log.push_back({b, restore ? g : kFlat});
                        job.stepSent(b);
                        return;
                    }
                }
                job.stepsExhausted();
            },
            [this] { return bypassed; });
    }

    // The bypass button of the output equaliser.
    void bypassClick() {
        bypassed = !bypassed;
        // Restores only when this click has just released the bypass; every click restarts the
        // 15-step sweep.
        job.start(PacedJob::kOutputEqSweep, 15, !bypassed);
    }

    PacedJob job;
    std::array<int, 15> gains{};
    bool bypassed = false;
    std::vector<Sent> outSent;
    std::vector<Sent> inSent;
};

TEST_F(PacedJobTest, StartsIdleWithTimer2DisabledAt50Ms) {
    EXPECT_EQ(job.JobState(), PacedJob::kIdle);
    EXPECT_EQ(job.Timer2()->interval(), 50);
    EXPECT_FALSE(job.Timer2()->isActive());
    EXPECT_EQ(job.Timer2()->objectName(), QStringLiteral("Timer2"));
}

TEST_F(PacedJobTest, SendsOnePacketPerTickAndEndsTwoTicksAfterTheLast) {
    // Non-flat bands 2, 7 and 14: start sends 2, two ticks send 7 and 14, the third tick finds
    // nothing and leaves JobStep at 15, and the fourth tick ends the job.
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

TEST_F(PacedJobTest, AJobWhoseFirstStepSendsNothingStaysInertWithoutATick) {
    // With every gain flat, the first step finds nothing, so JobStep runs to 15 and Timer2 never
    // starts; the state stays at the sweep rather than idle.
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
    // Starting with bypass sends band 0 flat; the next tick reads the released flag and restores
    // band 1 with its gain of 10.
    bypassClick(); // bypass: flat gains
    EXPECT_EQ(outSent.back(), (Sent{0, kFlat}));
    bypassed = false; // released by someone else between ticks
    job.Timer2_Timer();
    EXPECT_EQ(outSent.back(), (Sent{1, 10}));
}

TEST_F(PacedJobTest, ASecondStartRestartsFromBandZero) {
    gains[1] = 20;
    gains[5] = 12;
    gains[9] = 25;
    // Bypass sends bands 1 and 5 flat. Releasing it mid-sweep restarts at band 0 and restores 1, 5
    // and 9 with their own gains, and the fourth tick ends the job.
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
    // A second sweep is registered under kInputEqSweep; one tick sends its band 3, and nothing
    // reaches the output sweep's log.
    registerSweep(PacedJob::kInputEqSweep, inSent);
    gains[0] = 19;
    gains[3] = 17;
    bypassed = true;
    job.start(PacedJob::kInputEqSweep, 5, false);
    job.Timer2_Timer();
    EXPECT_EQ(inSent, (std::vector<Sent>{{0, kFlat}, {3, kFlat}}));
    EXPECT_TRUE(outSent.empty());
}

TEST_F(PacedJobTest, ATickWithoutAJobDoesNothing) {
    // Timer2 running with no job: the tick stops it and the job stays idle.
    job.Timer2()->start();
    job.Timer2_Timer();
    EXPECT_FALSE(job.Timer2()->isActive());
    EXPECT_EQ(job.JobState(), PacedJob::kIdle);
    EXPECT_TRUE(outSent.empty());
}

TEST_F(PacedJobTest, AnUnregisteredSweepSendsNothingAndStillEnds) {
    // Empty callbacks: the step still advances once per tick, from 0 to 1 and then to the end, and
    // nothing is sent.
    job.setSweep(PacedJob::kOutputEqSweep, {}, {});
    gains[0] = 30;
    job.start(PacedJob::kOutputEqSweep, 1, true);
    job.Timer2()->start();
    job.Timer2_Timer(); // JobStep 0 -> 1
    job.Timer2_Timer(); // ends
    EXPECT_TRUE(outSent.empty());
    EXPECT_EQ(job.JobState(), PacedJob::kIdle);
}

TEST(LinkSessionJob, TheSessionOwnsOnePacedJob) {
    LinkSession session;
    // The job is a child QObject of the session, so Qt deletes it along with the session.
    EXPECT_EQ(session.job().parent(), &session);
    EXPECT_EQ(session.job().JobState(), PacedJob::kIdle);
}

} // namespace
} // namespace qr
