#include "ui/editors/PanelWheel.h"

#include "ui/editors/CrossoverFilter.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/LimiterEditor.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/widgets/msDial.h"

#include <array>

namespace qr {

void channelPanelWheel(const ParameterImage& image, const std::optional<WheelKnob>& knob,
                       WheelNotch notch) {
    if (!knob || !knob->dial || !knob->change)
        return;
    const int stored = image.get(knob->stored);
    if (notch == WheelNotch::Towards) {
        if (stored >= knob->bound)
            return;
        knob->change(knob->dial->nudge(1));
    } else {
        if (stored == 0)
            return;
        knob->change(knob->dial->nudge(-1));
    }
}

std::optional<WheelKnob> outPanelWheelKnob(OutputStripPanel& p) {
    using P = OutputStripPanel;
    const int o = p.CurOutput();
    const int b = p.CurOutBand();
    const auto row = [&](const ParamCommand& param, msDial* dial, Field stored,
                         std::function<void(int)> change) -> std::optional<WheelKnob> {
        return WheelKnob{dial, stored, commandInfo(param.cmd).hi, std::move(change)};
    };
    const int code = p.OutFocusCode();
    switch (code) {
    case P::kFocusGain:
        return row(ParamCommand{Cmd::OutEqGain}, p.msDialPEQGain(), ParamCommand{Cmd::OutEqGain}.field(o, b),
                   [&p](int v) { p.msDialPEQGain_DialChange(v); });
    case P::kFocusFreq:
        return row(ParamCommand{Cmd::OutEqFreq}, p.msDialPEQFreq(), ParamCommand{Cmd::OutEqFreq}.field(o, b),
                   [&p](int v) { p.msDialPEQFreq_DialChange(v); });
    case P::kFocusQ:
        return row(ParamCommand{Cmd::OutEqQ}, p.msDialPEQQ(), ParamCommand{Cmd::OutEqQ}.field(o, b), [&p](int v) { p.msDialPEQQ_DialChange(v); });
    case P::kFocusHpfFreq: {
        const ParamCommand c{Cmd::OutHpfFreq};
        return row(c, p.hpf()->freqKnob()->dial(), c.field(o), [&p](int v) { p.msDialHPFFreqO_DialChange(v); });
    }
    case P::kFocusHpfGain: {
        const ParamCommand c{Cmd::OutHpfGain};
        return row(c, p.hpf()->gainKnob()->dial(), c.field(o), [&p](int v) { p.msDialHPFGainO_DialChange(v); });
    }
    case P::kFocusLpfFreq: {
        const ParamCommand c{Cmd::OutLpfFreq};
        return row(c, p.lpf()->freqKnob()->dial(), c.field(o), [&p](int v) { p.msDialLPFFreqO_DialChange(v); });
    }
    case P::kFocusLpfGain: {
        const ParamCommand c{Cmd::OutLpfGain};
        return row(c, p.lpf()->gainKnob()->dial(), c.field(o), [&p](int v) { p.msDialLPFGainO_DialChange(v); });
    }
    default:
        break;
    }
    const int n = code - P::kFocusLimit;
    if (n >= 0 && n < LimiterEditor::kKnobs) {
        const ParamCommand& c = LimiterEditor::kKnobParams[static_cast<std::size_t>(n)];
        return row(c, p.limiter()->knob(n)->dial(), c.field(o),
                   [&p, n](int v) { p.msDial_Limit_DialChange(n, v); });
    }
    return std::nullopt;
}

void OutPanelWheel(OutputStripPanel& panel, const ParameterImage& image, WheelNotch notch) {
    channelPanelWheel(image, outPanelWheelKnob(panel), notch);
}

std::optional<WheelKnob> inPanelWheelKnob(InputStripPanel& p) {
    // The command of each focus code's knob, in code order.
    static constexpr std::array<Cmd, 15> kCodeCommands{
        Cmd::InEqGain,      Cmd::InEqFreq,      Cmd::InEqQ,        Cmd::InHpfFreq,
        Cmd::InHpfGain,     Cmd::InLpfFreq,     Cmd::InLpfGain,    Cmd::GateThreshold,
        Cmd::GateHold,      Cmd::CompThreshold, Cmd::CompHold,     Cmd::CompDepth,
        Cmd::CompAttack,    Cmd::CompRelease,   Cmd::CompSideChain};
    const int code = p.InFocusCode();
    LabelledKnob* knob = p.knobOfFocusCode(code);
    if (!knob || code < 0 || code >= static_cast<int>(kCodeCommands.size()))
        return std::nullopt;
    const ParamCommand param{kCodeCommands[static_cast<std::size_t>(code)]};
    const Field stored = param.field(p.CurInput(), p.CurInBand());
    return WheelKnob{knob->dial(), stored, commandInfo(param.cmd).hi,
                     [&p, code](int) { p.DialChangeOfFocusCode(code); }};
}

void InPanelWheel(InputStripPanel& panel, const ParameterImage& image, WheelNotch notch) {
    channelPanelWheel(image, inPanelWheelKnob(panel), notch);
}

} // namespace qr
