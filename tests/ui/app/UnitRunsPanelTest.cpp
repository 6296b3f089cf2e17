#include "core/curves/EqCurve.h"
#include "ui/editing/PacedJob.h"
#include "tests/support/SimulatorRig.h"
#include "ui/editing/PacedProgress.h"
#include "ui/editors/ChannelCopy.h"
#include "ui/editors/ChannelCopyBar.h"
#include "ui/editors/EqImport.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/history/EditHistory.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QStringList>
#include <gtest/gtest.h>

#include <array>

namespace qr {
namespace {

using test::waitFor;
using Side = ChannelCopy::Side;

// Operations of several steps in the real window, linked to the unit
// simulator over loopback TCP. After each, the unit's settings are fetched
// and every element a command sets must be what the panel shows: the
// stored step, or a flat gain on a bypassed equaliser.
class UnitRunsPanel : public ::testing::Test, protected test::SimulatorRig {
protected:
    UnitRunsPanel() {
        startSimulator();
        openWindow(sim->tcpTarget());
    }
    void SetUp() override {
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
        ASSERT_TRUE(waitFor([&] { return receivedImages() >= 1; }));
        w->ImgPEQ_Click();
    }

    OutputStripPanel& out() { return *w->PicPEQ(); }
    ChannelCopy& copy() { return out().copyBar()->copy(); }
    EditHistory& history() { return *w->history(); }

    void turn(LabelledKnob* k, int position) {
        k->dial()->setValue(position);
        emit k->dial()->DialChange(k->dial()->Value());
        history().endRun();
    }
    // Gives output o a shape of its own, on the unit too.
    void shape(int o, int seed) {
        out().ImgPEQNum_Click(o);
        for (int b : {1, 4, 9}) {
            out().ImgBandO_Click(b);
            turn(out().gainKnob(), 20 + 7 * b + seed);
            turn(out().freqKnob(), 10 + 5 * b + seed);
            turn(out().qKnob(), 30 + 3 * b + seed);
        }
    }
    void bypassOutput(int o) {
        out().ImgPEQNum_Click(o);
        out().ImgPEQbyPass_Click();
        finishJobs();
    }
    void finishJobs() {
        for (int i = 0; i < 400 && owner.job().JobState() != PacedJob::kIdle; ++i)
            owner.job().Timer2_Timer();
        for (int i = 0; i < 4000 && copy().running(); ++i)
            job().PaceTimer_Timer();
    }

    // The elements where the unit differs from what the panel shows.
    QStringList unitDiffers() {
        const ParameterImage& shown = image;
        const EqBypass& flags = bypass;
        const ParameterImage unit = fetchUnitAside();
        QStringList out;
        for (const CommandInfo& c : commandCatalogue()) {
            if (!c.target)
                continue;
            for (int ch = 0; ch < c.channels; ++ch) {
                for (int i = 0; i < std::max<int>(1, c.indexes); ++i) {
                    int want = shown.get(c.target(ch, i));
                    const bool flat = (c.id == Cmd::OutEqGain && flags.OutEqBypass[ch]) ||
                                      (c.id == Cmd::InEqGain && flags.InEqBypass[ch]);
                    if (flat)
                        want = kFlatEqGain;
                    const int got = unit.get(c.target(ch, i));
                    if (got != want)
                        out << QStringLiteral("%1[%2][%3] unit %4 panel %5")
                                   .arg(QString::fromLatin1(c.name.data(), static_cast<int>(c.name.size())))
                                   .arg(ch + 1)
                                   .arg(i)
                                   .arg(got)
                                   .arg(want);
                }
            }
        }
        return out;
    }
};

#define EXPECT_UNIT_RUNS_PANEL() EXPECT_EQ(unitDiffers().join(QLatin1Char('\n')).toStdString(), "")

TEST_F(UnitRunsPanel, EditsOfABypassedOutputReachTheUnitOnRelease) {
    shape(2, 0);
    bypassOutput(2);
    EXPECT_UNIT_RUNS_PANEL();
    shape(2, 9); // frequency, gain and Q while bypassed
    EXPECT_UNIT_RUNS_PANEL();
    out().ImgPEQbyPass_Click();
    finishJobs();
    EXPECT_FALSE(bypass.OutEqBypass[2]);
    EXPECT_UNIT_RUNS_PANEL();
}

// Copy and import onto bypassed outputs, and from a bypassed source: the
// table of the bypass states a copy meets.
TEST_F(UnitRunsPanel, CopyAndImportMakeTheUnitSoundAsThePanelShows) {
    struct Case {
        const char* name;
        bool sourceBypassed;
        bool targetBypassed;
    };
    const std::array cases{Case{"active to active", false, false},
                           Case{"active to bypassed", false, true},
                           Case{"bypassed to active", true, false},
                           Case{"bypassed to bypassed", true, true}};
    int seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int source = 0;
        const int target = 3;
        shape(source, seed += 3);
        shape(target, seed += 5);
        if (bypass.OutEqBypass[source] != c.sourceBypassed)
            bypassOutput(source);
        if (bypass.OutEqBypass[target] != c.targetBypassed)
            bypassOutput(target);
        out().ImgPEQNum_Click(source);
        out().copyBar()->copyTo({target});
        finishJobs();
        EXPECT_EQ(bypass.OutEqBypass[target], c.sourceBypassed);
        EXPECT_TRUE(ChannelCopy::differences(image, Side::Output, source, {target}).empty());
        EXPECT_UNIT_RUNS_PANEL();

        // One undo puts the target back as it was, bypass included.
        history().undo();
        finishJobs();
        EXPECT_EQ(bypass.OutEqBypass[target], c.targetBypassed);
        EXPECT_UNIT_RUNS_PANEL();
        history().redo();
        finishJobs();
        EXPECT_EQ(bypass.OutEqBypass[target], c.sourceBypassed);
        EXPECT_UNIT_RUNS_PANEL();

        // An import onto the target, then its release.
        std::array<curves::EqCurve::Band, kOutEqBands> bands{};
        for (int b = 0; b < kOutEqBands; ++b)
            bands[static_cast<std::size_t>(b)] = {static_cast<std::uint8_t>(10 + 3 * b),
                                                  static_cast<std::uint8_t>(6 + (b * 5 + seed) % 25),
                                                  static_cast<std::uint8_t>(5 + b)};
        copy().apply(target, EqImport::differences(image, target, bands), QStringLiteral("Import EQ"));
        finishJobs();
        EXPECT_UNIT_RUNS_PANEL();
        if (bypass.OutEqBypass[target]) {
            out().ImgPEQNum_Click(target);
            out().ImgPEQbyPass_Click();
            finishJobs();
        }
        EXPECT_UNIT_RUNS_PANEL();
        for (int o : {source, target})
            if (bypass.OutEqBypass[o])
                bypassOutput(o);
    }
}

TEST_F(UnitRunsPanel, ALevelMovedWhileMutedGoesOutOnUnmute) {
    OutputFaderPanel& faders = *w->PicOut();
    for (int f : {1, OutputFaderPanel::kMaster}) {
        f == OutputFaderPanel::kMaster ? faders.ImgMute_Click() : faders.ImgMuteOut_Click(f);
        faders.stepFader(f, -3);
        faders.stepFader(f, -2);
        f == OutputFaderPanel::kMaster ? faders.ImgMute_Click() : faders.ImgMuteOut_Click(f);
        EXPECT_UNIT_RUNS_PANEL();
    }
}

// Ctrl+Z in the middle of a copy, with an edit below it: the copy ends
// and is its own step, so each undo takes back exactly one step.
TEST_F(UnitRunsPanel, UndoInTheMiddleOfACopyTakesBackWhatWasSent) {
    shape(0, 1);
    const ParameterImage start = image;
    out().ImgPEQNum_Click(5);
    out().ImgBandO_Click(2);
    turn(out().gainKnob(), 95); // the edit below the copy
    const ParameterImage edited = image;
    out().ImgPEQNum_Click(0);
    out().copyBar()->copyTo({2, 3, 5});
    for (int i = 0; i < 6; ++i)
        job().PaceTimer_Timer();
    ASSERT_TRUE(copy().running());
    history().undo(); // ends the copy, then takes it back
    EXPECT_FALSE(copy().recording());
    finishJobs();
    EXPECT_EQ(image, edited);
    EXPECT_UNIT_RUNS_PANEL();
    history().undo(); // the edit below
    finishJobs();
    EXPECT_EQ(image, start);
    EXPECT_UNIT_RUNS_PANEL();
    history().redo();
    history().redo(); // waits for the first redo's replay
    finishJobs();
    EXPECT_NE(image, edited);
    EXPECT_UNIT_RUNS_PANEL();
    EXPECT_FALSE(history().canRedo());
}

// An undo of a copy is sent at the copy's pace; an undo asked for meanwhile
// waits for it, and an edit of an element it still has to put back lands on
// top of it.
TEST_F(UnitRunsPanel, StepsAskedForWhileAnUndoIsSentWaitForIt) {
    shape(0, 2);
    out().ImgPEQNum_Click(4);
    out().ImgBandO_Click(9);
    turn(out().gainKnob(), 10);
    const ParameterImage beforeEdit = [&] {
        ParameterImage i = image;
        return i;
    }();
    out().ImgPEQNum_Click(0);
    out().copyBar()->copyTo({4, 6});
    finishJobs();
    const int steps = history().count();

    history().undo(); // the copy's replay starts, paced
    ASSERT_TRUE(copy().running());
    EXPECT_FALSE(w->pacedProgress()->cancelButton()->isVisibleTo(w->pacedProgress()));
    copy().cancel(); // not stopped halfway
    EXPECT_TRUE(copy().running());
    history().undo(); // waits
    EXPECT_TRUE(history().held());
    finishJobs();
    EXPECT_FALSE(history().held());
    EXPECT_EQ(history().count(), steps);
    EXPECT_NE(image, beforeEdit); // the knob edit was taken back too
    EXPECT_UNIT_RUNS_PANEL();

    // Redo both, then undo the copy and edit OUT5 band 10 during its replay.
    history().redo();
    finishJobs();
    history().redo();
    finishJobs();
    history().undo();
    ASSERT_TRUE(copy().running());
    out().ImgPEQNum_Click(4);
    out().ImgBandO_Click(9);
    turn(out().gainKnob(), 70);
    const int edit = image.get(field::outEqGain(4, 9));
    finishJobs();
    EXPECT_EQ(image.get(field::outEqGain(4, 9)), edit);
    EXPECT_UNIT_RUNS_PANEL();
}

TEST_F(UnitRunsPanel, TheCopyBarSaysWhatItCopiesAndWhenItIsDone) {
    shape(0, 4);
    out().ImgPEQNum_Click(0);
    ChannelCopyBar& bar = *out().copyBar();
    bar.openChooser();
    auto* what = bar.chooser()->findChild<QLabel*>(QStringLiteral("CopyWhat"));
    ASSERT_NE(what, nullptr);
    EXPECT_TRUE(what->text().contains(QStringLiteral("limiter"))) << what->text().toStdString();
    bar.closeChooser();
    // Where the row's buttons stand in the window, laid out as shown.
    w->show();
    const auto places = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return std::array<QPoint, 2>{bar.copyButton()->mapTo(w.get(), QPoint()),
                                     out().equaliser()->bypassButton()->mapTo(w.get(), QPoint())};
    };
    const std::array<QPoint, 2> before = places();
    bar.copyTo({1, 7});
    EXPECT_FALSE(bar.resultLabel()->isVisibleTo(&bar));
    finishJobs();
    EXPECT_EQ(bar.resultLabel()->text(), QStringLiteral("Copied OUT1 to OUT2, OUT8."));
    EXPECT_TRUE(bar.resultLabel()->isVisibleTo(&bar));
    EXPECT_EQ(places(), before) << "a button moved when the report appeared";
    bar.copyTo({1});
    EXPECT_EQ(bar.resultLabel()->text(), QStringLiteral("Nothing to copy: OUT2 already equal OUT1."));

    // The undo shows a channel the copy changed, and the report goes.
    bar.copyTo({1, 7});
    finishJobs();
    ASSERT_TRUE(bar.resultLabel()->isVisibleTo(&bar));
    out().ImgPEQNum_Click(0);
    history().undo();
    finishJobs();
    EXPECT_EQ(out().CurOutput(), 1);
    EXPECT_FALSE(bar.resultLabel()->isVisibleTo(&bar));
}

} // namespace
} // namespace qr
