/*
 * Defines the gate and compressor blocks and the editor that builds one labelled knob per Knob
 * entry beside a bypass switch. For each entry, the constructor loop creates the knob's reader,
 * its turn and step handlers and its owner binding, so knobs_[n] and bindings_[n] always match
 * def_.knobs[n]. Turns and step edits are dropped while the shown channel is outside the bypass
 * command's range. Refresh reads the image for that channel and sends nothing.
 */
#include "ui/editors/DynamicsEditor.h"

#include "core/model/ParameterImage.h"
#include "ui/services/Pictures.h"
#include "ui/editors/BypassSwitch.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QHBoxLayout>

namespace qr {

using namespace pictures;

namespace {
// Converts an index for vector access. Every caller has already checked that the index is not
// negative.
std::size_t at(int n) { return static_cast<std::size_t>(n); }
} // namespace

DynamicsEditor::Definition DynamicsEditor::gate() {
    return {tr("GATE"),
            {Cmd::GateBypass},
            "ImgGateIn",
            {{{Cmd::GateThreshold},
              QT_TRANSLATE_NOOP("qr::DynamicsEditor", "THRES"),
              {"msDialGateThresI", "LblGateThresI", "LblGateThresI1"},
              true},
             {{Cmd::GateHold}, QT_TRANSLATE_NOOP("qr::DynamicsEditor", "HoldTime"), {"msDialGateHoldI", "LblGateHoldI", "LblGateHoldI1"}}}};
}

DynamicsEditor::Definition DynamicsEditor::compressor() {
    return {tr("COMPRESSOR"),
            {Cmd::CompBypass},
            "ImgCompByPass",
            {{{Cmd::CompThreshold}, QT_TRANSLATE_NOOP("qr::DynamicsEditor", "THRESH"), {"msDial_Comp0", "Lbl_Comp0", "Lbl_Comp1_0"}},
             {{Cmd::CompHold}, QT_TRANSLATE_NOOP("qr::DynamicsEditor", "Holdtime"), {"msDial_Comp1", "Lbl_Comp1", "Lbl_Comp1_1"}},
             {{Cmd::CompDepth}, QT_TRANSLATE_NOOP("qr::DynamicsEditor", "Depth"), {"msDial_Comp2", "Lbl_Comp2", "Lbl_Comp1_2"}},
             {{Cmd::CompAttack}, QT_TRANSLATE_NOOP("qr::DynamicsEditor", "Attack"), {"msDial_Comp3", "Lbl_Comp3", "Lbl_Comp1_3"}},
             {{Cmd::CompRelease}, QT_TRANSLATE_NOOP("qr::DynamicsEditor", "Release"), {"msDial_Comp4", "Lbl_Comp4", "Lbl_Comp1_4"}},
             {{Cmd::CompSideChain}, "S.Chain", {"msDial_Comp5", "Lbl_Comp5", "Lbl_Comp1_5"}}}};
}

DynamicsEditor::DynamicsEditor(Definition definition, ParamOwner& owner,
                               std::function<int()> channel, QWidget* parent)
    : EditorGroup(definition.title, parent), def_(std::move(definition)), owner_(owner),
      image_(owner.image()), channel_(std::move(channel)) {
    // Every dynamics block's switch uses the Imglpon and Imglpoff pictures; only its name and
    // texts come from the Definition.
    switch_ = new BypassSwitch(this,
                               {&Imglpon, &Imglpoff, def_.switchName, tr("%1 BYPASS").arg(def_.title),
                                tr("Bypass the %1").arg(def_.title.toLower())},
                               owner_, def_.bypass, channel_);

    for (std::size_t n = 0; n < def_.knobs.size(); ++n) {
        const Knob& k = def_.knobs[n];
        auto* knob = new LabelledKnob(tr(k.caption), k.names, this);
        // The lambda captures the index rather than k, and reads def_.knobs[n] each time it is
        // called. def_ belongs to this editor, so the entry it reads is always there.
        knob->dial()->setParameter(k.param.scale(), [this, n] {
            const ParamCommand& param = def_.knobs[n].param;
            const int c = channel_();
            return param.hasChannel(c) ? image_.get(param.field(c)) : 0;
        });
        row()->addWidget(knob);
        const int index = static_cast<int>(n);
        connect(knob->dial(), &msDial::DialChange, this,
                [this, index](int value) { Knob_DialChange(index, value); });
        // This handler reads bindings_[index], which is filled two lines below. It only runs on
        // later signals, after the loop has stored the binding.
        connect(knob->dial(), &msDial::StepChange, this, [this, index](int step) {
            if (def_.bypass.hasChannel(channel_()))
                owner_.edit(*bindings_[at(index)], step);
        });
        knobs_.push_back(knob);
        bindings_.push_back(&owner_.bind({knob, k.param.cmd, channel_, {},
                                         [param = k.param, knob](const ParamOwner::Change& change) {
                                             // As with the crossover knobs, a change from the
                                             // control itself only relabels. Changes from
                                             // elsewhere also move the dial.
                                             if (change.origin != ParamOwner::Origin::Control)
                                                 knob->dial()->setValue(param.knobFromStep(change.after));
                                             knob->setValueText(param.label(change.after));
                                         }}));
    }
}

LabelledKnob* DynamicsEditor::knob(int n) const {
    // An index outside 0..knobCount()-1 gives nullptr instead of indexing past the vector.
    return n >= 0 && n < knobCount() ? knobs_[at(n)] : nullptr;
}

const ParamOwner::Binding* DynamicsEditor::binding(int n) const {
    return n >= 0 && n < knobCount() ? bindings_[at(n)] : nullptr;
}

PictureButton* DynamicsEditor::switchButton() const { return switch_->button(); }

void DynamicsEditor::Switch_Click() { switch_->click(); }

void DynamicsEditor::Knob_DialChange(int index, int nValue) {
    // For a bad index, or a channel the bypass command does not cover, nothing is sent.
    if (index < 0 || index >= knobCount() || !def_.bypass.hasChannel(channel_()))
        return;
    owner_.turn(*bindings_[at(index)], nValue);
}

void DynamicsEditor::Refresh() {
    // The channel is read once so every knob and the switch show the same channel.
    const int c = channel_();
    if (!def_.bypass.hasChannel(c))
        return;
    for (int n = 0; n < knobCount(); ++n) {
        const Knob& k = def_.knobs[at(n)];
        LabelledKnob* knob = knobs_[at(n)];
        const int step = image_.get(k.param.field(c));
        knob->dial()->setValue(k.param.knobFromStep(step));
        // For a labelFromKnob knob, the label uses the step that the knob's position maps back to,
        // not the stored step. Two knob positions that give the same step therefore read alike.
        knob->setValueText(k.param.label(k.labelFromKnob ? k.param.stepFromKnob(knob->dial()->Value())
                                                         : step));
    }
    switch_->showStored(c);
}

} // namespace qr
