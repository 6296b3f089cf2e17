#pragma once

#include "ui/services/Pictures.h"

// The tab holders beside Overview, Filter In and Filter Out: light text on dark blue
// when not selected, dark text on a light face when selected.
namespace qr::pictures {

inline const PictureHolder ImgMasterIN{QStringLiteral("Master In"), kTabDark, kTabLight, kEdge};
inline const PictureHolder ImgMasterIS{QStringLiteral("Master In"), kTabLight, kTabDark, kEdge};
inline const PictureHolder ImgMatrixN{QStringLiteral("Mix"), kTabDark, kTabLight, kEdge};
inline const PictureHolder ImgMatrixS{QStringLiteral("Mix"), kTabLight, kTabDark, kEdge};
inline const PictureHolder ImgMasterON{QStringLiteral("Master Out"), kTabDark, kTabLight, kEdge};
inline const PictureHolder ImgMasterOS{QStringLiteral("Master Out"), kTabLight, kTabDark, kEdge};
inline const PictureHolder ImgUtilitiesN{QStringLiteral("Utilities"), kTabDark, kTabLight, kEdge};
inline const PictureHolder ImgUtilitiesS{QStringLiteral("Utilities"), kTabLight, kTabDark, kEdge};

} // namespace qr::pictures
