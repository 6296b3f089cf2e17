#pragma once

#include <QWidget>

#include <span>
#include <vector>

namespace qr {

class PictureButton;
struct PictureHolder;

// A row of picture buttons of which one is lit: button i shows the picture
// of on[i] when selected and of off[i] otherwise (channel and band choosers).
// The row only draws the choice; its owner decides what a click selects.
class SelectButtonRow : public QWidget {
    Q_OBJECT
public:
    // Buttons are named namePrefix0, namePrefix1, ...; the holders must
    // outlive the row and both spans have the same size.
    SelectButtonRow(std::span<const PictureHolder> on, std::span<const PictureHolder> off,
                    const QString& namePrefix, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(buttons_.size()); }
    // Button i, or nullptr outside the row.
    PictureButton* button(int i) const;

    // Every button gets its off picture, then button k its on picture.
    void select(int k);
    // Whether button i shows its on picture.
    bool isLit(int i) const;

signals:
    void clicked(int index);

private:
    std::span<const PictureHolder> on_;
    std::span<const PictureHolder> off_;
    std::vector<PictureButton*> buttons_;
};

} // namespace qr
