#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace qr {

// A titled, rounded frame that groups the controls of one processing block
// (equaliser band, high-pass, low-pass, limiter) on a dark channel panel.
// The header holds the title and, at its right end, the block's switch;
// the controls go into the row below. The frame is drawn by code: style
// sheets would override the label colours of the focus highlight.
class EditorGroup : public QWidget {
    Q_OBJECT
public:
    explicit EditorGroup(const QString& title, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QHBoxLayout* header() const { return header_; }
    QHBoxLayout* row() const { return row_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QHBoxLayout* header_;
    QHBoxLayout* row_;
};

} // namespace qr
