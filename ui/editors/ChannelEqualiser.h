#pragma once

#include "core/curves/EqCurve.h"
#include "core/model/EqBypass.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/ParamCommand.h"
#include "ui/editing/ParamOwner.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <array>
#include <functional>
#include <span>

namespace qr {

class EditorGroup;
class EqGraph;
class PictureButton;
class SelectButtonRow;

// The parametric equaliser of one channel panel: band buttons, the three
// band knobs, the bypass button with its paced sweep and the response
// graph. The input and output equalisers differ only in what a Definition
// gives (commands, band count, bypass flags, sweep, control names); the
// editing rules are the same. The panel places the controls and says which
// channel it shows; the equaliser keeps the current band.
class ChannelEqualiser : public QObject {
    Q_OBJECT
public:
    struct Definition {
        ParamCommand freq;
        ParamCommand gain;
        ParamCommand q;
        int bands;
        const char* bandPrefix; // band buttons, numbered from 0
        const char* bypassName;
        const char* graphName;
        LabelledKnob::Names freqNames;
        LabelledKnob::Names gainNames;
        LabelledKnob::Names qNames;
    };
    static_assert(kInputs == kOutputs, "one bypass flag type serves both equalisers");

    static Definition output();
    static Definition input();

    // channel() names the channel the panel shows whenever an edit happens.
    // The controls are created as children of parent; the panel lays them out.
    ChannelEqualiser(Definition definition, ParamOwner& owner, std::function<int()> channel,
                     QWidget* parent);

    const Definition& definition() const { return def_; }
    int bands() const { return def_.bands; }
    int currentBand() const { return curBand_; }

    // Band buttons, band 0 lit, band 0 current and shown (knobs and labels).
    void showBandZero();
    // Band button click: band b of the current channel is shown; nothing is
    // sent and the graph stays.
    void Band_Click(int b);
    // Labels and knobs show band b of the current channel ("dB" spelling).
    void showBand(int b);

    // The graph's band handles. A press selects the band as its button
    // does; a drag moves its frequency and gain to the steps nearest the
    // point, each change sent and shown as a knob's; the whole drag is one
    // undo step.
    void Handle_Press(int b);
    void Handle_Drag(int b, QPointF twips);
    void Handle_Release(int b);

    // Band knob handlers.
    void Freq_DialChange(int nValue);
    void Gain_DialChange(int nValue);
    void Q_DialChange(int nValue);

    // The bypass button shows the stored bypass flag of channel c.
    void showBypassOf(int c);
    bool bypassed(int c) const;
    // Bypassing sends the flat gain for every band that is not flat, paced by
    // Timer2 (the owner's sweep); releasing sends the stored gains again.
    // The image never changes. Frequencies and Qs edited meanwhile have gone
    // out at once.
    void Bypass_Click();

    // Response graph of the current channel.
    void Recompute();
    void RecomputeFlat();
    // Designs one band again from the image and redraws.
    void StoreSection(int band);
    const curves::EqCurve& curve() const { return curve_; }

    // The knobs' bindings to their parameters.
    const ParamOwner::Binding& freqBinding() const { return *freqBinding_; }
    const ParamOwner::Binding& gainBinding() const { return *gainBinding_; }
    const ParamOwner::Binding& qBinding() const { return *qBinding_; }

    // Controls.
    SelectButtonRow* bandButtons() const { return bandRow_; }
    PictureButton* bypassButton() const { return bypassButton_; }
    EqGraph* graph() const { return graph_; }
    EditorGroup* knobGroup() const { return group_; }
    LabelledKnob* freqKnob() const { return freq_; }
    LabelledKnob* gainKnob() const { return gain_; }
    LabelledKnob* qKnob() const { return q_; }

private:
    bool validChannel(int c) const { return c >= 0 && c < kOutputs; }
    const ParamOwner::Binding* bindKnob(const ParamCommand& param, LabelledKnob* knob);
    // A change of a band of the shown channel: label, knob and curve.
    void showChange(const ParamCommand& param, LabelledKnob* knob, const ParamOwner::Change& change);
    void showBypassChange(Group group, int c, bool on);
    curves::EqCurve::Band storedBand(int c, int band) const;
    std::span<const curves::EqCurve::Band> storedBands(int c);
    void draw();
    void showHandles(int c);

    Definition def_;
    ParamOwner& owner_;
    const ParameterImage& image_;
    std::function<int()> channel_;
    int curBand_ = 0;
    curves::EqCurve curve_;
    std::array<curves::EqCurve::Band, curves::EqCurve::kMaxBands> bandBuffer_{};
    // The handle being dragged: its channel, band and the steps it started from.
    struct HandleDrag {
        int channel = -1;
        int band = -1;
        int freq = 0;
        int gain = 0;
    };
    HandleDrag drag_;

    SelectButtonRow* bandRow_ = nullptr;
    PictureButton* bypassButton_ = nullptr;
    EqGraph* graph_ = nullptr;
    EditorGroup* group_ = nullptr;
    LabelledKnob* freq_ = nullptr;
    LabelledKnob* gain_ = nullptr;
    LabelledKnob* q_ = nullptr;
    const ParamOwner::Binding* freqBinding_ = nullptr;
    const ParamOwner::Binding* gainBinding_ = nullptr;
    const ParamOwner::Binding* qBinding_ = nullptr;
};

} // namespace qr
