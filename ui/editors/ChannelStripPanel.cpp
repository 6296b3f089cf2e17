#include "ui/editors/ChannelStripPanel.h"

#include "ui/app/Pictures.h"
#include "ui/editors/ChannelCopyBar.h"
#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/PanelLook.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/widgets/EqGraph.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qr {

using namespace pictures;

ChannelStripPanel::ChannelStripPanel(ParameterImage& image, EqBypass& bypass, LinkSession& session,
                                     QWidget* parent)
    : QWidget(parent), image_(image), bypass_(bypass), session_(session) {}

ChannelStripPanel::~ChannelStripPanel() {
    // A knob losing its focus while the children go must not call back here.
    for (LabelledKnob* k : watched_)
        k->dial()->disconnect(this);
}

// ---- layout ------------------------------------------------------------------

void ChannelStripPanel::buildUi() {
    applyChannelPanelLook(this);

    // Built top to bottom, left to right: the tab order follows.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addWidget(buildSelectRow());
    column->addWidget(eq_->graph(), 1);
    column->addWidget(buildBandRow());
    column->addWidget(buildEditors());
}

QHBoxLayout* ChannelStripPanel::selectRow(const QString& caption, const QString& namePrefix,
                                          const QString& buttonTip, ChannelEqualiser::Definition eq,
                                          const QString& bypassTip, ChannelCopy::Side side,
                                          int channels) {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(rowCaption(caption, box));
    channelButtons_ = new SelectButtonRow(ImgNumon, ImgNumoff, namePrefix, box);
    for (int i = 0; i < channelButtons_->count(); ++i)
        channelButtons_->button(i)->setToolTip(buttonTip.arg(i + 1));
    row->addWidget(channelButtons_);
    row->addStretch();

    // The equaliser's controls follow the channel buttons in reading order.
    eq_ = new ChannelEqualiser(std::move(eq), image_, bypass_, session_, currentChannel(), this);
    eq_->bypassButton()->setToolTip(bypassTip);
    row->addWidget(eq_->bypassButton());
    copyBar_ = new ChannelCopyBar(side, channels, image_, bypass_, session_, currentChannel(),
                                  [this](int c) { showCopied(c); }, box);
    row->addWidget(copyBar_);
    // The equaliser made its band knobs before the bar existed: put "Copy
    // to…" back at the end of this row in the tab order.
    QWidget::setTabOrder(eq_->bypassButton(), copyBar_->copyButton());
    QWidget::setTabOrder(copyBar_->copyButton(), copyBar_->cancelButton());
    return row;
}

QWidget* ChannelStripPanel::buildBandRow() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(rowCaption(tr("BAND"), box));
    row->addWidget(eq_->bandButtons());
    row->addStretch();
    return box;
}

// ---- controls ----------------------------------------------------------------

SelectButtonRow* ChannelStripPanel::bandButtons() const { return eq_->bandButtons(); }
LabelledKnob* ChannelStripPanel::gainKnob() const { return eq_->gainKnob(); }
LabelledKnob* ChannelStripPanel::freqKnob() const { return eq_->freqKnob(); }
LabelledKnob* ChannelStripPanel::qKnob() const { return eq_->qKnob(); }
const curves::EqCurve& ChannelStripPanel::curve() const { return eq_->curve(); }

// ---- focus highlight ---------------------------------------------------------------

void ChannelStripPanel::watchFocus(LabelledKnob* knob, std::function<void()> gotFocus) {
    watched_.push_back(knob);
    connect(knob->dial(), &msDial::GotFocus, this, std::move(gotFocus));
}

void ChannelStripPanel::watchEqAndFilterFocus() {
    const auto watch = [this](LabelledKnob* knob, int code) {
        watchFocus(knob, [this, knob, code] { focusKnob(knob, code); });
    };
    watch(gainKnob(), kFocusGain);
    watch(freqKnob(), kFocusFreq);
    watch(qKnob(), kFocusQ);
    watch(hpf_->freqKnob(), kFocusHpfFreq);
    watch(hpf_->gainKnob(), kFocusHpfGain);
    watch(lpf_->freqKnob(), kFocusLpfFreq);
    watch(lpf_->gainKnob(), kFocusLpfGain);
}

void ChannelStripPanel::resetHighlight() {
    for (LabelledKnob* k : watched_)
        k->setHighlighted(false);
    focusCode_ = kNoFocus;
}

void ChannelStripPanel::focusKnob(LabelledKnob* knob, int code) {
    resetHighlight();
    knob->setHighlighted(true);
    focusCode_ = code;
}

} // namespace qr
