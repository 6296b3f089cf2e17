#include "ui/editors/DynamicsEditor.h"

#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "ui/app/Pictures.h"
#include "ui/history/EditHistory.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QHBoxLayout>
#include <QPointer>

namespace qr {

using namespace pictures;

namespace {
std::size_t at(int n) { return static_cast<std::size_t>(n); }
} // namespace

DynamicsEditor::Definition DynamicsEditor::gate() {
    return {QStringLiteral("GATE"),
            {Cmd::GateBypass},
            "ImgGateIn",
            {{{Cmd::GateThreshold},
              "THRES",
              {"msDialGateThresI", "LblGateThresI", "LblGateThresI1"},
              true},
             {{Cmd::GateHold}, "HoldTime", {"msDialGateHoldI", "LblGateHoldI", "LblGateHoldI1"}}}};
}

DynamicsEditor::Definition DynamicsEditor::compressor() {
    return {QStringLiteral("COMPRESSOR"),
            {Cmd::CompBypass},
            "ImgCompByPass",
            {{{Cmd::CompThreshold}, "THRESH", {"msDial_Comp0", "Lbl_Comp0", "Lbl_Comp1_0"}},
             {{Cmd::CompHold}, "Holdtime", {"msDial_Comp1", "Lbl_Comp1", "Lbl_Comp1_1"}},
             {{Cmd::CompDepth}, "Depth", {"msDial_Comp2", "Lbl_Comp2", "Lbl_Comp1_2"}},
             {{Cmd::CompAttack}, "Attack", {"msDial_Comp3", "Lbl_Comp3", "Lbl_Comp1_3"}},
             {{Cmd::CompRelease}, "Release", {"msDial_Comp4", "Lbl_Comp4", "Lbl_Comp1_4"}},
             {{Cmd::CompSideChain}, "S.Chain", {"msDial_Comp5", "Lbl_Comp5", "Lbl_Comp1_5"}}}};
}

DynamicsEditor::DynamicsEditor(Definition definition, ParameterImage& image, LinkSession& session,
                               std::function<int()> channel, QWidget* parent)
    : EditorGroup(definition.title, parent), def_(std::move(definition)), image_(image),
      session_(session), channel_(std::move(channel)) {
    switch_ = new PictureButton(this);
    switch_->setObjectName(QString::fromLatin1(def_.switchName));
    switch_->setPictureOf(Imglpoff);
    switch_->setPressedHolder(&Imglpon);
    switch_->setMinimumSize(64, 22);
    switch_->setToolTip(tr("Bypass the %1").arg(def_.title.toLower()));
    header()->addWidget(switch_);
    connect(switch_, &PictureButton::clicked, this, &DynamicsEditor::Switch_Click);

    for (std::size_t n = 0; n < def_.knobs.size(); ++n) {
        const Knob& k = def_.knobs[n];
        auto* knob = new LabelledKnob(QString::fromLatin1(k.caption), k.names, this);
        knob->dial()->setParameter(k.param.scale(), [this, n] {
            const ParamCommand& param = def_.knobs[n].param;
            const int c = channel_();
            return param.hasChannel(c) ? image_.get(param.field(c)) : 0;
        });
        row()->addWidget(knob);
        const int index = static_cast<int>(n);
        connect(knob->dial(), &msDial::DialChange, this,
                [this, index](int value) { Knob_DialChange(index, value); });
        knobs_.push_back(knob);
    }
}

LabelledKnob* DynamicsEditor::knob(int n) const {
    return n >= 0 && n < knobCount() ? knobs_[at(n)] : nullptr;
}

void DynamicsEditor::Switch_Click() {
    const int c = channel_();
    if (!def_.bypass.hasChannel(c))
        return;
    const bool was = switch_->showsPictureOf(Imglpon);
    switchClick(c);
    if (EditHistory* h = EditHistory::of(this))
        h->record({switch_, c, 0}, was ? 1 : 0, was ? 0 : 1,
                  [this, c, guard = QPointer<QObject>(this)](int step) {
                      if (guard && c == channel_() && switch_->showsPictureOf(Imglpon) != (step != 0))
                          switchClick(c);
                  });
}

void DynamicsEditor::switchClick(int c) {
    int v = 1;
    if (switch_->showsPictureOf(Imglpon)) {
        switch_->setPictureOf(Imglpoff);
        v = 0;
    } else {
        switch_->setPictureOf(Imglpon);
    }
    session_.SendOut(def_.bypass.payload(c, v));
    image_.set(def_.bypass.field(c), static_cast<std::uint8_t>(v));
}

void DynamicsEditor::Knob_DialChange(int index, int nValue) {
    const int c = channel_();
    if (index < 0 || index >= knobCount() || !def_.bypass.hasChannel(c))
        return;
    const ParamCommand& param = def_.knobs[at(index)].param;
    const int before = image_.get(param.field(c));
    const int i = param.stepFromKnob(nValue);
    if (!setStep(index, c, i))
        return;
    if (EditHistory* h = EditHistory::of(this))
        h->record({knobs_[at(index)], c, index}, before, i,
                  [this, index, c, guard = QPointer<QObject>(this)](int step) {
                      if (!guard)
                          return;
                      const ParamCommand& p = def_.knobs[at(index)].param;
                      knobs_[at(index)]->dial()->setValue(p.knobFromStep(step));
                      setStep(index, c, step);
                  });
}

bool DynamicsEditor::setStep(int index, int c, int i) {
    const ParamCommand& param = def_.knobs[at(index)].param;
    if (i == image_.get(param.field(c)))
        return false;
    session_.SendOut(param.payload(c, i));
    knobs_[at(index)]->setValueText(param.label(i));
    image_.set(param.field(c), static_cast<std::uint8_t>(i));
    return true;
}

void DynamicsEditor::Refresh() {
    const int c = channel_();
    if (!def_.bypass.hasChannel(c))
        return;
    for (int n = 0; n < knobCount(); ++n) {
        const Knob& k = def_.knobs[at(n)];
        LabelledKnob* knob = knobs_[at(n)];
        const int step = image_.get(k.param.field(c));
        knob->dial()->setValue(k.param.knobFromStep(step));
        knob->setValueText(k.param.label(k.labelFromKnob ? k.param.stepFromKnob(knob->dial()->Value())
                                                         : step));
    }
    switch_->setPictureOf(image_.get(def_.bypass.field(c)) != 0 ? Imglpon : Imglpoff);
}

} // namespace qr
