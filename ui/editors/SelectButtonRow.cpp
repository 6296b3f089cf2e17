/*
 * Builds a row of picture buttons from two parallel picture spans. Which button is lit depends
 * only on the picture each one shows. Clicks are passed on as an index for the owner to act on.
 */
#include "ui/editors/SelectButtonRow.h"

#include "ui/widgets/PictureButton.h"

#include <QHBoxLayout>

#include <algorithm>

namespace qr {

SelectButtonRow::SelectButtonRow(std::span<const PictureHolder> on,
                                 std::span<const PictureHolder> off, const QString& namePrefix,
                                 QWidget* parent)
    : QWidget(parent), on_(on), off_(off) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    // Taking the smaller size keeps every read of on_[i] and off_[i] inside both spans.
    const std::size_t n = std::min(on.size(), off.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto* b = new PictureButton(this);
        const int index = static_cast<int>(i);
        b->setObjectName(namePrefix + QString::number(index));
        // Every button starts unlit; none is lit until select is called.
        b->setPictureOf(off[i]);
        b->setPressedHolder(&on[i]);
        b->setMinimumSize(30, 26);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // index is captured by value, so each button reports its own position.
        connect(b, &PictureButton::clicked, this, [this, index] { emit clicked(index); });
        row->addWidget(b);
        buttons_.push_back(b);
    }
}

PictureButton* SelectButtonRow::button(int i) const {
    if (i < 0 || i >= count())
        return nullptr;
    return buttons_[static_cast<std::size_t>(i)];
}

void SelectButtonRow::select(int k) {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setPictureOf(off_[i]);
    // A k outside the row leaves every button unlit; for example, select(-1) clears the choice.
    if (PictureButton* b = button(k))
        b->setPictureOf(on_[static_cast<std::size_t>(k)]);
}

bool SelectButtonRow::isLit(int i) const {
    const PictureButton* b = button(i);
    // An out-of-range i gives false without reading on_.
    return b && b->showsPictureOf(on_[static_cast<std::size_t>(i)]);
}

} // namespace qr
