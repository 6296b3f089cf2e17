/*
 * Turns a text into a QR code with libqrencode, keeping only one dark or light flag per module in
 * a row-major vector that dark() reads. setText resets that state, re-encodes, then asks for a new
 * layout and a repaint. toImage draws the flags with a quiet zone of kQuietModules on each side.
 * paintEvent picks the largest whole scale that fits the widget and places the image on whole
 * device pixels.
 */
#include "ui/remote/QrCodeView.h"

#include <QImage>
#include <QPainter>

#include <qrencode.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace qr {

QrCodeView::QrCodeView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void QrCodeView::setText(const QString& text) {
    text_ = text;
    // Cleared before encoding, so an empty text or a failed encode leaves modules() at 0 and
    // paintEvent draws nothing.
    size_ = 0;
    dark_.clear();
    const QByteArray bytes = text.toUtf8();
    if (!bytes.isEmpty()) {
        // Version 0 lets libqrencode choose the smallest version that holds the bytes; the
        // unique_ptr frees the code on every path out of this block.
        const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
            QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
        if (code && code->width > 0) {
            size_ = code->width;
            // One flag per module in row-major order, e.g. 25 modules per side gives 625 flags.
            dark_.resize(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_));
            // Bit 0 of each module's byte: dark.
            for (std::size_t i = 0; i < dark_.size(); ++i)
                dark_[i] = (code->data[i] & 1) != 0;
        }
    }
    setAccessibleDescription(text_);
    // Needed because sizeHint and minimumSizeHint depend on size_.
    updateGeometry();
    update();
}

bool QrCodeView::dark(int x, int y) const {
    // Coordinates outside the code read as light, and so does every coordinate while nothing is
    // encoded.
    if (x < 0 || y < 0 || x >= size_ || y >= size_)
        return false;
    return dark_[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(x)];
}

QImage QrCodeView::toImage(int pixelsPerModule) const {
    const int scale = std::max(1, pixelsPerModule);
    // Example: 25 modules at scale 4 gives (25 + 8) * 4 = 132 pixels per side, with the first
    // module at pixel 16.
    const int side = (size_ + 2 * kQuietModules) * scale;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x)
            if (dark(x, y))
                p.fillRect((x + kQuietModules) * scale, (y + kQuietModules) * scale, scale, scale, Qt::black);
    return image;
}

QSize QrCodeView::sizeHint() const {
    // Until something is encoded the hint assumes 21 modules, the smallest QR size: (21 + 8) * 6 =
    // 174 pixels.
    const int side = (std::max(size_, 21) + 2 * kQuietModules) * 6;
    return {side, side};
}

QSize QrCodeView::minimumSizeHint() const {
    const int side = (std::max(size_, 21) + 2 * kQuietModules) * 3;
    return {side, side};
}

void QrCodeView::paintEvent(QPaintEvent*) {
    if (size_ == 0)
        return;
    QPainter p(this);
    // Whole device pixels per module: no blurred edges for the camera.
    const qreal dpr = devicePixelRatioF();
    const int sidePx = static_cast<int>(std::min(width(), height()) * dpr);
    // Example: a 300x200 widget at ratio 1.5 gives 300 device pixels; with 25 modules, 300 / 33 =
    // 9 pixels per module and a 297-pixel image.
    const int scale = std::max(1, sidePx / (size_ + 2 * kQuietModules));
    const QImage image = toImage(scale);
    const QSizeF logical(image.width() / dpr, image.height() / dpr);
    const QPointF at((width() - logical.width()) / 2.0, (height() - logical.height()) / 2.0);
    QImage shown = image;
    shown.setDevicePixelRatio(dpr);
    // The centred position is rounded to whole device pixels so module edges fall on pixel
    // boundaries.
    p.drawImage(QPointF(std::round(at.x() * dpr) / dpr, std::round(at.y() * dpr) / dpr), shown);
}

} // namespace qr
