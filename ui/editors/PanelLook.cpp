/*
 * Gives the channel panels and panels of standard widgets one dark look through their palettes,
 * and makes the bold captions of the select rows. Each function changes only the widget it is
 * handed.
 */
#include "ui/editors/PanelLook.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace qr {

namespace {
constexpr QColor kPanelBackground{0x16, 0x1a, 0x22};
constexpr QColor kPanelText{0xc8, 0xd2, 0xe6};
constexpr QColor kRowCaption{0x8f, 0xb4, 0xe6};
} // namespace

void applyChannelPanelLook(QWidget* panel) {
    // Without autofill the Window colour is not painted behind the panel, and the parent's
    // background shows through.
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    // setColor without a colour group sets the role for every group, so active, inactive and
    // disabled all look the same here.
    p.setColor(QPalette::Window, kPanelBackground);
    p.setColor(QPalette::WindowText, kPanelText);
    panel->setPalette(p);
}

void applyDarkPanelLook(QWidget* panel) {
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    // Active and Inactive get the same colours, so the panel does not change when its window loses
    // focus. Disabled is set below with dimmer text.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, kPanelBackground);
        p.setColor(g, QPalette::WindowText, kPanelText);
        p.setColor(g, QPalette::Base, QColor(0x0e, 0x12, 0x18));
        p.setColor(g, QPalette::AlternateBase, QColor(0x1c, 0x22, 0x2c));
        p.setColor(g, QPalette::Text, kPanelText);
        p.setColor(g, QPalette::PlaceholderText, QColor(0x80, 0x8a, 0x9c));
        p.setColor(g, QPalette::Button, QColor(0x26, 0x30, 0x42));
        p.setColor(g, QPalette::ButtonText, kPanelText);
        p.setColor(g, QPalette::BrightText, QColor(0xff, 0xff, 0xff));
        p.setColor(g, QPalette::Highlight, QColor(0x2f, 0x5f, 0x9f));
        p.setColor(g, QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
        p.setColor(g, QPalette::Light, QColor(0x3a, 0x46, 0x5c));
        p.setColor(g, QPalette::Midlight, QColor(0x30, 0x3a, 0x4e));
        p.setColor(g, QPalette::Mid, QColor(0x22, 0x2a, 0x38));
        p.setColor(g, QPalette::Dark, QColor(0x0a, 0x0d, 0x12));
        p.setColor(g, QPalette::Shadow, QColor(0x00, 0x00, 0x00));
        p.setColor(g, QPalette::ToolTipBase, QColor(0x26, 0x30, 0x42));
        p.setColor(g, QPalette::ToolTipText, kPanelText);
        p.setColor(g, QPalette::Link, kRowCaption);
    }
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6a, 0x74, 0x86));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6a, 0x74, 0x86));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6a, 0x74, 0x86));
    // Disabled fields keep the panel background instead of the darker base that active fields use.
    p.setColor(QPalette::Disabled, QPalette::Base, kPanelBackground);
    p.setColor(QPalette::Disabled, QPalette::Button, QColor(0x1c, 0x22, 0x2c));
    panel->setPalette(p);
}

QLabel* rowCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setLetterSpacing(QFont::PercentageSpacing, 110);
    label->setFont(f);
    QPalette p = label->palette();
    // The caption colour goes into WindowText, the role a QLabel draws its text with.
    p.setColor(QPalette::WindowText, kRowCaption);
    label->setPalette(p);
    label->setMinimumWidth(64);
    return label;
}

} // namespace qr
