/*
 * Defines the four crossover filters and the editor that ties a bypass switch and two knobs to the
 * parameters of the shown channel. The constructor makes the BypassSwitch and gives each dial its
 * scale and a reader for the stored step of the channel that channel_ names at that moment. It
 * then binds both knobs to the owner. Dial turns go out through owner_.turn and step changes
 * through owner_.edit, and the owner reports each change back to the binding's callback, which
 * moves the knob and rewrites its label. ShowFilter reads the image directly and sends nothing.
 */
#include "ui/editors/CrossoverFilter.h"

#include "core/model/ParameterImage.h"
#include "ui/services/Pictures.h"
#include "ui/editors/BypassSwitch.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QHBoxLayout>
#include <utility>

namespace qr {

using namespace pictures;

CrossoverFilter::Definition CrossoverFilter::outputHpf() {
    // The values follow the Definition fields in order: title, bypass, freq and gain commands, on
    // and off pictures, switch name, then the freq and gain control names.
    return {tr("HIGH-PASS"),
            {Cmd::OutHpfBypass},
            {Cmd::OutHpfFreq},
            {Cmd::OutHpfGain},
            &Imghpon,
            &Imghpoff,
            "ImgHPO",
            {"msDialHPFFreqO", "Lbl_hpfFreqO", "Lbl_hpfFreqO1"},
            {"msDialHPFGainO", "Lbl_hpfGainO", "Lbl_HpfGainO1"}};
}

CrossoverFilter::Definition CrossoverFilter::outputLpf() {
    return {tr("LOW-PASS"),
            {Cmd::OutLpfBypass},
            {Cmd::OutLpfFreq},
            {Cmd::OutLpfGain},
            &Imglpon,
            &Imglpoff,
            "ImgLPO",
            {"msDialLPFFreqO", "Lbl_lpfFreqO", "Lbl_lpfFreqO1"},
            {"msDialLPFGainO", "Lbl_lpfGainO", "Lbl_lpfGainO1"}};
}

CrossoverFilter::Definition CrossoverFilter::inputHpf() {
    return {tr("HIGH-PASS"),
            {Cmd::InHpfBypass},
            {Cmd::InHpfFreq},
            {Cmd::InHpfGain},
            &Imghpon,
            &Imghpoff,
            "ImgHPI",
            {"msDialHPFFreqI", "Lbl_hpfFreqI", "Lbl_hpfFreqI1"},
            {"msDialHPFGainI", "Lbl_hpfGainI", "Lbl_HpfGainI1"}};
}

CrossoverFilter::Definition CrossoverFilter::inputLpf() {
    return {tr("LOW-PASS"),
            {Cmd::InLpfBypass},
            {Cmd::InLpfFreq},
            {Cmd::InLpfGain},
            &Imglpon,
            &Imglpoff,
            "ImgLPI",
            {"msDialLPFFreqI", "Lbl_lpfFreqI", "Lbl_lpfFreqI1"},
            {"msDialLPFGainI", "Lbl_lpfGainI", "Lbl_lpfGainI1"}};
}

CrossoverFilter::CrossoverFilter(Definition definition, ParamOwner& owner,
                                 std::function<int()> channel, QWidget* parent)
    : EditorGroup(definition.title, parent), def_(std::move(definition)), owner_(owner),
      image_(owner.image()), channel_(std::move(channel)) {
    // The switch shares channel_, so a click acts on whichever channel is shown at that moment.
    switch_ = new BypassSwitch(this,
                               {def_.on, def_.off, def_.switchName, tr("%1 BYPASS").arg(def_.title),
                                tr("Bypass the %1 filter").arg(def_.title.toLower())},
                               owner_, def_.bypass, channel_);
    freq_ = new LabelledKnob(tr("FREQ"), def_.freqNames, this);
    freq_->setHertz(true);
    gain_ = new LabelledKnob(tr("GAIN"), def_.gainNames, this);
    // param points into def_, which lives as long as this editor, so the captured pointer stays
    // valid. The reader gives 0 for a channel the command does not have.
    for (auto [knob, param] : {std::pair(freq_, &def_.freq), std::pair(gain_, &def_.gain)})
        knob->dial()->setParameter(param->scale(), [this, param] {
            const int c = channel_();
            return param->hasChannel(c) ? image_.get(param->field(c)) : 0;
        });

    row()->addWidget(freq_);
    row()->addWidget(gain_);

    freqBinding_ = bindKnob(def_.freq, freq_);
    gainBinding_ = bindKnob(def_.gain, gain_);

    connect(freq_->dial(), &msDial::DialChange, this, &CrossoverFilter::Freq_DialChange);
    connect(gain_->dial(), &msDial::DialChange, this, &CrossoverFilter::Gain_DialChange);
    // A step change sends an absolute step through edit, while DialChange passes the raw knob
    // value to turn.
    connect(freq_->dial(), &msDial::StepChange, this, [this](int step) { owner_.edit(*freqBinding_, step); });
    connect(gain_->dial(), &msDial::StepChange, this, [this](int step) { owner_.edit(*gainBinding_, step); });
}

const ParamOwner::Binding* CrossoverFilter::bindKnob(const ParamCommand& param, LabelledKnob* knob) {
    return &owner_.bind({knob, param.cmd, channel_, {},
                        [param, knob](const ParamOwner::Change& change) {
                            // When the change came from this control, the dial is already in
                            // place, so only the label is rewritten. Any other origin, such as
                            // undo, also moves the dial to the knob position for change.after.
                            if (change.origin != ParamOwner::Origin::Control)
                                knob->dial()->setValue(param.knobFromStep(change.after));
                            knob->setValueText(param.label(change.after));
                        }});
}

PictureButton* CrossoverFilter::switchButton() const { return switch_->button(); }

void CrossoverFilter::Switch_Click() { switch_->click(); }

void CrossoverFilter::Freq_DialChange(int nValue) { owner_.turn(*freqBinding_, nValue); }
void CrossoverFilter::Gain_DialChange(int nValue) { owner_.turn(*gainBinding_, nValue); }

void CrossoverFilter::showGainOfKnob() {
    gain_->setValueText(def_.gain.label(def_.gain.stepFromKnob(gain_->dial()->Value())));
}

void CrossoverFilter::ShowFilter(int channel) {
    // The bypass command's channel range guards all three controls. A channel outside it leaves
    // the knobs, labels and switch showing the previous channel.
    if (!def_.bypass.hasChannel(channel))
        return;
    const int f = image_.get(def_.freq.field(channel));
    const int g = image_.get(def_.gain.field(channel));
    // The gain dial must be set before showGainOfKnob, because that label is read back from the
    // dial's position.
    gain_->dial()->setValue(def_.gain.knobFromStep(g));
    showGainOfKnob();
    freq_->dial()->setValue(def_.freq.knobFromStep(f));
    // The frequency label comes straight from the frequency scale table for the stored step f.
    freq_->setValueText(scales::tableLabel(Scale::Frequency, f));
    switch_->showStored(channel);
}

} // namespace qr
