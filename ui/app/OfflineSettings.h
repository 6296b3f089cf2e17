#pragma once

#include "core/model/ParameterImage.h"
#include "core/protocol/PutBack.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QWidget;

namespace qr {

class ParamOwner;
class PacedJob;

// Settings prepared without the unit: the values the user edited, imported
// or loaded while not linked (the owner's marks), kept aside when the
// unit's image arrives, while the panel shows what the unit runs. Those
// that differ from the unit's can then be sent: as a run of the paced
// engine (one packet per interval, each through the owner's edit, so
// hold-back rules, labels and pictures behave as for a knob), as one undo
// step that any edit of the user's ends. A prepared value the unit changed
// since its image arrived (a live edit, a copy) is only sent when the user
// asks for it. Bytes that no command sets cannot be sent and are named.
class OfflineSettings : public QObject {
    Q_OBJECT
public:
    using DeviceBytes = std::array<std::uint8_t, kDeviceImageSize>;

    // control: what an undo of a push shows.
    OfflineSettings(ParamOwner& owner, QWidget* control);

    // The panel starts working without the unit: what it holds now is the
    // ground its offline work is measured from.
    void startOffline();
    // The panel has linked and is about to read the unit's settings: its
    // own become the offline settings when they were changed offline.
    // True when they were kept.
    bool keepIfChanged();
    bool hasOffline() const { return offline_.has_value(); }
    void forget();

    // A prepared value that differs from the panel's; changedSince: the
    // panel's value is no longer the one the unit had when its image came.
    struct Entry {
        ElementValue value;
        bool changedSince;
    };
    // The values of one channel as the box lists them ("OUT2: EQ bands
    // 1–15, high-pass"), the ones the unit changed since apart.
    struct Row {
        QString text;
        std::vector<ElementValue> values;
        bool changedSince;
    };
    // Rows in the order inputs, outputs, master; within a channel the
    // sections in the order of the commands.
    static std::vector<Row> group(const std::vector<Entry>& entries);

    // The unit's image has arrived: the owner's marks become what can be
    // sent, measured from this image.
    void takePrepared();
    bool hasPrepared() const { return !prepared_.empty(); }
    std::vector<Entry> entries() const;
    std::vector<Row> rows() const { return group(entries()); }
    // What a push sends unless the user picks otherwise: the prepared
    // values the unit has not changed since.
    std::vector<ElementValue> differences() const;
    int count() const { return static_cast<int>(differences().size()); }
    // Forgets the prepared values, as one undo step.
    void discard();
    // The differing bytes no command sets, by name ("gate depth input 2").
    QStringList notSent() const;

    // Starts sending the differences (or the values given); returns how
    // many there are.
    int send();
    int send(const std::vector<ElementValue>& values);
    // The engine's run while it is a push (or its undo or redo).
    bool running() const;
    int done() const;
    int total() const;
    // Stops; what was sent stays, as one undo step.
    void cancel();

signals:
    // A push of the user's ended (not its undo or redo).
    void finished(bool cancelled);
    // The prepared values were discarded, or a discard was taken back.
    void discarded();

private:
    bool mine() const;
    DeviceBytes current() const;
    void notePushed();

    ParamOwner& owner_;
    PacedJob& job_;
    QWidget* control_;
    DeviceBytes ground_{};
    std::optional<DeviceBytes> offline_;
    // The prepared values, and the unit's image they are measured from.
    std::vector<ElementValue> prepared_;
    DeviceBytes unit_{};
    // What a finished push (or its redo) left on the unit, where it differs
    // from unit_: a later live edit there is a change on the unit since.
    std::map<std::size_t, std::uint8_t> pushed_;
};

} // namespace qr
