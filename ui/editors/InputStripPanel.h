#pragma once

#include "core/model/ParameterImage.h"
#include "ui/editors/ChannelStripPanel.h"

#include <QWidget>

namespace qr {

class DynamicsEditor;
class EqGraph;
class PictureButton;
class msDial;

// PicPEQIn, the input channel panel: one input at a time, its 5-band
// equaliser with the response graph, its high-pass and low-pass filters,
// its gate and its compressor. It is the output panel's equaliser with the
// input definition plus the input's own blocks; where the two panels differ
// for the user (the input buttons re-light only on a change, a bypassed
// input's graph is drawn flat when selected) this class says so.
class InputStripPanel : public ChannelStripPanel {
    Q_OBJECT
public:
    // InFocusCode: the knob holding the focus highlight, which wheel editing
    // moves; kNoFocus when none does. The equaliser and filter knobs have
    // the codes the output panel gives them.
    static constexpr int kFocusGateThres = 7;
    static constexpr int kFocusGateHold = 8;
    static constexpr int kFocusComp = 9; // + knob 0..5
    static constexpr int kCompKnobs = 6;

    InputStripPanel(ParamOwner& owner, QWidget* parent = nullptr);

    // Selection.
    int CurInput() const { return current_; }
    int CurInBand() const;
    int InFocusCode() const { return focusCode(); }
    void ImgGEQNum1_Click(int index);
    // Shows input i with its band, gate and filters and makes them the
    // selection; the input buttons are re-lit here.
    void RefreshInputStrip(int i);
    void ImgBandI_Click(int index);

    // Knobs: DialChange(name, v) and GotFocus(name) by the dial's object
    // name (msDialPEQGainI, msDialGateThresI, msDial_Comp0 ...).

    // Switches of the current input.
    void ImgGEQbyPass_Click();
    void ImgHPI_Click();
    void ImgLPI_Click();
    void ImgGateIn_Click();
    void ImgCompByPass_Click();
    void RefreshCompKnobs();

    void ResetInHighlight();
    // The pictures of the window's start: input 1 and band 1 lit, the
    // equaliser in, the compressor switched off.
    void resetPictures();

    // Response graph of the current input.
    void RecomputeInEq();
    void RecomputeInEqFlat();
    // Draws the current input's curve and handles (flat when bypassed)
    // without selecting it again: the panel opened from the overview.
    void drawShownInput();

    // Controls.
    SelectButtonRow* inputButtons() const { return channelButtons_; }
    PictureButton* ImgGEQNum1(int i) const;
    PictureButton* ImgBandI(int i) const;
    msDial* msDialPEQGainI() const;
    msDial* msDialPEQFreqI() const;
    msDial* msDialPEQQI() const;
    PictureButton* ImgGEQbyPass() const;
    EqGraph* Picture11() const;
    PictureButton* ImgHPI() const;
    PictureButton* ImgLPI() const;
    DynamicsEditor* gate() const { return gate_; }
    DynamicsEditor* compressor() const { return comp_; }
    PictureButton* ImgGateIn() const;
    PictureButton* ImgCompByPass() const;

    // An undone or redone edit of channel c is put back with c shown.
    void showChannelForEdit(int c) override;

    QSize sizeHint() const override { return {960, 560}; }

private:
    QWidget* buildSelectRow() override;
    QWidget* buildEditors() override;
    void bindKnobs();
    void showCopied(int c) override;
    bool validInput(int i) const { return i >= 0 && i < kInputs; }

    DynamicsEditor* gate_ = nullptr;
    DynamicsEditor* comp_ = nullptr;
};

} // namespace qr
