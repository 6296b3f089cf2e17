/*
 * Builds and drives the output panel: a select row of output buttons with an import button, then
 * the equaliser knobs beside the high-pass, low-pass and limiter editors. current_ names the
 * output on show. ImgPEQNum_Click is the path for choosing an output, and RefreshOutputStrip moves
 * the equaliser to band 0 and the filters to that output. Most one-line members forward a handler
 * or control name to the editor that owns the control. Undo and channel copies come back through
 * showChannelForEdit and showCopied.
 */
#include "ui/editors/OutputStripPanel.h"

#include "core/model/ParameterImage.h"
#include "ui/services/Pictures.h"
#include "ui/editors/ChannelCopyBar.h"
#include "ui/editors/ChannelEqualiser.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/EditorGroup.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/LimiterEditor.h"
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

OutputStripPanel::OutputStripPanel(ParamOwner& owner, QWidget* parent)
    : ChannelStripPanel(owner, parent) {
    setObjectName(QStringLiteral("PicPEQ"));
    buildUi();
    // bindKnobs dereferences limiter_, which only buildEditors sets, so it has to follow buildUi.
    bindKnobs();
}

// ---- layout ------------------------------------------------------------------

QWidget* OutputStripPanel::buildSelectRow() {
    QHBoxLayout* row = selectRow(tr("OUTPUT"), QStringLiteral("ImgPEQNum"), tr("Edit output %1"),
                                 ChannelEqualiser::output(),
                                 tr("Equaliser of this output in (lit) or bypassed (dark)"),
                                 ChannelCopy::Side::Output, kOutputs);
    // A click on output button i arrives here as ImgPEQNum_Click(i); the row itself only draws the
    // choice.
    connect(channelButtons_, &SelectButtonRow::clicked, this, &OutputStripPanel::ImgPEQNum_Click);
    QWidget* box = row->parentWidget();
    importButton_ = new QToolButton(box);
    importButton_->setObjectName(QStringLiteral("ImportEq"));
    importButton_->setText(tr("Import EQ…"));
    importButton_->setToolTip(
        tr("Fit the peaking filters of a measurement program's filter file onto this output's bands"));
    // With TabFocus the button is reached with Tab but does not take the keyboard focus when
    // clicked.
    importButton_->setFocusPolicy(Qt::TabFocus);
    row->addWidget(importButton_);
    return box;
}

QWidget* OutputStripPanel::buildEditors() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    row->addWidget(eq_->knobGroup());

    // The same channel callback goes to all three editors, so each of their edits lands on
    // whatever output the panel shows at that moment.
    const auto current = currentChannel();
    hpf_ = new CrossoverFilter(CrossoverFilter::outputHpf(), owner_, current, box);
    lpf_ = new CrossoverFilter(CrossoverFilter::outputLpf(), owner_, current, box);
    limiter_ = new LimiterEditor(owner_, current, box);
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

void OutputStripPanel::bindKnobs() {
    bindEqAndFilterKnobs();
    // Limiter knob n takes focus code kFocusLimit + n, so the four limiter knobs hold codes 9 to
    // 12.
    for (int n = 0; n < LimiterEditor::kKnobs; ++n)
        bindKnob(kFocusLimit + n, limiter_->knob(n), limiter_->binding(n));
}

// ---- controls ----------------------------------------------------------------

PictureButton* OutputStripPanel::ImgPEQNum(int i) const { return channelButtons_->button(i); }
PictureButton* OutputStripPanel::ImgBandO(int i) const { return eq_->bandButtons()->button(i); }
msDial* OutputStripPanel::msDialPEQGain() const { return gainKnob()->dial(); }
msDial* OutputStripPanel::msDialPEQFreq() const { return freqKnob()->dial(); }
msDial* OutputStripPanel::msDialPEQQ() const { return qKnob()->dial(); }
PictureButton* OutputStripPanel::ImgPEQbyPass() const { return eq_->bypassButton(); }
EqGraph* OutputStripPanel::Picture10() const { return eq_->graph(); }
int OutputStripPanel::CurOutBand() const { return eq_->currentBand(); }
PictureButton* OutputStripPanel::ImgHPO() const { return hpf_->switchButton(); }
PictureButton* OutputStripPanel::ImgLPO() const { return lpf_->switchButton(); }
PictureButton* OutputStripPanel::ImgLimitByPass() const { return limiter_->ImgLimitByPass(); }

// ---- selection ---------------------------------------------------------------

void OutputStripPanel::ImgPEQNum_Click(int index) {
    // An index outside 0..kOutputs-1 changes nothing, not even the lit button.
    if (!validOutput(index))
        return;
    channelButtons_->select(index);
    // The same output again keeps its band, knobs and labels.
    if (index != current_) {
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
    // current_ is set here, so a later click on this output is seen as a repeat and keeps its
    // band.
    current_ = o;
    eq_->showBandZero();
    hpf_->ShowFilter(o);
    lpf_->ShowFilter(o);
}

void OutputStripPanel::ImgBandO_Click(int index) { eq_->Band_Click(index); }

// ---- switches ---------------------------------------------------------------------

void OutputStripPanel::ImgHPO_Click() { hpf_->Switch_Click(); }
void OutputStripPanel::ImgLPO_Click() { lpf_->Switch_Click(); }
void OutputStripPanel::ImgLimitByPass_Click() { limiter_->ImgLimitByPass_Click(); }
void OutputStripPanel::RefreshLimiterKnobs() { limiter_->RefreshLimiterKnobs(); }

void OutputStripPanel::ResetOutHighlight() { resetHighlight(); }

void OutputStripPanel::resetPictures() {
    // Index 0 is the button of output 1.
    channelButtons_->select(0);
    ImgLimitByPass()->setPictureOf(Imglpoff);
    ImgPEQbyPass()->setPictureOf(ImgEQON);
    ImgHPO()->setPictureOf(Imghpoff);
    ImgLPO()->setPictureOf(Imglpoff);
}

// ---- equaliser bypass and graph ------------------------------------------------------

void OutputStripPanel::ImgPEQbyPass_Click() { eq_->Bypass_Click(); }
void OutputStripPanel::RecomputeOutEq() { eq_->Recompute(); }

void OutputStripPanel::showChannelForEdit(int c) {
    // An undo on the output already shown leaves the band selected. Any other output goes through
    // the full click path, which refreshes because c differs from current_.
    if (c == current_)
        return;
    channelButtons_->select(c);
    ImgPEQNum_Click(c);
}

void OutputStripPanel::showCopied(int c) {
    // A copy onto an output that is not on show has nothing to redraw here.
    if (c != current_)
        return;
    hpf_->ShowFilter(c);
    lpf_->ShowFilter(c);
    RefreshLimiterKnobs();
    // This shows the band already selected rather than band 0, so the copy does not move the
    // selection.
    eq_->showBand(eq_->currentBand());
    RecomputeOutEq();
}

} // namespace qr
