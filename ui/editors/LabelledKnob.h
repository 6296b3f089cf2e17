#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace qr {

class msDial;

// A knob of a channel editor with its caption above and its value label
// below. The panel's focus highlight colours the two labels: teal and
// olive normally, light cyan and yellow on the knob that holds the focus.
// The teal and the olive are lifted enough to be read on the dark panel
// (at least 4.5:1), and stay well below the focus colours.
class LabelledKnob : public QWidget {
    Q_OBJECT
public:
    static constexpr QColor kValueColour{0x38, 0xb4, 0xb4};
    static constexpr QColor kCaptionColour{0xa8, 0xa8, 0x30};
    static constexpr QColor kFocusValueColour{192, 255, 255};
    static constexpr QColor kFocusCaptionColour{255, 255, 0};

    // The object names of the three controls, as the panel's code names them.
    struct Names {
        const char* dial;
        const char* value;
        const char* caption;
    };

    LabelledKnob(const QString& caption, Names names, QWidget* parent = nullptr);

    msDial* dial() const { return dial_; }
    QLabel* valueLabel() const { return value_; }
    QLabel* captionLabel() const { return caption_; }

    // A label of the unit's tables; in English it is shown with its unit
    // in SI spelling ("20 dB", "100 ms"), and a frequency knob's (hertz)
    // with "Hz".
    void setValueText(const QString& text);
    void setHertz(bool on) { hertz_ = on; }
    void setValueText(const std::string& text);
    QString valueText() const;

    void setHighlighted(bool on);
    bool highlighted() const { return highlighted_; }

private:
    static void colour(QLabel* label, const QColor& colour);

    msDial* dial_;
    QLabel* value_;
    QLabel* caption_;
    bool hertz_ = false;
    bool highlighted_ = false;
};

} // namespace qr
