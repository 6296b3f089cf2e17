/*
 * Checks that the application's texts are readable. Each panel is grabbed as painted, and the
 * commonest colour under each visible, enabled label must differ from the label's palette
 * foreground by a contrast ratio of at least kLeast. Button pictures and the colours the widgets
 * paint with are compared as pairs of constants, without painting anything. Another test checks
 * that every text's font size lies on the type scale. The ratio itself is checked last against
 * known values.
 */
#include "link/Discovery.h"
#include "tests/support/LoopbackUnits.h"
#include "tests/support/WindowRig.h"
#include "ui/app/FrmMain.h"
#include "ui/app/TabPictures.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/panels/DeviceSettingsPanel.h"
#include "ui/panels/InputFaderPanel.h"
#include "ui/panels/LevelPictures.h"
#include "ui/panels/MatrixPanel.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/services/Pictures.h"
#include "ui/widgets/EqGraph.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/TypeScale.h"
#include "ui/widgets/msDial.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <functional>
#include <vector>

namespace qr {
namespace {

using namespace pictures;

// Relative luminance and contrast ratio as the web's accessibility
// guidelines define them.
double luminance(const QColor& c) {
    // Linearises one 0–255 channel: values up to 0.03928 of full scale are divided by 12.92, and
    // brighter ones go through the 2.4 power curve, so 0 gives 0 and 255 gives 1.
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter luminance goes over the darker, each plus 0.05, so the result runs from 1 for
    // equal colours to 21 for black on white: (1 + 0.05) / (0 + 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The least ratio every check accepts; grey 0x777777 on white, at about 4.48, falls just short.
constexpr double kLeast = 4.5;

// The colour most of a rectangle's pixels have: what a text there lies on.
QColor groundOf(const QImage& image, const QRect& r) {
    // Counts each exact pixel value. The rectangle is first clipped to the image, so a label
    // reaching past the grab's edge reads no pixel outside it.
    QHash<QRgb, int> counts;
    const QRect area = r & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    // The comparison is strict, so a tie goes to whichever colour the hash visits first, and an
    // area with no pixels yields black.
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

// The fixture's constructor opens the main window through WindowRig, so w exists in every test of
// this class.
class Contrast : public ::testing::Test, protected test::WindowRig {
protected:
    Contrast() { open(); }

    // Every label with text shown on the widget against what it lies on, as
    // the widget paints itself; a disabled label is exempt. The number of
    // labels checked.
    int expectReadableLabels(QWidget* root) {
        // Grabs the widget once and samples every label from that image. The image is in device
        // pixels, so each label's logical position and size are multiplied by the pixel ratio.
        const QImage shown = root->grab().toImage();
        const qreal ratio = shown.devicePixelRatio();
        int checked = 0;
        for (QLabel* l : root->findChildren<QLabel*>()) {
            // Blank, hidden and disabled labels are skipped and not counted.
            if (l->text().trimmed().isEmpty() || !l->isVisibleTo(root) || !l->isEnabled())
                continue;
            const QRect r(l->mapTo(root, QPoint(0, 0)) * ratio, l->size() * ratio);
            // The text colour comes from the palette role the label paints with, not from the
            // pixels.
            const QColor text = l->palette().color(l->foregroundRole());
            const QColor ground = groundOf(shown, r);
            EXPECT_GE(contrast(text, ground), kLeast)
                << root->objectName().toStdString() << "/" << l->objectName().toStdString() << " \""
                << l->text().toStdString() << "\": " << text.name().toStdString() << " on "
                << ground.name().toStdString();
            ++checked;
        }
        return checked;
    }
};

TEST_F(Contrast, EveryLabelOfEveryPanelStandsOutFromItsGround) {
    w->show();
    // Each pair is the tab click that shows a panel and the panel that is then grabbed and
    // checked.
    const std::pair<std::function<void()>, QWidget*> panels[] = {
        {[this] { w->ImgOver_Click(); }, w->PicConfigure()}, {[this] { w->ImgMasterI_Click(); }, w->PicIN()},
        {[this] { w->ImgFilterin_Click(); }, w->PicPEQIn()}, {[this] { w->ImgMatrix_Click(); }, w->PicMixer()},
        {[this] { w->ImgPEQ_Click(); }, w->PicPEQ()},        {[this] { w->ImgMasterO_Click(); }, w->PicOut()},
    };
    int checked = 0;
    for (const auto& [show, panel] : panels) {
        show();
        checked += expectReadableLabels(panel);
    }
    // The six panels together must yield more than 100 checked labels, so a walk that skipped
    // everything cannot pass.
    EXPECT_GT(checked, 100);
    // A knob with the focus keeps its brighter labels readable too.
    w->ImgPEQ_Click();
    // The PEQ gain dial gets the focus before the panel is checked again; the count is not
    // required this time.
    w->PicPEQ()->msDialPEQGain()->setFocus();
    expectReadableLabels(w->PicPEQ());
}

TEST_F(Contrast, TheNetworkSettingsFormIsReadable) {
    test::LoopbackUnit hub(QStringLiteral("127.0.0.2"));
    Discovery discovery(test::loopbackOptions(hub));
    DeviceSettingsPanel form(discovery, notifier);
    form.resize(form.sizeHint());
    EXPECT_GT(expectReadableLabels(&form), 10);
}

// Every picture a button can show: its text against its face.
TEST_F(Contrast, EveryButtonPictureStandsOutFromItsFace) {
    // Named single pictures; the loops below add every picture of each numbered set.
    std::vector<const PictureHolder*> holders{
        &ImgOverN,    &ImgOverS,     &ImgMenu,      &ImgLinkN,     &ImgLinkS,     &ImgStoreOff, &ImgStoreOn,
        &imgRecallOff, &imgRecallOn, &ImgUpdateOff, &ImgUpdateOn,  &ImgGeqN,      &ImgGeqS,     &ImgPEQN,
        &ImgPEQS,     &ImgEQON,      &ImgEqOFF,     &Imghpon,      &Imghpoff,     &Imglpon,     &Imglpoff,
        &ImgMOn,      &ImgMOff,      &ImgMasterIN,  &ImgMasterIS,  &ImgMatrixN,   &ImgMatrixS,  &ImgMasterON,
        &ImgMasterOS, &ImgUtilitiesN, &ImgUtilitiesS};
    for (const auto* set : {&ImgNumberPictures})
        for (const PictureHolder& h : *set)
            holders.push_back(&h);
    for (const auto* set : {&ImgNumon, &ImgNumoff})
        for (const PictureHolder& h : *set)
            holders.push_back(&h);
    for (const auto* set : {&ImgBon, &ImgBoff})
        for (const PictureHolder& h : *set)
            holders.push_back(&h);
    // Each holder's ink and face colours are compared directly, without painting the button.
    for (const PictureHolder* h : holders)
        EXPECT_GE(contrast(h->ink, h->face), kLeast) << h->text.toStdString() << ": " << h->ink.name().toStdString()
                                                     << " on " << h->face.name().toStdString();
}

// Texts the widgets paint themselves: the fader's dB scale on its panel,
// the graph's axis numbers and the band numbers on their discs.
TEST_F(Contrast, PaintedTextsStandOutFromTheirGround) {
    w->show();
    w->ImgMasterI_Click();
    const QImage panel = w->PicIN()->grab().toImage();
    const Fader* fader = w->PicIN()->fader(0);
    // The fader's ground is the commonest colour of its rectangle within the input panel's grab.
    const QColor faderGround = groundOf(panel, QRect(fader->mapTo(w->PicIN(), QPoint(0, 0)), fader->size()));
    EXPECT_GE(contrast(Fader::kScaleTextColour, faderGround), kLeast) << faderGround.name().toStdString();
    // The graph's colours are compared as constants, each text colour against the fill it is drawn
    // on.
    EXPECT_GE(contrast(EqGraph::kAxisTextColour, EqGraph::kBackgroundColour), kLeast);
    EXPECT_GE(contrast(EqGraph::kHandleTextColour, EqGraph::kHandleFillColour), kLeast);
    EXPECT_GE(contrast(EqGraph::kSelectedTextColour, EqGraph::kSelectedFillColour), kLeast);
}

// One type scale, none of it below the smallest size: every text a panel
// shows in a widget, and the sizes the widgets paint with.
TEST_F(Contrast, EveryTextIsAtLeastTheSmallestSizeOfTheTypeScale) {
    w->show();
    int checked = 0;
    for (QWidget* panel : {static_cast<QWidget*>(w->PicConfigure()), static_cast<QWidget*>(w->PicIN()),
                           static_cast<QWidget*>(w->PicPEQIn()), static_cast<QWidget*>(w->PicMixer()),
                           static_cast<QWidget*>(w->PicPEQ()), static_cast<QWidget*>(w->PicOut())}) {
        for (QWidget* c : panel->findChildren<QWidget*>()) {
            const auto* label = qobject_cast<QLabel*>(c);
            const auto* button = qobject_cast<QAbstractButton*>(c);
            // Only labels with non-blank text and buttons with any text are counted; other widgets
            // are passed over.
            if (!(label && !label->text().trimmed().isEmpty()) && !(button && !button->text().isEmpty()))
                continue;
            // QFontInfo gives the pixel size the font actually resolves to, so a font set in
            // points is checked too.
            EXPECT_GE(QFontInfo(c->font()).pixelSize(), typescale::kSmall)
                << panel->objectName().toStdString() << "/" << c->objectName().toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
    // True only when a pixel size is one of the scale's listed sizes.
    const auto onScale = [](int px) { return std::find(std::begin(typescale::kSizes), std::end(typescale::kSizes), px) != std::end(typescale::kSizes); };
    EXPECT_TRUE(onScale(Fader::kScaleTextPixels));
    EXPECT_TRUE(onScale(EqGraph::kHandleTextPixels));
    // The axis numbers follow the graph's size, within the scale's bounds.
    for (double scaled : {2.0, 9.0, 11.0, 14.4, 30.0, 80.0}) {
        // Graph scales from a tiny 2.0 to a large 80.0 must all give an axis size clamped between
        // the smallest size and the title size.
        EXPECT_GE(EqGraph::axisTextPixels(scaled), typescale::kSmall) << scaled;
        EXPECT_LE(EqGraph::axisTextPixels(scaled), typescale::kTitle) << scaled;
    }
}

// The measure itself, on the guidelines' own examples.
TEST(ContrastRatio, MatchesTheKnownRatios) {
    // The ends of the range are checked almost exactly, and the two mid-range pairs to one
    // hundredth.
    EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrast(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(contrast(QColor(0, 128, 128), QColor(0x1f, 0x24, 0x30)), 3.25, 0.01);
}

} // namespace
} // namespace qr
