#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace qr {

// The look the two channel panels share: dark background, light text, and
// the bold captions at the start of their select rows.
void applyChannelPanelLook(QWidget* panel);
QLabel* rowCaption(const QString& text, QWidget* parent);

} // namespace qr
