#include "ui/editors/OutputStripPanel.h"

#include "core/curves/ImageBands.h"
#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "link/PacedJob.h"
#include "ui/app/Pictures.h"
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
#include <QVBoxLayout>

#include <algorithm>

namespace qr {

using namespace pictures;

namespace {
constexpr QColor kPanelBackground{0x16, 0x1a, 0x22};
constexpr QColor kPanelText{0xc8, 0xd2, 0xe6};
constexpr QColor kRowCaption{0x8f, 0xb4, 0xe6};

QLabel* rowCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setLetterSpacing(QFont::PercentageSpacing, 110);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kRowCaption);
    label->setPalette(p);
    label->setMinimumWidth(64);
    return label;
}

std::uint8_t u8(int v) { return static_cast<std::uint8_t>(v); }
} // namespace

OutputStripPanel::OutputStripPanel(ParameterImage& image, EqBypass& bypass, LinkSession& session,
                                   QWidget* parent)
    : QWidget(parent), image_(image), bypass_(bypass), session_(session), job_(&session.job()) {
    setObjectName(QStringLiteral("PicPEQ"));
    buildUi();
    connectFocus();
    job_->setSweep(
        PacedJob::kOutputEqSweep, [this](int start, bool restore) { OutEqBypassStep(start, restore); },
        [this] { return bypass_.OutEqBypass[static_cast<std::size_t>(curOutput_)]; });
}

OutputStripPanel::~OutputStripPanel() {
    // The session may outlive the panel: its job must not call back here,
    // nor may a knob losing its focus while the children go.
    if (job_)
        job_->setSweep(PacedJob::kOutputEqSweep, {}, {});
    for (LabelledKnob* k : allKnobs())
        k->dial()->disconnect(this);
}

// ---- layout ------------------------------------------------------------------

void OutputStripPanel::buildUi() {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kPanelBackground);
    p.setColor(QPalette::WindowText, kPanelText);
    setPalette(p);

    // Built top to bottom, left to right: the tab order follows.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addWidget(buildOutputRow());

    picture10_ = new EqGraph(this);
    picture10_->setObjectName(QStringLiteral("Picture10"));
    picture10_->setMinimumSize(462, 265);
    picture10_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(picture10_, 1);

    column->addWidget(buildBandRow());
    column->addWidget(buildEditorRow());
}

QWidget* OutputStripPanel::buildOutputRow() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(rowCaption(tr("OUTPUT"), box));
    imgPEQNum_ = new SelectButtonRow(ImgNumon, ImgNumoff, QStringLiteral("ImgPEQNum"), box);
    for (int i = 0; i < imgPEQNum_->count(); ++i)
        imgPEQNum_->button(i)->setToolTip(tr("Edit output %1").arg(i + 1));
    connect(imgPEQNum_, &SelectButtonRow::clicked, this, &OutputStripPanel::ImgPEQNum_Click);
    row->addWidget(imgPEQNum_);
    row->addStretch();

    imgPEQbyPass_ = new PictureButton(box);
    imgPEQbyPass_->setObjectName(QStringLiteral("ImgPEQbyPass"));
    imgPEQbyPass_->setPictureOf(ImgEQON);
    imgPEQbyPass_->setMinimumSize(132, 28);
    imgPEQbyPass_->setToolTip(tr("Equaliser of this output in (lit) or bypassed (dark)"));
    connect(imgPEQbyPass_, &PictureButton::clicked, this, &OutputStripPanel::ImgPEQbyPass_Click);
    row->addWidget(imgPEQbyPass_);
    return box;
}

QWidget* OutputStripPanel::buildBandRow() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(rowCaption(tr("BAND"), box));
    imgBandO_ = new SelectButtonRow(ImgBon, ImgBoff, QStringLiteral("ImgBandO"), box);
    imgBandO_->select(0);
    for (int i = 0; i < imgBandO_->count(); ++i)
        imgBandO_->button(i)->setToolTip(tr("Edit band %1").arg(i + 1));
    connect(imgBandO_, &SelectButtonRow::clicked, this, &OutputStripPanel::ImgBandO_Click);
    row->addWidget(imgBandO_);
    row->addStretch();
    return box;
}

QWidget* OutputStripPanel::buildEditorRow() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    auto* eq = new EditorGroup(tr("EQ BAND"), box);
    freq_ = new LabelledKnob(QStringLiteral("FREQ"), {"msDialPEQFreq", "Lbl_Freq", "Lbl_Freq1"}, eq);
    gain_ = new LabelledKnob(QStringLiteral("GAIN"), {"msDialPEQGain", "Lbl_Gain", "Lbl_Gain1"}, eq);
    q_ = new LabelledKnob(QStringLiteral("Q"), {"msDialPEQQ", "Lbl_Q", "Lbl_Q1"}, eq);
    for (LabelledKnob* k : {freq_, gain_, q_})
        eq->row()->addWidget(k);
    connect(freq_->dial(), &msDial::DialChange, this, &OutputStripPanel::msDialPEQFreq_DialChange);
    connect(gain_->dial(), &msDial::DialChange, this, &OutputStripPanel::msDialPEQGain_DialChange);
    connect(q_->dial(), &msDial::DialChange, this, &OutputStripPanel::msDialPEQQ_DialChange);
    row->addWidget(eq);

    const auto current = [this] { return curOutput_; };
    hpf_ = new CrossoverFilter(CrossoverFilter::outputHpf(), image_, session_, current, box);
    lpf_ = new CrossoverFilter(CrossoverFilter::outputLpf(), image_, session_, current, box);
    limiter_ = new LimiterEditor(image_, session_, current, box);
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

void OutputStripPanel::connectFocus() {
    const auto onFocus = [this](LabelledKnob* knob, void (OutputStripPanel::*handler)()) {
        connect(knob->dial(), &msDial::GotFocus, this, handler);
    };
    onFocus(gain_, &OutputStripPanel::msDialPEQGain_GotFocus);
    onFocus(freq_, &OutputStripPanel::msDialPEQFreq_GotFocus);
    onFocus(q_, &OutputStripPanel::msDialPEQQ_GotFocus);
    onFocus(hpf_->freqKnob(), &OutputStripPanel::msDialHPFFreqO_GotFocus);
    onFocus(hpf_->gainKnob(), &OutputStripPanel::msDialHPFGainO_GotFocus);
    onFocus(lpf_->freqKnob(), &OutputStripPanel::msDialLPFFreqO_GotFocus);
    onFocus(lpf_->gainKnob(), &OutputStripPanel::msDialLPFGainO_GotFocus);
    for (int n = 0; n < LimiterEditor::kKnobs; ++n)
        connect(limiter_->knob(n)->dial(), &msDial::GotFocus, this,
                [this, n] { msDial_Limit_GotFocus(n); });
}

// ---- controls ----------------------------------------------------------------

PictureButton* OutputStripPanel::ImgPEQNum(int i) const { return imgPEQNum_->button(i); }
PictureButton* OutputStripPanel::ImgBandO(int i) const { return imgBandO_->button(i); }
msDial* OutputStripPanel::msDialPEQGain() const { return gain_->dial(); }
msDial* OutputStripPanel::msDialPEQFreq() const { return freq_->dial(); }
msDial* OutputStripPanel::msDialPEQQ() const { return q_->dial(); }
PictureButton* OutputStripPanel::ImgHPO() const { return hpf_->switchButton(); }
PictureButton* OutputStripPanel::ImgLPO() const { return lpf_->switchButton(); }
PictureButton* OutputStripPanel::ImgLimitByPass() const { return limiter_->ImgLimitByPass(); }

// ---- selection ---------------------------------------------------------------

void OutputStripPanel::ImgPEQNum_Click(int index) {
    if (!validOutput(index))
        return;
    imgPEQNum_->select(index);
    // The same output again keeps its band, knobs and labels.
    if (index != curOutput_) {
        RefreshOutputStrip(index);
        RefreshLimiterKnobs();
    }
    imgPEQbyPass_->setPictureOf(bypass_.OutEqBypass[static_cast<std::size_t>(index)] ? ImgEqOFF
                                                                                    : ImgEQON);
    ResetOutHighlight();
    setVisible(true);
    setFocus();
    // Drawn from the stored gains even while this output is bypassed.
    RecomputeOutEq();
}

void OutputStripPanel::RefreshOutputStrip(int o) {
    if (!validOutput(o))
        return;
    imgBandO_->select(0);
    curOutput_ = o;
    curOutBand_ = 0;
    showBand(0);
    hpf_->ShowFilter(o);
    lpf_->ShowFilter(o);
}

void OutputStripPanel::ImgBandO_Click(int index) {
    if (index < 0 || index >= kOutEqBands)
        return;
    imgBandO_->select(index);
    curOutBand_ = index;
    showBand(index);
}

void OutputStripPanel::showBand(int b) {
    const int f = image_.get(kEqFreq.field(curOutput_, b));
    const int g = image_.get(kEqGain.field(curOutput_, b));
    const int q = image_.get(kEqQ.field(curOutput_, b));
    gain_->setValueText(scales::numberLabel(g - kFlatEqGain, "dB"));
    freq_->setValueText(scales::tableLabel(Scale::Frequency, f));
    q_->setValueText(scales::tableLabel(Scale::Q, q));
    gain_->dial()->setValue(kEqGain.knobFromStep(g));
    freq_->dial()->setValue(kEqFreq.knobFromStep(f));
    q_->dial()->setValue(kEqQ.knobFromStep(q));
}

// ---- equaliser band knobs ------------------------------------------------------

void OutputStripPanel::msDialPEQFreq_DialChange(int nValue) { bandKnobChange(kEqFreq, freq_, nValue); }
void OutputStripPanel::msDialPEQGain_DialChange(int nValue) { bandKnobChange(kEqGain, gain_, nValue); }
void OutputStripPanel::msDialPEQQ_DialChange(int nValue) { bandKnobChange(kEqQ, q_, nValue); }

void OutputStripPanel::bandKnobChange(const ParamCommand& param, LabelledKnob* knob, int nValue) {
    const int i = param.stepFromKnob(nValue);
    const Field target = param.field(curOutput_, curOutBand_);
    if (i == image_.get(target))
        return;
    // A bypassed equaliser keeps the unit flat: the edit is stored and
    // drawn, and reaches the unit when the bypass is released (gains only).
    if (imgPEQbyPass_->showsPictureOf(ImgEQON))
        session_.SendOut(param.payload(curOutput_, curOutBand_, i));
    knob->setValueText(param.label(i));
    image_.set(target, u8(i));
    StoreOutSection(curOutBand_);
}

// ---- crossover filters and limiter ------------------------------------------------

void OutputStripPanel::ImgHPO_Click() { hpf_->Switch_Click(); }
void OutputStripPanel::ImgLPO_Click() { lpf_->Switch_Click(); }
void OutputStripPanel::msDialHPFFreqO_DialChange(int nValue) { hpf_->Freq_DialChange(nValue); }
void OutputStripPanel::msDialHPFGainO_DialChange(int nValue) { hpf_->Gain_DialChange(nValue); }
void OutputStripPanel::msDialLPFFreqO_DialChange(int nValue) { lpf_->Freq_DialChange(nValue); }
void OutputStripPanel::msDialLPFGainO_DialChange(int nValue) { lpf_->Gain_DialChange(nValue); }

void OutputStripPanel::ImgLimitByPass_Click() { limiter_->ImgLimitByPass_Click(); }
void OutputStripPanel::msDial_Limit_DialChange(int index, int nValue) {
    limiter_->msDial_Limit_DialChange(index, nValue);
}
void OutputStripPanel::RefreshLimiterKnobs() { limiter_->RefreshLimiterKnobs(); }

// ---- focus highlight ---------------------------------------------------------------

std::array<LabelledKnob*, 11> OutputStripPanel::allKnobs() const {
    return {gain_,
            freq_,
            q_,
            hpf_->freqKnob(),
            hpf_->gainKnob(),
            lpf_->freqKnob(),
            lpf_->gainKnob(),
            limiter_->knob(0),
            limiter_->knob(1),
            limiter_->knob(2),
            limiter_->knob(3)};
}

void OutputStripPanel::ResetOutHighlight() {
    for (LabelledKnob* k : allKnobs())
        k->setHighlighted(false);
    outFocusCode_ = kNoFocus;
}

void OutputStripPanel::focusKnob(LabelledKnob* knob, int code) {
    ResetOutHighlight();
    knob->setHighlighted(true);
    outFocusCode_ = code;
}

void OutputStripPanel::msDialPEQGain_GotFocus() { focusKnob(gain_, kFocusGain); }
void OutputStripPanel::msDialPEQFreq_GotFocus() { focusKnob(freq_, kFocusFreq); }
void OutputStripPanel::msDialPEQQ_GotFocus() { focusKnob(q_, kFocusQ); }
void OutputStripPanel::msDialHPFFreqO_GotFocus() { focusKnob(hpf_->freqKnob(), kFocusHpfFreq); }
void OutputStripPanel::msDialHPFGainO_GotFocus() { focusKnob(hpf_->gainKnob(), kFocusHpfGain); }
void OutputStripPanel::msDialLPFFreqO_GotFocus() { focusKnob(lpf_->freqKnob(), kFocusLpfFreq); }
void OutputStripPanel::msDialLPFGainO_GotFocus() { focusKnob(lpf_->gainKnob(), kFocusLpfGain); }

void OutputStripPanel::msDial_Limit_GotFocus(int index) {
    if (LabelledKnob* k = limiter_->knob(index))
        focusKnob(k, kFocusLimit + index);
}

// ---- equaliser bypass ----------------------------------------------------------------

void OutputStripPanel::ImgPEQbyPass_Click() {
    bool restore = true;
    auto& bypassed = bypass_.OutEqBypass[static_cast<std::size_t>(curOutput_)];
    if (imgPEQbyPass_->showsPictureOf(ImgEQON)) {
        imgPEQbyPass_->setPictureOf(ImgEqOFF);
        RecomputeOutEqFlat();
        bypassed = true;
        restore = false;
    } else {
        imgPEQbyPass_->setPictureOf(ImgEQON);
        RecomputeOutEq();
        bypassed = false;
    }
    if (job_)
        job_->start(PacedJob::kOutputEqSweep, kOutEqBands, restore);
}

void OutputStripPanel::OutEqBypassStep(int start, bool restore) {
    if (!job_)
        return;
    const int end = std::min(job_->JobSteps(), kOutEqBands);
    for (int b = std::max(start, 0); b < end; ++b) {
        const int g = image_.get(kEqGain.field(curOutput_, b));
        if (g != kFlatEqGain) {
            session_.SendOut(kEqGain.payload(curOutput_, b, restore ? g : kFlatEqGain));
            job_->stepSent(b);
            return;
        }
    }
    job_->stepsExhausted();
}

// ---- response graph ------------------------------------------------------------------

curves::EqCurve::Band OutputStripPanel::storedBand(int band) const {
    return {image_.get(kEqFreq.field(curOutput_, band)), image_.get(kEqGain.field(curOutput_, band)),
            image_.get(kEqQ.field(curOutput_, band))};
}

void OutputStripPanel::RecomputeOutEq() {
    curve_.recompute(curves::outEqBands(image_, curOutput_));
    DrawOutEqCurve();
}

void OutputStripPanel::RecomputeOutEqFlat() {
    curve_.recomputeFlat(curves::outEqBands(image_, curOutput_));
    DrawOutEqCurve();
}

void OutputStripPanel::StoreOutSection(int band) {
    if (band < 0 || band >= kOutEqBands)
        return;
    curve_.store(band, storedBand(band));
    DrawOutEqCurve();
}

void OutputStripPanel::DrawOutEqCurve() { picture10_->setCurve(curve_); }

} // namespace qr
