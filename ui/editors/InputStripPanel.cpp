#include "ui/editors/InputStripPanel.h"

#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "ui/app/Pictures.h"
#include "ui/editors/ChannelCopyBar.h"
#include "ui/editors/ChannelEqualiser.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/DynamicsEditor.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/widgets/EqGraph.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qr {

using namespace pictures;

InputStripPanel::InputStripPanel(ParameterImage& image, EqBypass& bypass, LinkSession& session,
                                 QWidget* parent)
    : ChannelStripPanel(image, bypass, session, parent) {
    setObjectName(QStringLiteral("PicPEQIn"));
    buildUi();
    connectFocus();
}

// ---- layout ------------------------------------------------------------------

QWidget* InputStripPanel::buildSelectRow() {
    QHBoxLayout* row = selectRow(tr("INPUT"), QStringLiteral("ImgGEQNum1"), tr("Edit input %1"),
                                 ChannelEqualiser::input(),
                                 tr("Equaliser of this input in (lit) or bypassed (dark)"),
                                 ChannelCopy::Side::Input, kInputs);
    channelButtons_->select(0);
    connect(channelButtons_, &SelectButtonRow::clicked, this, &InputStripPanel::ImgGEQNum1_Click);
    return row->parentWidget();
}

QWidget* InputStripPanel::buildEditors() {
    auto* box = new QWidget(this);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);

    const auto current = currentChannel();
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    first->addWidget(eq_->knobGroup(), 3);
    hpf_ = new CrossoverFilter(CrossoverFilter::inputHpf(), image_, session_, current, box);
    lpf_ = new CrossoverFilter(CrossoverFilter::inputLpf(), image_, session_, current, box);
    first->addWidget(hpf_, 2);
    first->addWidget(lpf_, 2);
    rows->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    gate_ = new DynamicsEditor(DynamicsEditor::gate(), image_, session_, current, box);
    comp_ = new DynamicsEditor(DynamicsEditor::compressor(), image_, session_, current, box);
    second->addWidget(gate_, 2);
    second->addWidget(comp_, 6);
    rows->addLayout(second);
    return box;
}

void InputStripPanel::connectFocus() {
    // Watched in the order of their codes: knobOfFocusCode() relies on it.
    watchEqAndFilterFocus();
    watchFocus(gate_->knob(0), [this] { msDialGateThresI_GotFocus(); });
    watchFocus(gate_->knob(1), [this] { msDialGateHoldI_GotFocus(); });
    for (int n = 0; n < comp_->knobCount(); ++n)
        watchFocus(comp_->knob(n), [this, n] { msDial_Comp_GotFocus(n); });
}

// ---- controls ----------------------------------------------------------------

PictureButton* InputStripPanel::ImgGEQNum1(int i) const { return channelButtons_->button(i); }
PictureButton* InputStripPanel::ImgBandI(int i) const { return eq_->bandButtons()->button(i); }
msDial* InputStripPanel::msDialPEQGainI() const { return gainKnob()->dial(); }
msDial* InputStripPanel::msDialPEQFreqI() const { return freqKnob()->dial(); }
msDial* InputStripPanel::msDialPEQQI() const { return qKnob()->dial(); }
PictureButton* InputStripPanel::ImgGEQbyPass() const { return eq_->bypassButton(); }
EqGraph* InputStripPanel::Picture11() const { return eq_->graph(); }
PictureButton* InputStripPanel::ImgHPI() const { return hpf_->switchButton(); }
PictureButton* InputStripPanel::ImgLPI() const { return lpf_->switchButton(); }
PictureButton* InputStripPanel::ImgGateIn() const { return gate_->switchButton(); }
PictureButton* InputStripPanel::ImgCompByPass() const { return comp_->switchButton(); }
int InputStripPanel::CurInBand() const { return eq_->currentBand(); }

// ---- selection ---------------------------------------------------------------

void InputStripPanel::ImgGEQNum1_Click(int index) {
    if (!validInput(index))
        return;
    // The same input again keeps its band, knobs and labels, and its
    // button is not lit again.
    if (index != current_) {
        RefreshInputStrip(index);
        RefreshCompKnobs();
    }
    ResetInHighlight();
    setVisible(true);
    // Unlike the output panel, a bypassed input is drawn flat.
    eq_->showBypassOf(current_);
    if (eq_->bypassed(current_))
        RecomputeInEqFlat();
    else
        RecomputeInEq();
    setFocus();
}

void InputStripPanel::RefreshInputStrip(int i) {
    if (!validInput(i))
        return;
    channelButtons_->select(i);
    current_ = i;
    eq_->showBandZero();
    gate_->Refresh();
    hpf_->ShowFilter(i);
    lpf_->ShowFilter(i);
}

void InputStripPanel::ImgBandI_Click(int index) { eq_->Band_Click(index); }

// ---- equaliser -------------------------------------------------------------------

void InputStripPanel::msDialPEQFreqI_DialChange(int nValue) { eq_->Freq_DialChange(nValue); }
void InputStripPanel::msDialPEQGainI_DialChange(int nValue) { eq_->Gain_DialChange(nValue); }
void InputStripPanel::msDialPEQQI_DialChange(int nValue) { eq_->Q_DialChange(nValue); }
void InputStripPanel::ImgGEQbyPass_Click() { eq_->Bypass_Click(); }
void InputStripPanel::InEqBypassStep(int start, bool restore) { eq_->BypassStep(current_, start, restore); }
void InputStripPanel::RecomputeInEq() { eq_->Recompute(); }
void InputStripPanel::RecomputeInEqFlat() { eq_->RecomputeFlat(); }
void InputStripPanel::StoreInSection(int band) { eq_->StoreSection(band); }

// ---- crossover filters, gate and compressor -------------------------------------

void InputStripPanel::ImgHPI_Click() { hpf_->Switch_Click(); }
void InputStripPanel::ImgLPI_Click() { lpf_->Switch_Click(); }
void InputStripPanel::msDialHPFFreqI_DialChange(int nValue) { hpf_->Freq_DialChange(nValue); }
void InputStripPanel::msDialHPFGainI_DialChange(int nValue) { hpf_->Gain_DialChange(nValue); }
void InputStripPanel::msDialLPFFreqI_DialChange(int nValue) { lpf_->Freq_DialChange(nValue); }
void InputStripPanel::msDialLPFGainI_DialChange(int nValue) { lpf_->Gain_DialChange(nValue); }

void InputStripPanel::ImgGateIn_Click() { gate_->Switch_Click(); }
void InputStripPanel::msDialGateTHRESI_DialChange(int nValue) { gate_->Knob_DialChange(0, nValue); }
void InputStripPanel::msDialGateHoldI_DialChange(int nValue) { gate_->Knob_DialChange(1, nValue); }
void InputStripPanel::ImgCompByPass_Click() { comp_->Switch_Click(); }
void InputStripPanel::msDial_Comp_DialChange(int index, int nValue) {
    comp_->Knob_DialChange(index, nValue);
}
void InputStripPanel::RefreshCompKnobs() { comp_->Refresh(); }

// ---- focus highlight ---------------------------------------------------------------

LabelledKnob* InputStripPanel::knobOfFocusCode(int code) const {
    // The knobs are watched in the order of their codes.
    const auto& knobs = watchedKnobs();
    return code >= 0 && code < static_cast<int>(knobs.size()) ? knobs[static_cast<std::size_t>(code)]
                                                             : nullptr;
}

void InputStripPanel::DialChangeOfFocusCode(int code) {
    LabelledKnob* k = knobOfFocusCode(code);
    if (!k)
        return;
    const int v = k->dial()->Value();
    switch (code) {
    case kFocusGain: msDialPEQGainI_DialChange(v); break;
    case kFocusFreq: msDialPEQFreqI_DialChange(v); break;
    case kFocusQ: msDialPEQQI_DialChange(v); break;
    case kFocusHpfFreq: msDialHPFFreqI_DialChange(v); break;
    case kFocusHpfGain: msDialHPFGainI_DialChange(v); break;
    case kFocusLpfFreq: msDialLPFFreqI_DialChange(v); break;
    case kFocusLpfGain: msDialLPFGainI_DialChange(v); break;
    case kFocusGateThres: msDialGateTHRESI_DialChange(v); break;
    case kFocusGateHold: msDialGateHoldI_DialChange(v); break;
    default: msDial_Comp_DialChange(code - kFocusComp, v); break;
    }
}

void InputStripPanel::ResetInHighlight() { resetHighlight(); }

void InputStripPanel::msDialPEQGainI_GotFocus() { focusKnob(gainKnob(), kFocusGain); }
void InputStripPanel::msDialPEQFreqI_GotFocus() { focusKnob(freqKnob(), kFocusFreq); }
void InputStripPanel::msDialPEQQI_GotFocus() { focusKnob(qKnob(), kFocusQ); }
void InputStripPanel::msDialHPFFreqI_GotFocus() { focusKnob(hpf_->freqKnob(), kFocusHpfFreq); }
void InputStripPanel::msDialHPFGainI_GotFocus() { focusKnob(hpf_->gainKnob(), kFocusHpfGain); }
void InputStripPanel::msDialLPFFreqI_GotFocus() { focusKnob(lpf_->freqKnob(), kFocusLpfFreq); }
void InputStripPanel::msDialLPFGainI_GotFocus() { focusKnob(lpf_->gainKnob(), kFocusLpfGain); }
void InputStripPanel::msDialGateThresI_GotFocus() { focusKnob(gate_->knob(0), kFocusGateThres); }
void InputStripPanel::msDialGateHoldI_GotFocus() { focusKnob(gate_->knob(1), kFocusGateHold); }

void InputStripPanel::msDial_Comp_GotFocus(int index) {
    if (LabelledKnob* k = comp_->knob(index))
        focusKnob(k, kFocusComp + index);
}

void InputStripPanel::showChannelForEdit(int c) {
    if (c == current_)
        return;
    channelButtons_->select(c);
    ImgGEQNum1_Click(c);
}

void InputStripPanel::showCopied(int c) {
    if (c != current_)
        return;
    gate_->Refresh();
    comp_->Refresh();
    hpf_->ShowFilter(c);
    lpf_->ShowFilter(c);
    eq_->showBand(eq_->currentBand());
    if (eq_->bypassed(c))
        RecomputeInEqFlat();
    else
        RecomputeInEq();
}

} // namespace qr
