#pragma once

#include "ui/panels/FaderPanel.h"

namespace qr {

// PicIN: the level faders and mutes of the eight inputs. An input fader
// sends even while its input is muted.
class InputFaderPanel : public FaderPanel {
    Q_OBJECT
public:
    InputFaderPanel(ParamOwner& owner, QWidget* parent = nullptr);

    int SelInFader() const { return selectedFader(); }

    void PicIN_MouseDown(double x, double y) { mouseDownAt(x, y); }
    void PicIN_MouseMove(Qt::MouseButtons buttons, double x, double y) { mouseMoveAt(buttons, x, y); }
    void PicIN_MouseUp() { mouseUpAt(); }
    void InFaderWheel(WheelNotch notch) { faderWheel(notch); }
    // Does nothing for i > 7.
    void PlaceInFaderKnob(int i, double y) { placeKnob(i, y); }

    void ImgMuteIn_Click(int i) { muteClick(i); }

    Fader* PicInSlider(int i) const { return fader(i); }
    QLabel* Lbl_inVol(int i) const { return valueLabel(i); }
    PictureButton* ImgMuteIn(int i) const { return muteButton(i); }
};

} // namespace qr
