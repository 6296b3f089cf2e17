#include "ui/editors/LimiterEditor.h"

#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "ui/app/Pictures.h"
#include "ui/history/EditHistory.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QHBoxLayout>
#include <QPointer>

namespace qr {

using namespace pictures;

namespace {
constexpr ParamCommand kBypass{Cmd::LimBypass};

constexpr std::array<const char*, LimiterEditor::kKnobs> kCaptions{"THRESH", "S_Knee", "ATTACK",
                                                                    "RELEASE"};
constexpr std::array<LabelledKnob::Names, LimiterEditor::kKnobs> kNames{{
    {"msDial_Limit0", "Lbl_Limit0", "Lbl_Limit1_0"},
    {"msDial_Limit1", "Lbl_Limit1", "Lbl_Limit1_1"},
    {"msDial_Limit2", "Lbl_Limit2", "Lbl_Limit1_2"},
    {"msDial_Limit3", "Lbl_Limit3", "Lbl_Limit1_3"},
}};

std::size_t at(int n) { return static_cast<std::size_t>(n); }
} // namespace

LimiterEditor::LimiterEditor(ParameterImage& image, LinkSession& session,
                             std::function<int()> channel, QWidget* parent)
    : EditorGroup(QStringLiteral("LIMITER"), parent), image_(image), session_(session),
      channel_(std::move(channel)) {
    switch_ = new PictureButton(this);
    switch_->setObjectName(QStringLiteral("ImgLimitByPass"));
    switch_->setPictureOf(Imglpoff);
    switch_->setPressedHolder(&Imglpon);
    switch_->setMinimumSize(64, 22);
    switch_->setToolTip(tr("Bypass the limiter"));
    header()->addWidget(switch_);
    connect(switch_, &PictureButton::clicked, this, &LimiterEditor::ImgLimitByPass_Click);

    for (int n = 0; n < kKnobs; ++n) {
        auto* k = new LabelledKnob(QString::fromLatin1(kCaptions[at(n)]), kNames[at(n)], this);
        row()->addWidget(k);
        connect(k->dial(), &msDial::DialChange, this,
                [this, n](int value) { msDial_Limit_DialChange(n, value); });
        knobs_[at(n)] = k;
    }
}

LabelledKnob* LimiterEditor::knob(int n) const {
    return n >= 0 && n < kKnobs ? knobs_[at(n)] : nullptr;
}

void LimiterEditor::ImgLimitByPass_Click() {
    const int c = channel_();
    const bool was = switch_->showsPictureOf(Imglpon);
    switchClick(c);
    if (EditHistory* h = EditHistory::of(this))
        h->record({switch_, c, 0}, was ? 1 : 0, was ? 0 : 1,
                  [this, c, guard = QPointer<QObject>(this)](int step) {
                      if (guard && c == channel_() && switch_->showsPictureOf(Imglpon) != (step != 0))
                          switchClick(c);
                  });
}

void LimiterEditor::switchClick(int c) {
    int v = 1;
    if (switch_->showsPictureOf(Imglpon)) {
        switch_->setPictureOf(Imglpoff);
        v = 0;
    } else {
        switch_->setPictureOf(Imglpon);
    }
    session_.SendOut(kBypass.payload(c, v));
    image_.set(kBypass.field(c), static_cast<std::uint8_t>(v));
}

void LimiterEditor::msDial_Limit_DialChange(int index, int nValue) {
    if (index < 0 || index >= kKnobs)
        return;
    const ParamCommand& param = kKnobParams[at(index)];
    const int c = channel_();
    const int before = image_.get(param.field(c));
    const int i = param.stepFromKnob(nValue);
    if (!setStep(index, c, i))
        return;
    if (EditHistory* h = EditHistory::of(this))
        h->record({knobs_[at(index)], c, index}, before, i,
                  [this, index, c, guard = QPointer<QObject>(this)](int step) {
                      if (!guard)
                          return;
                      knobs_[at(index)]->dial()->setValue(kKnobParams[at(index)].knobFromStep(step));
                      setStep(index, c, step);
                  });
}

bool LimiterEditor::setStep(int index, int c, int i) {
    const ParamCommand& param = kKnobParams[at(index)];
    if (i == image_.get(param.field(c)))
        return false;
    session_.SendOut(param.payload(c, i));
    knobs_[at(index)]->setValueText(param.label(i));
    image_.set(param.field(c), static_cast<std::uint8_t>(i));
    return true;
}

void LimiterEditor::RefreshLimiterKnobs() {
    const int c = channel_();
    if (!kBypass.hasChannel(c))
        return;
    for (int n = 0; n < kKnobs; ++n) {
        const ParamCommand& param = kKnobParams[at(n)];
        const int step = image_.get(param.field(c));
        knobs_[at(n)]->setValueText(param.label(step));
        knobs_[at(n)]->dial()->setValue(param.knobFromStep(step));
    }
    switch_->setPictureOf(image_.get(kBypass.field(c)) != 0 ? Imglpon : Imglpoff);
}

} // namespace qr
