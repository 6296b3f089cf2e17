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
    // OutFocusCode: the code of the knob holding the focus highlight, which
    // wheel editing moves; kNoFocus when none does.
    static constexpr int kFocusLimit = 9; // + knob 0..3

    static constexpr ParamCommand kEqFreq{Cmd::OutEqFreq};
    static constexpr ParamCommand kEqGain{Cmd::OutEqGain};
    static constexpr ParamCommand kEqQ{Cmd::OutEqQ};

    OutputStripPanel(ParamOwner& owner, QWidget* parent = nullptr);

    // Selection.
    int CurOutput() const { return current_; }
    int CurOutBand() const;
    int OutFocusCode() const { return focusCode(); }
    void ImgPEQNum_Click(int index);
    // Shows output o with its band 0 and makes them the selection; the
    // output buttons are left as they are.
    void RefreshOutputStrip(int o);
    void ImgBandO_Click(int index);

    // Knobs: DialChange(name, v) and GotFocus(name) by the dial's object
    // name (msDialPEQGain, msDialHPFFreqO, msDial_Limit0 ...).

    // Switches of the current output.
    void ImgHPO_Click();
    void ImgLPO_Click();
    void ImgLimitByPass_Click();
    void RefreshLimiterKnobs();

    void ResetOutHighlight();
    // The pictures of the window's start: output 1 lit, the equaliser in,
    // the filters and the limiter switched off.
    void resetPictures();

    // Equaliser bypass: the unit has no such switch, so bypassing sends the
    // flat gain for every band that is not flat, paced by Timer2, and
    // releasing sends the stored gains again. The image never changes.
    void ImgPEQbyPass_Click();

    // Response graph of the current output.
    void RecomputeOutEq();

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
    void bindKnobs();
    void showCopied(int c) override;
    bool validOutput(int o) const { return o >= 0 && o < kOutputs; }

    QToolButton* importButton_ = nullptr;
    LimiterEditor* limiter_ = nullptr;
};

} // namespace qr
