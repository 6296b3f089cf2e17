#pragma once

#include "core/curves/EqCurve.h"
#include "core/model/ParameterImage.h"

#include "ui/history/EditHistory.h"

#include <QWidget>

#include <array>

namespace qr {

class ChannelCopyBar;
class ChannelEqualiser;
class CrossoverFilter;
class DynamicsEditor;
class EqGraph;
class LabelledKnob;
class LinkSession;
class ParameterImage;
class PictureButton;
class SelectButtonRow;
class msDial;
struct EqBypass;

// PicPEQIn, the input channel panel: one input at a time, its 5-band
// equaliser with the response graph, its high-pass and low-pass filters,
// its gate and its compressor. It is the output panel's equaliser with the
// input definition plus the input's own blocks; where the two panels differ
// for the user (the input buttons re-light only on a change, a bypassed
// input's graph is drawn flat when selected) this class says so.
class InputStripPanel : public QWidget, public EditChannelOwner {
    Q_OBJECT
public:
    // InFocusCode: the knob holding the focus highlight, which wheel editing
    // moves; kNoFocus when none does.
    static constexpr int kFocusGain = 0;
    static constexpr int kFocusFreq = 1;
    static constexpr int kFocusQ = 2;
    static constexpr int kFocusHpfFreq = 3;
    static constexpr int kFocusHpfGain = 4;
    static constexpr int kFocusLpfFreq = 5;
    static constexpr int kFocusLpfGain = 6;
    static constexpr int kFocusGateThres = 7;
    static constexpr int kFocusGateHold = 8;
    static constexpr int kFocusComp = 9; // + knob 0..5
    static constexpr int kNoFocus = 25;
    static constexpr int kCompKnobs = 6;

    InputStripPanel(ParameterImage& image, EqBypass& bypass, LinkSession& session,
                    QWidget* parent = nullptr);
    ~InputStripPanel() override;

    // Selection.
    int CurInput() const { return curInput_; }
    int CurInBand() const;
    int InFocusCode() const { return inFocusCode_; }
    void ImgGEQNum1_Click(int index);
    // Shows input i with its band, gate and filters and makes them the
    // selection; the input buttons are re-lit here.
    void RefreshInputStrip(int i);
    void ImgBandI_Click(int index);

    // Equaliser band knobs.
    void msDialPEQFreqI_DialChange(int nValue);
    void msDialPEQGainI_DialChange(int nValue);
    void msDialPEQQI_DialChange(int nValue);

    // Equaliser bypass and its sweep step (see ChannelEqualiser).
    void ImgGEQbyPass_Click();
    void InEqBypassStep(int start, bool restore);

    // Crossover filters of the current input.
    void ImgHPI_Click();
    void ImgLPI_Click();
    void msDialHPFFreqI_DialChange(int nValue);
    void msDialHPFGainI_DialChange(int nValue);
    void msDialLPFFreqI_DialChange(int nValue);
    void msDialLPFGainI_DialChange(int nValue);

    // Gate and compressor of the current input.
    void ImgGateIn_Click();
    void msDialGateTHRESI_DialChange(int nValue);
    void msDialGateHoldI_DialChange(int nValue);
    void ImgCompByPass_Click();
    void msDial_Comp_DialChange(int index, int nValue);
    void RefreshCompKnobs();

    // Focus highlight.
    void ResetInHighlight();
    void msDialPEQGainI_GotFocus();
    void msDialPEQFreqI_GotFocus();
    void msDialPEQQI_GotFocus();
    void msDialHPFFreqI_GotFocus();
    void msDialHPFGainI_GotFocus();
    void msDialLPFFreqI_GotFocus();
    void msDialLPFGainI_GotFocus();
    void msDialGateThresI_GotFocus();
    void msDialGateHoldI_GotFocus();
    void msDial_Comp_GotFocus(int index);

    // The knob of a focus code (nullptr for kNoFocus or an unknown code), and
    // its change handler run with the knob's present position: what a wheel
    // notch does after it has moved the focused knob.
    LabelledKnob* knobOfFocusCode(int code) const;
    void DialChangeOfFocusCode(int code);

    // Response graph of the current input.
    void RecomputeInEq();
    void RecomputeInEqFlat();
    void StoreInSection(int band);
    const curves::EqCurve& curve() const;

    // Controls.
    SelectButtonRow* inputButtons() const { return imgGEQNum1_; }
    SelectButtonRow* bandButtons() const;
    PictureButton* ImgGEQNum1(int i) const;
    PictureButton* ImgBandI(int i) const;
    LabelledKnob* gainKnob() const;
    LabelledKnob* freqKnob() const;
    LabelledKnob* qKnob() const;
    msDial* msDialPEQGainI() const;
    msDial* msDialPEQFreqI() const;
    msDial* msDialPEQQI() const;
    PictureButton* ImgGEQbyPass() const;
    EqGraph* Picture11() const;
    ChannelEqualiser* equaliser() const { return eq_; }
    CrossoverFilter* hpf() const { return hpf_; }
    CrossoverFilter* lpf() const { return lpf_; }
    PictureButton* ImgHPI() const;
    PictureButton* ImgLPI() const;
    DynamicsEditor* gate() const { return gate_; }
    DynamicsEditor* compressor() const { return comp_; }
    PictureButton* ImgGateIn() const;
    PictureButton* ImgCompByPass() const;

    // An undone or redone edit of channel c is put back with c shown.
    void showChannelForEdit(int c) override;

    ChannelCopyBar* copyBar() const { return copyBar_; }

    QSize sizeHint() const override { return {960, 560}; }

private:
    void buildUi();
    QWidget* buildInputRow();
    QWidget* buildBandRow();
    QWidget* buildEditorRows();
    void connectFocus();
    // Elements of channel c were copied: shown when c is the current one.
    void showCopied(int c);
    bool validInput(int i) const { return i >= 0 && i < kInputs; }
    void focusKnob(LabelledKnob* knob, int code);
    std::array<LabelledKnob*, 15> allKnobs() const;

    ParameterImage& image_;
    EqBypass& bypass_;
    LinkSession& session_;

    int curInput_ = 0;
    int inFocusCode_ = kNoFocus;

    SelectButtonRow* imgGEQNum1_ = nullptr;
    ChannelEqualiser* eq_ = nullptr;
    ChannelCopyBar* copyBar_ = nullptr;
    CrossoverFilter* hpf_ = nullptr;
    CrossoverFilter* lpf_ = nullptr;
    DynamicsEditor* gate_ = nullptr;
    DynamicsEditor* comp_ = nullptr;
};

} // namespace qr
