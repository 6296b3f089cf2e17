#pragma once

#include "ui/panels/FaderPanel.h"

namespace qr {

// PicOut: the level faders and mutes of the eight outputs and, as fader 8,
// the master. While an output or the master is muted its fader stores and
// labels the level without sending it.
class OutputFaderPanel : public FaderPanel {
    Q_OBJECT
public:
    static constexpr int kMaster = 8;

    OutputFaderPanel(ParamOwner& owner, QWidget* parent = nullptr);

    int SelOutFader() const { return selectedFader(); }

    void PicOut_MouseDown(double x, double y) { mouseDownAt(x, y); }
    void PicOut_MouseMove(Qt::MouseButtons buttons, double x, double y) { mouseMoveAt(buttons, x, y); }
    void PicOut_MouseUp() { mouseUpAt(); }
    void OutFaderWheel(WheelNotch notch) { faderWheel(notch); }

    void ImgMuteOut_Click(int o) {
        if (o >= 0 && o < kMaster)
            muteClick(o);
    }
    void ImgMute_Click() { muteClick(kMaster); }

    Fader* PicOutSlider(int o) const { return fader(o); }
    QLabel* Lbl_outVol(int o) const { return valueLabel(o); }
    PictureButton* ImgMuteOut(int o) const { return o < kMaster ? muteButton(o) : nullptr; }
    PictureButton* ImgMute() const { return muteButton(kMaster); }
};

} // namespace qr
