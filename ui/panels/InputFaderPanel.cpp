/*
 * Builds the input fader panel: FaderPanel gets one strip per input, pairing the input level and
 * mute commands with that input's index and an "IN n" caption. Each strip's fader, value label and
 * mute button is then named by its index.
 */
#include "ui/panels/InputFaderPanel.h"

#include "core/model/ParameterImage.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/PictureButton.h"

#include <QCoreApplication>
#include <QLabel>

namespace qr {

namespace {
std::vector<FaderPanel::Strip> inputStrips() {
    std::vector<FaderPanel::Strip> out;
    // Captions count from 1 and indices from 0, so input 0 is captioned "IN 1".
    for (int i = 0; i < kInputs; ++i)
        out.push_back({ParamCommand{Cmd::InLevel}, ParamCommand{Cmd::InMute}, i,
                       QCoreApplication::translate("qr::FaderPanel", "IN %1").arg(i + 1), false});
    return out;
}
} // namespace

InputFaderPanel::InputFaderPanel(ParamOwner& owner, QWidget* parent)
    : FaderPanel(owner, FaderGeometry::inputs(), inputStrips(), QStringLiteral("PicIN"),
                 parent) {
    for (int i = 0; i < kInputs; ++i) {
        PicInSlider(i)->setObjectName(QStringLiteral("PicInSlider%1").arg(i));
        Lbl_inVol(i)->setObjectName(QStringLiteral("Lbl_inVol%1").arg(i));
        ImgMuteIn(i)->setObjectName(QStringLiteral("ImgMuteIn%1").arg(i));
    }
}

} // namespace qr
