#pragma once

#include "core/curves/EqCurve.h"
#include "ui/editors/ChannelCopy.h"
#include "ui/editors/ChannelEqualiser.h"
#include "ui/editing/ParamOwner.h"

#include "ui/history/EditHistory.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QHBoxLayout;

namespace qr {

class ChannelCopyBar;
class CrossoverFilter;
class LabelledKnob;
class ParameterImage;
class SelectButtonRow;

// What the input and output channel panels have in common: one channel
// shown at a time in a column of its channel buttons, the equaliser's graph,
// the band buttons and the editors below, and the focus highlight on the
// knob that wheel editing moves. Each panel adds its own blocks and the
// handler names the window and the tests know it by.
class ChannelStripPanel : public QWidget, public EditChannelOwner {
    Q_OBJECT
public:
    // Focus codes of the knobs both panels have; kNoFocus when no knob
    // holds the highlight.
    static constexpr int kFocusGain = 0;
    static constexpr int kFocusFreq = 1;
    static constexpr int kFocusQ = 2;
    static constexpr int kFocusHpfFreq = 3;
    static constexpr int kFocusHpfGain = 4;
    static constexpr int kFocusLpfFreq = 5;
    static constexpr int kFocusLpfGain = 6;
    static constexpr int kNoFocus = 25;

    // A knob of the panel bound to its parameter, with its focus code.
    struct KnobBinding {
        int code;
        LabelledKnob* knob;
        const ParamOwner::Binding* binding;
    };

    ~ChannelStripPanel() override;

    // The knob whose dial has the object name, or nullptr.
    const KnobBinding* knobBinding(QStringView dialName) const;
    // The knob of a focus code, or nullptr (kNoFocus, an unknown code).
    LabelledKnob* knobOfFocusCode(int code) const;
    // The knob holding the focus highlight, which wheel editing moves.
    const KnobBinding* focusedKnob() const { return focused_; }
    // What a knob's DialChange and GotFocus do, by the dial's object name
    // (msDialPEQGain_DialChange is DialChange(u"msDialPEQGain", v)).
    void DialChange(QStringView dialName, int nValue);
    void GotFocus(QStringView dialName);

    ParamOwner& owner() const { return owner_; }

    SelectButtonRow* bandButtons() const;
    LabelledKnob* gainKnob() const;
    LabelledKnob* freqKnob() const;
    LabelledKnob* qKnob() const;
    const curves::EqCurve& curve() const;
    ChannelEqualiser* equaliser() const { return eq_; }
    CrossoverFilter* hpf() const { return hpf_; }
    CrossoverFilter* lpf() const { return lpf_; }
    ChannelCopyBar* copyBar() const { return copyBar_; }
    SelectButtonRow* channelButtons() const { return channelButtons_; }
    // The names the user gave the channels (names[c] for channel c, empty
    // for none), shown after the number on the channel buttons' tooltips
    // and accessible names ("OUT 3 Sub L") and in the copy list.
    void setChannelNames(const QStringList& names);

protected:
    ChannelStripPanel(ParamOwner& owner, QWidget* parent);

    // Lays the column out; the panel's constructor calls it, then wires the
    // focus of its knobs.
    void buildUi();
    // The channel row, which makes the equaliser, and the editors below the
    // band row.
    virtual QWidget* buildSelectRow() = 0;
    virtual QWidget* buildEditors() = 0;
    // The start of the channel row: caption, the channel buttons (object
    // names namePrefix0..), the equaliser's bypass and the copy bar. The
    // panel adds what follows to the layout returned and connects the buttons.
    QHBoxLayout* selectRow(const QString& caption, const QString& namePrefix,
                           const QString& buttonTip, ChannelEqualiser::Definition eq,
                           const QString& bypassTip, ChannelCopy::Side side, int channels);
    QWidget* buildBandRow();
    // Elements of channel c were copied: shown when c is the current one.
    virtual void showCopied(int c) = 0;

    // Focus highlight: every knob that takes it is bound here with its
    // code, the ones both panels have first.
    void bindKnob(int code, LabelledKnob* knob, const ParamOwner::Binding* binding);
    void bindEqAndFilterKnobs();
    void resetHighlight();
    void focusKnob(const KnobBinding& knob);
    int focusCode() const { return focused_ ? focused_->code : kNoFocus; }

    std::function<int()> currentChannel() const {
        return [this] { return current_; };
    }

    const ParameterImage& image_;
    ParamOwner& owner_;

    int current_ = 0;

    SelectButtonRow* channelButtons_ = nullptr;
    ChannelEqualiser* eq_ = nullptr;
    ChannelCopyBar* copyBar_ = nullptr;
    CrossoverFilter* hpf_ = nullptr;
    CrossoverFilter* lpf_ = nullptr;

private:
    // The channel buttons' tooltip ("Edit output %1") and name ("OUT %1").
    QString buttonTip_;
    QString buttonName_;
    std::vector<KnobBinding> knobs_;
    const KnobBinding* focused_ = nullptr;
};

} // namespace qr
