#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace qr {

// The look the two channel panels share: dark background, light text, and
// the bold captions at the start of their select rows.
void applyChannelPanelLook(QWidget* panel);
QLabel* rowCaption(const QString& text, QWidget* parent);
// The same dark look for a panel of standard widgets (lists, fields, push
// buttons): every colour role of the palette, so none stays light.
void applyDarkPanelLook(QWidget* panel);

} // namespace qr
