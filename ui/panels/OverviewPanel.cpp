#include "ui/panels/OverviewPanel.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <array>

namespace qr {

OverviewPanel::OverviewPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PicConfigure"));
    label1_ = new QLabel(QStringLiteral("MODE:  "), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setEnabled(false);
    QFont f = label1_->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    label1_->setFont(f);
    auto* lay = new QVBoxLayout(this);
    lay->addStretch();
    lay->addWidget(label1_, 0, Qt::AlignLeft | Qt::AlignBottom);
}

void OverviewPanel::paintEvent(QPaintEvent*) {
    // The signal flow of one channel pair, left to right.
    static const std::array<const char*, 11> blocks{"hpf/lpf", "PEQ",    "Comp",   "Gate",
                                                    "Matrix",  "hpf/lpf", "PEQ",   "Limit",
                                                    "Gate",    "Master", ""};
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x10, 0x1c, 0x3c));

    const int n = 10;
    const qreal margin = 16;
    const qreal inW = 70;
    const qreal w = width() - 2 * margin - 2 * inW;
    const qreal cell = w / n;
    const qreal top = height() * 0.18;
    const qreal bh = height() * 0.5;

    QFont f = font();
    f.setBold(true);
    p.setFont(f);

    auto column = [&](qreal x, qreal cw, const QString& text, const QColor& face) {
        const QRectF r(x + 4, top, cw - 8, bh);
        p.setPen(QPen(QColor(0x9f, 0xb8, 0xe6), 1.2));
        p.setBrush(face);
        p.drawRoundedRect(r, 6, 6);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text);
    };

    column(margin, inW, QStringLiteral("IN\n1..8"), QColor(0x23, 0x3a, 0x70));
    for (int i = 0; i < n; ++i) {
        const bool matrix = i == 4;
        column(margin + inW + i * cell, cell, QString::fromLatin1(blocks[static_cast<std::size_t>(i)]),
               matrix ? QColor(0x3a, 0x2a, 0x70) : QColor(0x1d, 0x4f, 0x7a));
    }
    column(margin + inW + n * cell, inW, QStringLiteral("OUT\n1..8"), QColor(0x23, 0x3a, 0x70));

    // arrows between the blocks
    p.setPen(QPen(QColor(0xf0, 0xc0, 0x40), 2));
    const qreal ay = top + bh / 2;
    for (int i = 0; i <= n; ++i) {
        const qreal x = margin + inW + i * cell;
        p.drawLine(QPointF(x - 6, ay), QPointF(x + 4, ay));
    }
}

} // namespace qr
