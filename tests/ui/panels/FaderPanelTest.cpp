/*
 * Tests the fader geometry and the input and output fader panels. The geometry maps a 0–100
 * position to a 0–86 level and a level to a height in twips, finds the column under a point, and
 * clamps off the track. The panels turn presses, drags, wheel notches and keys into a stored
 * level, label, knob centre and one packet per real change. Mutes toggle and send; a muted output
 * or master still stores and moves its knob but sends nothing. A refresh shows the image without
 * sending. LinkedRig supplies the image, poke() and sent(), which returns the packets written
 * since the last call and clears them.
 */
#include "tests/support/LinkedRig.h"
#include "ui/panels/InputFaderPanel.h"
#include "ui/panels/LevelPictures.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/FaderGeometry.h"
#include "ui/widgets/PictureButton.h"

#include <QApplication>
#include <QImage>
#include <QtMath>
#include <QLabel>
#include <QTest>

#include <memory>

namespace qr::test {
namespace {

using namespace pictures;

// The level label the panels show, so tests compare against the scale's own text rather than fixed
// strings.
std::string levelLabel(int k) { return scales::label(Scale::Level, k); }

TEST(FaderGeometryTest, PositionToLevelAndLabel) {
    struct Case {
        int position, level;
        const char* label;
    };
    // Each case reads as level minus 80 dB, except level 0, which reads OFF; for example, position
    // 50 gives level 43, which reads -37. Positions 0 and 1 both give level 0.
    for (const Case& c : {Case{50, 43, "-37"}, Case{1, 0, "OFF"}, Case{2, 1, "-79"},
                          Case{100, 86, "6"}, Case{0, 0, "OFF"}, Case{93, 79, "-1"}}) {
        EXPECT_EQ(levelFromPosition(c.position), c.level) << c.position;
        EXPECT_EQ(levelLabel(levelFromPosition(c.position)), c.label) << c.position;
    }
}

// 101 positions cover all 87 levels, and placing the knob at a level's height gives back that
// level, for both geometries.
TEST(FaderGeometryTest, EveryLevelIsReachedAndTheWheelRoundTripIsExact) {
    for (const FaderGeometry& g : {FaderGeometry::inputs(), FaderGeometry::outputs()}) {
        // One flag per level 0–86, set for each level that some position 0–100 reaches.
        std::vector<bool> reached(87, false);
        for (int p = 0; p <= 100; ++p)
            reached[static_cast<std::size_t>(levelFromPosition(p))] = true;
        for (int k = 0; k <= 86; ++k) {
            EXPECT_TRUE(reached[static_cast<std::size_t>(k)]) << k;
            EXPECT_EQ(levelFromPosition(g.placeAt(g.levelY(k)).position), k) << k;
        }
    }
}

TEST(FaderGeometryTest, PlacementClampsToTheTrackAndColumnsHaveGaps) {
    const FaderGeometry g = FaderGeometry::outputs();
    // 500 twips above the track clamps to position 100 with the knob centred on the top; below the
    // track clamps to 0 at the bottom.
    EXPECT_EQ(g.placeAt(g.trackTop - 500).position, 100);
    EXPECT_EQ(g.placeAt(g.trackTop - 500).centre, g.trackTop);
    EXPECT_EQ(g.placeAt(g.trackBottom + 500).position, 0);
    EXPECT_EQ(g.placeAt(g.trackBottom + 500).centre, g.trackBottom);
    EXPECT_EQ(g.columnAt(g.knobLeft(3) + 1), 3);
    EXPECT_EQ(g.columnAt(g.knobLeft(8) + g.knobWidth - 1), 8);
    // The column's own edges and the space between columns hold no fader.
    EXPECT_FALSE(g.columnAt(g.knobLeft(3)).has_value());
    EXPECT_FALSE(g.columnAt(g.knobLeft(3) + g.knobWidth + 10).has_value());
    // Heights grow downwards, so the top level sits at trackTop and level 0 sits at trackBottom.
    EXPECT_DOUBLE_EQ(g.levelY(86), g.trackTop);
    EXPECT_DOUBLE_EQ(g.levelY(0), g.trackBottom);
}

// The scale reads in dB: every 10 dB from the top down to OFF, each number
// where the fader's own label reads it, drawn inside the widget.
TEST(FaderScaleTest, NumbersStandAtTheLevelsTheyName) {
    const auto& marks = Fader::scaleMarks();
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.front().text, "+6");
    EXPECT_EQ(marks.back().text, "OFF");
    for (const Fader::ScaleMark& m : marks) {
        const std::string own = levelLabel(m.level);
        // Marks above level 80 get a plus sign, so level 86, labelled "6", is marked "+6"; the
        // others use the label unchanged.
        EXPECT_EQ(m.text.toStdString(), m.level > 80 ? "+" + own : own) << m.level;
    }
    const FaderGeometry g = FaderGeometry::outputs();
    Fader fader(g, 0);
    fader.setKnobCentre(g.trackBottom); // the knob out of the way of the 0 dB number
    QImage img(fader.size(), QImage::Format_ARGB32);
    img.fill(Qt::black);
    fader.render(&img);
    // The knob's right edge in pixels, measured from the widget's own area; the scan starts one
    // pixel beyond it so the knob is not counted.
    const double knobRight = (g.knobLeft(0) + g.knobWidth - fader.areaTwips().left()) / g.kTwipsPerPixel;
    // The pixel row of level 80, which reads 0 dB.
    const int y0dB = qRound((g.levelY(80) - fader.areaTwips().top()) / g.kTwipsPerPixel);
    int lit = 0;
    // Counts pixels within three rows of the 0 dB line, right of the knob, that are brighter than
    // gray 60 against the black fill; more than three means a number is drawn there.
    for (int x = qCeil(knobRight) + 1; x < img.width(); ++x)
        for (int y = y0dB - 3; y <= y0dB + 3; ++y)
            lit += qGray(img.pixel(x, y)) > 60;
    EXPECT_GT(lit, 3) << "no number drawn beside 0 dB";
}

class FaderPanelTest : public LinkedRig {
protected:
    // A refresh after construction loads the stored levels and mutes, so knobs and labels start
    // from the image.
    FaderPanelTest() {
        in = std::make_unique<InputFaderPanel>(owner);
        out = std::make_unique<OutputFaderPanel>(owner);
        in->refreshLevelsAndMutes();
        out->refreshLevelsAndMutes();
    }

    // The horizontal centre of fader f's column, in twips.
    static double columnX(const FaderPanel& p, int f) {
        return p.geometry().knobLeft(f) + p.geometry().knobWidth / 2.0;
    }
    static double levelY(const FaderPanel& p, int k) { return p.geometry().levelY(k); }

    std::unique_ptr<InputFaderPanel> in;
    std::unique_ptr<OutputFaderPanel> out;
};

TEST_F(FaderPanelTest, PressGrabsTheFaderUnderThePointerAndSendsItsLevel) {
    in->PicIN_MouseDown(columnX(*in, 2), levelY(*in, 43));
    EXPECT_TRUE(in->faderDragging());
    EXPECT_EQ(in->SelInFader(), 2);
    EXPECT_EQ(image.get(field::inLevel(2)), 43);
    EXPECT_EQ(in->Lbl_inVol(2)->text(), "-37");
    EXPECT_EQ(sent(), (std::vector<Payload>{{7, 1, 2, 43, 0}}));
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(in->PicInSlider(i)->showsPictureOf(i == 2 ? PicEQSliderS : PicEQSliderN)) << i;
    // The knob's centre marks the level.
    EXPECT_DOUBLE_EQ(in->PicInSlider(2)->knobCentre(), levelY(*in, 43));

    // Releasing ends the drag but keeps fader 3 selected.
    in->PicIN_MouseUp();
    EXPECT_FALSE(in->faderDragging());
    EXPECT_EQ(in->SelInFader(), 2);
    EXPECT_TRUE(in->PicInSlider(2)->showsPictureOf(PicEQSliderS));
}

TEST_F(FaderPanelTest, PressOutsideTheColumnsOrTheGrabAreaChangesNothing) {
    const FaderGeometry& g = in->geometry();
    // Each press misses the grab area or the columns, so nothing is selected and fader 1, the
    // default selection, keeps its normal picture.
    in->PicIN_MouseDown(columnX(*in, 4), g.grabTop - 10);             // above the press area
    in->PicIN_MouseDown(columnX(*in, 4), g.labelTop + 10);            // on the labels
    in->PicIN_MouseDown(g.knobLeft(4) + g.knobWidth + 20, levelY(*in, 50)); // between columns
    EXPECT_FALSE(in->faderDragging());
    EXPECT_EQ(in->SelInFader(), 0);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(in->PicInSlider(0)->showsPictureOf(PicEQSliderN));
}

TEST_F(FaderPanelTest, DragAboveAndBelowTheTrackClampsToTheEnds) {
    const FaderGeometry& g = out->geometry();
    out->PicOut_MouseDown(columnX(*out, 5), levelY(*out, 40));
    sent();
    // Far above the track clamps to level 86 and far below clamps to 0; both changes are sent.
    out->PicOut_MouseMove(Qt::LeftButton, columnX(*out, 5), g.trackTop - 200);
    EXPECT_EQ(image.get(field::outLevel(5)), 86);
    EXPECT_EQ(out->Lbl_outVol(5)->text(), "6");
    EXPECT_DOUBLE_EQ(out->PicOutSlider(5)->knobCentre(), g.trackTop);
    out->PicOut_MouseMove(Qt::LeftButton, columnX(*out, 5), g.trackBottom + 200);
    EXPECT_EQ(image.get(field::outLevel(5)), 0);
    EXPECT_EQ(out->Lbl_outVol(5)->text(), "OFF");
    EXPECT_EQ(sent(), (std::vector<Payload>{{13, 1, 5, 86, 0}, {13, 1, 5, 0, 0}}));
    // Only the left button alone drags.
    out->PicOut_MouseMove(Qt::LeftButton | Qt::RightButton, columnX(*out, 5), levelY(*out, 60));
    // After the release, a move with the left button no longer drags.
    out->PicOut_MouseUp();
    out->PicOut_MouseMove(Qt::LeftButton, columnX(*out, 5), levelY(*out, 60));
    EXPECT_EQ(image.get(field::outLevel(5)), 0);
    EXPECT_TRUE(sent().empty());
}

TEST_F(FaderPanelTest, DragBetweenColumnsWaitsAndOverAnyColumnMovesTheSelectedFader) {
    const FaderGeometry& g = in->geometry();
    in->PicIN_MouseDown(columnX(*in, 1), levelY(*in, 50));
    const double held = in->PicInSlider(1)->knobCentre();
    // Between columns the held knob neither moves nor changes level.
    in->PicIN_MouseMove(Qt::LeftButton, g.knobLeft(1) + g.knobWidth + 30, levelY(*in, 20));
    EXPECT_DOUBLE_EQ(in->PicInSlider(1)->knobCentre(), held);
    EXPECT_EQ(image.get(field::inLevel(1)), 50);
    // Over column 6 the selected fader (1) follows the pointer's height.
    const double before6 = in->PicInSlider(6)->knobCentre();
    in->PicIN_MouseMove(Qt::LeftButton, columnX(*in, 6), levelY(*in, 20));
    EXPECT_EQ(image.get(field::inLevel(1)), 20);
    EXPECT_DOUBLE_EQ(in->PicInSlider(6)->knobCentre(), before6);
    EXPECT_EQ(in->SelInFader(), 1);
}

TEST_F(FaderPanelTest, SameLevelAgainSendsNothingButLabels) {
    in->PicIN_MouseDown(columnX(*in, 0), levelY(*in, 30));
    sent();
    in->Lbl_inVol(0)->setText("x");
    // Level 30 is already stored, so no packet goes out, yet the label is rewritten to -50.
    in->PicIN_MouseMove(Qt::LeftButton, columnX(*in, 0), levelY(*in, 30));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(in->Lbl_inVol(0)->text(), "-50");
}

TEST_F(FaderPanelTest, WheelStepsTheSelectedFaderByOneLevel) {
    // Input 3 selected by a press, then at level 80 from the image.
    in->PicIN_MouseDown(columnX(*in, 2), levelY(*in, 10));
    in->PicIN_MouseUp();
    poke().set(field::inLevel(2), 80);
    in->refreshLevelsAndMutes();
    sent();
    // A notch away raises the level by one and a notch towards lowers it by one, each with its own
    // packet: 80, then 81 ("1"), then 80 and 79.
    in->InFaderWheel(WheelNotch::Away);
    EXPECT_EQ(image.get(field::inLevel(2)), 81);
    EXPECT_EQ(in->Lbl_inVol(2)->text(), "1");
    EXPECT_EQ(sent(), (std::vector<Payload>{{7, 1, 2, 81, 0}}));
    in->InFaderWheel(WheelNotch::Towards);
    in->InFaderWheel(WheelNotch::Towards);
    EXPECT_EQ(image.get(field::inLevel(2)), 79);
    EXPECT_EQ(sent(), (std::vector<Payload>{{7, 1, 2, 80, 0}, {7, 1, 2, 79, 0}}));
}

TEST_F(FaderPanelTest, WheelAtTheLimitsDoesNothing) {
    struct Case {
        int level;
        WheelNotch notch;
    };
    for (const Case& c : {Case{0, WheelNotch::Towards}, Case{86, WheelNotch::Away}}) {
        poke().set(field::outLevel(0), static_cast<std::uint8_t>(c.level));
        out->refreshLevelsAndMutes();
        out->Lbl_outVol(0)->setText("x");
        // Unlike a drag to the same level, a wheel notch at a limit does not even rewrite the
        // label.
        out->OutFaderWheel(c.notch);
        EXPECT_EQ(image.get(field::outLevel(0)), c.level);
        EXPECT_EQ(out->Lbl_outVol(0)->text(), "x");
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(FaderPanelTest, BeforeAnyPressTheWheelMovesTheFirstFader) {
    poke().set(field::inLevel(0), 50);
    poke().set(field::outLevel(0), 60);
    in->refreshLevelsAndMutes();
    out->refreshLevelsAndMutes();
    // With no press yet, the selection defaults to the first fader on each panel.
    in->InFaderWheel(WheelNotch::Away);
    out->OutFaderWheel(WheelNotch::Towards);
    EXPECT_EQ(image.get(field::inLevel(0)), 51);
    EXPECT_EQ(image.get(field::outLevel(0)), 59);
    EXPECT_DOUBLE_EQ(in->PicInSlider(0)->knobCentre(), levelY(*in, 51));
}

TEST_F(FaderPanelTest, MasterWheelUsesTheMasterLevel) {
    // Column 8 of the output panel is the master fader, which stores the master level; 71 reads
    // -9.
    out->PicOut_MouseDown(columnX(*out, 8), levelY(*out, 70));
    EXPECT_EQ(image.get(field::masterLevel()), 70);
    EXPECT_EQ(sent(), (std::vector<Payload>{{15, 1, 0, 70, 0}}));
    out->OutFaderWheel(WheelNotch::Away);
    EXPECT_EQ(image.get(field::masterLevel()), 71);
    EXPECT_EQ(out->Lbl_outVol(8)->text(), "-9");
    EXPECT_EQ(sent(), (std::vector<Payload>{{15, 1, 0, 71, 0}}));
}

TEST_F(FaderPanelTest, MutedOutputAndMasterStoreWithoutSendingAnInputSendsAnyway) {
    out->ImgMuteOut_Click(3);
    out->ImgMute_Click();
    in->ImgMuteIn_Click(4);
    sent();

    // Output 4 is muted, but its level, label and knob follow the press; only the packet is
    // withheld.
    out->PicOut_MouseDown(columnX(*out, 3), levelY(*out, 33));
    EXPECT_EQ(image.get(field::outLevel(3)), 33);
    EXPECT_EQ(out->Lbl_outVol(3)->text(), "-47");
    EXPECT_DOUBLE_EQ(out->PicOutSlider(3)->knobCentre(), levelY(*out, 33));
    out->PicOut_MouseDown(columnX(*out, 8), levelY(*out, 44));
    EXPECT_EQ(image.get(field::masterLevel()), 44);
    EXPECT_TRUE(sent().empty());
    // Another output is not muted.
    out->PicOut_MouseDown(columnX(*out, 2), levelY(*out, 22));
    EXPECT_EQ(sent(), (std::vector<Payload>{{13, 1, 2, 22, 0}}));

    // Input 5 is muted too, yet its level is sent.
    in->PicIN_MouseDown(columnX(*in, 4), levelY(*in, 55));
    EXPECT_EQ(sent(), (std::vector<Payload>{{7, 1, 4, 55, 0}}));
}

TEST_F(FaderPanelTest, MuteButtonsToggleSendAndStore) {
    out->ImgMuteOut_Click(3);
    EXPECT_EQ(sent(), (std::vector<Payload>{{13, 2, 3, 1, 0}}));
    // The stored output block follows output 4's mute at index 6.
    EXPECT_EQ(image.outputBlock()[6], 1);
    EXPECT_TRUE(out->ImgMuteOut(3)->showsPictureOf(ImgMOn));
    out->ImgMuteOut_Click(3);
    EXPECT_EQ(sent(), (std::vector<Payload>{{13, 2, 3, 0, 0}}));
    EXPECT_EQ(image.outputBlock()[6], 0);
    EXPECT_TRUE(out->ImgMuteOut(3)->showsPictureOf(ImgMOff));

    out->ImgMute_Click();
    EXPECT_EQ(sent(), (std::vector<Payload>{{15, 2, 0, 1, 0}}));
    EXPECT_EQ(image.get(field::masterMute()), 1);
    // The master mute leaves every output's own mute at 0.
    for (int o = 0; o < 8; ++o)
        EXPECT_EQ(image.get(field::outMute(o)), 0) << o;

    in->ImgMuteIn_Click(7);
    EXPECT_EQ(sent(), (std::vector<Payload>{{7, 2, 7, 1, 0}}));
    EXPECT_EQ(image.get(field::inMute(7)), 1);
    // A mute packet carries no level: the level stays as stored.
    EXPECT_EQ(image.get(field::inLevel(7)), 80);
}

TEST_F(FaderPanelTest, RefreshShowsTheImageWithoutSending) {
    poke().set(field::inMute(1), 1);
    poke().set(field::inLevel(1), 0);
    poke().set(field::outLevel(6), 74);
    poke().set(field::masterLevel(), 86);
    // Stored values other than 0 and 1: lit on the master, dark on a channel.
    poke().set(field::masterMute(), 2);
    poke().set(field::outMute(2), 2);
    poke().set(field::inMute(3), 2);
    // Selects input 6 first, to check that a refresh leaves the selection alone.
    in->PicIN_MouseDown(columnX(*in, 5), levelY(*in, 5));
    sent();
    in->refreshLevelsAndMutes();
    out->refreshLevelsAndMutes();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(in->ImgMuteIn(1)->showsPictureOf(ImgMOn));
    EXPECT_EQ(in->Lbl_inVol(1)->text(), "OFF");
    // Input 2's level 0 reads OFF, with the knob at the bottom of the track.
    EXPECT_DOUBLE_EQ(in->PicInSlider(1)->knobCentre(), in->geometry().trackBottom);
    EXPECT_EQ(out->Lbl_outVol(6)->text(), "-6");
    EXPECT_EQ(out->Lbl_outVol(8)->text(), "6");
    EXPECT_TRUE(out->ImgMute()->showsPictureOf(ImgMOn));
    EXPECT_TRUE(out->ImgMuteOut(2)->showsPictureOf(ImgMOff));
    EXPECT_TRUE(in->ImgMuteIn(3)->showsPictureOf(ImgMOff));
    EXPECT_TRUE(in->ImgMuteIn(0)->showsPictureOf(ImgMOff));
    // The selection and its picture stay.
    EXPECT_EQ(in->SelInFader(), 5);
    EXPECT_TRUE(in->PicInSlider(5)->showsPictureOf(PicEQSliderS));
}

TEST_F(FaderPanelTest, PlaceInFaderKnobIgnoresAnInputBeyondTheLast) {
    // The input panel has faders 0–7, so index 8 is ignored and only fader 8 moves.
    in->PlaceInFaderKnob(8, levelY(*in, 40));
    in->PlaceInFaderKnob(7, levelY(*in, 40));
    EXPECT_DOUBLE_EQ(in->PicInSlider(7)->knobCentre(), levelY(*in, 40));
    EXPECT_TRUE(sent().empty());
}

TEST_F(FaderPanelTest, RealPointerEventsReachTheHandlersInTwips) {
    out->resize(out->sizeHint() + QSize(100, 40));
    // Converts the twip point to the widget's pixels at its enlarged size; rounding to whole
    // pixels can shift the level by one, hence EXPECT_NEAR.
    const QPointF px = out->toPixels({columnX(*out, 4), levelY(*out, 43)});
    QTest::mousePress(out.get(), Qt::LeftButton, Qt::NoModifier, px.toPoint());
    EXPECT_EQ(out->SelOutFader(), 4);
    EXPECT_NEAR(image.get(field::outLevel(4)), 43, 1);
    QTest::mouseRelease(out.get(), Qt::LeftButton, Qt::NoModifier, px.toPoint());
    EXPECT_FALSE(out->faderDragging());
}

TEST_F(FaderPanelTest, KeysMoveTheFocusedFaderWithAtMostOnePacketAPress) {
    struct Case {
        int from;
        Qt::Key key;
        int to; // -1: nothing changes, nothing is sent
    };
    const Case cases[] = {
        {80, Qt::Key_Up, 81},       {80, Qt::Key_Right, 81},    {80, Qt::Key_Down, 79},
        {80, Qt::Key_Left, 79},     {86, Qt::Key_Up, -1},       {0, Qt::Key_Down, -1},
        {0, Qt::Key_PageUp, 10},    {70, Qt::Key_PageUp, 80},   {80, Qt::Key_PageUp, 86},
        {86, Qt::Key_PageUp, -1},   {80, Qt::Key_PageDown, 70}, {5, Qt::Key_PageDown, 0},
        {0, Qt::Key_PageDown, -1},  {43, Qt::Key_Home, 0},      {0, Qt::Key_Home, -1},
        {43, Qt::Key_End, 86},      {86, Qt::Key_End, -1},      {43, Qt::Key_Tab, -1},
    };
    // The panel must be shown and active for focus and key clicks to reach the fader.
    in->show();
    QApplication::setActiveWindow(in.get());
    for (const Case& c : cases) {
        poke().set(field::inLevel(6), static_cast<std::uint8_t>(c.from));
        in->refreshLevelsAndMutes();
        in->PicInSlider(6)->setFocus();
        sent();
        QTest::keyClick(in->PicInSlider(6), c.key);
        // For a case marked -1, the level must stay at from and its label and knob must match it.
        const int to = c.to < 0 ? c.from : c.to;
        const auto trace = testing::Message() << c.from << " key " << c.key;
        EXPECT_EQ(image.get(field::inLevel(6)), to) << trace;
        EXPECT_EQ(in->Lbl_inVol(6)->text().toStdString(), levelLabel(to)) << trace;
        EXPECT_DOUBLE_EQ(in->PicInSlider(6)->knobCentre(), levelY(*in, to)) << trace;
        if (c.to < 0)
            EXPECT_TRUE(sent().empty()) << trace;
        else
            EXPECT_EQ(sent(), (std::vector<Payload>{{7, 1, 6, static_cast<std::uint8_t>(to), 0}})) << trace;
    }
}

TEST_F(FaderPanelTest, APressOrDragGivesTheFaderTheKeys) {
    for (FaderPanel* panel : {static_cast<FaderPanel*>(in.get()), static_cast<FaderPanel*>(out.get())}) {
        panel->resize(panel->sizeHint());
        panel->show();
        QApplication::setActiveWindow(panel);
        // Focus starts on a mute button, so the fader's focus after the press must come from the
        // press itself.
        panel->muteButton(0)->setFocus();
        // The last fader on each panel, the master column on the output panel.
        const int f = panel->count() - 1;
        const QPointF px = panel->toPixels({columnX(*panel, f), levelY(*panel, 43)});
        QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, px.toPoint());
        QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, px.toPoint());
        EXPECT_TRUE(panel->fader(f)->hasFocus()) << panel->objectName().toStdString();
        const int pressed = panel->storedLevel(f);
        // Up raises the pressed fader by one, so the keys reach the fader that was pressed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(panel->storedLevel(f), pressed + 1) << panel->objectName().toStdString();
        panel->hide();
    }
}

} // namespace
} // namespace qr::test
