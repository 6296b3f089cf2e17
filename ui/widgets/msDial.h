#pragma once

#include "core/scales/Scales.h"
#include "ui/widgets/DialDrag.h"
#include "ui/widgets/DialValue.h"

#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qr {

// Rotary knob with a position 0..100, turned by dragging the left mouse
// button round its centre, by the keys while it has the focus (arrows to the
// next value whose label differs, or one position on a knob without a
// parameter; Page Up/Down a tenth of the range, Home/End to the ends), or
// stepped by its owner. Arrow keys never bring the focus to a knob. It knows nothing of the parameter behind
// it: the owner converts positions in its DialChange handler, which is
// raised for every user step (also when the position stays, at a limit)
// and never for a position written by the program.
class msDial : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE setValue)

public:
    using LabelProvider = std::function<QString(int position)>;

    // The face, which takes the mouse, is square and taller than the
    // control, which shows only its top: one cell of the knob art.
    static constexpr int kFaceSize = 42;
    static constexpr int kControlWidth = 42;
    static constexpr int kControlHeight = 38;

    explicit msDial(QWidget* parent = nullptr);

    int Value() const { return value_.position(); }
    // Clamps to 0..100 and shows the nearest cell; raises no DialChange.
    void setValue(int position);

    // Cell 0..71 of the ring the face shows.
    int cell() const { return value_.cell(); }

    // One user step of delta positions, as a drag step does it: clamp,
    // DialChange (also at a limit), then the rounded-down cell. The keys
    // use it, one step per press. A disabled knob ignores it and returns false.
    bool turn(int delta);
    // Program step: Value() + delta written as by setValue, without
    // DialChange; returns the new position. A wheel notch nudges the
    // focused knob and then calls the owner's change handler with it.
    int nudge(int delta);

    // One mouse move over the face at pos (face coordinates). Only a move
    // with the left button alone steps; anything else changes nothing.
    void dragStep(QPointF pos, Qt::MouseButtons buttons);

    // Tooltip text: the owner's label of the current position, or the
    // plain tooltip when no provider is set.
    void setLabelProvider(LabelProvider provider);
    QString toolTipText() const;
    // What the knob sets, its unit and range, read when the tooltip shows
    // (the element may change with the band); below the label's line.
    void setDescription(std::function<QString()> description) { description_ = std::move(description); }
    QString description() const { return description_ ? description_() : QString(); }
    // The name assistive tools give the knob, read when asked (it follows
    // the channel and band the panel shows): "OUT 3 band 4 gain". Without
    // one, the widget's accessible name.
    void setSpokenName(std::function<QString()> name) { spokenName_ = std::move(name); }
    QString spokenName() const;
    // The whole tooltip: the label's line and the description.
    QString hoverText() const;

    // The parameter behind the knob, for assistive tools: they read and set
    // its step rather than the knob's position. The stored step is read
    // from the owner, since a knob set from a step may stand at a position
    // that turns back into a neighbouring one.
    void setParameter(Scale scale, std::function<int()> storedStep) {
        scale_ = scale;
        storedStep_ = std::move(storedStep);
    }
    std::optional<Scale> scale() const { return scale_; }
    // The stored step, or the step of the position when no reader was given.
    std::optional<int> step() const;

    // A user's choice of a step of the parameter (an arrow key, a typed
    // value, an assistive tool's value): the nearest step the parameter
    // has, shown at its position and raised as StepChange, or DialChange
    // with that position when the owner takes no steps. False for a
    // disabled knob or one without a parameter.
    bool chooseStep(double step);
    // Opens the window's value entry for the knob (Enter, a double-click);
    // false for a disabled knob or one without a parameter.
    bool openEntry();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void DialChange(int position);
    // A step chosen by the user, already shown on the knob.
    void StepChange(int step);
    void GotFocus();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void step(int delta);

    DialValue value_;
    DialDrag drag_;
    LabelProvider labels_;
    std::function<QString()> description_;
    std::function<QString()> spokenName_;
    std::optional<Scale> scale_;
    std::function<int()> storedStep_;
};

} // namespace qr
