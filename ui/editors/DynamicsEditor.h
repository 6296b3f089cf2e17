#pragma once

#include "ui/editors/EditorGroup.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/ParamCommand.h"
#include "ui/editing/ParamOwner.h"

#include <functional>
#include <vector>

namespace qr {

class BypassSwitch;
class PictureButton;

// A dynamics block of a channel (an input's gate or compressor, an output's
// limiter): a bypass switch and a row of knobs, each set by one command. The
// blocks differ only in what a Definition gives; every knob edit is one
// packet (none when the step stays), the label and the store, and a refresh
// sends nothing.
class DynamicsEditor : public EditorGroup {
    Q_OBJECT
public:
    struct Knob {
        ParamCommand param;
        const char* caption;
        LabelledKnob::Names names;
        // The refresh labels this knob from the position the knob shows
        // rather than from the stored step.
        bool labelFromKnob = false;
    };
    struct Definition {
        QString title;
        ParamCommand bypass;
        const char* switchName;
        std::vector<Knob> knobs;
    };

    static Definition gate();
    static Definition compressor();

    // channel() names the channel the panel shows whenever an edit happens.
    DynamicsEditor(Definition definition, ParamOwner& owner, std::function<int()> channel,
                   QWidget* parent = nullptr);

    // Handlers.
    void Switch_Click();
    void Knob_DialChange(int index, int nValue);
    // Shows the block of the current input without sending.
    void Refresh();

    const Definition& definition() const { return def_; }
    int knobCount() const { return static_cast<int>(knobs_.size()); }
    PictureButton* switchButton() const;
    // Knob n with its labels, or nullptr.
    LabelledKnob* knob(int n) const;
    // Knob n's binding to its parameter, or nullptr.
    const ParamOwner::Binding* binding(int n) const;

private:
    Definition def_;
    ParamOwner& owner_;
    const ParameterImage& image_;
    std::function<int()> channel_;
    BypassSwitch* switch_;
    std::vector<LabelledKnob*> knobs_;
    std::vector<const ParamOwner::Binding*> bindings_;
};

} // namespace qr
