#pragma once

#include "ui/services/Pictures.h"

// The tab holders beside Overview, Filter In and Filter Out: light text on dark blue
// when not selected, dark text on a light face when selected.
namespace qr::pictures {

inline const PictureHolder ImgMasterIN{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Master In")), kTabDark, kTabLight, kEdge};
inline const PictureHolder ImgMasterIS{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Master In")), kTabLight, kTabDark, kEdge};
inline const PictureHolder ImgMatrixN{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Mix")), kTabDark, kTabLight, kEdge};
inline const PictureHolder ImgMatrixS{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Mix")), kTabLight, kTabDark, kEdge};
inline const PictureHolder ImgMasterON{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Master Out")), kTabDark, kTabLight, kEdge};
inline const PictureHolder ImgMasterOS{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Master Out")), kTabLight, kTabDark, kEdge};
inline const PictureHolder ImgUtilitiesN{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Utilities")), kTabDark, kTabLight, kEdge};
inline const PictureHolder ImgUtilitiesS{QStringLiteral(QT_TRANSLATE_NOOP("Pictures", "Utilities")), kTabLight, kTabDark, kEdge};

} // namespace qr::pictures
