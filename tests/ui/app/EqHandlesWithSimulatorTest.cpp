#include "core/curves/BandHandle.h"
#include "ui/editing/PacedJob.h"
#include "tests/support/SimulatorRig.h"
#include "ui/editors/ChannelEqualiser.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/history/EditHistory.h"
#include "ui/widgets/EqGraph.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace qr {
namespace {

using test::waitFor;

// The graphs' handles dragged in the real window linked to the unit
// simulator over loopback TCP: the unit must end up with what the panel shows.
class EqHandlesWithSimulator : public ::testing::Test, protected test::SimulatorRig {
protected:
    EqHandlesWithSimulator() {
        startSimulator();
        openWindow(sim->tcpTarget());
        w->show();
    }

    static void send(EqGraph& g, QEvent::Type type, QPointF pos, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, pos, g.mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(&g, &e);
    }

    void runSweep() {
        for (int i = 0; i < 40 && owner.job().JobState() != PacedJob::kIdle; ++i)
            owner.job().Timer2_Timer();
    }

    // Output 2 shaped by three handles, and a band of input 3 moved while
    // its equaliser is bypassed, then released.
    void shape() {
        w->ImgPEQ_Click();
        w->PicPEQ()->ImgPEQNum_Click(1);
        ChannelEqualiser& out = *w->PicPEQ()->equaliser();
        drag(out, 0, 12, 24);  // a bass lift
        drag(out, 6, 38, 12);  // a cut in the middle
        drag(out, 13, 62, 21); // air
        w->ImgFilterin_Click();
        w->PicPEQIn()->ImgGEQNum1_Click(2);
        ChannelEqualiser& in = *w->PicPEQIn()->equaliser();
        in.Bypass_Click();
        runSweep();
        drag(in, 3, 30, 8); // stored while bypassed, sent on the release
        in.Bypass_Click();
        runSweep();
    }

    // Band b's handle taken to the steps in ten moves, the packets paced as
    // a hand would pace them.
    void drag(ChannelEqualiser& eq, int b, int freq, int gain) {
        EqGraph& g = *eq.graph();
        const QPointF from = g.handleCentre(b);
        const QPointF to =
            g.twipsToWidget({curves::handleXForFreqStep(freq), curves::handleYForGainStep(gain)});
        send(g, QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i) {
            send(g, QEvent::MouseMove, from + (to - from) * i / 10, Qt::LeftButton);
            QApplication::processEvents();
        }
        send(g, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
};

TEST_F(EqHandlesWithSimulator, TheUnitKeepsWhatTheDraggedHandlesShow) {
    ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
    ASSERT_TRUE(waitFor([&] { return receivedImages() >= 1; }));
    const ParameterImage start = image;
    shape();
    const ParameterImage shaped = image;
    ASSERT_NE(shaped, start);
    EXPECT_EQ(fetchUnit(), shaped);
}

TEST_F(EqHandlesWithSimulator, UndoingTheDragsLeavesTheUnitAsItWas) {
    ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
    ASSERT_TRUE(waitFor([&] { return receivedImages() >= 1; }));
    const ParameterImage start = image;
    shape();
    ASSERT_NE(image, start);
    // the release, the drag on the bypassed input, the bypass and the
    // three drags on the output
    for (int i = 0; i < 6; ++i)
        w->history()->undo();
    runSweep();
    EXPECT_FALSE(w->history()->canUndo());
    EXPECT_EQ(image, start);
    EXPECT_EQ(fetchUnit(), start);
}

} // namespace
} // namespace qr
