/*
 * Builds and drives the input channel panel on top of ChannelStripPanel: the row of input buttons,
 * the input equaliser's knobs and graph, the high- and low-pass filters, the gate and the
 * compressor, for one input at a time. Selecting an input moves current_, re-shows each block for
 * it and redraws the graph, flat while its equaliser is bypassed. Undo, redo and channel copies
 * come back through showChannelForEdit and showCopied. The accessors and _Click handlers only
 * forward to the editor objects the panel holds.
 */
#include "ui/editors/InputStripPanel.h"

#include "core/model/ParameterImage.h"
#include "ui/services/Pictures.h"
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

InputStripPanel::InputStripPanel(ParamOwner& owner, QWidget* parent)
    : ChannelStripPanel(owner, parent) {
    setObjectName(QStringLiteral("PicPEQIn"));
    buildUi();
    // bindKnobs comes after buildUi because it reads gate_ and comp_, which stay null until
    // buildEditors creates them.
    bindKnobs();
}

// ---- layout ------------------------------------------------------------------

QWidget* InputStripPanel::buildSelectRow() {
    QHBoxLayout* row = selectRow(tr("INPUT"), QStringLiteral("ImgGEQNum1"), tr("Edit input %1"),
                                 ChannelEqualiser::input(),
                                 tr("Equaliser of this input in (lit) or bypassed (dark)"),
                                 ChannelCopy::Side::Input, kInputs);
    // Input 1 starts lit; clicks reach ImgGEQNum1_Click with the pressed index.
    channelButtons_->select(0);
    connect(channelButtons_, &SelectButtonRow::clicked, this, &InputStripPanel::ImgGEQNum1_Click);
    // The row layout is handed back through the widget that carries it.
    return row->parentWidget();
}

QWidget* InputStripPanel::buildEditors() {
    auto* box = new QWidget(this);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);

    // Every block starts on the input selected when the editors are built.
    const auto current = currentChannel();
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    // Stretch 3:2:2 gives the equaliser knobs three sevenths of the first row; in the second row
    // the compressor gets three times the gate's width.
    first->addWidget(eq_->knobGroup(), 3);
    hpf_ = new CrossoverFilter(CrossoverFilter::inputHpf(), owner_, current, box);
    lpf_ = new CrossoverFilter(CrossoverFilter::inputLpf(), owner_, current, box);
    first->addWidget(hpf_, 2);
    first->addWidget(lpf_, 2);
    rows->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    gate_ = new DynamicsEditor(DynamicsEditor::gate(), owner_, current, box);
    comp_ = new DynamicsEditor(DynamicsEditor::compressor(), owner_, current, box);
    second->addWidget(gate_, 2);
    second->addWidget(comp_, 6);
    rows->addLayout(second);
    return box;
}

void InputStripPanel::bindKnobs() {
    bindEqAndFilterKnobs();
    // Only the gate's first two knobs take focus codes, 7 and 8. Compressor knob n gets 9 + n
    // (knob 5 gets 14), for as many knobs as the compressor has.
    bindKnob(kFocusGateThres, gate_->knob(0), gate_->binding(0));
    bindKnob(kFocusGateHold, gate_->knob(1), gate_->binding(1));
    for (int n = 0; n < comp_->knobCount(); ++n)
        bindKnob(kFocusComp + n, comp_->knob(n), comp_->binding(n));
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
    // Indexes outside 0 to kInputs-1 are ignored.
    if (!validInput(index))
        return;
    // The same input again keeps its band, knobs and labels, and its
    // button is not lit again.
    if (index != current_) {
        RefreshInputStrip(index);
        // RefreshInputStrip leaves the compressor alone, so its knobs are refreshed here.
        RefreshCompKnobs();
    }
    // These steps run for the same input too: the highlight is reset, the panel shown, the graph
    // redrawn and keyboard focus taken.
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
    // The button and current_ change together. The equaliser goes back to band zero, the gate
    // refreshes and both filters show input i.
    current_ = i;
    eq_->showBandZero();
    gate_->Refresh();
    hpf_->ShowFilter(i);
    lpf_->ShowFilter(i);
}

void InputStripPanel::ImgBandI_Click(int index) { eq_->Band_Click(index); }

// ---- switches and graph ---------------------------------------------------------

void InputStripPanel::ImgGEQbyPass_Click() { eq_->Bypass_Click(); }
void InputStripPanel::ImgHPI_Click() { hpf_->Switch_Click(); }
void InputStripPanel::ImgLPI_Click() { lpf_->Switch_Click(); }
void InputStripPanel::ImgGateIn_Click() { gate_->Switch_Click(); }
void InputStripPanel::ImgCompByPass_Click() { comp_->Switch_Click(); }
void InputStripPanel::RefreshCompKnobs() { comp_->Refresh(); }
void InputStripPanel::ResetInHighlight() { resetHighlight(); }

void InputStripPanel::resetPictures() {
    channelButtons_->select(0);
    // Only pictures change here: current_ and the knobs keep their input.
    bandButtons()->select(0);
    ImgCompByPass()->setPictureOf(Imglpoff);
    ImgGEQbyPass()->setPictureOf(ImgEQON);
}
void InputStripPanel::drawShownInput() {
    // Draws the same way a click on the shown input does, without re-lighting, resetting the
    // highlight or taking focus.
    eq_->showBypassOf(current_);
    if (eq_->bypassed(current_))
        RecomputeInEqFlat();
    else
        RecomputeInEq();
}

void InputStripPanel::RecomputeInEq() { eq_->Recompute(); }
void InputStripPanel::RecomputeInEqFlat() { eq_->RecomputeFlat(); }

void InputStripPanel::showChannelForEdit(int c) {
    // Nothing happens when c is already shown. Otherwise the button is lit and the full selection
    // runs, which then sees a new index and refreshes every block.
    if (c == current_)
        return;
    channelButtons_->select(c);
    ImgGEQNum1_Click(c);
}

void InputStripPanel::showCopied(int c) {
    // A copy into another input is drawn when that input is next selected, since selecting
    // refreshes every block.
    if (c != current_)
        return;
    gate_->Refresh();
    comp_->Refresh();
    hpf_->ShowFilter(c);
    lpf_->ShowFilter(c);
    // Unlike a selection, the current band stays selected and its knobs reload.
    eq_->showBand(eq_->currentBand());
    if (eq_->bypassed(c))
        RecomputeInEqFlat();
    else
        RecomputeInEq();
}

} // namespace qr
