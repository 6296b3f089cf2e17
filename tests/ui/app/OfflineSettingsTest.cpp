/*
 * Tests the push of settings prepared in demonstration mode. After the window links to a unit
 * simulator over loopback TCP, it counts the prepared values that differ from the unit, asks
 * before sending them, sends them paced by a timer and records the push as one undo step. Each
 * fixture makes its offline edits in SetUp. It keeps the image from before the link
 * (`offlineImage`) and from just after the first unit image arrives (`unitBefore`), and counts
 * packets handed to the session. `tick` drives the paced job's timer until the job stops. A
 * parameterised suite checks how `OfflineSettings::group` folds entries into rows by channel and
 * section.
 */
#include "core/protocol/PutBack.h"
#include "tests/support/SimulatorRig.h"
#include "ui/app/OfflineSettings.h"
#include "ui/editing/PacedJob.h"
#include "ui/editing/PacedProgress.h"
#include "ui/editing/ParamOwner.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/history/EditHistory.h"
#include "ui/panels/InputFaderPanel.h"
#include "ui/panels/MatrixPanel.h"
#include "ui/panels/OutputFaderPanel.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace qr {
namespace {

using test::waitFor;

// Settings prepared in demonstration mode, then the link to the unit
// simulator over loopback TCP.
class OfflinePush : public ::testing::Test, protected test::SimulatorRig {
protected:
    // One edit as passed to `owner.edit`: the command, the channel and element index, and the step
    // to set.
    struct Edit {
        Cmd cmd;
        int channel;
        int index;
        int step;
    };
    // One element of each panel's edit path, and one no command sets.
    static constexpr Edit kEdits[] = {
        {Cmd::OutEqGain, 0, 3, 30},  {Cmd::OutEqFreq, 5, 14, 20}, {Cmd::LimThreshold, 7, 0, 90},
        {Cmd::InHpfFreq, 2, 0, 40},  {Cmd::InEqQ, 1, 4, 4},       {Cmd::MatrixLevel, 3, 6, 70},
        {Cmd::InLevel, 4, 0, 60},    {Cmd::OutLevel, 6, 0, 75},   {Cmd::MasterLevel, 0, 0, 66},
    };
    // Nine edits. This is the count expected after linking, in the status line, in the question
    // and in the packets sent.
    static constexpr int kEditCount = static_cast<int>(std::size(kEdits));

    // The simulator starts first; an empty target opens the window without a link.
    OfflinePush() {
        startSimulator();
        openWindow(QString()); // no target: demonstration mode
    }
    // The order matters. Edits are made while offline. Gate depth is poked straight into the
    // image, because no command sets it, so it must appear in `notSent` and not in `count`.
    // `offlineImage` is taken before `connect` replaces the image with the unit's.
    void SetUp() override {
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
        ASSERT_FALSE(session.Online());
        for (const Edit& e : kEdits)
            ASSERT_TRUE(owner.edit(e.cmd, e.channel, e.index, e.step)) << commandInfo(e.cmd).name;
        poke().set(field::gateDepth(1), 3);
        offlineImage = image;
        connect();
    }
    void connect() {
        // Connected before the link, so every packet after it is counted. Tests reset `packets` to
        // zero before they measure.
        QObject::connect(&session, &LinkSession::packetHandedOver, [this] { ++packets; });
        w->Combo1()->setEditText(sim->tcpTarget());
        w->ImgLink_Click();
        // Waits for the first unit image, so `unitBefore` holds the unit's settings and not the
        // offline ones.
        ASSERT_TRUE(waitFor([&] { return receivedImages() >= 1; }));
        unitBefore = image;
    }
    OfflineSettings& offline() { return *w->offlineSettings(); }
    // Calls the timer handler directly and stops as soon as the job is no longer running. `n`
    // bounds the loop so that a job that never ends cannot hang the test.
    void tick(int n = 1000) {
        for (int i = 0; i < n && offline().running(); ++i)
            job().PaceTimer_Timer();
    }
    // Every element a command sets, in the unit's image and the panel's.
    static std::vector<ElementValue> differ(const ParameterImage& a, const ParameterImage& b) {
        return differingElements(a.deviceImage(), b.deviceImage());
    }

    ParameterImage offlineImage;
    ParameterImage unitBefore;
    int packets = 0;
};

// After linking, the panel shows the unit, not the prepared values. The prepared differences are
// only counted, shown in the status line, and enable Send Offline.
TEST_F(OfflinePush, LinkShowsTheUnitAndCountsTheOfflineDifferences) {
    // the panel shows the unit's settings, as a link always does
    EXPECT_TRUE(differ(image, fetchUnitAside()).empty());
    EXPECT_EQ(image.get(field::outEqGain(0, 3)), unitBefore.get(field::outEqGain(0, 3)));
    EXPECT_EQ(offline().count(), kEditCount);
    EXPECT_TRUE(w->LblStatus()->text().contains(QString::number(kEditCount))) << w->LblStatus()->text().toStdString();
    EXPECT_TRUE(w->menuSendOffline()->isEnabled());
    // Channel index 1 is read as input 2.
    EXPECT_EQ(offline().notSent(), QStringList{QStringLiteral("gate depth of input 2")});
}

// Checks the question's contents, that the progress bar shows while ticking, one packet per
// differing value and a single new history step. Afterwards the unit, the panel and the offline
// image all agree.
TEST_F(OfflinePush, SendsExactlyTheDifferingValuesAsOneUndoStep) {
    packets = 0;
    const int steps = w->history()->count();
    w->menuSendOffline_Click();
    ASSERT_FALSE(notifier.shown.isEmpty());
    const QString question = notifier.shown.last().text;
    EXPECT_TRUE(notifier.shown.last().question);
    EXPECT_TRUE(question.contains(QString::number(kEditCount))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("0.5 s"))) << question.toStdString(); // 9 × 50 ms
    EXPECT_TRUE(question.contains(QStringLiteral("gate depth of input 2"))) << question.toStdString();
    EXPECT_FALSE(w->pacedProgress()->isHidden());
    tick();
    EXPECT_FALSE(offline().running());
    EXPECT_TRUE(w->pacedProgress()->isHidden());
    EXPECT_EQ(packets, kEditCount);
    EXPECT_EQ(w->history()->count(), steps + 1);
    // the unit and the panel run the offline settings on every element a command sets
    const ParameterImage unit = fetchUnitAside();
    EXPECT_TRUE(differ(image, unit).empty());
    EXPECT_TRUE(differ(offlineImage, unit).empty());
    EXPECT_EQ(offline().count(), 0);
    EXPECT_FALSE(w->menuSendOffline()->isEnabled());
    // the byte no command sets stays the unit's
    EXPECT_EQ(image.get(field::gateDepth(1)), unitBefore.get(field::gateDepth(1)));

    // one undo puts the unit back
    w->history()->undo();
    tick();
    EXPECT_TRUE(differ(unitBefore, fetchUnitAside()).empty());
    EXPECT_TRUE(differ(unitBefore, image).empty());
    EXPECT_EQ(offline().count(), kEditCount);
}

TEST_F(OfflinePush, CancelStopsWhatWasSentIsOneUndoStep) {
    // One value goes out on the click and one per tick, so after three ticks four values are done.
    w->menuSendOffline_Click(); // the first value goes at once
    tick(3);
    ASSERT_TRUE(offline().running());
    w->pacedProgress()->cancelButton()->click();
    EXPECT_FALSE(offline().running());
    EXPECT_EQ(offline().done(), 4);
    tick(); // a tick after the cancel sends nothing
    EXPECT_EQ(offline().count(), kEditCount - 4);
    EXPECT_TRUE(w->LblStatus()->text().contains(QStringLiteral("4 of %1").arg(kEditCount)))
        << w->LblStatus()->text().toStdString();
    const ParameterImage unit = fetchUnitAside();
    EXPECT_TRUE(differ(image, unit).empty());
    // Exactly the four values sent differ from the unit's old settings; the panel matches the
    // unit.
    EXPECT_EQ(differ(unitBefore, unit).size(), 4u);

    // Undoing the partial push restores those four values, and after that no further undo is left.
    w->history()->undo();
    tick();
    EXPECT_TRUE(differ(unitBefore, fetchUnitAside()).empty());
    EXPECT_FALSE(w->history()->canUndo());
}

TEST_F(OfflinePush, DeclinedQuestionSendsNothing) {
    packets = 0;
    // A `false` answer to the question stops the push before anything is sent, and the count stays
    // 9.
    notifier.answers = {false};
    w->menuSendOffline_Click();
    EXPECT_FALSE(offline().running());
    EXPECT_EQ(packets, 0);
    EXPECT_EQ(offline().count(), kEditCount);
}

// The box's rows: channels and sections as the user reads them.
struct GroupCase {
    const char* name;
    std::vector<OfflineSettings::Entry> entries;
    QStringList rows;
    std::vector<int> counts;
};

// One OutEqGain entry per band from `first` to `last` inclusive, all with step 10 and the same
// changed-since flag; first > last gives none.
std::vector<OfflineSettings::Entry> eqBands(int channel, int first, int last, bool since = false) {
    std::vector<OfflineSettings::Entry> out;
    for (int b = first; b <= last; ++b)
        out.push_back({{Cmd::OutEqGain, channel, b, 10}, since});
    return out;
}

std::vector<OfflineSettings::Entry> join(std::initializer_list<std::vector<OfflineSettings::Entry>> parts) {
    std::vector<OfflineSettings::Entry> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class OfflineGrouping : public ::testing::TestWithParam<GroupCase> {};

// Beyond the texts and counts, the values across all rows must total the input, so no entry is
// dropped or listed twice.
TEST_P(OfflineGrouping, ListsChannelsAndSections) {
    const GroupCase& c = GetParam();
    const std::vector<OfflineSettings::Row> rows = OfflineSettings::group(c.entries);
    QStringList texts;
    std::vector<int> counts;
    std::size_t total = 0;
    for (const auto& r : rows) {
        texts << r.text;
        counts.push_back(static_cast<int>(r.values.size()));
        total += r.values.size();
    }
    EXPECT_EQ(texts, c.rows);
    EXPECT_EQ(counts, c.counts);
    EXPECT_EQ(total, c.entries.size()); // every value in exactly one row
}

// Indices are shown from 1: channel 1 is OUT2 and band 0 is band 1. In EqAndHighPass, the
// OutEqFreq of band index 3 adds no text but is counted: 1 + 15 + 1 = 17. BandRanges folds indices
// 0–2, 6 and 9–10 into "1–3, 7, 10–11". InputsOutputsMaster lists inputs, outputs and master in
// that order, whatever the entry order. Entries changed on the unit since get their own row. No
// entries give no rows.
INSTANTIATE_TEST_SUITE_P(
    Rows, OfflineGrouping,
    ::testing::Values(
        GroupCase{"EqAndHighPass",
                  join({{{{Cmd::OutHpfFreq, 1, 0, 40}, false}}, eqBands(1, 0, 14),
                        {{{Cmd::OutEqFreq, 1, 3, 40}, false}}}),
                  {QStringLiteral("OUT2: EQ bands 1–15, high-pass")},
                  {17}},
        GroupCase{"BandRanges", join({eqBands(0, 0, 2), eqBands(0, 6, 6), eqBands(0, 9, 10)}),
                  {QStringLiteral("OUT1: EQ bands 1–3, 7, 10–11")}, {6}},
        GroupCase{"OneBand", eqBands(3, 4, 4), {QStringLiteral("OUT4: EQ band 5")}, {1}},
        GroupCase{"InputsOutputsMaster",
                  {{{Cmd::MasterLevel, 0, 0, 60}, false},
                   {{Cmd::OutMute, 2, 0, 1}, false},
                   {{Cmd::OutLevel, 2, 0, 60}, false},
                   {{Cmd::MatrixLevel, 2, 4, 60}, false},
                   {{Cmd::MatrixLevel, 2, 5, 60}, false},
                   {{Cmd::GateThreshold, 0, 0, 60}, false},
                   {{Cmd::InEqQ, 0, 1, 3}, false},
                   {{Cmd::CompDepth, 0, 0, 3}, false}},
                  {QStringLiteral("IN1: EQ band 2, compressor, gate"),
                   QStringLiteral("OUT3: matrix inputs 5–6, level, mute"), QStringLiteral("Master: level")},
                  {3, 4, 1}},
        GroupCase{"ChangedOnTheUnitApart", join({eqBands(1, 0, 4), eqBands(1, 5, 5, true)}),
                  {QStringLiteral("OUT2: EQ bands 1–5"),
                   QStringLiteral("OUT2, changed on the unit since: EQ band 6")},
                  {5, 1}},
        GroupCase{"Nothing", {}, {}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// OUT2 prepared in demonstration mode; the unit's OUT1 is tuned before the
// panel links to it.
class OfflinePrepared : public ::testing::Test, protected test::SimulatorRig {
protected:
    // OUT2's 15 EQ gains and its high-pass, all prepared offline.
    static constexpr int kPrepared = 16; // 15 EQ gains and the high-pass
    OfflinePrepared() {
        startSimulator();
        openWindow(QString());
    }
    // Before the link, the unit's OUT1 is tuned through the control tool and OUT2 is prepared
    // offline, so the push must change OUT2 and leave OUT1 as the unit had it.
    void SetUp() override {
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
        for (int b = 0; b < kOutEqBands; ++b)
            tuneUnit(Cmd::OutEqGain, 0, b, 10 + b);
        tuneUnit(Cmd::OutLpfFreq, 0, 0, 30);
        for (int b = 0; b < kOutEqBands; ++b)
            ASSERT_TRUE(owner.edit(Cmd::OutEqGain, 1, b, 40 - b));
        ASSERT_TRUE(owner.edit(Cmd::OutHpfFreq, 1, 0, 50));
        offlineImage = image;
        QObject::connect(&session, &LinkSession::packetHandedOver, [this] { ++packets; });
        w->Combo1()->setEditText(sim->tcpTarget());
        w->ImgLink_Click();
        ASSERT_TRUE(waitFor([&] { return receivedImages() >= 1; }));
        unitBefore = image;
    }
    // Sends the payload's five bytes as decimal arguments to the control tool's `send` against the
    // simulator; a non-zero exit fails the test.
    void tuneUnit(Cmd cmd, int channel, int index, int value) {
        const Payload p = makePayload(cmd, channel, index, value);
        QStringList args{QStringLiteral("--target"), sim->tcpTarget(), QStringLiteral("send")};
        for (const std::uint8_t b : {p.b1, p.b2, p.b3, p.b4, p.b5})
            args << QString::number(b);
        ASSERT_EQ(test::runCtl(args), 0);
    }
    OfflineSettings& offline() { return *w->offlineSettings(); }
    void tick() {
        for (int i = 0; i < 2000 && offline().running(); ++i)
            job().PaceTimer_Timer();
    }
    QString status() const { return w->LblStatus()->text(); }

    ParameterImage offlineImage;
    ParameterImage unitBefore;
    int packets = 0;
};

// OUT1 band index 3 reads 13 (10 + 3), showing that the unit's tuning arrived. The tick dialog
// offers one pre-ticked row of 16 values. After the push OUT1 keeps 10 + b and its low-pass, while
// OUT2 gets 40 - b and the high-pass.
TEST_F(OfflinePrepared, SendsOnlyWhatWasPreparedTheTunedChannelStays) {
    // the unit's tuning arrived with its image
    ASSERT_EQ(image.get(field::outEqGain(0, 3)), 13);
    EXPECT_EQ(offline().count(), kPrepared);
    EXPECT_TRUE(status().contains(QString::number(kPrepared))) << status().toStdString();
    packets = 0;
    w->menuSendOffline_Click();
    ASSERT_FALSE(notifier.ticked.isEmpty());
    EXPECT_EQ(notifier.ticked.last().items, QStringList{QStringLiteral("OUT2: EQ bands 1–15, high-pass")});
    EXPECT_EQ(notifier.ticked.last().ticks, QList<bool>{true});
    EXPECT_TRUE(notifier.ticked.last().text.contains(QString::number(kPrepared)));
    tick();
    EXPECT_EQ(packets, kPrepared);
    const ParameterImage unit = fetchUnitAside();
    EXPECT_TRUE(differingElements(image.deviceImage(), unit.deviceImage()).empty());
    for (int b = 0; b < kOutEqBands; ++b) {
        EXPECT_EQ(unit.get(field::outEqGain(0, b)), 10 + b) << "OUT1 band " << b;
        EXPECT_EQ(unit.get(field::outEqGain(1, b)), 40 - b) << "OUT2 band " << b;
    }
    EXPECT_EQ(unit.get(field::outLpfFreq(0)), 30);
    EXPECT_EQ(unit.get(field::outHpfFreq(1)), 50);
    EXPECT_EQ(offline().count(), 0);
}

TEST_F(OfflinePrepared, ValueTheUnitChangedSinceIsLeftOutUnlessTicked) {
    struct Case {
        const char* name;
        QList<bool> ticks; // none: as offered
        int band0;         // band 1 of OUT2 on the unit afterwards
    };
    // AsOffered accepts the dialog unchanged, so band 1 keeps the live 5. Ticked also ticks the
    // changed-since row, so the prepared 40 is sent.
    const Case cases[] = {{"AsOffered", {}, 5}, {"Ticked", {true, true}, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // a live edit of a prepared value
        ASSERT_TRUE(owner.edit(Cmd::OutEqGain, 1, 0, 5));
        EXPECT_EQ(offline().count(), kPrepared - 1);
        EXPECT_TRUE(status().contains(QString::number(kPrepared - 1))) << status().toStdString();
        notifier.tickAnswers = {{0, c.ticks}};
        w->menuSendOffline_Click();
        ASSERT_FALSE(notifier.ticked.isEmpty());
        EXPECT_EQ(notifier.ticked.last().items,
                  (QStringList{QStringLiteral("OUT2: EQ bands 2–15, high-pass"),
                               QStringLiteral("OUT2, changed on the unit since: EQ band 1")}));
        EXPECT_EQ(notifier.ticked.last().ticks, (QList<bool>{true, false}));
        EXPECT_TRUE(notifier.ticked.last().text.contains(QString::number(kPrepared - 1)));
        tick();
        const ParameterImage unit = fetchUnitAside();
        EXPECT_EQ(unit.get(field::outEqGain(1, 0)), c.band0);
        EXPECT_EQ(unit.get(field::outEqGain(1, 1)), 39);
        EXPECT_EQ(unit.get(field::outEqGain(0, 1)), 11);
        EXPECT_TRUE(differingElements(image.deviceImage(), unit.deviceImage()).empty());
        // back to the unit as it was, for the next case
        w->history()->undo();
        tick();
        // the status line follows the undo
        EXPECT_EQ(offline().count(), kPrepared - 1); // band 1 is the live edit again
        EXPECT_TRUE(status().contains(QString::number(offline().count()))) << status().toStdString();
        // Puts band 1 back to the unit's old value so the next case starts from `unitBefore`; the
        // assertion confirms it.
        ASSERT_TRUE(owner.edit(Cmd::OutEqGain, 1, 0, unitBefore.get(field::outEqGain(1, 0))));
        ASSERT_TRUE(differingElements(unitBefore.deviceImage(), image.deviceImage()).empty());
    }
}

// After the push the unit runs the prepared values: a live change of one
// (a copy, an import) is the unit's own since, not offline work to send again.
TEST_F(OfflinePrepared, AValueChangedLiveAfterThePushIsNotOfferedAgain) {
    // After the push, setting band 1 back live leaves the count at 0 but lists it as changed
    // since. Setting it to 40 again clears the list, and the push's undo makes all 16 offline work
    // again.
    w->menuSendOffline_Click();
    tick();
    ASSERT_EQ(offline().count(), 0);
    ASSERT_TRUE(owner.edit(Cmd::OutEqGain, 1, 0, unitBefore.get(field::outEqGain(1, 0))));
    EXPECT_EQ(offline().count(), 0);
    const auto entries = offline().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].changedSince);
    // set to the pushed value again, nothing differs; the push's undo puts
    // the unit's old values back, which are offline work again
    ASSERT_TRUE(owner.edit(Cmd::OutEqGain, 1, 0, 40));
    EXPECT_TRUE(offline().entries().empty());
    w->history()->undo();
    tick();
    EXPECT_EQ(offline().count(), kPrepared);
}

TEST_F(OfflinePrepared, DiscardForgetsAndUndoBringsThemBack) {
    // Answer 1 with no ticks discards. Nothing is sent, the owner's offline marks are cleared, and
    // a later fetch of the unit's image does not bring them back.
    notifier.tickAnswers = {{1, {}}};
    packets = 0;
    w->menuSendOffline_Click();
    EXPECT_EQ(packets, 0);
    EXPECT_EQ(offline().count(), 0);
    EXPECT_FALSE(w->menuSendOffline()->isEnabled());
    EXPECT_TRUE(owner.offlineMarks().empty());
    EXPECT_TRUE(status().contains(QStringLiteral("discarded"))) << status().toStdString();
    // an Update of the unit's image does not bring them back
    fetchUnit();
    EXPECT_EQ(offline().count(), 0);
    EXPECT_FALSE(w->menuSendOffline()->isEnabled());
}

TEST_F(OfflinePrepared, UndoOfADiscard) {
    // Discarding is one undo step: undo brings back all 16 marks, the count and the menu, and redo
    // discards them again.
    notifier.tickAnswers = {{1, {}}};
    w->menuSendOffline_Click();
    ASSERT_EQ(offline().count(), 0);
    w->history()->undo();
    EXPECT_EQ(offline().count(), kPrepared);
    EXPECT_TRUE(w->menuSendOffline()->isEnabled());
    EXPECT_TRUE(status().contains(QString::number(kPrepared))) << status().toStdString();
    EXPECT_EQ(owner.offlineMarks().size(), std::size_t(kPrepared));
    w->history()->redo();
    EXPECT_EQ(offline().count(), 0);
}

} // namespace
} // namespace qr
