#pragma once

#include "ui/widgets/FaderGeometry.h"
#include "ui/widgets/TypeScale.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;

namespace qr {

// The look of a fader knob: the hidden holders PicEQSliderN (not selected)
// and PicEQSliderS (selected) are two of these.
struct FaderKnobPicture {
    QColor face;
    QColor grip;
    QColor edge;
};

// One vertical fader: a track slot with its scale and the knob picture that
// slides along it. Its panel places the knob and takes the pointer (the
// press area spans the columns and the selected fader follows the pointer
// over any of them), so the fader lets mouse events through. With the
// keyboard focus, the arrows ask for one level step, Page Up/Down for ten,
// Home for OFF and End for the top, and Enter opens an entry for a typed level.
class Fader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageLevels = 10;
    // The dB numbers of the scale, on the panel's dark background.
    static constexpr QColor kScaleTextColour{0x98, 0xa6, 0xc4};
    // The dB numbers' size: the smallest of the type scale.
    static constexpr int kScaleTextPixels = typescale::kSmall;

    Fader(const FaderGeometry& geometry, int index, QWidget* parent = nullptr);

    int index() const { return index_; }

    // Knob centre in the panel's twips.
    void setKnobCentre(double y);
    double knobCentre() const { return centre_; }
    // Knob Left/Top/Width/Height in the panel's twips.
    double knobLeft() const { return geometry_.knobLeft(index_); }
    double knobTop() const { return geometry_.knobTop(centre_); }

    void setPictureOf(const FaderKnobPicture& picture);
    bool showsPictureOf(const FaderKnobPicture& picture) const { return picture_ == &picture; }

    // The stored level the fader shows (for assistive tools) and the label
    // that reads it.
    void setLevel(int level);
    int level() const { return level_; }
    void setValueLabel(QLabel* label) { valueLabel_ = label; }
    QLabel* valueLabel() const { return valueLabel_; }

    // The panel's twips rectangle the widget covers: the knob column from
    // the press area's top to the value labels.
    QRectF areaTwips() const;

    QSize sizeHint() const override;

    // The dB numbers printed beside the track: every 10 dB from the top
    // (+6) down to OFF, each with the level it stands at.
    struct ScaleMark {
        int level;
        QString text;
    };
    static const std::vector<ScaleMark>& scaleMarks();

    // What the keys and assistive tools ask of the panel.
    void requestStep(int delta) { emit stepRequested(delta); }
    void requestLevel(int level) { emit levelRequested(level); }
    // Opens the window's value entry for the level (Enter, a double-click
    // on the panel).
    bool openEntry();

signals:
    // A level step asked for by the keyboard (+1 up, -1 down).
    void stepRequested(int delta);
    // A level asked for by an assistive tool.
    void levelRequested(int level);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

public:
    // Twips per device-independent pixel: the panel shrinks it to draw the
    // fader larger in a larger window.
    void setTwipsPerPixel(double twipsPerPixel);
    double twipsPerPixel() const { return tw_; }

private:
    QPointF toLocal(double xTwips, double yTwips) const;

    double tw_ = FaderGeometry::kTwipsPerPixel;

    FaderGeometry geometry_;
    int index_;
    double centre_;
    int level_ = 0;
    const FaderKnobPicture* picture_ = nullptr;
    QLabel* valueLabel_ = nullptr; // a sibling, owned by the panel
};

} // namespace qr
