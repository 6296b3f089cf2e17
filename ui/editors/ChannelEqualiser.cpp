/*
 * Wires one channel's equaliser editor: a bypass button, a response graph with draggable band
 * handles, a row of band selectors, and frequency, gain and Q knobs. All of them read a
 * ParamOwner's parameter image for the channel that channel_ returns and the band curBand_. Knob
 * turns and steps go through bindings made in bindKnob, whose callbacks feed showChange; that
 * moves the knobs, updates the labels and re-stores the band's section of curve_. Graph drags edit
 * without a control and are recorded as one group step on release. Bypass changes from the owner
 * redraw the curve flat or in full.
 */
#include "ui/editors/ChannelEqualiser.h"

#include "core/curves/BandHandle.h"
#include "core/model/ParameterImage.h"
#include "ui/services/Pictures.h"
#include "ui/editors/EditorGroup.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/widgets/EqGraph.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/msDial.h"

#include <QHBoxLayout>

#include <algorithm>
#include <span>
#include <utility>

namespace qr {

using namespace pictures;

namespace {
// Converts a band index for std::array and std::span indexing; callers pass non-negative indices.
std::size_t at(int c) { return static_cast<std::size_t>(c); }
} // namespace

ChannelEqualiser::Definition ChannelEqualiser::output() {
    // The two definitions differ only in their commands, band count and object names.
    return {{Cmd::OutEqFreq},
            {Cmd::OutEqGain},
            {Cmd::OutEqQ},
            kOutEqBands,
            "ImgBandO",
            "ImgPEQbyPass",
            "Picture10",
            {"msDialPEQFreq", "Lbl_Freq", "Lbl_Freq1"},
            {"msDialPEQGain", "Lbl_Gain", "Lbl_Gain1"},
            {"msDialPEQQ", "Lbl_Q", "Lbl_Q1"}};
}

ChannelEqualiser::Definition ChannelEqualiser::input() {
    return {{Cmd::InEqFreq},
            {Cmd::InEqGain},
            {Cmd::InEqQ},
            kInEqBands,
            "ImgBandI",
            "ImgGEQbyPass",
            "Picture11",
            {"msDialPEQFreqI", "Lbl_FreqI", "Lbl_FreqI1"},
            {"msDialPEQGainI", "Lbl_GainI", "Lbl_GainI1"},
            {"msDialPEQQI", "Lbl_QI", "Lbl_QI1"}};
}

ChannelEqualiser::ChannelEqualiser(Definition definition, ParamOwner& owner,
                                   std::function<int()> channel, QWidget* parent)
    : QObject(parent), def_(std::move(definition)), owner_(owner), image_(owner.image()),
      channel_(std::move(channel)), curve_(def_.bands) {
    // Band counts outside 1..kMaxBands are clamped (0 becomes 1), keeping the loops and spans
    // below within the fixed-size arrays.
    def_.bands = std::clamp(def_.bands, 1, curves::EqCurve::kMaxBands);

    // Created in reading order: bypass button, graph, bands, knobs.
    bypassButton_ = new PictureButton(parent);
    bypassButton_->setObjectName(QString::fromLatin1(def_.bypassName));
    bypassButton_->setPictureOf(ImgEQON);
    bypassButton_->setPressedHolder(&ImgEQON);
    bypassButton_->setMinimumSize(132, 28);
    bypassButton_->setToolTip(tr("Equaliser of this channel in (lit) or bypassed (dark)"));
    connect(bypassButton_, &PictureButton::clicked, this, &ChannelEqualiser::Bypass_Click);

    graph_ = new EqGraph(parent);
    graph_->setObjectName(QString::fromLatin1(def_.graphName));
    graph_->setMinimumSize(462, 265);
    graph_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The keys move the handles as a drag does; the graph is a focus stop.
    graph_->setFocusPolicy(Qt::StrongFocus);
    graph_->setAccessibleName(tr("EQ curve"));
    graph_->setAccessibleDescription(
        tr("The equaliser's response with a handle for each band. Page Up and Page Down choose the band; the "
           "left and right arrows move its frequency, the up and down arrows its gain."));
    connect(graph_, &EqGraph::handlePressed, this, &ChannelEqualiser::Handle_Press);
    connect(graph_, &EqGraph::handleDragged, this, &ChannelEqualiser::Handle_Drag);
    connect(graph_, &EqGraph::handleReleased, this, &ChannelEqualiser::Handle_Release);

    const auto n = static_cast<std::size_t>(def_.bands);
    // The picture tables are cut to the band count, giving one button per band.
    bandRow_ = new SelectButtonRow(std::span(ImgBon).first(n), std::span(ImgBoff).first(n),
                                   QString::fromLatin1(def_.bandPrefix), parent);
    bandRow_->select(0);
    for (int i = 0; i < bandRow_->count(); ++i) {
        bandRow_->button(i)->setToolTip(tr("Edit band %1").arg(i + 1));
        bandRow_->button(i)->setAccessibleName(tr("Band %1").arg(i + 1));
    }
    connect(bandRow_, &SelectButtonRow::clicked, this, &ChannelEqualiser::Band_Click);

    group_ = new EditorGroup(tr("EQ BAND"), parent);
    freq_ = new LabelledKnob(tr("FREQ"), def_.freqNames, group_);
    freq_->setHertz(true);
    gain_ = new LabelledKnob(tr("GAIN"), def_.gainNames, group_);
    q_ = new LabelledKnob(tr("Q"), def_.qNames, group_);
    for (LabelledKnob* k : {freq_, gain_, q_})
        group_->row()->addWidget(k);
    // Each dial reads its value through a callback on the image at the current channel and band;
    // an invalid channel reads 0.
    for (auto [knob, param] : {std::pair(freq_, &def_.freq), std::pair(gain_, &def_.gain), std::pair(q_, &def_.q)})
        knob->dial()->setParameter(param->scale(), [this, param] {
            const int c = channel_();
            return validChannel(c) ? image_.get(param->field(c, curBand_)) : 0;
        });
    connect(freq_->dial(), &msDial::DialChange, this, &ChannelEqualiser::Freq_DialChange);
    connect(gain_->dial(), &msDial::DialChange, this, &ChannelEqualiser::Gain_DialChange);
    connect(q_->dial(), &msDial::DialChange, this, &ChannelEqualiser::Q_DialChange);
    // These lambdas dereference the bindings assigned just below, which are set by the time any
    // signal arrives.
    connect(freq_->dial(), &msDial::StepChange, this, [this](int step) { owner_.edit(*freqBinding_, step); });
    connect(gain_->dial(), &msDial::StepChange, this, [this](int step) { owner_.edit(*gainBinding_, step); });
    connect(q_->dial(), &msDial::StepChange, this, [this](int step) { owner_.edit(*qBinding_, step); });
    freqBinding_ = bindKnob(def_.freq, freq_);
    gainBinding_ = bindKnob(def_.gain, gain_);
    qBinding_ = bindKnob(def_.q, q_);
    // Bypass changes from any source, an undo or a copy for instance, reach the button and curve
    // through this signal.
    connect(&owner_, &ParamOwner::eqBypassChanged, this, &ChannelEqualiser::showBypassChange);
}

// ---- bands ---------------------------------------------------------------------

void ChannelEqualiser::showBandZero() {
    // Sets the same state as Band_Click(0), without its range check.
    bandRow_->select(0);
    curBand_ = 0;
    graph_->setSelectedHandle(0);
    showBand(0);
}

void ChannelEqualiser::Band_Click(int b) {
    // An out-of-range band leaves the selection as it was.
    if (b < 0 || b >= def_.bands)
        return;
    bandRow_->select(b);
    curBand_ = b;
    graph_->setSelectedHandle(b);
    showBand(b);
}

void ChannelEqualiser::showBand(int b) {
    const int c = channel_();
    if (!validChannel(c))
        return;
    const int f = image_.get(def_.freq.field(c, b));
    const int g = image_.get(def_.gain.field(c, b));
    const int q = image_.get(def_.q.field(c, b));
    // Gain is shown relative to kFlatEqGain, so a stored step equal to it reads 0 dB.
    gain_->setValueText(scales::numberLabel(g - kFlatEqGain, "dB"));
    freq_->setValueText(scales::tableLabel(Scale::Frequency, f));
    q_->setValueText(scales::tableLabel(Scale::Q, q));
    // knobFromStep turns each stored step into a dial position.
    gain_->dial()->setValue(def_.gain.knobFromStep(g));
    freq_->dial()->setValue(def_.freq.knobFromStep(f));
    q_->dial()->setValue(def_.q.knobFromStep(q));
}

// ---- band handles ----------------------------------------------------------------

void ChannelEqualiser::Handle_Press(int b) {
    const int c = channel_();
    if (b < 0 || b >= def_.bands || !validChannel(c))
        return;
    // Selects the band, then records the channel, band and starting frequency and gain that
    // Handle_Release compares against.
    Band_Click(b);
    drag_ = {c, b, image_.get(def_.freq.field(c, b)), image_.get(def_.gain.field(c, b))};
}

void ChannelEqualiser::Handle_Drag(int b, QPointF twips) {
    const int c = drag_.channel;
    // a drag ends with its channel: another channel shown meanwhile is not moved
    if (b != drag_.band || c != channel_() || !validChannel(c))
        return;
    const std::pair<const ParamCommand*, LabelledKnob*> moves[] = {
        {&def_.freq, freq_}, {&def_.gain, gain_}};
    // The pointer position in twips becomes the nearest frequency step on x and gain step on y.
    const int steps[] = {curves::freqStepNearX(twips.x()), curves::gainStepNearY(twips.y())};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto [param, knob] = moves[i];
        // no control: the drag is recorded once, when it ends
        const auto change = owner_.edit(param->cmd, c, b, steps[i]);
        // The knob moves only when a change was actually made and it is on the selected band.
        if (change && b == curBand_)
            knob->dial()->setValue(param->knobFromStep(change->after));
    }
}

void ChannelEqualiser::Handle_Release(int b) {
    // exchange clears drag_ whatever happens next, so a later stray release has nothing left to
    // finish.
    const HandleDrag d = std::exchange(drag_, HandleDrag{});
    if (b != d.band || !validChannel(d.channel))
        return;
    const int freq = image_.get(def_.freq.field(d.channel, b));
    const int gain = image_.get(def_.gain.field(d.channel, b));
    // A drag that ends where it started records no step.
    if (freq == d.freq && gain == d.gain)
        return;
    const auto values = [this, c = d.channel, b](int f, int g) {
        return std::vector<ElementValue>{{def_.freq.cmd, c, b, static_cast<std::uint8_t>(f)},
                                         {def_.gain.cmd, c, b, static_cast<std::uint8_t>(g)}};
    };
    // The values were already stored during the drag; this records the whole drag as one undo
    // step, from the starting values to the final ones.
    owner_.groupStep(graph_, d.channel, tr("Band %1 on the graph").arg(b + 1), values(d.freq, d.gain),
                       values(freq, gain));
}

// ---- band knobs ------------------------------------------------------------------

void ChannelEqualiser::Freq_DialChange(int nValue) { owner_.turn(*freqBinding_, nValue); }
// Turns go through the bindings, which apply them to the band selected at that moment.
void ChannelEqualiser::Gain_DialChange(int nValue) { owner_.turn(*gainBinding_, nValue); }
void ChannelEqualiser::Q_DialChange(int nValue) { owner_.turn(*qBinding_, nValue); }

const ParamOwner::Binding* ChannelEqualiser::bindKnob(const ParamCommand& param, LabelledKnob* knob) {
    // The index callback makes every edit through this binding land on the currently selected
    // band.
    return &owner_.bind({knob, param.cmd, channel_, [this] { return curBand_; },
                        [this, param, knob](const ParamOwner::Change& change) {
                            showChange(param, knob, change);
                        }});
}

void ChannelEqualiser::showChange(const ParamCommand& param, LabelledKnob* knob,
                                  const ParamOwner::Change& change) {
    // An undone step shows its band first.
    if (change.origin == ParamOwner::Origin::Replay && change.index != curBand_)
        Band_Click(change.index);
    if (change.index == curBand_) {
        // A Control-origin change came from this knob, which already sits there, so only other
        // origins move the dial.
        if (change.origin != ParamOwner::Origin::Control)
            knob->dial()->setValue(param.knobFromStep(change.after));
        knob->setValueText(param.label(change.after));
    }
    // Every change redraws its band's section of the curve, even for a band that is not selected.
    StoreSection(change.index);
}

// ---- bypass ------------------------------------------------------------------------

bool ChannelEqualiser::bypassed(int c) const { return owner_.eqBypassed(def_.gain.cmd, c); }

void ChannelEqualiser::showBypassOf(int c) {
    // Lit when the equaliser is in, the OFF picture when it is bypassed.
    bypassButton_->setPictureOf(bypassed(c) ? ImgEqOFF : ImgEQON);
}

void ChannelEqualiser::Bypass_Click() {
    const int c = channel_();
    if (!validChannel(c))
        return;
    // The picture is not changed here; showBypassChange repaints it when the owner reports the
    // change.
    owner_.bypassEq(def_.gain.cmd, c, !bypassed(c), bypassButton_);
}

void ChannelEqualiser::showBypassChange(Group group, int c, bool on) {
    // Signals for another command group, or for a channel other than the shown one, are ignored.
    if (group != commandInfo(def_.gain.cmd).group || c != channel_())
        return;
    bypassButton_->setPictureOf(on ? ImgEqOFF : ImgEQON);
    // Bypassed: the curve is recomputed flat from the stored bands; released: it is recomputed in
    // full.
    if (on)
        RecomputeFlat();
    else
        Recompute();
}

// ---- response graph --------------------------------------------------------------------

curves::EqCurve::Band ChannelEqualiser::storedBand(int c, int band) const {
    return {image_.get(def_.freq.field(c, band)), image_.get(def_.gain.field(c, band)),
            image_.get(def_.q.field(c, band))};
}

std::span<const curves::EqCurve::Band> ChannelEqualiser::storedBands(int c) {
    // bandBuffer_ is reused as scratch, so the returned span holds only until the next call.
    for (int b = 0; b < def_.bands; ++b)
        bandBuffer_[at(b)] = storedBand(c, b);
    return std::span(bandBuffer_).first(at(def_.bands));
}

void ChannelEqualiser::Recompute() {
    const int c = channel_();
    if (!validChannel(c))
        return;
    curve_.recompute(storedBands(c));
    draw();
}

void ChannelEqualiser::RecomputeFlat() {
    const int c = channel_();
    if (!validChannel(c))
        return;
    curve_.recomputeFlat(storedBands(c));
    draw();
}

void ChannelEqualiser::StoreSection(int band) {
    const int c = channel_();
    if (band < 0 || band >= def_.bands || !validChannel(c))
        return;
    // Only this band's section is re-stored, not the whole curve.
    curve_.store(band, storedBand(c, band));
    draw();
}

void ChannelEqualiser::draw() {
    graph_->setCurve(curve_);
    // Handles follow the channel shown at draw time.
    showHandles(channel_());
}

void ChannelEqualiser::showHandles(int c) {
    // An invalid channel clears the handles rather than leaving stale ones.
    if (!validChannel(c)) {
        graph_->clearHandles();
        return;
    }
    std::array<QPointF, curves::EqCurve::kMaxBands> at{};
    for (int b = 0; b < def_.bands; ++b)
        at[static_cast<std::size_t>(b)] = {curves::handleXForFreqStep(image_.get(def_.freq.field(c, b))),
                                           curves::handleYForGainStep(image_.get(def_.gain.field(c, b)))};
    // Only the first def_.bands points of the fixed-size array are passed, along with the selected
    // band.
    graph_->setHandles(std::span(at).first(static_cast<std::size_t>(def_.bands)), curBand_);
}

} // namespace qr
