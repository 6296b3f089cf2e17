#pragma once

#include "core/model/ParameterImage.h"
#include "core/protocol/Catalogue.h"
#include "core/scales/Scales.h"

namespace qr {

// A parameter of a channel editor, named by the command that sets it on the
// unit: the catalogue gives its image element and its scale, so an editor
// never repeats a position or a command byte (the owner of the parameters
// makes the packet).
struct ParamCommand {
    Cmd cmd;

    // Image element for a channel (and band, for an equaliser).
    Field field(int channel, int band = 0) const { return commandInfo(cmd).target(channel, band); }
    Scale scale() const { return commandInfo(cmd).scale; }
    bool hasChannel(int channel) const {
        return channel >= 0 && channel < commandInfo(cmd).channels;
    }
    // Knob steps above 0 (N).
    int steps() const { return scales::stepCount(scale()); }
    // Knob position 0..100 to a step, and a stored step to a knob position.
    int stepFromKnob(int position) const { return scales::stepFromKnob(scale(), position); }
    int knobFromStep(int step) const { return scales::knobFromStep(scale(), step); }
    // The label a knob edit writes for a step.
    std::string label(int step) const { return scales::label(scale(), step); }
};

} // namespace qr
