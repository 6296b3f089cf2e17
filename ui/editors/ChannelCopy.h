#pragma once

#include "core/protocol/Catalogue.h"
#include "ui/editing/PacedJob.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace qr {

class ParamOwner;
class ParameterImage;

// Copies one channel's settings to other channels of the same side: the
// equaliser bands, the crossovers and the dynamics (gate and compressor of
// an input, limiter of an output). Only what differs is sent, as a run of
// the window's paced engine (the bypass sweep's job is left alone); an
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
// for it.
class ChannelCopy : public QObject {
    Q_OBJECT
public:
    enum class Side { Input, Output };
    using Kind = PacedJob::Kind;
    using Item = PacedJob::Item;

    static std::vector<Cmd> commands(Side side);
    // What makes every target equal to source, in sending order.
    static std::vector<Item> differences(const ParameterImage& image, Side side, int source,
                                         const QList<int>& targets);

    // control: the widget the copy is started from, which an undo shows.
    ChannelCopy(Side side, ParamOwner& owner, QWidget* control);

    // Starts copying source to targets; a copy still running is cancelled
    // first. Returns the number of elements to set (0: nothing differs).
    int start(int source, const QList<int>& targets);
    // Sets the given elements the same way, as one undo step named text
    // that shows channel (an import of settings from a file).
    int apply(int channel, std::vector<Item> items, const QString& text);

    // The engine's run, while it is one of this object's (a copy or an
    // import, or the undo or redo of one).
    bool running() const;
    // Whether the run is a copy or import of the user's (not a replay).
    bool recording() const;
    int done() const;
    int total() const;
    // Stops sending; what was set stays set and is one undo step. An undo
    // or redo being sent is not stopped: the history counts on it.
    void cancel();

    // Called after elements of channel c were stored, so the panel can show them.
    void setShown(std::function<void(int channel)> shown) { shown_ = std::move(shown); }

private:
    std::vector<Item> plan(int source, const QList<int>& targets) const;
    bool mine() const;

    Side side_;
    ParamOwner& owner_;
    PacedJob& job_;
    QWidget* control_;
    std::function<void(int)> shown_;
};

} // namespace qr
