#pragma once

#include "ui/widgets/PictureButton.h"

// The hidden holder pictures of the main window. A button is switched by
// giving it one of these and tested by asking which one it shows.
namespace qr::pictures {

inline const QColor kTabDark{0x12, 0x24, 0x5c};
inline const QColor kTabLight{0xe8, 0xee, 0xf8};
inline const QColor kEdge{0x6f, 0x86, 0xbf};

// Tabs: light text on dark blue when not selected, dark text on a light face
// when selected.
inline const PictureHolder ImgOverN{QStringLiteral("Overview"), kTabDark, kTabLight, kEdge};
inline const PictureHolder ImgOverS{QStringLiteral("Overview"), kTabLight, kTabDark, kEdge};

inline const PictureHolder ImgMenu{QStringLiteral("Menu"), kTabDark, kTabLight, kEdge};

} // namespace qr::pictures
