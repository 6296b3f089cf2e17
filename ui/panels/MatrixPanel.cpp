/*
 * Builds the 8 x 8 mix grid, with input headings across the top, output headings down the side
 * and, in each cell, an msDial over a caption and a value label. Each cell is bound through
 * ParamOwner to the MatrixLevel parameter of its output and input. User turns go out through
 * owner_.edit, and changes reported back through the binding's callback move the dial and relabel
 * the value. Focus, dial changes and the wheel share curMatrixKnob_, which holds the one
 * highlighted cell or kNoKnob.
 */
#include "ui/panels/MatrixPanel.h"

#include "core/model/ParameterImage.h"
#include "ui/widgets/TypeScale.h"
#include "ui/widgets/WidgetServices.h"
#include "ui/widgets/msDial.h"

#include <QAccessible>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qr {

namespace {
constexpr QColor kPanelBackground{0x16, 0x1a, 0x22};
constexpr QColor kHeadColour{0x8f, 0xb4, 0xe6};
constexpr QColor kGridColour{0x2a, 0x33, 0x46};

// Changes only the label's text colour and leaves the rest of its palette as it was.
void colour(QLabel* label, const QColor& c) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    colour(label, kHeadColour);
    return label;
}
} // namespace

MatrixPanel::MatrixPanel(ParamOwner& owner, QWidget* parent)
    : QWidget(parent), image_(owner.image()), owner_(owner) {
    setObjectName(QStringLiteral("PicMixer"));
    installWidgetServices();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPanelBackground);
    pal.setColor(QPalette::Mid, kGridColour);
    setPalette(pal);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    // Column 0 holds the output headings, so input i's heading sits in column i + 1.
    for (int i = 0; i < 8; ++i)
        grid->addWidget(heading(tr("IN %1").arg(i + 1), this), 0, i + 1);

    QFont mono = font();
    mono.setStyleHint(QFont::Monospace);
    mono.setFamily(QStringLiteral("monospace"));
    // One small monospace font is shared by every caption and value label.
    const QFont small = typescale::sized(mono, typescale::kSmall);

    // Row by row, so the tab order reads like the grid.
    for (int o = 0; o < 8; ++o) {
        grid->addWidget(heading(tr("OUT%1").arg(o + 1), this), o + 1, 0);
        for (int i = 0; i < 8; ++i) {
            // Row-major index: output 2 and input 5 give k = 21, which outputOf and inputOf split
            // back into 2 and 5.
            const int k = 8 * o + i;
            auto* box = new QWidget(this);
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            Cell& c = cells_[static_cast<std::size_t>(k)];
            c.dial = new msDial(box);
            c.dial->setObjectName(QStringLiteral("msDial_Mix%1").arg(k));
            c.dial->setAccessibleName(tr("IN %1 > OUT %2").arg(i + 1).arg(o + 1));
            // The dial reads its current step from the parameter image each time this is called.
            c.dial->setParameter(kMix.scale(), [this, k] { return image_.get(element(k)); });
            // Speaks as the knob's name, then ": ", then whatever the value label shows at that
            // moment. The int argument is ignored.
            c.dial->setLabelProvider([this, k](int) {
                const Cell& cell = cells_[static_cast<std::size_t>(k)];
                return cell.dial->accessibleName() + QStringLiteral(": ") + cell.value->text();
            });
            column->addWidget(c.dial, 0, Qt::AlignHCenter);
            auto* labels = new QHBoxLayout;
            labels->setSpacing(3);
            c.caption = new QLabel(QStringLiteral("->%1").arg(o + 1), box);
            c.caption->setObjectName(QStringLiteral("Lbl_Vol1%1").arg(k));
            c.caption->setFont(small);
            c.value = new QLabel(box);
            c.value->setObjectName(QStringLiteral("Lbl_Vol%1").arg(k));
            c.value->setFont(small);
            // Reserves the width of "-80" so that shorter values such as "OFF" keep the same
            // space.
            c.value->setMinimumWidth(c.value->fontMetrics().horizontalAdvance(QStringLiteral("-80")));
            labels->addWidget(c.caption);
            labels->addWidget(c.value);
            column->addLayout(labels);
            // Cells start as OFF and unhighlighted until RefreshMatrix loads the stored values.
            setValueText(k, tr("OFF"));
            colourCell(k, false);
            grid->addWidget(box, o + 1, i + 1, Qt::AlignCenter);

            c.binding = &owner_.bind({c.dial, Cmd::MatrixLevel, [o] { return o; }, [i] { return i; },
                                      [this, k](const ParamOwner::Change& change) {
                                          // Only changes whose index matches this cell's input are
                                          // taken. Every accepted change relabels the value.
                                          if (change.index != inputOf(k))
                                              return;
                                          Cell& cell = cells_[static_cast<std::size_t>(k)];
                                          // A change from the control itself already has the dial
                                          // in place, so only changes from other origins move it.
                                          if (change.origin != ParamOwner::Origin::Control)
                                              cell.dial->setValue(kMix.knobFromStep(change.after));
                                          // A replayed change also highlights the cell, but
                                          // curMatrixKnob_ is left as it was.
                                          if (change.origin == ParamOwner::Origin::Replay)
                                              colourCell(k, true);
                                          setValueText(k, QString::fromStdString(kMix.label(change.after)));
                                      }});
            connect(c.dial, &msDial::DialChange, this, [this, k](int v) { msDial_Mix_DialChange(k, v); });
            // Unlike DialChange, a step change passes its step straight to owner_.edit, with no
            // conversion from the knob position.
            connect(c.dial, &msDial::StepChange, this, [this, k](int step) {
                colourCell(k, true);
                curMatrixKnob_ = k;
                owner_.edit(*cells_[static_cast<std::size_t>(k)].binding, step);
            });
            connect(c.dial, &msDial::GotFocus, this, [this, k] { msDial_Mix_GotFocus(k); });
        }
    }
}

MatrixPanel::~MatrixPanel() {
    // A knob losing its focus while the children go must not call back.
    for (const Cell& c : cells_)
        c.dial->disconnect(this);
}

// An out-of-range k gives null instead of indexing past cells_.
msDial* MatrixPanel::msDial_Mix(int k) const { return valid(k) ? cells_[static_cast<std::size_t>(k)].dial : nullptr; }
QLabel* MatrixPanel::Lbl_Vol(int k) const { return valid(k) ? cells_[static_cast<std::size_t>(k)].value : nullptr; }
QLabel* MatrixPanel::Lbl_Vol1(int k) const {
    return valid(k) ? cells_[static_cast<std::size_t>(k)].caption : nullptr;
}

// The highlight is read back from the value label's text colour, so it reflects whatever
// colourCell last set.
bool MatrixPanel::highlighted(int k) const {
    return valid(k) && Lbl_Vol(k)->palette().color(QPalette::WindowText) == kFocusValueColour;
}

void MatrixPanel::setValueText(int k, const QString& text) {
    const Cell& c = cells_[static_cast<std::size_t>(k)];
    c.value->setText(text);
    // Assistive tools hear the new value (the knob says it with its unit).
    if (QAccessible::isActive()) {
        // The event carries the dial's step when it has one, and its raw position otherwise.
        QAccessibleValueChangeEvent event(c.dial, c.dial->step().value_or(c.dial->Value()));
        QAccessible::updateAccessibility(&event);
    }
}

void MatrixPanel::colourCell(int k, bool focus) {
    const Cell& c = cells_[static_cast<std::size_t>(k)];
    colour(c.value, focus ? kFocusValueColour : kValueColour);
    colour(c.caption, focus ? kFocusCaptionColour : kCaptionColour);
}

void MatrixPanel::OpenMatrix() {
    ClearMatrixHighlight();
    RefreshMatrix();
}

// The value text is set before the dial moves, both from the same stored step.
void MatrixPanel::RefreshMatrix() {
    for (int k = 0; k < kKnobs; ++k) {
        const int s = image_.get(element(k));
        setValueText(k, QString::fromStdString(kMix.label(s)));
        cells_[static_cast<std::size_t>(k)].dial->setValue(kMix.knobFromStep(s));
    }
}

void MatrixPanel::ClearMatrixHighlight() {
    for (int k = 0; k < kKnobs; ++k)
        colourCell(k, false);
    // kNoKnob (65) fails valid(), so the wheel does nothing until a knob takes the focus again.
    curMatrixKnob_ = kNoKnob;
}

void MatrixPanel::msDial_Mix_GotFocus(int k) {
    if (!valid(k))
        return;
    // Clearing every cell first leaves exactly one cell highlighted after a focus move.
    ClearMatrixHighlight();
    colourCell(k, true);
    curMatrixKnob_ = k;
}

void MatrixPanel::msDial_Mix_DialChange(int k, int nValue) {
    // The level is recomputed from the dial's Value(), so the dial signal and the wheel go through
    // the same stepFromKnob conversion.
    Q_UNUSED(nValue);
    if (!valid(k))
        return;
    colourCell(k, true);
    curMatrixKnob_ = k;
    const Cell& c = cells_[static_cast<std::size_t>(k)];
    owner_.edit(*c.binding, kMix.stepFromKnob(c.dial->Value()));
}

void MatrixPanel::MatrixWheel(WheelNotch notch) {
    if (!valid(curMatrixKnob_))
        return;
    const int k = curMatrixKnob_;
    const int s = image_.get(element(k));
    msDial* dial = cells_[static_cast<std::size_t>(k)].dial;
    // The limits are checked against the stored step, not the dial: raising stops at kMix.steps()
    // and lowering stops at 0.
    if (notch == WheelNotch::Towards) {
        if (s >= kMix.steps())
            return;
        msDial_Mix_DialChange(k, dial->nudge(1));
    } else {
        if (s == 0)
            return;
        msDial_Mix_DialChange(k, dial->nudge(-1));
    }
}

} // namespace qr
