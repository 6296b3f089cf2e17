#pragma once

#include "ui/widgets/Fader.h"
#include "ui/widgets/PictureButton.h"

// The hidden holders of the fader panels.
namespace qr::pictures {

// Mute buttons: a lit orange MUTE while muted, a dark blue MUTE otherwise.
inline const PictureHolder ImgMOn{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "MUTE")), QColor(0xff, 0x8c, 0x1a),
                                  QColor(0x24, 0x10, 0x00), QColor(0xff, 0xc8, 0x80)};
inline const PictureHolder ImgMOff{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "MUTE")), QColor(0x14, 0x2a, 0x66),
                                   QColor(0x9c, 0xb0, 0xd8), QColor(0x3c, 0x54, 0x90)};

// Fader knobs: the last pressed fader of a panel shows the selected look.
inline const FaderKnobPicture PicEQSliderN{QColor(0x9a, 0xa4, 0xb8), QColor(0x20, 0x24, 0x30),
                                           QColor(0x50, 0x58, 0x6c)};
inline const FaderKnobPicture PicEQSliderS{QColor(0xff, 0xd0, 0x50), QColor(0x30, 0x18, 0x00),
                                           QColor(0xff, 0xf0, 0xb0)};

} // namespace qr::pictures
