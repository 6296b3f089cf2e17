/*
 * Adds no behaviour to QWidget; only its class tells it apart.
 */
#include "ui/widgets/TabRow.h"

namespace qr {

TabRow::TabRow(QWidget* parent) : QWidget(parent) {}

} // namespace qr
