#pragma once

#include "core/model/ParameterImage.h"
#include "core/protocol/PutBack.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QTimer;
class QWidget;

namespace qr {

class EditHistory;
class ParamEdit;

// Settings prepared without the unit (edited in demonstration mode or
// loaded from a total preset) are kept when the panel links, while the
// panel shows what the unit runs. What differs can then be sent to the
// unit: only the differing values, one packet per 50 ms, each through the
// edit path of the panel that owns it (so hold-back rules, labels and
// pictures behave as for a knob), as one undo step. Bytes that no command
// sets cannot be sent and are named.
class OfflineSettings : public QObject {
    Q_OBJECT
public:
    using DeviceBytes = std::array<std::uint8_t, kDeviceImageSize>;
    static constexpr int kIntervalMs = 50;

    // edits: the edit paths of the panels; each element goes through the
    // one whose controls show it. control: what an undo of a push shows.
    OfflineSettings(ParameterImage& image, std::vector<ParamEdit*> edits, QWidget* control);
    ~OfflineSettings() override;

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
    static int durationMs(int count) { return count * kIntervalMs; }

    // Starts sending the differences; returns how many there are.
    int send();
    // Stops; what was sent stays, as one undo step.
    void cancel();
    bool running() const;
    int done() const { return done_; }
    int total() const { return static_cast<int>(items_.size()); }

    // Tick of the push's own timer: edits elements up to and including the
    // next one that is sent.
    void PushTimer_Timer();
    QTimer* timer() const { return timer_; }

signals:
    void progress(int done, int total);
    void finished(bool cancelled);

private:
    void begin(std::vector<ElementValue> items, bool record);
    void end(bool cancelled);
    ParamEdit* editFor(Cmd cmd) const;
    DeviceBytes current() const;

    ParameterImage& image_;
    std::vector<ParamEdit*> edits_;
    QWidget* control_;
    QTimer* timer_;
    DeviceBytes ground_{};
    std::optional<DeviceBytes> offline_;
    std::vector<ElementValue> items_;
    std::vector<ElementValue> before_;
    int done_ = 0;
    bool record_ = false;
    QPointer<EditHistory> holding_;
};

} // namespace qr
