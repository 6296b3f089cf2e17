#pragma once

#include "core/model/ParameterImage.h"
#include "core/protocol/PutBack.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace qr {

class ParamOwner;
class PacedJob;

// Settings prepared without the unit (edited in demonstration mode or
// loaded from a total preset) are kept when the panel links, while the
// panel shows what the unit runs. What differs can then be sent to the
// unit: only the differing values, as a run of the paced engine (one
// packet per interval, each through the owner's edit, so hold-back rules,
// labels and pictures behave as for a knob), as one undo step that any
// edit of the user's ends. Bytes that no command sets cannot be sent and
// are named.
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

    // What a push sends (the panel's image to the offline settings).
    std::vector<ElementValue> differences() const;
    int count() const { return static_cast<int>(differences().size()); }
    // The differing bytes no command sets, by name ("gate depth input 2").
    QStringList notSent() const;

    // Starts sending the differences; returns how many there are.
    int send();
    // The engine's run while it is a push (or its undo or redo).
    bool running() const;
    int done() const;
    int total() const;
    // Stops; what was sent stays, as one undo step.
    void cancel();

signals:
    // A push of the user's ended (not its undo or redo).
    void finished(bool cancelled);

private:
    bool mine() const;
    DeviceBytes current() const;

    ParamOwner& owner_;
    PacedJob& job_;
    QWidget* control_;
    DeviceBytes ground_{};
    std::optional<DeviceBytes> offline_;
};

} // namespace qr
