#pragma once

#include "core/protocol/Catalogue.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QTimer;
class QWidget;

namespace qr {

class ParamEdit;
class ParameterImage;

// Copies one channel's settings to other channels of the same side: the
// equaliser bands, the crossovers and the dynamics (gate and compressor of
// an input, limiter of an output). Only what differs is sent, one packet a
// tick from a queue of its own (the bypass sweep's job is left alone); an
// element of a target whose equaliser is bypassed is stored without being
// sent, as an edit there would be. The compressor's side-chain source is
// left out (copying it would reroute the target), as is the gate depth,
// which no command sets. A copy, whole or cancelled, is one undo step.
class ChannelCopy : public QObject {
    Q_OBJECT
public:
    enum class Side { Input, Output };
    // One element to set: command, channel, band (0 where none), step.
    struct Item {
        Cmd cmd;
        int channel;
        int index;
        int value;
        bool operator==(const Item&) const = default;
    };

    static constexpr int kIntervalMs = 50;

    static std::vector<Cmd> commands(Side side);
    // What makes every target equal to source, in sending order.
    static std::vector<Item> differences(const ParameterImage& image, Side side, int source,
                                         const QList<int>& targets);

    // control: the widget the copy is started from, which an undo shows.
    ChannelCopy(Side side, ParamEdit& edit, QWidget* control);

    // Starts copying source to targets; a copy still running is cancelled
    // first. Returns the number of elements to set (0: nothing differs).
    int start(int source, const QList<int>& targets);
    // Sets the given elements the same way, as one undo step named text
    // that shows channel (an import of settings from a file).
    int apply(int channel, std::vector<Item> items, const QString& text);
    // Stops sending; what was set stays set and is one undo step.
    void cancel();
    bool running() const;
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
    struct Run {
        std::vector<Item> items;   // what is set
        std::vector<Item> before;  // what was there
    };
    void begin(std::vector<Item> items, bool record);
    void end(bool cancelled);

    Side side_;
    ParamEdit& edit_;
    ParameterImage& image_;
    QWidget* control_;
    QTimer* timer_;
    std::function<void(int)> shown_;
    std::vector<Item> items_;
    std::vector<Item> before_;
    int done_ = 0;
    int source_ = 0;
    QString text_;
    bool record_ = false;
};

} // namespace qr
