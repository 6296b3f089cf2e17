#pragma once

#include "ui/editors/ChannelCopy.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace qr {

// "Copy to…" on a channel panel: a button that opens the list of the other
// channels to tick, and after a copy what it came to. The window's one
// progress bar with Cancel shows the copy while it runs.
class ChannelCopyBar : public QWidget {
    Q_OBJECT
public:
    // channel() names the channel the panel shows; shown(c) is called after
    // elements of channel c changed, for the panel to show them.
    ChannelCopyBar(ChannelCopy::Side side, int channels, ParamOwner& owner,
                   std::function<int()> channel,
                   std::function<void(int)> shown, QWidget* parent = nullptr);
    ~ChannelCopyBar() override;

    ChannelCopy& copy() const { return *copy_; }
    QToolButton* copyButton() const { return button_; }
    QFrame* chooser() const { return chooser_; }
    // What the last copy started here came to ("Copied OUT1 to OUT2.").
    QLabel* resultLabel() const { return result_; }
    QCheckBox* target(int c) const;

    // Opens the list with every other channel unticked, over the window.
    void openChooser();
    // Closes it; the focus, if it was in the list, returns to the button.
    void closeChooser();
    // The chooser's Copy: copies the shown channel to the ticked ones.
    void copyTicked();
    void copyTo(const QList<int>& targets);
    // The names the user gave the channels (names[c] for channel c, empty
    // for none): the list shows them after the number ("OUT3 Sub L").
    void setChannelNames(const QStringList& names);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onStarted();
    void onFinished(bool cancelled);
    QString channelName(int c) const;

    ChannelCopy* copy_;
    PacedJob* job_;
    std::function<int()> channel_;
    QToolButton* button_;
    // Lives over the window while open; the bar deletes it.
    QPointer<QFrame> chooser_;
    QLabel* chooserTitle_;
    QPushButton* all_ = nullptr;
    QLabel* result_;
    QList<QCheckBox*> targets_;
    QString prefix_;
    // The copy this bar started, until it finishes: its report.
    bool reporting_ = false;
    QString copied_;
    QString same_;
};

} // namespace qr
