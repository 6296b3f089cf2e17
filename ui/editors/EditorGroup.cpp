#include "ui/editors/EditorGroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace qr {
namespace {
constexpr QColor kFace{0x1f, 0x24, 0x30};
constexpr QColor kBorder{0x38, 0x42, 0x58};
constexpr QColor kTitle{0x8f, 0xb4, 0xe6};
} // namespace

EditorGroup::EditorGroup(const QString& title, QWidget* parent)
    : QWidget(parent), title_(new QLabel(title, this)), header_(new QHBoxLayout),
      row_(new QHBoxLayout) {
    setAccessibleName(title);
    QFont f = title_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 0.9);
    f.setLetterSpacing(QFont::PercentageSpacing, 110);
    title_->setFont(f);
    QPalette p = title_->palette();
    p.setColor(QPalette::WindowText, kTitle);
    title_->setPalette(p);

    header_->setSpacing(6);
    header_->addWidget(title_);
    header_->addStretch();
    row_->setSpacing(4);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 5, 8, 6);
    column->setSpacing(4);
    column->addLayout(header_);
    column->addLayout(row_);
}

void EditorGroup::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // A knob or a label repainted inside the frame: the face there is one
    // colour, and filling it is much cheaper than rasterising the frame.
    constexpr int corner = 7; // the radius and the border
    if (rect().adjusted(corner, corner, -corner, -corner).contains(event->rect())) {
        p.fillRect(event->rect(), kFace);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBorder, 1.0));
    p.setBrush(kFace);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

} // namespace qr
