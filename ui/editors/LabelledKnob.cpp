#include "ui/editors/LabelledKnob.h"

#include "ui/editors/EditorGroup.h"
#include "ui/editors/ValueUnits.h"
#include "ui/widgets/TypeScale.h"
#include "ui/widgets/WidgetServices.h"
#include "ui/widgets/msDial.h"

#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace qr {

LabelledKnob::LabelledKnob(const QString& caption, Names names, QWidget* parent)
    : QWidget(parent), dial_(nullptr), value_(nullptr), caption_(nullptr) {
    installWidgetServices();
    // Created top to bottom so that the tab order follows the layout.
    caption_ = new QLabel(caption, this);
    caption_->setObjectName(QString::fromLatin1(names.caption));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFont(typescale::sized(caption_->font(), typescale::kSmall, true));

    dial_ = new msDial(this);
    dial_->setObjectName(QString::fromLatin1(names.dial));
    // Captions repeat on a panel (three FREQ knobs): the name says the group.
    const auto* group = qobject_cast<EditorGroup*>(parent);
    dial_->setAccessibleName(group ? group->titleLabel()->text() + QLatin1Char(' ') + caption : caption);

    value_ = new QLabel(this);
    value_->setObjectName(QString::fromLatin1(names.value));
    value_->setAlignment(Qt::AlignCenter);
    value_->setMinimumWidth(58);
    QFont mono = typescale::sized(value_->font(), typescale::kBody);
    mono.setStyleHint(QFont::Monospace);
    mono.setFamily(QStringLiteral("monospace"));
    value_->setFont(mono);

    // The tooltip shows what the value label shows.
    dial_->setLabelProvider([this](int) {
        return caption_->text() + QStringLiteral(": ") + value_->text().trimmed();
    });

    // The value label keeps its size while its text changes: a label that
    // asks for another size makes the whole panel lay itself out again at
    // every knob step. It only grows, when a text needs more room.
    value_->setFixedSize(value_->minimumWidth(),
                         std::max(value_->sizeHint().height(), value_->fontMetrics().height() + 2 * value_->margin()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 0, 2, 0);
    column->setSpacing(2);
    column->addWidget(caption_);
    column->addWidget(dial_, 0, Qt::AlignHCenter);
    column->addWidget(value_, 0, Qt::AlignHCenter);
    setHighlighted(false);
}

void LabelledKnob::setValueText(const QString& label) {
    const QString text = units::shown(label, hertz_);
    const int width = value_->fontMetrics().horizontalAdvance(text) + 2 * value_->margin() + 4;
    // Against the fixed width: a label not laid out yet has no width of its own.
    if (width > value_->minimumWidth())
        value_->setFixedWidth(width);
    value_->setText(text);
    // Assistive technology hears the new value (the knob says it with its unit).
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(dial_, dial_->step().value_or(dial_->Value()));
        QAccessible::updateAccessibility(&event);
    }
}

void LabelledKnob::setValueText(const std::string& text) {
    setValueText(QString::fromStdString(text));
}

QString LabelledKnob::valueText() const { return value_->text(); }

void LabelledKnob::setHighlighted(bool on) {
    highlighted_ = on;
    colour(value_, on ? kFocusValueColour : kValueColour);
    colour(caption_, on ? kFocusCaptionColour : kCaptionColour);
}

void LabelledKnob::colour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace qr
