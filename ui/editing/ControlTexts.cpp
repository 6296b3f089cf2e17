#include "ui/editing/ControlTexts.h"

#include "ui/widgets/ValueTexts.h"

#include <QCoreApplication>

namespace qr::controltexts {

QString whatItSets(Cmd cmd, int channel, int index) {
    const int band = index + 1;
    switch (cmd) {
    case Cmd::InHpfBypass:
    case Cmd::OutHpfBypass: return QCoreApplication::translate("ControlTexts", "Bypass of the high-pass filter");
    case Cmd::InLpfBypass:
    case Cmd::OutLpfBypass: return QCoreApplication::translate("ControlTexts", "Bypass of the low-pass filter");
    case Cmd::InHpfFreq:
    case Cmd::OutHpfFreq: return QCoreApplication::translate("ControlTexts", "Frequency of the high-pass filter");
    case Cmd::InHpfGain:
    case Cmd::OutHpfGain: return QCoreApplication::translate("ControlTexts", "Gain of the high-pass filter");
    case Cmd::InLpfFreq:
    case Cmd::OutLpfFreq: return QCoreApplication::translate("ControlTexts", "Frequency of the low-pass filter");
    case Cmd::InLpfGain:
    case Cmd::OutLpfGain: return QCoreApplication::translate("ControlTexts", "Gain of the low-pass filter");
    case Cmd::InEqFreq:
    case Cmd::OutEqFreq: return QCoreApplication::translate("ControlTexts", "Frequency of band %1").arg(band);
    case Cmd::InEqGain:
    case Cmd::OutEqGain: return QCoreApplication::translate("ControlTexts", "Gain of band %1").arg(band);
    case Cmd::InEqQ:
    case Cmd::OutEqQ: return QCoreApplication::translate("ControlTexts", "Q (narrowness) of band %1").arg(band);
    case Cmd::CompBypass: return QCoreApplication::translate("ControlTexts", "Bypass of the compressor");
    case Cmd::CompThreshold: return QCoreApplication::translate("ControlTexts", "Threshold of the compressor");
    case Cmd::CompHold: return QCoreApplication::translate("ControlTexts", "Hold time of the compressor");
    case Cmd::CompDepth: return QCoreApplication::translate("ControlTexts", "Depth of the compressor");
    case Cmd::CompAttack: return QCoreApplication::translate("ControlTexts", "Attack time of the compressor");
    case Cmd::CompRelease: return QCoreApplication::translate("ControlTexts", "Release time of the compressor");
    case Cmd::CompSideChain: return QCoreApplication::translate("ControlTexts", "Input whose signal drives the compressor (side chain)");
    case Cmd::GateBypass: return QCoreApplication::translate("ControlTexts", "Bypass of the gate");
    case Cmd::GateThreshold: return QCoreApplication::translate("ControlTexts", "Threshold of the gate");
    case Cmd::GateHold: return QCoreApplication::translate("ControlTexts", "Hold time of the gate");
    case Cmd::InLevel: return QCoreApplication::translate("ControlTexts", "Level of input %1").arg(channel + 1);
    case Cmd::InMute: return QCoreApplication::translate("ControlTexts", "Mute of input %1").arg(channel + 1);
    case Cmd::MatrixLevel: return QCoreApplication::translate("ControlTexts", "Level of input %1 in output %2").arg(index + 1).arg(channel + 1);
    case Cmd::LimBypass: return QCoreApplication::translate("ControlTexts", "Bypass of the limiter");
    case Cmd::LimThreshold: return QCoreApplication::translate("ControlTexts", "Threshold of the limiter");
    case Cmd::LimKnee: return QCoreApplication::translate("ControlTexts", "Soft knee of the limiter");
    case Cmd::LimAttack: return QCoreApplication::translate("ControlTexts", "Attack time of the limiter");
    case Cmd::LimRelease: return QCoreApplication::translate("ControlTexts", "Release time of the limiter");
    case Cmd::OutLevel: return QCoreApplication::translate("ControlTexts", "Level of output %1").arg(channel + 1);
    case Cmd::OutMute: return QCoreApplication::translate("ControlTexts", "Mute of output %1").arg(channel + 1);
    case Cmd::MasterLevel: return QCoreApplication::translate("ControlTexts", "Master level");
    case Cmd::MasterMute: return QCoreApplication::translate("ControlTexts", "Master mute");
    case Cmd::LinkProbe:
    case Cmd::ImageRequest: break;
    }
    return {};
}

QString toolTip(Cmd cmd, int channel, int index) {
    const Scale scale = commandInfo(cmd).scale;
    const QString what = whatItSets(cmd, channel, index);
    if (scale == Scale::Switch)
        return QCoreApplication::translate("ControlTexts", "%1.").arg(what);
    return QCoreApplication::translate("ControlTexts", "%1, %2. %3").arg(what, valuetexts::rangeText(scale), valuetexts::typingHint());
}

} // namespace qr::controltexts
