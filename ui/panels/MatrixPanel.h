#pragma once

#include "ui/editors/ParamCommand.h"
#include "ui/editing/ParamOwner.h"
#include "ui/widgets/WheelNotch.h"

#include <QColor>
#include <QWidget>

#include <array>

class QLabel;

namespace qr {

class ParameterImage;
class msDial;

// PicMixer, the 8 x 8 matrix: knob k = 8 * output + input sets the level of
// that input in that output. Each knob has its value label (Lbl_Vol) and a
// caption naming its output (Lbl_Vol1); the knob holding the focus has
// them in the focus colours and is the one the wheel moves.
class MatrixPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kKnobs = 64;
    static constexpr int kNoKnob = 65; // CurMatrixKnob when no knob has the focus
    static constexpr ParamCommand kMix{Cmd::MatrixLevel};

    static constexpr QColor kValueColour{0x38, 0xb4, 0xb4};
    static constexpr QColor kCaptionColour{0xa8, 0xa8, 0x30};
    static constexpr QColor kFocusValueColour{192, 255, 255};
    static constexpr QColor kFocusCaptionColour{255, 255, 0};

    MatrixPanel(ParamOwner& owner, QWidget* parent = nullptr);
    ~MatrixPanel() override;

    static int outputOf(int k) { return k / 8; }
    static int inputOf(int k) { return k % 8; }
    Field element(int k) const { return kMix.field(outputOf(k), inputOf(k)); }

    // What opening the panel does after it is shown.
    void OpenMatrix();
    void RefreshMatrix();
    void ClearMatrixHighlight();
    void msDial_Mix_GotFocus(int k);
    // Change of knob k; the level comes from the knob's own position.
    void msDial_Mix_DialChange(int k, int nValue);
    // Towards the user raises the focused knob by one position, away lowers.
    void MatrixWheel(WheelNotch notch);
    int CurMatrixKnob() const { return curMatrixKnob_; }

    msDial* msDial_Mix(int k) const;
    QLabel* Lbl_Vol(int k) const;
    QLabel* Lbl_Vol1(int k) const;
    bool highlighted(int k) const;
    ParamOwner& owner() const { return owner_; }

private:
    struct Cell {
        msDial* dial = nullptr;
        QLabel* value = nullptr;
        QLabel* caption = nullptr;
        const ParamOwner::Binding* binding = nullptr;
    };
    static bool valid(int k) { return k >= 0 && k < kKnobs; }
    void setValueText(int k, const QString& text);
    void colourCell(int k, bool focus);

    const ParameterImage& image_;
    ParamOwner& owner_;
    std::array<Cell, kKnobs> cells_{};
    int curMatrixKnob_ = kNoKnob;
};

} // namespace qr
