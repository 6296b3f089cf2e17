#pragma once

#include "ui/widgets/PictureButton.h"

#include <array>

// The hidden holder pictures of the main window. A button is switched by
// giving it one of these and tested by asking which one it shows.
namespace qr::pictures {

inline const QColor kTabDark{0x12, 0x24, 0x5c};
inline const QColor kTabLight{0xe8, 0xee, 0xf8};
inline const QColor kEdge{0x6f, 0x86, 0xbf};
inline const QColor kLit{0xff, 0xc8, 0x3c};
inline const QColor kDarkFace{0x2a, 0x30, 0x40};

// Tabs: light text on dark blue when not selected, dark text on a light face
// when selected.
inline const PictureHolder ImgOverN{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Overview")), kTabDark, kTabLight, kEdge};
inline const PictureHolder ImgOverS{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Overview")), kTabLight, kTabDark, kEdge};

inline const PictureHolder ImgMenu{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Menu")), kTabDark, kTabLight, kEdge};

// Link button: the word Link in black (not linked) or green (linked).
inline const PictureHolder ImgLinkN{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Link")), kTabLight, QColor(0, 0, 0), kEdge};
inline const PictureHolder ImgLinkS{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Link")), kTabLight, QColor(0, 0x70, 0x28), kEdge};

// Memory buttons: dark, or lit while their action is chosen.
inline const PictureHolder ImgStoreOff{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Store")), kDarkFace, kTabLight, kEdge};
inline const PictureHolder ImgStoreOn{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Store")), kLit, QColor(0x20, 0x20, 0x20), kEdge};
inline const PictureHolder imgRecallOff{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Recall")), kDarkFace, kTabLight, kEdge};
inline const PictureHolder imgRecallOn{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Recall")), kLit, QColor(0x20, 0x20, 0x20), kEdge};
inline const PictureHolder ImgUpdateOff{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Update")), kDarkFace, kTabLight, kEdge};
inline const PictureHolder ImgUpdateOn{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Update")), kLit, QColor(0x20, 0x20, 0x20), kEdge};

// Memory numbers 1..10 (and the never shown eleventh).
inline const std::array<PictureHolder, 11> ImgNumberPictures{{
    {QStringLiteral("1"), kDarkFace, kTabLight, kEdge},
    {QStringLiteral("2"), kDarkFace, kTabLight, kEdge},
    {QStringLiteral("3"), kDarkFace, kTabLight, kEdge},
    {QStringLiteral("4"), kDarkFace, kTabLight, kEdge},
    {QStringLiteral("5"), kDarkFace, kTabLight, kEdge},
    {QStringLiteral("6"), kDarkFace, kTabLight, kEdge},
    {QStringLiteral("7"), kDarkFace, kTabLight, kEdge},
    {QStringLiteral("8"), kDarkFace, kTabLight, kEdge},
    {QStringLiteral("9"), kDarkFace, kTabLight, kEdge},
    {QStringLiteral("10"), kDarkFace, kTabLight, kEdge},
    {QStringLiteral("11"), kDarkFace, kTabLight, kEdge},
}};

// Filter In tab.
inline const PictureHolder ImgGeqN{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Filter In")), kTabDark, kTabLight, kEdge};
inline const PictureHolder ImgGeqS{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Filter In")), kTabLight, kTabDark, kEdge};

// Filter Out tab.
inline const PictureHolder ImgPEQN{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Filter Out")), kTabDark, kTabLight, kEdge};
inline const PictureHolder ImgPEQS{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Filter Out")), kTabLight, kTabDark, kEdge};

inline const QColor kSelectFace{0x3a, 0xa8, 0xd8};
inline const QColor kSelectInk{0x08, 0x14, 0x24};
inline const QColor kIdleFace{0x26, 0x2c, 0x3a};
inline const QColor kIdleInk{0xb8, 0xc4, 0xdc};
inline const QColor kIdleEdge{0x44, 0x50, 0x68};

template <std::size_t N>
std::array<PictureHolder, N> numberedPictures(const QColor& face, const QColor& ink,
                                              const QColor& edge) {
    std::array<PictureHolder, N> out;
    for (std::size_t i = 0; i < N; ++i)
        out[i] = {QString::number(i + 1), face, ink, edge};
    return out;
}

// Channel select buttons (outputs and inputs 1..8): lit when selected.
inline const std::array<PictureHolder, 8> ImgNumon = numberedPictures<8>(kSelectFace, kSelectInk, kEdge);
inline const std::array<PictureHolder, 8> ImgNumoff = numberedPictures<8>(kIdleFace, kIdleInk, kIdleEdge);

// Equaliser band select buttons 1..15.
inline const std::array<PictureHolder, 15> ImgBon = numberedPictures<15>(kSelectFace, kSelectInk, kEdge);
inline const std::array<PictureHolder, 15> ImgBoff = numberedPictures<15>(kIdleFace, kIdleInk, kIdleEdge);

// Equaliser switch: both read EQUALIZER IN, lit while the equaliser is
// active and dark while it is bypassed.
inline const PictureHolder ImgEQON{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "EQUALIZER IN")), QColor(0x3c, 0xc8, 0x6e),
                                   QColor(0x06, 0x20, 0x10), QColor(0x8c, 0xe8, 0xa8)};
inline const PictureHolder ImgEqOFF{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "EQUALIZER IN")), kIdleFace,
                                    QColor(0x9a, 0xa4, 0xb8), kIdleEdge};

// Bypass switches of the filters, compressor and limiter: lit when the
// stored switch is 1 (bypassed).
inline const PictureHolder Imghpon{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "BYPASS")), kLit, QColor(0x20, 0x20, 0x20), kEdge};
inline const PictureHolder Imghpoff{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "BYPASS")), kIdleFace, kIdleInk, kIdleEdge};
inline const PictureHolder Imglpon{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "BYPASS")), kLit, QColor(0x20, 0x20, 0x20), kEdge};
inline const PictureHolder Imglpoff{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "BYPASS")), kIdleFace, kIdleInk, kIdleEdge};

} // namespace qr::pictures
