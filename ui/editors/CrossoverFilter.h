#pragma once

#include "ui/editors/EditorGroup.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/ParamCommand.h"
#include "ui/editing/ParamOwner.h"

#include <functional>

namespace qr {

class BypassSwitch;
class PictureButton;
struct PictureHolder;

// One crossover filter of a channel (input or output, high-pass or
// low-pass): its bypass switch, corner frequency knob and gain knob. The
// four filters of the unit differ only in the commands that set them, the
// switch pictures and the names of their controls, which a Definition
// gives; the editing rules are the same for all of them. A crossover edit
// sends at once, whatever the switch shows, and redraws no curve.
class CrossoverFilter : public EditorGroup {
    Q_OBJECT
public:
    struct Definition {
        QString title;
        ParamCommand bypass;
        ParamCommand freq;
        ParamCommand gain;
        const PictureHolder* on;  // shown while the stored switch is not 0
        const PictureHolder* off;
        const char* switchName;
        LabelledKnob::Names freqNames;
        LabelledKnob::Names gainNames;
    };

    static Definition outputHpf();
    static Definition outputLpf();
    static Definition inputHpf();
    static Definition inputLpf();

    // channel() names the channel the panel shows whenever an edit happens.
    CrossoverFilter(Definition definition, ParamOwner& owner, std::function<int()> channel,
                    QWidget* parent = nullptr);

    // Handlers.
    void Switch_Click();
    void Freq_DialChange(int nValue);
    void Gain_DialChange(int nValue);

    // Shows the stored filter of a channel (0..7) without sending: switch
    // picture, knobs and labels. The stored steps are never changed.
    void ShowFilter(int channel);

    const Definition& definition() const { return def_; }
    PictureButton* switchButton() const;
    LabelledKnob* freqKnob() const { return freq_; }
    LabelledKnob* gainKnob() const { return gain_; }
    const ParamOwner::Binding& freqBinding() const { return *freqBinding_; }
    const ParamOwner::Binding& gainBinding() const { return *gainBinding_; }

private:
    const ParamOwner::Binding* bindKnob(const ParamCommand& param, LabelledKnob* knob);
    // The gain label reads the knob, not the stored step: knob 0 and 1 both
    // give step 0, "Mute".
    void showGainOfKnob();

    Definition def_;
    ParamOwner& owner_;
    const ParameterImage& image_;
    std::function<int()> channel_;
    BypassSwitch* switch_;
    LabelledKnob* freq_;
    LabelledKnob* gain_;
    const ParamOwner::Binding* freqBinding_ = nullptr;
    const ParamOwner::Binding* gainBinding_ = nullptr;
};

} // namespace qr
