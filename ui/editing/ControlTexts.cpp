#include "ui/editing/ControlTexts.h"

#include "ui/widgets/ValueTexts.h"

#include <QCoreApplication>

namespace qr::controltexts {

namespace {
QString tr(const char* text) { return QCoreApplication::translate("ControlTexts", text); }
} // namespace

QString whatItSets(Cmd cmd, int channel, int index) {
    const int band = index + 1;
    switch (cmd) {
    case Cmd::InHpfBypass:
    case Cmd::OutHpfBypass: return tr("Bypass of the high-pass filter");
    case Cmd::InLpfBypass:
    case Cmd::OutLpfBypass: return tr("Bypass of the low-pass filter");
    case Cmd::InHpfFreq:
    case Cmd::OutHpfFreq: return tr("Frequency of the high-pass filter");
    case Cmd::InHpfGain:
    case Cmd::OutHpfGain: return tr("Gain of the high-pass filter");
    case Cmd::InLpfFreq:
    case Cmd::OutLpfFreq: return tr("Frequency of the low-pass filter");
    case Cmd::InLpfGain:
    case Cmd::OutLpfGain: return tr("Gain of the low-pass filter");
    case Cmd::InEqFreq:
    case Cmd::OutEqFreq: return tr("Frequency of band %1").arg(band);
    case Cmd::InEqGain:
    case Cmd::OutEqGain: return tr("Gain of band %1").arg(band);
    case Cmd::InEqQ:
    case Cmd::OutEqQ: return tr("Q (narrowness) of band %1").arg(band);
    case Cmd::CompBypass: return tr("Bypass of the compressor");
    case Cmd::CompThreshold: return tr("Threshold of the compressor");
    case Cmd::CompHold: return tr("Hold time of the compressor");
    case Cmd::CompDepth: return tr("Depth of the compressor");
    case Cmd::CompAttack: return tr("Attack time of the compressor");
    case Cmd::CompRelease: return tr("Release time of the compressor");
    case Cmd::CompSideChain: return tr("Input whose signal drives the compressor (side chain)");
    case Cmd::GateBypass: return tr("Bypass of the gate");
    case Cmd::GateThreshold: return tr("Threshold of the gate");
    case Cmd::GateHold: return tr("Hold time of the gate");
    case Cmd::InLevel: return tr("Level of input %1").arg(channel + 1);
    case Cmd::InMute: return tr("Mute of input %1").arg(channel + 1);
    case Cmd::MatrixLevel: return tr("Level of input %1 in output %2").arg(index + 1).arg(channel + 1);
    case Cmd::LimBypass: return tr("Bypass of the limiter");
    case Cmd::LimThreshold: return tr("Threshold of the limiter");
    case Cmd::LimKnee: return tr("Soft knee of the limiter");
    case Cmd::LimAttack: return tr("Attack time of the limiter");
    case Cmd::LimRelease: return tr("Release time of the limiter");
    case Cmd::OutLevel: return tr("Level of output %1").arg(channel + 1);
    case Cmd::OutMute: return tr("Mute of output %1").arg(channel + 1);
    case Cmd::MasterLevel: return tr("Master level");
    case Cmd::MasterMute: return tr("Master mute");
    case Cmd::LinkProbe:
    case Cmd::ImageRequest: break;
    }
    return {};
}

QString toolTip(Cmd cmd, int channel, int index) {
    const Scale scale = commandInfo(cmd).scale;
    const QString what = whatItSets(cmd, channel, index);
    if (scale == Scale::Switch)
        return tr("%1.").arg(what);
    return tr("%1, %2. %3").arg(what, valuetexts::rangeText(scale), valuetexts::typingHint());
}

} // namespace qr::controltexts
