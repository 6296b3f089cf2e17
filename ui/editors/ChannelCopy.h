#pragma once

#include "core/protocol/Catalogue.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QTimer;
class QWidget;

namespace qr {

class EditHistory;
class ParamEdit;
class ParameterImage;

// Copies one channel's settings to other channels of the same side: the
// equaliser bands, the crossovers and the dynamics (gate and compressor of
// an input, limiter of an output). Only what differs is sent, one packet a
// tick from a queue of its own (the bypass sweep's job is left alone); an
// element of a target whose equaliser is bypassed is stored without being
// sent, as an edit there would be. A copy makes each target sound as the
// source does, so it copies the equaliser's bypass too: a target is
// bypassed before its bands are stored (its gains go flat on the unit as a
// bypass click makes them) or released after them. The compressor's
// side-chain source is left out (copying it would reroute the target), as
// is the gate depth, which no command sets. A copy, whole or cancelled, is
// one undo step. An undo, a redo or an edit of an element the copy sets
// ends the copy first, so that step holds exactly what was sent; while an
// undo or redo of a copy is still being sent, further undos and redos wait
// for it (see EditHistory::hold).
class ChannelCopy : public QObject {
    Q_OBJECT
public:
    enum class Side { Input, Output };
    // Set: store (and send unless held back) an element.
    // Bypass: bypass (value 1) or release (0) the equaliser of cmd's group;
    //   the gains the unit then needs follow as Send items.
    // Send: only send, the store keeps its step (a gain going flat).
    enum class Kind { Set, Bypass, Send };
    // One element to set: command, channel, band (0 where none), step.
    struct Item {
        Cmd cmd;
        int channel;
        int index;
        int value;
        Kind kind = Kind::Set;
        bool operator==(const Item&) const = default;
    };

    static constexpr int kIntervalMs = 50;

    static std::vector<Cmd> commands(Side side);
    // What makes every target equal to source, in sending order.
    static std::vector<Item> differences(const ParameterImage& image, Side side, int source,
                                         const QList<int>& targets);

    // control: the widget the copy is started from, which an undo shows.
    ChannelCopy(Side side, ParamEdit& edit, QWidget* control);
    ~ChannelCopy() override;

    // Starts copying source to targets; a copy still running is cancelled
    // first. Returns the number of elements to set (0: nothing differs).
    int start(int source, const QList<int>& targets);
    // Sets the given elements the same way, as one undo step named text
    // that shows channel (an import of settings from a file).
    int apply(int channel, std::vector<Item> items, const QString& text);
    // Stops sending; what was set stays set and is one undo step. An undo
    // or redo being sent is not stopped: the history counts on it.
    void cancel();
    bool running() const;
    // Whether the run is a copy or import of the user's (not a replay).
    bool recording() const { return record_; }
    int done() const { return done_; }
    int total() const { return static_cast<int>(items_.size()); }

    // Tick of the copy's own timer: stores the next elements up to and
    // including the next one that is sent.
    void CopyTimer_Timer();
    QTimer* timer() const { return timer_; }

    // Called after elements of channel c were stored, so the panel can show them.
    void setShown(std::function<void(int channel)> shown) { shown_ = std::move(shown); }

signals:
    void progress(int done, int total);
    void finished(bool cancelled);

private:
    struct Pending {
        int channel;
        std::vector<Item> items;
        QString text;
    };
    std::vector<Item> plan(int source, const QList<int>& targets) const;
    void begin(std::vector<Item> items, bool record);
    void end(bool cancelled);
    bool touches(Cmd cmd, int channel, int index) const;
    void elementAboutToChange(Cmd cmd, int channel, int index);
    void historyAboutToStep();
    // Runs one item; true when it sent a packet.
    bool runItem(std::size_t at);

    Side side_;
    ParamEdit& edit_;
    ParameterImage& image_;
    QWidget* control_;
    QTimer* timer_;
    std::function<void(int)> shown_;
    std::vector<Item> items_;
    std::vector<Item> before_;
    int done_ = 0;
    // The channel an undo of the run shows (a target).
    int shownOnUndo_ = 0;
    QString text_;
    bool record_ = false;
    // A copy asked for while an undo of one is being sent starts after it.
    std::optional<Pending> next_;
    QPointer<EditHistory> holding_;
};

} // namespace qr
