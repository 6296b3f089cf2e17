#include "ui/editors/OutputStripPanel.h"

#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "ui/app/Pictures.h"
#include "ui/editors/ChannelCopyBar.h"
#include "ui/editors/ChannelEqualiser.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/EditorGroup.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/LimiterEditor.h"
#include "ui/editors/PanelLook.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/widgets/EqGraph.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace qr {

using namespace pictures;

OutputStripPanel::OutputStripPanel(ParameterImage& image, EqBypass& bypass, LinkSession& session,
                                   QWidget* parent)
    : QWidget(parent), image_(image), bypass_(bypass), session_(session) {
    setObjectName(QStringLiteral("PicPEQ"));
    buildUi();
    connectFocus();
}

OutputStripPanel::~OutputStripPanel() {
    // A knob losing its focus while the children go must not call back here.
    for (LabelledKnob* k : allKnobs())
        k->dial()->disconnect(this);
}

// ---- layout ------------------------------------------------------------------

void OutputStripPanel::buildUi() {
    applyChannelPanelLook(this);

    // Built top to bottom, left to right: the tab order follows.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addWidget(buildOutputRow());
    column->addWidget(eq_->graph(), 1);
    column->addWidget(buildBandRow());
    column->addWidget(buildEditorRow());
}

QWidget* OutputStripPanel::buildOutputRow() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(rowCaption(tr("OUTPUT"), box));
    imgPEQNum_ = new SelectButtonRow(ImgNumon, ImgNumoff, QStringLiteral("ImgPEQNum"), box);
    for (int i = 0; i < imgPEQNum_->count(); ++i)
        imgPEQNum_->button(i)->setToolTip(tr("Edit output %1").arg(i + 1));
    connect(imgPEQNum_, &SelectButtonRow::clicked, this, &OutputStripPanel::ImgPEQNum_Click);
    row->addWidget(imgPEQNum_);
    row->addStretch();

    // The equaliser's controls follow the output buttons in reading order.
    eq_ = new ChannelEqualiser(ChannelEqualiser::output(), image_, bypass_, session_,
                               [this] { return curOutput_; }, this);
    eq_->bypassButton()->setToolTip(tr("Equaliser of this output in (lit) or bypassed (dark)"));
    row->addWidget(eq_->bypassButton());
    copyBar_ = new ChannelCopyBar(ChannelCopy::Side::Output, kOutputs, image_, bypass_, session_,
                                  [this] { return curOutput_; }, [this](int c) { showCopied(c); }, box);
    row->addWidget(copyBar_);
    importButton_ = new QToolButton(box);
    importButton_->setObjectName(QStringLiteral("ImportEq"));
    importButton_->setText(tr("Import EQ…"));
    importButton_->setToolTip(
        tr("Fit the peaking filters of a measurement program's filter file onto this output's bands"));
    importButton_->setFocusPolicy(Qt::TabFocus);
    row->addWidget(importButton_);
    return box;
}

QWidget* OutputStripPanel::buildBandRow() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(rowCaption(tr("BAND"), box));
    row->addWidget(eq_->bandButtons());
    row->addStretch();
    return box;
}

QWidget* OutputStripPanel::buildEditorRow() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    row->addWidget(eq_->knobGroup());

    const auto current = [this] { return curOutput_; };
    hpf_ = new CrossoverFilter(CrossoverFilter::outputHpf(), image_, session_, current, box);
    lpf_ = new CrossoverFilter(CrossoverFilter::outputLpf(), image_, session_, current, box);
    limiter_ = new LimiterEditor(image_, session_, current, box);
    row->addWidget(hpf_);
    row->addWidget(lpf_);
    row->addWidget(limiter_);
    // Wider windows give the space to the groups, in proportion to their knobs.
    row->setStretch(0, 3);
    row->setStretch(1, 2);
    row->setStretch(2, 2);
    row->setStretch(3, 4);
    return box;
}

void OutputStripPanel::connectFocus() {
    const auto onFocus = [this](LabelledKnob* knob, void (OutputStripPanel::*handler)()) {
        connect(knob->dial(), &msDial::GotFocus, this, handler);
    };
    onFocus(gainKnob(), &OutputStripPanel::msDialPEQGain_GotFocus);
    onFocus(freqKnob(), &OutputStripPanel::msDialPEQFreq_GotFocus);
    onFocus(qKnob(), &OutputStripPanel::msDialPEQQ_GotFocus);
    onFocus(hpf_->freqKnob(), &OutputStripPanel::msDialHPFFreqO_GotFocus);
    onFocus(hpf_->gainKnob(), &OutputStripPanel::msDialHPFGainO_GotFocus);
    onFocus(lpf_->freqKnob(), &OutputStripPanel::msDialLPFFreqO_GotFocus);
    onFocus(lpf_->gainKnob(), &OutputStripPanel::msDialLPFGainO_GotFocus);
    for (int n = 0; n < LimiterEditor::kKnobs; ++n)
        connect(limiter_->knob(n)->dial(), &msDial::GotFocus, this,
                [this, n] { msDial_Limit_GotFocus(n); });
}

// ---- controls ----------------------------------------------------------------

PictureButton* OutputStripPanel::ImgPEQNum(int i) const { return imgPEQNum_->button(i); }
PictureButton* OutputStripPanel::ImgBandO(int i) const { return eq_->bandButtons()->button(i); }
SelectButtonRow* OutputStripPanel::bandButtons() const { return eq_->bandButtons(); }
LabelledKnob* OutputStripPanel::gainKnob() const { return eq_->gainKnob(); }
LabelledKnob* OutputStripPanel::freqKnob() const { return eq_->freqKnob(); }
LabelledKnob* OutputStripPanel::qKnob() const { return eq_->qKnob(); }
msDial* OutputStripPanel::msDialPEQGain() const { return gainKnob()->dial(); }
msDial* OutputStripPanel::msDialPEQFreq() const { return freqKnob()->dial(); }
msDial* OutputStripPanel::msDialPEQQ() const { return qKnob()->dial(); }
PictureButton* OutputStripPanel::ImgPEQbyPass() const { return eq_->bypassButton(); }
EqGraph* OutputStripPanel::Picture10() const { return eq_->graph(); }
int OutputStripPanel::CurOutBand() const { return eq_->currentBand(); }
const curves::EqCurve& OutputStripPanel::curve() const { return eq_->curve(); }
PictureButton* OutputStripPanel::ImgHPO() const { return hpf_->switchButton(); }
PictureButton* OutputStripPanel::ImgLPO() const { return lpf_->switchButton(); }
PictureButton* OutputStripPanel::ImgLimitByPass() const { return limiter_->ImgLimitByPass(); }

// ---- selection ---------------------------------------------------------------

void OutputStripPanel::ImgPEQNum_Click(int index) {
    if (!validOutput(index))
        return;
    imgPEQNum_->select(index);
    // The same output again keeps its band, knobs and labels.
    if (index != curOutput_) {
        RefreshOutputStrip(index);
        RefreshLimiterKnobs();
    }
    eq_->showBypassOf(index);
    ResetOutHighlight();
    setVisible(true);
    setFocus();
    // Drawn from the stored gains even while this output is bypassed.
    RecomputeOutEq();
}

void OutputStripPanel::RefreshOutputStrip(int o) {
    if (!validOutput(o))
        return;
    curOutput_ = o;
    eq_->showBandZero();
    hpf_->ShowFilter(o);
    lpf_->ShowFilter(o);
}

void OutputStripPanel::ImgBandO_Click(int index) { eq_->Band_Click(index); }

// ---- equaliser band knobs ------------------------------------------------------

void OutputStripPanel::msDialPEQFreq_DialChange(int nValue) { eq_->Freq_DialChange(nValue); }
void OutputStripPanel::msDialPEQGain_DialChange(int nValue) { eq_->Gain_DialChange(nValue); }
void OutputStripPanel::msDialPEQQ_DialChange(int nValue) { eq_->Q_DialChange(nValue); }

// ---- crossover filters and limiter ------------------------------------------------

void OutputStripPanel::ImgHPO_Click() { hpf_->Switch_Click(); }
void OutputStripPanel::ImgLPO_Click() { lpf_->Switch_Click(); }
void OutputStripPanel::msDialHPFFreqO_DialChange(int nValue) { hpf_->Freq_DialChange(nValue); }
void OutputStripPanel::msDialHPFGainO_DialChange(int nValue) { hpf_->Gain_DialChange(nValue); }
void OutputStripPanel::msDialLPFFreqO_DialChange(int nValue) { lpf_->Freq_DialChange(nValue); }
void OutputStripPanel::msDialLPFGainO_DialChange(int nValue) { lpf_->Gain_DialChange(nValue); }

void OutputStripPanel::ImgLimitByPass_Click() { limiter_->ImgLimitByPass_Click(); }
void OutputStripPanel::msDial_Limit_DialChange(int index, int nValue) {
    limiter_->msDial_Limit_DialChange(index, nValue);
}
void OutputStripPanel::RefreshLimiterKnobs() { limiter_->RefreshLimiterKnobs(); }

// ---- focus highlight ---------------------------------------------------------------

std::array<LabelledKnob*, 11> OutputStripPanel::allKnobs() const {
    return {gainKnob(),
            freqKnob(),
            qKnob(),
            hpf_->freqKnob(),
            hpf_->gainKnob(),
            lpf_->freqKnob(),
            lpf_->gainKnob(),
            limiter_->knob(0),
            limiter_->knob(1),
            limiter_->knob(2),
            limiter_->knob(3)};
}

void OutputStripPanel::ResetOutHighlight() {
    for (LabelledKnob* k : allKnobs())
        k->setHighlighted(false);
    outFocusCode_ = kNoFocus;
}

void OutputStripPanel::focusKnob(LabelledKnob* knob, int code) {
    ResetOutHighlight();
    knob->setHighlighted(true);
    outFocusCode_ = code;
}

void OutputStripPanel::msDialPEQGain_GotFocus() { focusKnob(gainKnob(), kFocusGain); }
void OutputStripPanel::msDialPEQFreq_GotFocus() { focusKnob(freqKnob(), kFocusFreq); }
void OutputStripPanel::msDialPEQQ_GotFocus() { focusKnob(qKnob(), kFocusQ); }
void OutputStripPanel::msDialHPFFreqO_GotFocus() { focusKnob(hpf_->freqKnob(), kFocusHpfFreq); }
void OutputStripPanel::msDialHPFGainO_GotFocus() { focusKnob(hpf_->gainKnob(), kFocusHpfGain); }
void OutputStripPanel::msDialLPFFreqO_GotFocus() { focusKnob(lpf_->freqKnob(), kFocusLpfFreq); }
void OutputStripPanel::msDialLPFGainO_GotFocus() { focusKnob(lpf_->gainKnob(), kFocusLpfGain); }

void OutputStripPanel::msDial_Limit_GotFocus(int index) {
    if (LabelledKnob* k = limiter_->knob(index))
        focusKnob(k, kFocusLimit + index);
}

// ---- equaliser bypass and graph ------------------------------------------------------

void OutputStripPanel::ImgPEQbyPass_Click() { eq_->Bypass_Click(); }
void OutputStripPanel::OutEqBypassStep(int start, bool restore) { eq_->BypassStep(curOutput_, start, restore); }
void OutputStripPanel::RecomputeOutEq() { eq_->Recompute(); }
void OutputStripPanel::RecomputeOutEqFlat() { eq_->RecomputeFlat(); }
void OutputStripPanel::StoreOutSection(int band) { eq_->StoreSection(band); }

void OutputStripPanel::showChannelForEdit(int c) {
    if (c == curOutput_)
        return;
    imgPEQNum_->select(c);
    ImgPEQNum_Click(c);
}

void OutputStripPanel::showCopied(int c) {
    if (c != curOutput_)
        return;
    hpf_->ShowFilter(c);
    lpf_->ShowFilter(c);
    RefreshLimiterKnobs();
    eq_->showBand(eq_->currentBand());
    RecomputeOutEq();
}

} // namespace qr
