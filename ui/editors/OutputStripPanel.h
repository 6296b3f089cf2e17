#pragma once

#include "ui/editors/ChannelStripPanel.h"
#include "ui/editors/ParamCommand.h"

#include <QWidget>

class QToolButton;

namespace qr {

class EqGraph;
class LimiterEditor;
class PictureButton;
class msDial;

// PicPEQ, the output channel panel: one output at a time, its 15-band
// equaliser with the response graph, its high-pass and low-pass filters and
// its limiter. Every edit takes effect at once: one packet (none when the
// step did not change, or for an equaliser edit while the equaliser is
// bypassed), the label, the store into the image and, for an equaliser
// band, the redrawn curve. A refresh from the image sends nothing.
class OutputStripPanel : public ChannelStripPanel {
    Q_OBJECT
public:
    // OutFocusCode: the knob holding the focus highlight, which wheel
    // editing moves; kNoFocus when none does.
    static constexpr int kFocusLimit = 9; // + knob 0..3

    static constexpr ParamCommand kEqFreq{Cmd::OutEqFreq};
    static constexpr ParamCommand kEqGain{Cmd::OutEqGain};
    static constexpr ParamCommand kEqQ{Cmd::OutEqQ};

    OutputStripPanel(ParameterImage& image, EqBypass& bypass, LinkSession& session,
                     QWidget* parent = nullptr);

    // Selection.
    int CurOutput() const { return current_; }
    int CurOutBand() const;
    int OutFocusCode() const { return focusCode(); }
    void ImgPEQNum_Click(int index);
    // Shows output o with its band 0 and makes them the selection; the
    // output buttons are left as they are.
    void RefreshOutputStrip(int o);
    void ImgBandO_Click(int index);

    // Equaliser band knobs.
    void msDialPEQFreq_DialChange(int nValue);
    void msDialPEQGain_DialChange(int nValue);
    void msDialPEQQ_DialChange(int nValue);

    // Crossover filters of the current output.
    void ImgHPO_Click();
    void ImgLPO_Click();
    void msDialHPFFreqO_DialChange(int nValue);
    void msDialHPFGainO_DialChange(int nValue);
    void msDialLPFFreqO_DialChange(int nValue);
    void msDialLPFGainO_DialChange(int nValue);

    // Limiter of the current output.
    void ImgLimitByPass_Click();
    void msDial_Limit_DialChange(int index, int nValue);
    void RefreshLimiterKnobs();

    // Focus highlight.
    void ResetOutHighlight();
    void msDialPEQGain_GotFocus();
    void msDialPEQFreq_GotFocus();
    void msDialPEQQ_GotFocus();
    void msDialHPFFreqO_GotFocus();
    void msDialHPFGainO_GotFocus();
    void msDialLPFFreqO_GotFocus();
    void msDialLPFGainO_GotFocus();
    void msDial_Limit_GotFocus(int index);

    // Equaliser bypass: the unit has no such switch, so bypassing sends the
    // flat gain for every band that is not flat, paced by Timer2, and
    // releasing sends the stored gains again. The image never changes.
    void ImgPEQbyPass_Click();
    // The sweep step for the output shown: sends the first non-flat band
    // from start on, with its stored gain when restore, else the flat gain.
    // The paced job runs the equaliser's step for the output its click
    // started it on.
    void OutEqBypassStep(int start, bool restore);

    // Response graph of the current output.
    void RecomputeOutEq();
    void RecomputeOutEqFlat();
    // Designs one band (0-based) again from the image and redraws.
    void StoreOutSection(int band);

    // Controls.
    SelectButtonRow* outputButtons() const { return channelButtons_; }
    PictureButton* ImgPEQNum(int i) const;
    PictureButton* ImgBandO(int i) const;
    msDial* msDialPEQGain() const;
    msDial* msDialPEQFreq() const;
    msDial* msDialPEQQ() const;
    PictureButton* ImgPEQbyPass() const;
    EqGraph* Picture10() const;
    PictureButton* ImgHPO() const;
    PictureButton* ImgLPO() const;
    LimiterEditor* limiter() const { return limiter_; }
    PictureButton* ImgLimitByPass() const;

    // An undone or redone edit of channel c is put back with c shown.
    void showChannelForEdit(int c) override;

    // "Import EQ…": the window connects it, as it holds the file dialogs.
    QToolButton* importButton() const { return importButton_; }

    QSize sizeHint() const override { return {960, 480}; }

private:
    QWidget* buildSelectRow() override;
    QWidget* buildEditors() override;
    void connectFocus();
    void showCopied(int c) override;
    bool validOutput(int o) const { return o >= 0 && o < kOutputs; }

    QToolButton* importButton_ = nullptr;
    LimiterEditor* limiter_ = nullptr;
};

} // namespace qr
