#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace qr {

// A QR code of a short text (the remote page's address), drawn with whole
// pixels per module and the quiet zone around it, so a phone's camera reads
// it off any screen. libqrencode makes the modules.
class QrCodeView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kQuietModules = 4;

    explicit QrCodeView(QWidget* parent = nullptr);

    // Encodes text (error correction level M); an empty text shows nothing.
    void setText(const QString& text);
    const QString& text() const { return text_; }

    // Modules per side; 0 when nothing is encoded.
    int modules() const { return size_; }
    bool dark(int x, int y) const;

    // The code as an image at a whole number of pixels per module.
    QImage toImage(int pixelsPerModule) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int size_ = 0;
    std::vector<bool> dark_;
};

} // namespace qr
