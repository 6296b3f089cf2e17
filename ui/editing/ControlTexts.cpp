/*
 * Builds three texts for a control, each from the command, channel and index. whatItSets gives the
 * long description, accessibleName the short name for screen readers, and toolTip joins the
 * description with the scale's range and the typing hint. Channels and bands arrive zero-based and
 * are shown one-based. Every text goes through the "ControlTexts" translation context, so
 * translations must use that context for all of them.
 */
#include "ui/editing/ControlTexts.h"

#include "ui/widgets/ValueTexts.h"

#include <QCoreApplication>

namespace qr::controltexts {

QString whatItSets(Cmd cmd, int channel, int index) {
    // For band commands index is the EQ band; for MatrixLevel it is the input instead, and
    // elsewhere it is unused.
    const int band = index + 1;
    // The In and Out variants of a filter or EQ command share one text; among the per-channel
    // commands only the level, mute and matrix texts name the channel.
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
    // index is the input and channel the output, so index 2 on channel 0 reads "Level of input 3
    // in output 1".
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
    // LinkProbe and ImageRequest fall out of the switch to the empty text below, as would any
    // value outside the listed enumerators.
    case Cmd::LinkProbe:
    case Cmd::ImageRequest: break;
    }
    return {};
}

QString accessibleName(Cmd cmd, int channel, int index) {
    // t translates at run time. The QT_TRANSLATE_NOOP around each literal only marks it for
    // lupdate, which cannot see the text when translate receives it through a plain pointer.
    const auto t = [](const char* text) { return QCoreApplication::translate("ControlTexts", text); };
    const Group group = commandInfo(cmd).group;
    // The side follows the command's group: the groups listed read IN and all others read OUT, so
    // channel 1 of a command in group InEq gives "IN 2".
    const bool input = group == Group::InHpf || group == Group::InLpf || group == Group::InEq ||
                       group == Group::Comp || group == Group::Gate || group == Group::InLevel;
    // who is built before the switch, even for commands that return their own text below.
    const QString who = (input ? t(QT_TRANSLATE_NOOP("ControlTexts", "IN %1"))
                               : t(QT_TRANSLATE_NOOP("ControlTexts", "OUT %1")))
                            .arg(channel + 1);
    const int band = index + 1;
    QString what;
    // Each case sets the part after the IN/OUT prefix; the cases that build the whole name
    // themselves return directly.
    switch (cmd) {
    case Cmd::InHpfBypass:
    case Cmd::OutHpfBypass: what = t(QT_TRANSLATE_NOOP("ControlTexts", "high-pass bypass")); break;
    case Cmd::InLpfBypass:
    case Cmd::OutLpfBypass: what = t(QT_TRANSLATE_NOOP("ControlTexts", "low-pass bypass")); break;
    case Cmd::InHpfFreq:
    case Cmd::OutHpfFreq: what = t(QT_TRANSLATE_NOOP("ControlTexts", "high-pass frequency")); break;
    case Cmd::InHpfGain:
    case Cmd::OutHpfGain: what = t(QT_TRANSLATE_NOOP("ControlTexts", "high-pass gain")); break;
    case Cmd::InLpfFreq:
    case Cmd::OutLpfFreq: what = t(QT_TRANSLATE_NOOP("ControlTexts", "low-pass frequency")); break;
    case Cmd::InLpfGain:
    case Cmd::OutLpfGain: what = t(QT_TRANSLATE_NOOP("ControlTexts", "low-pass gain")); break;
    case Cmd::InEqFreq:
    case Cmd::OutEqFreq: what = t(QT_TRANSLATE_NOOP("ControlTexts", "band %1 frequency")).arg(band); break;
    case Cmd::InEqGain:
    case Cmd::OutEqGain: what = t(QT_TRANSLATE_NOOP("ControlTexts", "band %1 gain")).arg(band); break;
    case Cmd::InEqQ:
    case Cmd::OutEqQ: what = t(QT_TRANSLATE_NOOP("ControlTexts", "band %1 Q")).arg(band); break;
    case Cmd::CompBypass: what = t(QT_TRANSLATE_NOOP("ControlTexts", "compressor bypass")); break;
    case Cmd::CompThreshold: what = t(QT_TRANSLATE_NOOP("ControlTexts", "compressor threshold")); break;
    case Cmd::CompHold: what = t(QT_TRANSLATE_NOOP("ControlTexts", "compressor hold time")); break;
    case Cmd::CompDepth: what = t(QT_TRANSLATE_NOOP("ControlTexts", "compressor depth")); break;
    case Cmd::CompAttack: what = t(QT_TRANSLATE_NOOP("ControlTexts", "compressor attack")); break;
    case Cmd::CompRelease: what = t(QT_TRANSLATE_NOOP("ControlTexts", "compressor release")); break;
    case Cmd::CompSideChain: what = t(QT_TRANSLATE_NOOP("ControlTexts", "compressor side chain")); break;
    case Cmd::GateBypass: what = t(QT_TRANSLATE_NOOP("ControlTexts", "gate bypass")); break;
    case Cmd::GateThreshold: what = t(QT_TRANSLATE_NOOP("ControlTexts", "gate threshold")); break;
    case Cmd::GateHold: what = t(QT_TRANSLATE_NOOP("ControlTexts", "gate hold time")); break;
    case Cmd::LimBypass: what = t(QT_TRANSLATE_NOOP("ControlTexts", "limiter bypass")); break;
    case Cmd::LimThreshold: what = t(QT_TRANSLATE_NOOP("ControlTexts", "limiter threshold")); break;
    case Cmd::LimKnee: what = t(QT_TRANSLATE_NOOP("ControlTexts", "limiter knee")); break;
    case Cmd::LimAttack: what = t(QT_TRANSLATE_NOOP("ControlTexts", "limiter attack")); break;
    case Cmd::LimRelease: what = t(QT_TRANSLATE_NOOP("ControlTexts", "limiter release")); break;
    case Cmd::InLevel:
    case Cmd::OutLevel: what = t(QT_TRANSLATE_NOOP("ControlTexts", "level")); break;
    case Cmd::InMute:
    case Cmd::OutMute: what = t(QT_TRANSLATE_NOOP("ControlTexts", "mute")); break;
    // These return whole names without the prefix; index 0 with channel 3 gives "IN 1 > OUT 4".
    case Cmd::MatrixLevel: return t(QT_TRANSLATE_NOOP("ControlTexts", "IN %1 > OUT %2")).arg(index + 1).arg(channel + 1);
    case Cmd::MasterLevel: return t(QT_TRANSLATE_NOOP("ControlTexts", "MASTER level"));
    case Cmd::MasterMute: return t(QT_TRANSLATE_NOOP("ControlTexts", "MASTER mute"));
    case Cmd::LinkProbe:
    // An empty name, with no prefix.
    case Cmd::ImageRequest: return {};
    }
    // With group InEq, InEqGain at channel 0 and index 2 gives "IN 1 band 3 gain".
    return who + QLatin1Char(' ') + what;
}

QString toolTip(Cmd cmd, int channel, int index) {
    // The scale alone decides the form of the tip and whatItSets supplies the words, so a command
    // with no description gives a tip that starts empty.
    const Scale scale = commandInfo(cmd).scale;
    const QString what = whatItSets(cmd, channel, index);
    // On/off controls have no range, so their tip is only the description with a full stop.
    if (scale == Scale::Switch)
        return QCoreApplication::translate("ControlTexts", "%1.").arg(what);
    // Other scales add the range and the typing hint: InEqGain at index 1 reads "Gain of band 2, "
    // followed by the range text, a full stop and the hint.
    return QCoreApplication::translate("ControlTexts", "%1, %2. %3").arg(what, valuetexts::rangeText(scale), valuetexts::typingHint());
}

} // namespace qr::controltexts
