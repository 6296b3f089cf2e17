#pragma once

#include "ui/editors/ParamCommand.h"
#include "ui/editing/ParamOwner.h"
#include "ui/widgets/FaderGeometry.h"
#include "ui/widgets/WheelNotch.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace qr {

class Fader;
class ParameterImage;
class PictureButton;

// A panel of vertical level faders with a mute button under each: the
// common part of PicIN (inputs) and PicOut (outputs and the master). A
// press on a knob column grabs that fader (it becomes the selected one and
// jumps to the pointer; a press on the knob itself takes it where it is), a
// drag moves the selected fader while the pointer is over any column, the
// wheel steps the selected fader by one level. A double-click on a knob or
// on a value label opens the entry for a typed level, moving nothing.
// Every level change is stored, labelled and sent as one packet, except
// that a muted output or master stores without sending and sends the level
// after the mute packet when it is unmuted.
class FaderPanel : public QWidget {
    Q_OBJECT
public:
    struct Strip {
        ParamCommand level;
        ParamCommand mute;
        int channel = 0;           // channel on the wire
        QString name;              // "IN 1", "OUT1", "MASTER"
        // The master's button shows any stored value but 0 as muted; a
        // channel button only an exact 1.
        bool anyNonZeroMutes = false;
    };

    FaderPanel(ParamOwner& owner, const FaderGeometry& geometry,
               std::vector<Strip> strips, const QString& name, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(strips_.size()); }
    const FaderGeometry& geometry() const { return geometry_; }
    // The last fader pressed; 0 until the first press.
    int selectedFader() const { return selected_; }
    // FaderDragging: from a press that grabbed a fader until the release.
    bool faderDragging() const { return dragging_; }

    // Pointer handlers, at a position in the panel's twips.
    void mouseDownAt(double x, double y);
    void mouseMoveAt(Qt::MouseButtons buttons, double x, double y);
    void mouseUpAt();
    // A double-click on a knob (unless the press before made it jump there)
    // or on a value label opens that fader's entry. True when it did.
    bool doubleClickAt(double x, double y);
    // The fader whose knob (or value label) lies under a point, if any.
    std::optional<int> knobAt(double x, double y) const;
    std::optional<int> valueLabelAt(double x, double y) const;

    // One notch: away raises the selected fader by one level, towards lowers.
    void faderWheel(WheelNotch notch);
    // One level step of fader f (keyboard), as a notch does it.
    void stepFader(int f, int delta);
    // Fader f moved to level k as the wheel does (assistive tools).
    void setFaderLevel(int f, int k);

    // Knob f centred at y (clamped to the track); nothing stored or sent.
    void placeKnob(int f, double y);
    // Store and send level k of fader f (unless unchanged, or muted where
    // muting holds levels back), then label it.
    void applyLevel(int f, int k);
    int storedLevel(int f) const;
    ParamOwner& owner() const { return owner_; }

    void muteClick(int f);
    bool muted(int f) const;
    // Knobs, labels and mute buttons from the image; sends nothing and
    // leaves the selection and the knob pictures as they are.
    void refreshLevelsAndMutes();
    // Every knob gets the not-selected picture.
    void resetKnobPictures();
    // Every mute button gets the not-muted picture (the window's start).
    void resetMuteButtons();

    Fader* fader(int f) const;
    QLabel* valueLabel(int f) const;
    PictureButton* muteButton(int f) const;

    // The panel's twips of a widget position, and back.
    QPointF toTwips(QPointF pixels) const;
    QPointF toPixels(QPointF twips) const;
    // Twips per pixel at the panel's present size.
    double twipsPerPixel() const { return tw(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool valid(int f) const { return f >= 0 && f < count(); }
    void moveFaderTo(int f, double y);
    void showLevel(int f, int k);
    void layoutChildren();
    QPointF origin() const;
    // The bank grows with the panel (never below its natural size), so the
    // faders use the room of a large window.
    double zoom() const;
    double tw() const;

    const ParameterImage& image_;
    ParamOwner& owner_;
    FaderGeometry geometry_;
    std::vector<Strip> strips_;
    std::vector<Fader*> faders_;
    std::vector<QLabel*> labels_;
    std::vector<QLabel*> captions_;
    std::vector<PictureButton*> mutes_;
    std::vector<const ParamOwner::Binding*> levelBindings_;
    std::vector<const ParamOwner::Binding*> muteBindings_;
    int selected_ = 0;
    bool dragging_ = false;
    // From the pointer to the knob's centre while a knob taken where it was
    // is dragged, 0 after a press that made it jump.
    double grabOffset_ = 0.0;
    // The last press made a knob jump to the pointer (it was on the track).
    bool jumped_ = false;
};

} // namespace qr
