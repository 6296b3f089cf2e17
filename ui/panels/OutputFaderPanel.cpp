/*
 * Builds the output fader panel from one strip per output followed by a master strip. The
 * accessors reach the master through kMaster (8), so it must come right after the output strips.
 * Faders and value labels are then named by index for every strip, and the mute buttons of outputs
 * and master are named apart.
 */
#include "ui/panels/OutputFaderPanel.h"

#include "core/model/ParameterImage.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/PictureButton.h"

#include <QCoreApplication>
#include <QLabel>

namespace qr {

namespace {
std::vector<FaderPanel::Strip> outputStrips() {
    std::vector<FaderPanel::Strip> out;
    for (int o = 0; o < kOutputs; ++o)
        out.push_back({ParamCommand{Cmd::OutLevel}, ParamCommand{Cmd::OutMute}, o,
                       QCoreApplication::translate("qr::FaderPanel", "OUT%1").arg(o + 1), false});
    // Added last, so its position comes after the kOutputs output strips, while its own parameter
    // index is 0.
    out.push_back({ParamCommand{Cmd::MasterLevel}, ParamCommand{Cmd::MasterMute}, 0,
                   QCoreApplication::translate("qr::FaderPanel", "MASTER"), true});
    return out;
}
} // namespace

OutputFaderPanel::OutputFaderPanel(ParamOwner& owner, QWidget* parent)
    : FaderPanel(owner, FaderGeometry::outputs(), outputStrips(), QStringLiteral("PicOut"),
                 parent) {
    // The bound is inclusive, so the master's fader and label are named too, as PicOutSlider8 and
    // Lbl_outVol8.
    for (int o = 0; o <= kMaster; ++o) {
        PicOutSlider(o)->setObjectName(QStringLiteral("PicOutSlider%1").arg(o));
        Lbl_outVol(o)->setObjectName(QStringLiteral("Lbl_outVol%1").arg(o));
    }
    for (int o = 0; o < kMaster; ++o)
        ImgMuteOut(o)->setObjectName(QStringLiteral("ImgMuteOut%1").arg(o));
    // The master's mute button is named ImgMute, not ImgMuteOut8.
    ImgMute()->setObjectName(QStringLiteral("ImgMute"));
}

} // namespace qr
