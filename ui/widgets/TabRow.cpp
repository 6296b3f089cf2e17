#include "ui/widgets/TabRow.h"

#include "ui/widgets/AccessibleWidgets.h"

namespace qr {

TabRow::TabRow(QWidget* parent) : QWidget(parent) { installAccessibleWidgets(); }

} // namespace qr
