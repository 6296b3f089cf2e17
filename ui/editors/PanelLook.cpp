#include "ui/editors/PanelLook.h"

#include <QColor>
#include <QLabel>
#include <QWidget>

namespace qr {

namespace {
constexpr QColor kPanelBackground{0x16, 0x1a, 0x22};
constexpr QColor kPanelText{0xc8, 0xd2, 0xe6};
constexpr QColor kRowCaption{0x8f, 0xb4, 0xe6};
} // namespace

void applyChannelPanelLook(QWidget* panel) {
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, kPanelBackground);
    p.setColor(QPalette::WindowText, kPanelText);
    panel->setPalette(p);
}

QLabel* rowCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setLetterSpacing(QFont::PercentageSpacing, 110);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kRowCaption);
    label->setPalette(p);
    label->setMinimumWidth(64);
    return label;
}

} // namespace qr
