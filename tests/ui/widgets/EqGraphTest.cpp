/*
 * Renders an EqGraph offscreen with grab() and reads single pixels to check what it draws: a navy
 * background, a grid whose brightest line is 0 dB, the unit's curve in yellow and a reference line
 * in cyan. Curves are built with EqCurve::recompute or store from bands of frequency index, stored
 * gain and a third value, then handed to setCurve. Positions are given in twips and turned into
 * widget pixels by twipsToWidget, so the checks follow the graph's own mapping at any size. The
 * later tests show the widget and record paint regions, to check that a change repaints only round
 * itself and still leaves the same picture a full repaint gives.
 */
#include "core/curves/EqCurve.h"
#include "core/model/ParameterImage.h"
#include "ui/widgets/EqGraph.h"

#include "core/scales/Scales.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qr {
namespace {

using curves::EqCurve;
using Band = EqCurve::Band;

// Colours are compared exactly, so an antialiased curve pixel that is not pure yellow does not
// count as the curve.
constexpr QColor kYellow(255, 255, 0);
constexpr QColor kNavy(0, 0, 64);

bool isYellow(const QImage& img, int x, int y) { return img.pixelColor(x, y) == kYellow; }

bool anyYellow(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (isYellow(img, x, y))
                return true;
    return false;
}

bool anyYellowInColumn(const QImage& img, int x) {
    for (int y = 0; y < img.height(); ++y)
        if (isYellow(img, x, y))
            return true;
    return false;
}

// Every band sits at its default output frequency index with the flat gain; the output defaults
// are also used for the smaller input band count.
std::vector<Band> flatBands(int n) {
    std::vector<Band> bands;
    for (int b = 0; b < n; ++b)
        bands.push_back({kOutEqFreqDefaults[static_cast<std::size_t>(b)], kFlatEqGain, 2});
    return bands;
}

class EqGraphTest : public ::testing::Test {
protected:
    // Resized to its size hint, 465 by 265, so every test starts from the picture's own size.
    EqGraphTest() { graph.resize(graph.sizeHint()); }

    // grab() paints the widget into a pixmap without showing it.
    QImage render() { return graph.grab().toImage(); }

    // column of plot point m, in widget pixels
    int column(int m) const {
        // Only the x of the mapped point is used; it is truncated to a whole pixel column.
        return static_cast<int>(graph.twipsToWidget({double(curves::plotPointX(m)), 0}).x());
    }

    // the row of the 0 dB grid line at a column: the brightest pixel near
    // where the mapping puts 0 dB
    int zeroDbRow(const QImage& grid, int x) const {
        // The scan covers the five rows within two pixels of the mapped 0 dB row; with strict
        // greater-than, a tie keeps the upper row.
        const double y = graph.twipsToWidget({0, curves::twipsYForDb(0)}).y();
        int best = -1;
        int bestLight = -1;
        // The first row always wins over the start value of -1, so a row is always returned.
        for (int r = int(y) - 2; r <= int(y) + 2; ++r) {
            const QColor c = grid.pixelColor(x, r);
            const int light = c.red() + c.green() + c.blue();
            if (light > bestLight) {
                bestLight = light;
                best = r;
            }
        }
        return best;
    }

    EqGraph graph;
};

TEST_F(EqGraphTest, SizeHintIsThePictureAtStandardDpi) {
    EXPECT_EQ(graph.sizeHint(), QSize(465, 265));
}

TEST_F(EqGraphTest, BeforeAnyCurveOnlyTheGridOnNavy) {
    const QImage img = render();
    // Nothing yellow at all, since no curve has been set.
    EXPECT_FALSE(anyYellow(img));
    // right of 20 kHz, and between the lines around 1.5 kHz / -0.5 dB
    for (const QPointF twips : {QPointF(6750, 1350), QPointF(4100, 1350), QPointF(3000, 3800)}) {
        const QPoint p = graph.twipsToWidget(twips).toPoint();
        EXPECT_EQ(img.pixelColor(p), kNavy) << p.x() << "," << p.y();
    }
    // the brightest line is at 0 dB
    const int x = column(120);
    const int row = zeroDbRow(img, x);
    // The row picked as 0 dB at plot point 120 must hold a grid line, not background.
    EXPECT_NE(img.pixelColor(x, row), kNavy);
}

TEST_F(EqGraphTest, FlatCurveLiesOnTheZeroDecibelLine) {
    // The grid alone is rendered first, so the 0 dB row is found where the curve cannot brighten
    // it.
    const QImage grid = render();
    EqCurve curve(kOutEqBands);
    curve.recompute(flatBands(kOutEqBands));
    graph.setCurve(curve);
    EXPECT_TRUE(graph.hasCurve());
    const QImage img = render();
    // At four plot points across the range, the flat curve covers the 0 dB row but not three rows
    // above or below it: the line is thin and level.
    for (const int m : {2, 50, 170, 299}) {
        const int x = column(m);
        const int row = zeroDbRow(grid, x);
        EXPECT_TRUE(isYellow(img, x, row)) << "m " << m;
        EXPECT_FALSE(isYellow(img, x, row - 3)) << "m " << m;
        EXPECT_FALSE(isYellow(img, x, row + 3)) << "m " << m;
    }
    // the curve spans the plot points only: nothing left of 20 Hz or right of 20 kHz
    EXPECT_FALSE(anyYellowInColumn(img, column(1) - 3));
    EXPECT_FALSE(anyYellowInColumn(img, column(300) + 3));
}

TEST_F(EqGraphTest, ClearingOrAnUncomputedCurveShowsTheBareGrid) {
    const QImage grid = render();
    // A curve that was never recomputed is not taken: hasCurve stays false and the picture equals
    // the bare grid pixel for pixel.
    EqCurve fresh(kInEqBands);
    graph.setCurve(fresh);
    EXPECT_FALSE(graph.hasCurve());
    EXPECT_EQ(render(), grid);

    EqCurve curve(kInEqBands);
    curve.recompute(flatBands(kInEqBands));
    graph.setCurve(curve);
    ASSERT_TRUE(anyYellow(render()));
    // Clearing returns exactly to the grid image taken before any curve.
    graph.clearCurve();
    EXPECT_FALSE(graph.hasCurve());
    EXPECT_EQ(render(), grid);
}

TEST_F(EqGraphTest, BoostPeaksAtTheTopLine) {
    std::vector<Band> bands = flatBands(kOutEqBands);
    // Band 7 at index 36, 12 steps above flat gain; the first yellow pixel from the top at plot
    // point 170 must lie within 1.5 px of the +12 dB line.
    bands[7] = {36, kFlatEqGain + 12, 0};
    EqCurve curve(kOutEqBands);
    curve.recompute(bands);
    graph.setCurve(curve);
    const QImage img = render();
    const int x = column(170);
    const double top = graph.twipsToWidget({0, curves::twipsYForDb(12)}).y();
    int first = -1;
    // The loop stops at the first yellow row found from the top.
    for (int y = 0; y < img.height() && first < 0; ++y)
        if (isYellow(img, x, y))
            first = y;
    EXPECT_NEAR(first, top, 1.5);
}

TEST_F(EqGraphTest, CurveBelowTheBottomLineLeavesAGap) {
    std::vector<Band> bands = flatBands(kInEqBands);
    // Three bands near index 36 at gain 0 pull the sum at plot point 170 below -18 dB, as
    // asserted, so the curve is left out there and drawn again away from it, at points 60 and 280.
    bands[1] = {35, 0, 0};
    bands[2] = {36, 0, 0};
    bands[3] = {37, 0, 0};
    EqCurve curve(kInEqBands);
    curve.recompute(bands);
    ASSERT_LT(curve.sums()[170], -18.0f);
    graph.setCurve(curve);
    const QImage img = render();
    EXPECT_FALSE(anyYellowInColumn(img, column(170)));
    EXPECT_TRUE(anyYellowInColumn(img, column(60)));
    EXPECT_TRUE(anyYellowInColumn(img, column(280)));
}

TEST_F(EqGraphTest, CurveFarAboveThePictureIsCutAtItsTopEdge) {
    // +82 dB at 1 kHz between deep cuts at both ends: the curve climbs out
    // of the picture and comes back
    const std::vector<Band> bands{{36, 100, 4}, {0, 0, 0}, {1, 0, 0}, {69, 0, 0}, {68, 0, 0}};
    EqCurve curve(kInEqBands);
    curve.recompute(bands);
    graph.setCurve(curve);
    const QImage img = render();
    EXPECT_FALSE(anyYellowInColumn(img, column(170)));
    bool leavesAtTop = false;
    for (int x = 0; x < img.width(); ++x)
        leavesAtTop = leavesAtTop || isYellow(img, x, 0);
    EXPECT_TRUE(leavesAtTop);
    EXPECT_TRUE(anyYellowInColumn(img, column(5)));
}

TEST_F(EqGraphTest, LargestStoredGainsRenderWithoutACurve) {
    // With every band at stored gain 255, no yellow pixel is drawn at all.
    std::vector<Band> bands(kOutEqBands, Band{36, 255, 0});
    EqCurve curve(kOutEqBands);
    curve.recompute(bands);
    graph.setCurve(curve);
    EXPECT_FALSE(anyYellow(render()));
}

TEST_F(EqGraphTest, CurveFollowsTheWidgetSize) {
    EqCurve curve(kOutEqBands);
    curve.recompute(flatBands(kOutEqBands));
    graph.setCurve(curve);
    // At this size the 0 dB line maps to row 173.3; the curve must lie within one row of it and
    // not five rows below, so the curve is rescaled with the widget.
    graph.resize(930, 530);
    const QImage img = render();
    ASSERT_EQ(img.size(), QSize(930, 530));
    const int x = column(170);
    const double zero = graph.twipsToWidget({0, curves::twipsYForDb(0)}).y();
    EXPECT_NEAR(zero, 173.3, 0.1);
    EXPECT_TRUE(isYellow(img, x, int(zero)) || isYellow(img, x, int(zero) + 1) ||
                isYellow(img, x, int(zero) - 1));
    EXPECT_FALSE(isYellow(img, x, int(zero) + 5));
}

TEST_F(EqGraphTest, ReferenceIsDrawnInItsOwnColourUnderTheCurve) {
    constexpr QColor kCyan(0, 220, 255);
    const auto count = [](const QImage& img, QColor colour) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == colour;
        return n;
    };
    // A value-initialised array filled with 6 gives a reference line at +6 dB, drawn in cyan with
    // no yellow while no curve is set.
    curves::PointArray reference{};
    reference.fill(6.0f); // a line at +6 dB
    graph.setReference(reference);
    EXPECT_TRUE(graph.hasReference());
    QImage img = render();
    EXPECT_GT(count(img, kCyan), 100);
    EXPECT_FALSE(anyYellow(img));

    // where both lie on the same line the unit's curve is the one seen
    EqCurve flat(15);
    flat.recompute(flatBands(15));
    reference.fill(0.0f);
    graph.setReference(reference);
    graph.setCurve(flat);
    img = render();
    EXPECT_EQ(count(img, kCyan), 0);
    EXPECT_TRUE(anyYellow(img));

    // Clearing the reference is reported by hasReference.
    graph.clearReference();
    EXPECT_FALSE(graph.hasReference());
}

} // namespace
} // namespace qr

namespace qr {
namespace {

// Records the region of each paint event a widget gets.
class PaintRegions : public QObject {
public:
    // Installs itself on the widget; returning false lets every event, paint included, go on to
    // the widget.
    explicit PaintRegions(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
    std::vector<QRegion> regions;
};

TEST_F(EqGraphTest, ABandsChangeRepaintsOnlyRoundItAndLeavesTheWholePicture) {
    // Shown, so repaints arrive as real paint events; processEvents flushes the first full paint
    // before the recorder is installed.
    graph.show();
    EqCurve curve(kOutEqBands);
    std::vector<Band> bands = flatBands(kOutEqBands);
    curve.recompute(bands);
    graph.setCurve(curve);
    QApplication::processEvents();
    PaintRegions painted(&graph);

    // a narrow boost high up: the curve moves round 8 kHz only
    bands[12] = {64, static_cast<std::uint8_t>(kFlatEqGain + 6), 4};
    curve.store(12, bands[12]);
    graph.setCurve(curve);
    QApplication::processEvents();
    // Exactly one paint event, narrower than half the widget and spanning the x of index 64's
    // frequency.
    ASSERT_EQ(painted.regions.size(), 1u);
    const QRect part = painted.regions[0].boundingRect();
    EXPECT_LT(part.width(), graph.width() / 2) << part.width();
    const double x8k = graph.twipsToWidget({curves::twipsXForFreq(scales::freqHz(64)), 0}).x();
    EXPECT_TRUE(part.left() < x8k && x8k < part.right()) << part.left() << ".." << part.right();

    // what the window shows is what a whole repaint shows
    const QImage shown = graph.screen()->grabWindow(graph.winId(), 0, 0, graph.width(), graph.height()).toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), render().convertToFormat(QImage::Format_RGB32));

    // the same curve again paints nothing
    painted.regions.clear();
    // Setting an unchanged curve must post no paint at all.
    graph.setCurve(curve);
    QApplication::processEvents();
    EXPECT_TRUE(painted.regions.empty());
}

TEST_F(EqGraphTest, MovedHandlesRepaintInOnePartAndLeaveTheWholePicture) {
    graph.show();
    EqCurve curve(kOutEqBands);
    curve.recompute(flatBands(kOutEqBands));
    graph.setCurve(curve);
    // One handle per band, at its default frequency on the 0 dB line, with handle 0 selected.
    std::vector<QPointF> at;
    for (int b = 0; b < kOutEqBands; ++b)
        at.push_back({curves::twipsXForFreq(scales::freqHz(kOutEqFreqDefaults[static_cast<std::size_t>(b)])),
                      curves::twipsYForDb(0)});
    graph.setHandles(at, 0);
    QApplication::processEvents();
    const QImage before = render();
    // every disc is drawn over the curve, the selected one in its own colour
    const QPoint first = graph.handleCentre(0).toPoint();
    const QPoint second = graph.handleCentre(1).toPoint();
    // The disc hides the curve at its centre, and pixels 5 below the selected and an unselected
    // centre differ in colour.
    EXPECT_NE(before.pixelColor(first), kYellow);
    EXPECT_NE(before.pixelColor(first + QPoint(0, 5)), before.pixelColor(second + QPoint(0, 5)));
    PaintRegions painted(&graph);

    // band 3 up by 6 dB and band 9 selected: one rectangle round both
    at[3].setY(curves::twipsYForDb(6));
    graph.setHandles(at, 9);
    QApplication::processEvents();
    ASSERT_EQ(painted.regions.size(), 1u);
    EXPECT_EQ(painted.regions[0].rectCount(), 1);
    EXPECT_TRUE(painted.regions[0].contains(graph.handleCentre(3).toPoint()));
    EXPECT_TRUE(painted.regions[0].contains(graph.handleCentre(9).toPoint()));
    // handleAt gives the index of the disc under a point and -1 where there is none, as at (1, 1).
    EXPECT_EQ(graph.handleAt(graph.handleCentre(3)), 3);
    EXPECT_EQ(graph.handleAt({1, 1}), -1);
    const QImage shown = graph.screen()->grabWindow(graph.winId(), 0, 0, graph.width(), graph.height()).toImage();
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), render().convertToFormat(QImage::Format_RGB32));

    // a disc covers the curve where it sits; without handles the curve is whole again
    const int x5 = graph.handleCentre(5).toPoint().x();
    // While handles are set, no pixel of handle 5's column is yellow; after clearHandles the curve
    // shows there again.
    EXPECT_FALSE(anyYellowInColumn(render(), x5));
    graph.clearHandles();
    QApplication::processEvents();
    EXPECT_TRUE(anyYellowInColumn(render(), x5));
}

} // namespace
} // namespace qr
