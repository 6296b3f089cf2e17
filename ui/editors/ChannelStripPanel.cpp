/*
 * Builds the column shared by the input and output channel panels and routes knob turns and focus
 * by the dial's object name. buildUi stacks the subclass's channel row, the equaliser's graph, the
 * band row and the subclass's editors, and the channel row is what creates the equaliser through
 * selectRow. bindKnob records each knob that can take the highlight in knobs_. DialChange and
 * GotFocus look a knob up there by name: the first passes the turn to the owner through the knob's
 * binding, and the second moves the single highlight. focused_ points into knobs_, so every
 * bindKnob call must come before any knob gains focus, because a push_back that reallocates the
 * vector would leave the pointer dangling.
 */
#include "ui/editors/ChannelStripPanel.h"

#include "ui/services/Pictures.h"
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

ChannelStripPanel::ChannelStripPanel(ParamOwner& owner, QWidget* parent)
    : QWidget(parent), image_(owner.image()), owner_(owner) {}

ChannelStripPanel::~ChannelStripPanel() {
    // A knob losing its focus while the children go must not call back here.
    for (const KnobBinding& k : knobs_)
        k.knob->dial()->disconnect(this);
}

// ---- layout ------------------------------------------------------------------

void ChannelStripPanel::buildUi() {
    applyChannelPanelLook(this);

    // Built top to bottom, left to right: the tab order follows.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addWidget(buildSelectRow());
    // eq_ is created inside buildSelectRow through selectRow, so this line depends on the one
    // before it having run. Stretch factor 1 gives the graph any spare height.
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
    // The buttons are named namePrefix0, namePrefix1 and so on, one per channel.
    channelButtons_ = new SelectButtonRow(ImgNumon, ImgNumoff, namePrefix, box);
    // Named by their channel: the digits alone repeat on the band buttons.
    buttonName_ = side == ChannelCopy::Side::Input ? tr("IN %1") : tr("OUT %1");
    buttonTip_ = buttonTip;
    row->addWidget(channelButtons_);

    // The equaliser's controls follow the channel buttons in reading order.
    eq_ = new ChannelEqualiser(std::move(eq), owner_, currentChannel(), this);
    eq_->bypassButton()->setToolTip(bypassTip);
    row->addWidget(eq_->bypassButton());
    copyBar_ = new ChannelCopyBar(side, channels, owner_, currentChannel(),
                                  [this](int c) { showCopied(c); }, box);
    // The bar takes the rest of the row: its report appears there.
    row->addWidget(copyBar_, 1);
    // The equaliser made its band knobs before the bar existed: put "Copy
    // to…" back at the end of this row in the tab order.
    QWidget::setTabOrder(eq_->bypassButton(), copyBar_->copyButton());
    // This fills every channel button with its bare number. It must come after copyBar_ exists
    // because setChannelNames forwards the names to the bar.
    setChannelNames({});
    return row;
}

void ChannelStripPanel::setChannelNames(const QStringList& names) {
    for (int i = 0; i < channelButtons_->count(); ++i) {
        // value(i) gives an empty string past the end of the list. For example, with names {"Sub
        // L"}, button 0 gets "1 Sub L" and button 1 gets just "2".
        const QString name = names.value(i).trimmed();
        // The name after the number: "OUT 3 Sub L", "Edit output 3 Sub L".
        const QString number = name.isEmpty() ? QString::number(i + 1)
                                              : QString::number(i + 1) + QLatin1Char(' ') + name;
        channelButtons_->button(i)->setToolTip(buttonTip_.arg(number));
        channelButtons_->button(i)->setAccessibleName(buttonName_.arg(number));
    }
    copyBar_->setChannelNames(names);
}

QWidget* ChannelStripPanel::buildBandRow() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(rowCaption(tr("BAND"), box));
    row->addWidget(eq_->bandButtons());
    // The stretch keeps the band buttons packed to the left.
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

void ChannelStripPanel::bindKnob(int code, LabelledKnob* knob, const ParamOwner::Binding* binding) {
    // The knob's code and binding are kept so that a lookup by dial name can find both.
    knobs_.push_back({code, knob, binding});
    connect(knob->dial(), &msDial::GotFocus, this,
            [this, name = knob->dial()->objectName()] { GotFocus(name); });
}

void ChannelStripPanel::bindEqAndFilterKnobs() {
    bindKnob(kFocusGain, gainKnob(), &eq_->gainBinding());
    bindKnob(kFocusFreq, freqKnob(), &eq_->freqBinding());
    bindKnob(kFocusQ, qKnob(), &eq_->qBinding());
    // This needs the subclass to have created hpf_ and lpf_ before the call.
    bindKnob(kFocusHpfFreq, hpf_->freqKnob(), &hpf_->freqBinding());
    bindKnob(kFocusHpfGain, hpf_->gainKnob(), &hpf_->gainBinding());
    bindKnob(kFocusLpfFreq, lpf_->freqKnob(), &lpf_->freqBinding());
    bindKnob(kFocusLpfGain, lpf_->gainKnob(), &lpf_->gainBinding());
}

const ChannelStripPanel::KnobBinding* ChannelStripPanel::knobBinding(QStringView dialName) const {
    // This is a linear search, and when names are duplicated the first knob bound wins.
    for (const KnobBinding& k : knobs_) {
        if (k.knob->dial()->objectName() == dialName)
            return &k;
    }
    return nullptr;
}

LabelledKnob* ChannelStripPanel::knobOfFocusCode(int code) const {
    // Returns the first knob bound with this code, or nullptr when no knob has it.
    for (const KnobBinding& k : knobs_) {
        if (k.code == code)
            return k.knob;
    }
    return nullptr;
}

void ChannelStripPanel::DialChange(QStringView dialName, int nValue) {
    // A name that no bound knob has is ignored, so nothing is sent.
    if (const KnobBinding* k = knobBinding(dialName))
        owner_.turn(*k->binding, nValue);
}

void ChannelStripPanel::GotFocus(QStringView dialName) {
    if (const KnobBinding* k = knobBinding(dialName))
        focusKnob(*k);
}

void ChannelStripPanel::resetHighlight() {
    for (const KnobBinding& k : knobs_)
        k.knob->setHighlighted(false);
    // After this, focusCode() reports kNoFocus.
    focused_ = nullptr;
}

void ChannelStripPanel::focusKnob(const KnobBinding& knob) {
    // Clearing every highlight first keeps at most one knob lit.
    resetHighlight();
    knob.knob->setHighlighted(true);
    focused_ = &knob;
}

} // namespace qr
