/*
 * Lays out a titled group as a column of two rows: a header with the title pushed left by a
 * stretch, and a row for controls. Both rows are reached through the header accessors. A rounded
 * dark frame is painted behind them from a pixmap cache that every group shares.
 */
#include "ui/editors/EditorGroup.h"

#include "ui/widgets/TypeScale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QHash>
#include <QImage>
#include <QPair>
#include <QPainter>
#include <QPixmap>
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
    // Small bold type with letters spaced to 110 percent; the colour goes through the palette
    // rather than a style sheet.
    QFont f = typescale::sized(title_->font(), typescale::kSmall, true);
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

void EditorGroup::paintEvent(QPaintEvent*) {
    // The frame is drawn once per size and ratio and copied: a knob step
    // repaints a knob and its label on it, and rasterising the antialiased
    // frame again each time cost more than the knob.
    static QHash<QPair<QSize, qreal>, QPixmap> frames;
    // The cache is shared by every group and keyed by logical size and device pixel ratio, so
    // groups of one size on one screen share a pixmap. Once it holds more than 64 frames it is
    // emptied whole before the next is added.
    const qreal ratio = devicePixelRatioF();
    const auto key = qMakePair(size(), ratio);
    auto found = frames.constFind(key);
    if (found == frames.constEnd()) {
        if (frames.size() > 64)
            frames.clear();
        // The image is in device pixels: a 200 by 100 group at ratio 2 gets a 400 by 200 image.
        QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            // The painter lives in its own scope so it has finished with the image before the
            // image becomes a pixmap.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(kBorder, 1.0));
            p.setBrush(kFace);
            // Inset by half a pixel so the 1-pixel border falls on whole pixels inside the widget.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
        QPixmap frame = QPixmap::fromImage(std::move(image));
        frame.setDevicePixelRatio(ratio);
        found = frames.insert(key, frame);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, *found);
}

} // namespace qr
