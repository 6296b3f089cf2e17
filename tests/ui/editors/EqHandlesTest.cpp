/*
 * Checks the draggable band handles on the equaliser graphs of the output and input channel
 * panels. They run in a main window brought online over a recording serial port. The fixture
 * switches panel and channel, sizes the window, and feeds synthetic mouse events or key clicks
 * straight to the graph widget. After each gesture the tests compare the parameter image, the
 * recorded packets, the knobs and the undo history. drag() predicts packets by reading the image
 * after every intermediate move, so the check is one packet per step change rather than a fixed
 * count.
 */
#include "core/curves/BandHandle.h"
#include "core/protocol/Catalogue.h"
#include "core/scales/Scales.h"
#include "ui/editing/PacedJob.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/editors/ChannelEqualiser.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/history/EditHistory.h"
#include "ui/widgets/EqGraph.h"
#include "ui/widgets/msDial.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace qr {
namespace {

// Which channel panel a case drives.
enum class Side { Output, Input };

// The band handles on both channel panels' graphs, in the main window
// linked over a fake serial port that records every packet.
class EqHandles : public ::testing::Test, protected test::WindowRig {
protected:
    // Opens the window and goes online so edits are sent. Showing it gives the graph a real
    // geometry for the mouse coordinates.
    EqHandles() {
        open();
        goOnline();
        w->show();
    }

    // Both panels share ChannelStripPanel, so either equaliser is reached the same way.
    ChannelStripPanel& panel(Side side) {
        return side == Side::Output ? static_cast<ChannelStripPanel&>(*w->PicPEQ())
                                    : static_cast<ChannelStripPanel&>(*w->PicPEQIn());
    }

    // The panel of a side shown with channel c, the window at a size.
    ChannelEqualiser& show(Side side, int c, QSize size) {
        if (side == Side::Output) {
            w->ImgPEQ_Click();
            w->PicPEQ()->ImgPEQNum_Click(c);
        } else {
            w->ImgFilterin_Click();
            w->PicPEQIn()->ImgGEQNum1_Click(c);
        }
        // Resizing and processing events before returning lets the layout size the graph, so
        // handle positions computed afterwards match what the mouse events hit. sent() then
        // discards the packets of the panel switch.
        w->resize(size);
        QApplication::processEvents();
        sent();
        return *panel(side).equaliser();
    }

    static void send(EqGraph& g, QEvent::Type type, QPointF pos, Qt::MouseButton button,
                     Qt::MouseButtons held) {
        // The global position is mapped from the graph, and sendEvent delivers the event
        // synchronously, so the graph has handled it when send returns.
        QMouseEvent e(type, pos, g.mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(&g, &e);
    }

    // Widget point of the handle centre for a frequency step and a gain step, converted through
    // twips. For example, at(g, 40, 27) is where band 0 of the first drag case must end.
    static QPointF at(const EqGraph& g, int freq, int gain) {
        return g.twipsToWidget({curves::handleXForFreqStep(freq), curves::handleYForGainStep(gain)});
    }

    // Presses band b's handle grab pixels off its centre, drags it in a
    // straight line in the given number of moves to where the steps sit and
    // releases it. Returns the packets each step change should have sent.
    std::vector<Payload> drag(ChannelEqualiser& eq, int c, int b, int freq, int gain, int moves,
                              QPointF grab) {
        EqGraph& g = *eq.graph();
        const ChannelEqualiser::Definition& d = eq.definition();
        // On a bypassed channel gain changes are stored but not sent, so they are left out of the
        // prediction.
        const bool held = eq.bypassed(c);
        const QPointF from = g.handleCentre(b) + grab;
        // The grab offset is added at both ends, so when the pointer reaches to the handle centre
        // itself sits on the target steps.
        const QPointF to = at(g, freq, gain) + grab;
        std::vector<Payload> expected;
        int f = image.get(d.freq.field(c, b));
        int gn = image.get(d.gain.field(c, b));
        send(g, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= moves; ++i) {
            // Moves in even fractions, so at i == moves the point equals to exactly. A packet is
            // expected only when a step changed since the previous move, so moves within one step
            // add nothing.
            send(g, QEvent::MouseMove, from + (to - from) * i / moves, Qt::NoButton, Qt::LeftButton);
            const int nf = image.get(d.freq.field(c, b));
            const int ng = image.get(d.gain.field(c, b));
            if (nf != f)
                expected.push_back(makePayload(d.freq.cmd, c, b, nf));
            if (ng != gn && !held)
                expected.push_back(makePayload(d.gain.cmd, c, b, ng));
            f = nf;
            gn = ng;
        }
        send(g, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        return expected;
    }

    // True when some knob position 0..100 maps to the step, meaning the drag landed on a value the
    // knob can also set.
    static bool knobReaches(Scale s, int step) {
        for (int p = 0; p <= 100; ++p)
            if (scales::stepFromKnob(s, p) == step)
                return true;
        return false;
    }

    // Ticks the paced job until it is idle, capped at 64 ticks so a job that never ends fails
    // rather than hangs.
    void runSweep() {
        for (int i = 0; i < 64 && owner.job().JobState() != PacedJob::kIdle; ++i)
            owner.job().Timer2_Timer();
    }
};

TEST_F(EqHandles, ADragLandsOnTheKnobsStepsWithOnePacketPerStepChangeAndUndoesAsOne) {
    struct Case {
        Side side;
        QSize window;
        int channel, band, freq, gain, moves;
        QPointF grab;
    };
    // Each case gives side, window size, channel, band, target frequency and gain steps, number of
    // moves, and grab offset from the centre. Each side is driven at both window sizes.
    const Case cases[] = {
        {Side::Output, {1000, 640}, 0, 0, 40, 27, 9, {0, 0}},
        {Side::Output, {1000, 640}, 3, 14, 5, 2, 14, {3, -2}},
        {Side::Output, {1700, 1100}, 7, 6, 69, 30, 25, {-4, 4}},
        {Side::Output, {1700, 1100}, 1, 9, 70, 18, 3, {0, 0}},
        {Side::Input, {1000, 640}, 0, 0, 60, 6, 11, {2, 2}},
        {Side::Input, {1000, 640}, 5, 4, 0, 0, 17, {0, 0}},
        {Side::Input, {1700, 1100}, 2, 2, 33, 24, 30, {-3, 1}},
    };
    QSize graphSize[2];
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.side == Side::Output ? "output " : "input ") << k.channel
                                        << " band " << k.band << " at " << k.window.width());
        ChannelEqualiser& eq = show(k.side, k.channel, k.window);
        const ChannelEqualiser::Definition& d = eq.definition();
        // Index 1 keeps the graph size from the wide window and index 0 the narrow one, compared
        // after the loop.
        graphSize[k.window.width() > 1200 ? 1 : 0] = eq.graph()->size();
        const ParameterImage start = image;
        const int steps = w->history()->stack()->index();
        // The history run is ended before the drag, and the index check below expects the whole
        // drag to add exactly one undo step.
        w->history()->endRun();

        const std::vector<Payload> expected = drag(eq, k.channel, k.band, k.freq, k.gain, k.moves, k.grab);

        EXPECT_EQ(image.get(d.freq.field(k.channel, k.band)), k.freq);
        EXPECT_EQ(image.get(d.gain.field(k.channel, k.band)), k.gain);
        // An empty prediction would make the packet comparison pass trivially, so at least one
        // packet is required.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(sent(), expected);
        // the band is selected, its knobs and labels show where it landed
        EXPECT_EQ(eq.currentBand(), k.band);
        EXPECT_TRUE(knobReaches(d.freq.scale(), k.freq));
        EXPECT_TRUE(knobReaches(d.gain.scale(), k.gain));
        EXPECT_EQ(eq.freqKnob()->dial()->Value(), d.freq.knobFromStep(k.freq));
        EXPECT_EQ(eq.gainKnob()->dial()->Value(), d.gain.knobFromStep(k.gain));
        // ("dB" where the band was shown and not edited, "db" after an edit)
        for (const auto& [knob, text] : {std::pair(eq.freqKnob(), d.freq.label(k.freq)),
                                         std::pair(eq.gainKnob(), d.gain.label(k.gain))})
            EXPECT_EQ(knob->valueText().compare(QString::fromStdString(text), Qt::CaseInsensitive), 0)
                << knob->valueText().toStdString();
        // The handle centre sits exactly on the step position, not under the pointer, even though
        // a nonzero grab left the pointer off centre.
        const QPointF centre = eq.graph()->handleCentre(k.band);
        const QPointF target = at(*eq.graph(), k.freq, k.gain);
        EXPECT_NEAR(centre.x(), target.x(), 1e-6);
        EXPECT_NEAR(centre.y(), target.y(), 1e-6);

        // one undo step puts back both, and the unit is sent the old steps
        EXPECT_EQ(w->history()->stack()->index(), steps + 1);
        w->history()->undo();
        EXPECT_EQ(image, start);
        const std::vector<Payload> back = sent();
        const int f0 = start.get(d.freq.field(k.channel, k.band));
        const int g0 = start.get(d.gain.field(k.channel, k.band));
        std::vector<Payload> restore;
        // Undo must send the old value only for parameters that differ, frequency before gain.
        if (f0 != k.freq)
            restore.push_back(makePayload(d.freq.cmd, k.channel, k.band, f0));
        if (g0 != k.gain)
            restore.push_back(makePayload(d.gain.cmd, k.channel, k.band, g0));
        EXPECT_EQ(back, restore);
        // Redo reapplies both steps. The last undo and sent() leave the image and log as they were
        // for the next case.
        w->history()->redo();
        EXPECT_EQ(image.get(d.freq.field(k.channel, k.band)), k.freq);
        EXPECT_EQ(image.get(d.gain.field(k.channel, k.band)), k.gain);
        w->history()->undo();
        sent();
    }
    // the two window sizes gave the graphs two sizes
    EXPECT_NE(graphSize[0], graphSize[1]);
    EXPECT_GT(graphSize[1].width(), graphSize[0].width());
}

// With the focus on the graph the keys do what a short drag does: Page Up
// and Page Down choose the band, the arrows move it one frequency step or
// one dB, each press one packet and one undo step.
TEST_F(EqHandles, TheKeysSelectAndMoveABandAsADragDoes) {
    for (const Side side : {Side::Output, Side::Input}) {
        ChannelEqualiser& eq = show(side, 1, {1000, 640});
        const ChannelEqualiser::Definition& d = eq.definition();
        EqGraph& g = *eq.graph();
        // The graph must be reachable with Tab and must have an accessible name.
        EXPECT_TRUE(g.focusPolicy() & Qt::TabFocus);
        EXPECT_FALSE(g.accessibleName().isEmpty());
        g.setFocus();
        const int steps = w->history()->stack()->index();
        // Page Up after showing selects band 1, with no packet and no undo step.
        QTest::keyClick(&g, Qt::Key_PageUp);
        EXPECT_EQ(eq.currentBand(), 1);
        EXPECT_EQ(g.selectedHandle(), 1);
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(w->history()->stack()->index(), steps);

        const int f = image.get(d.freq.field(1, 1));
        const int gain = image.get(d.gain.field(1, 1));
        // Up raises the gain and Right the frequency by one step each. Each press sends one packet
        // and adds one undo step, steps + 2 in all.
        QTest::keyClick(&g, Qt::Key_Up);
        EXPECT_EQ(image.get(d.gain.field(1, 1)), gain + 1);
        EXPECT_EQ(sent(), std::vector<Payload>{makePayload(d.gain.cmd, 1, 1, gain + 1)});
        QTest::keyClick(&g, Qt::Key_Right);
        EXPECT_EQ(image.get(d.freq.field(1, 1)), f + 1);
        EXPECT_EQ(sent(), std::vector<Payload>{makePayload(d.freq.cmd, 1, 1, f + 1)});
        EXPECT_EQ(w->history()->stack()->index(), steps + 2);
        EXPECT_EQ(eq.gainKnob()->dial()->Value(), d.gain.knobFromStep(gain + 1));
        // Undo reverses in order: the first restores only the frequency, the second the gain.
        w->history()->undo();
        EXPECT_EQ(image.get(d.freq.field(1, 1)), f);
        EXPECT_EQ(image.get(d.gain.field(1, 1)), gain + 1);
        w->history()->undo();
        EXPECT_EQ(image.get(d.gain.field(1, 1)), gain);
        sent();
        QTest::keyClick(&g, Qt::Key_PageDown);
        EXPECT_EQ(eq.currentBand(), 0);
        // the first band has no band before it
        QTest::keyClick(&g, Qt::Key_PageDown);
        // A second Page Down at band 0 stays there and sends nothing.
        EXPECT_EQ(eq.currentBand(), 0);
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(EqHandles, AClickSelectsTheBandForTheKnobsWithoutAnEdit) {
    for (const Side side : {Side::Output, Side::Input}) {
        ChannelEqualiser& eq = show(side, 2, {1000, 640});
        // The second-to-last band's centre is clicked. start and steps let the test show that the
        // click changed nothing stored or undoable.
        const int b = eq.bands() - 2;
        const ParameterImage start = image;
        const int steps = w->history()->count();
        EqGraph& g = *eq.graph();
        const QPointF centre = g.handleCentre(b);
        // a pointer that shakes by a pixel while clicking moves nothing
        send(g, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        send(g, QEvent::MouseMove, centre + QPointF(1, 1), Qt::NoButton, Qt::LeftButton);
        send(g, QEvent::MouseButtonRelease, centre + QPointF(1, 1), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(eq.currentBand(), b);
        EXPECT_EQ(g.selectedHandle(), b);
        EXPECT_TRUE(eq.bandButtons()->isLit(b));
        EXPECT_EQ(image, start);
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(w->history()->count(), steps);
        // the Q knob now edits that band
        const ChannelEqualiser::Definition& d = eq.definition();
        // Picks a Q step different from the stored one (0 if it is 4, otherwise 4), so the knob
        // change must send a packet for band b.
        const int q = image.get(d.q.field(2, b)) == 4 ? 0 : 4;
        eq.qKnob()->dial()->setValue(d.q.knobFromStep(q));
        eq.Q_DialChange(eq.qKnob()->dial()->Value());
        EXPECT_EQ(image.get(d.q.field(2, b)), q);
        EXPECT_EQ(sent(), std::vector<Payload>{makePayload(d.q.cmd, 2, b, q)});
        // a press beside every handle does nothing
        send(g, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
        send(g, QEvent::MouseMove, {60, 60}, Qt::NoButton, Qt::LeftButton);
        send(g, QEvent::MouseButtonRelease, {60, 60}, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(eq.currentBand(), b);
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(EqHandles, OnABypassedChannelTheGainIsStoredNotSent) {
    for (const Side side : {Side::Output, Side::Input}) {
        ChannelEqualiser& eq = show(side, 4, {1000, 640});
        const ChannelEqualiser::Definition& d = eq.definition();
        // Bypass runs through the paced job, so runSweep finishes it before the drag.
        eq.Bypass_Click();
        runSweep();
        ASSERT_TRUE(eq.bypassed(4));
        sent();
        const std::vector<Payload> expected = drag(eq, 4, 1, 20, 29, 12, {0, 0});
        EXPECT_EQ(image.get(d.freq.field(4, 1)), 20);
        EXPECT_EQ(image.get(d.gain.field(4, 1)), 29);
        const std::vector<Payload> packets = sent();
        EXPECT_EQ(packets, expected);
        for (const Payload& p : packets)
            EXPECT_EQ(p.b1, makePayload(d.freq.cmd, 4, 1, 20).b1) << "only frequencies go out";
        // the handle shows the stored gain, as the knob does
        EXPECT_EQ(eq.gainKnob()->dial()->Value(), d.gain.knobFromStep(29));
        EXPECT_NEAR(eq.graph()->handleCentre(1).y(), at(*eq.graph(), 20, 29).y(), 1e-6);
        // the release sends the stored gain
        eq.Bypass_Click();
        runSweep();
        const std::vector<Payload> release = sent();
        EXPECT_NE(std::find(release.begin(), release.end(), makePayload(d.gain.cmd, 4, 1, 29)), release.end());
    }
}

// Each band's handle must sit at its stored steps, and flat bands at kFlatEqGain must sit on the 0
// dB line. handleAt applied to a handle's centre must return that same handle.
TEST_F(EqHandles, EveryBandHasANumberedHandleAtItsStoredSteps) {
    for (const Side side : {Side::Output, Side::Input}) {
        ChannelEqualiser& eq = show(side, 1, {1000, 640});
        const ChannelEqualiser::Definition& d = eq.definition();
        EqGraph& g = *eq.graph();
        ASSERT_EQ(g.handleCount(), eq.bands());
        for (int b = 0; b < eq.bands(); ++b) {
            const QPointF want = at(g, image.get(d.freq.field(1, b)), image.get(d.gain.field(1, b)));
            EXPECT_NEAR(g.handleCentre(b).x(), want.x(), 1e-6) << b;
            EXPECT_NEAR(g.handleCentre(b).y(), want.y(), 1e-6) << b;
            // a flat band sits on the 0 dB line
            if (image.get(d.gain.field(1, b)) == kFlatEqGain) {
                EXPECT_NEAR(g.handleCentre(b).y(), g.twipsToWidget({0, curves::twipsYForDb(0)}).y(), 1e-6);
            }
        }
        eq.Band_Click(eq.bands() - 1);
        EXPECT_EQ(g.selectedHandle(), eq.bands() - 1);
        EXPECT_EQ(g.handleAt(g.handleCentre(eq.bands() - 1)), eq.bands() - 1);
    }
}

} // namespace
} // namespace qr
