#include "ui/editors/CrossoverFilter.h"

#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "ui/app/Pictures.h"
#include "ui/history/EditHistory.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QHBoxLayout>
#include <QPointer>
#include <utility>

namespace qr {

using namespace pictures;

CrossoverFilter::Definition CrossoverFilter::outputHpf() {
    return {QStringLiteral("HIGH-PASS"),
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
    return {QStringLiteral("LOW-PASS"),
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
    return {QStringLiteral("HIGH-PASS"),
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
    return {QStringLiteral("LOW-PASS"),
            {Cmd::InLpfBypass},
            {Cmd::InLpfFreq},
            {Cmd::InLpfGain},
            &Imglpon,
            &Imglpoff,
            "ImgLPI",
            {"msDialLPFFreqI", "Lbl_lpfFreqI", "Lbl_lpfFreqI1"},
            {"msDialLPFGainI", "Lbl_lpfGainI", "Lbl_lpfGainI1"}};
}

CrossoverFilter::CrossoverFilter(Definition definition, ParameterImage& image,
                                 LinkSession& session, std::function<int()> channel,
                                 QWidget* parent)
    : EditorGroup(definition.title, parent), def_(std::move(definition)), image_(image),
      session_(session), channel_(std::move(channel)) {
    switch_ = new PictureButton(this);
    switch_->setObjectName(QString::fromLatin1(def_.switchName));
    switch_->setPictureOf(*def_.off);
    switch_->setPressedHolder(def_.on);
    switch_->setMinimumSize(64, 22);
    switch_->setToolTip(tr("Bypass the %1 filter").arg(def_.title.toLower()));
    freq_ = new LabelledKnob(QStringLiteral("FREQ"), def_.freqNames, this);
    gain_ = new LabelledKnob(QStringLiteral("GAIN"), def_.gainNames, this);
    for (auto [knob, param] : {std::pair(freq_, &def_.freq), std::pair(gain_, &def_.gain)})
        knob->dial()->setParameter(param->scale(), [this, param] {
            const int c = channel_();
            return param->hasChannel(c) ? image_.get(param->field(c)) : 0;
        });

    header()->addWidget(switch_);
    row()->addWidget(freq_);
    row()->addWidget(gain_);

    connect(switch_, &PictureButton::clicked, this, &CrossoverFilter::Switch_Click);
    connect(freq_->dial(), &msDial::DialChange, this, &CrossoverFilter::Freq_DialChange);
    connect(gain_->dial(), &msDial::DialChange, this, &CrossoverFilter::Gain_DialChange);
}

void CrossoverFilter::Switch_Click() {
    const int c = channel_();
    const bool was = switch_->showsPictureOf(*def_.on);
    switchClick(c);
    if (EditHistory* h = EditHistory::of(this))
        h->record({switch_, c, 0}, was ? 1 : 0, was ? 0 : 1,
                  [this, c, guard = QPointer<QObject>(this)](int step) {
                      if (guard && c == channel_() && switch_->showsPictureOf(*def_.on) != (step != 0))
                          switchClick(c);
                  });
}

void CrossoverFilter::switchClick(int c) {
    int v = 1;
    if (switch_->showsPictureOf(*def_.on)) {
        switch_->setPictureOf(*def_.off);
        v = 0;
    } else {
        switch_->setPictureOf(*def_.on);
    }
    session_.SendOut(def_.bypass.payload(c, v));
    image_.set(def_.bypass.field(c), static_cast<std::uint8_t>(v));
}

void CrossoverFilter::Freq_DialChange(int nValue) { knobChange(def_.freq, freq_, nValue); }
void CrossoverFilter::Gain_DialChange(int nValue) { knobChange(def_.gain, gain_, nValue); }

void CrossoverFilter::knobChange(const ParamCommand& param, LabelledKnob* knob, int nValue) {
    const int c = channel_();
    const int before = image_.get(param.field(c));
    const int i = param.stepFromKnob(nValue);
    if (!setStep(param, knob, c, i))
        return;
    if (EditHistory* h = EditHistory::of(this))
        h->record({knob, c, 0}, before, i,
                  [this, param, knob, c, guard = QPointer<QObject>(this)](int step) {
                      if (!guard)
                          return;
                      knob->dial()->setValue(param.knobFromStep(step));
                      setStep(param, knob, c, step);
                  });
}

bool CrossoverFilter::setStep(const ParamCommand& param, LabelledKnob* knob, int c, int i) {
    if (i == image_.get(param.field(c)))
        return false;
    session_.SendOut(param.payload(c, i));
    knob->setValueText(param.label(i));
    image_.set(param.field(c), static_cast<std::uint8_t>(i));
    return true;
}

void CrossoverFilter::showGainOfKnob() {
    gain_->setValueText(def_.gain.label(def_.gain.stepFromKnob(gain_->dial()->Value())));
}

void CrossoverFilter::ShowFilter(int channel) {
    if (!def_.bypass.hasChannel(channel))
        return;
    const int w = image_.get(def_.bypass.field(channel));
    const int f = image_.get(def_.freq.field(channel));
    const int g = image_.get(def_.gain.field(channel));
    gain_->dial()->setValue(def_.gain.knobFromStep(g));
    showGainOfKnob();
    freq_->dial()->setValue(def_.freq.knobFromStep(f));
    freq_->setValueText(scales::tableLabel(Scale::Frequency, f));
    switch_->setPictureOf(w != 0 ? *def_.on : *def_.off);
}

} // namespace qr
