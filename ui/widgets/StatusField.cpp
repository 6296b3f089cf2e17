#include "ui/widgets/StatusField.h"

#include <QAccessible>

namespace qr {

StatusField::StatusField(const QString& caption, QWidget* parent) : QLabel(parent), caption_(caption) {
    setAccessibleName(caption_);
}

void StatusField::setStatus(const QString& text) {
    if (text == this->text() && !text.isEmpty())
        return;
    setText(text);
    // Setting the name and the description raises their change events,
    // which a screen reader hears.
    setAccessibleName(text.isEmpty() ? caption_ : tr("%1: %2").arg(caption_, text));
    setAccessibleDescription(text);
    emit announced(text);
}

} // namespace qr
