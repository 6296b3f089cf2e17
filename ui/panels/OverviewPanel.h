#pragma once

#include <QWidget>

class QLabel;

namespace qr {

// PicConfigure: the signal flow of the unit and the memory-mode controls.
class OverviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit OverviewPanel(QWidget* parent = nullptr);

    // Label1: the memory mode last stored or recalled; greyed once the
    // parameters have changed since.
    QLabel* Label1() const { return label1_; }

    QSize sizeHint() const override { return {900, 420}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label1_;
};

} // namespace qr
