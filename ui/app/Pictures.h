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
inline const PictureHolder ImgOverN{QStringLiteral("Overview"), kTabDark, kTabLight, kEdge};
inline const PictureHolder ImgOverS{QStringLiteral("Overview"), kTabLight, kTabDark, kEdge};

inline const PictureHolder ImgMenu{QStringLiteral("Menu"), kTabDark, kTabLight, kEdge};

// Link button: the word Link in black (not linked) or green (linked).
inline const PictureHolder ImgLinkN{QStringLiteral("Link"), kTabLight, QColor(0, 0, 0), kEdge};
inline const PictureHolder ImgLinkS{QStringLiteral("Link"), kTabLight, QColor(0, 0xa0, 0x30), kEdge};

// Memory buttons: dark, or lit while their action is chosen.
inline const PictureHolder ImgStoreOff{QStringLiteral("Store"), kDarkFace, kTabLight, kEdge};
inline const PictureHolder ImgStoreOn{QStringLiteral("Store"), kLit, QColor(0x20, 0x20, 0x20), kEdge};
inline const PictureHolder imgRecallOff{QStringLiteral("Recall"), kDarkFace, kTabLight, kEdge};
inline const PictureHolder imgRecallOn{QStringLiteral("Recall"), kLit, QColor(0x20, 0x20, 0x20), kEdge};
inline const PictureHolder ImgUpdateOff{QStringLiteral("Update"), kDarkFace, kTabLight, kEdge};
inline const PictureHolder ImgUpdateOn{QStringLiteral("Update"), kLit, QColor(0x20, 0x20, 0x20), kEdge};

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

} // namespace qr::pictures
