#pragma once

#include "core/model/ParameterImage.h"
#include "core/presets/PresetDiff.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace qr {

class LinkSession;

// A/B compare of two of the unit's memories, for tuning by ear: a switch
// recalls the other memory with one image request and takes the unit's
// image as any received image is taken, but leaves the window on the panel
// it shows, enabled, and opens no box. The window and the remote page both
// switch through here.
class AbCompare : public QObject {
    Q_OBJECT
public:
    enum class Side { None, A, B };
    // How long a switch waits for the unit's image before it gives up.
    static constexpr int kWaitMs = 3000;

    // canSwitch: the unit is linked and the window waits for nothing.
    AbCompare(LinkSession& session, const ParameterImage& image, std::function<bool()> canSwitch,
              QObject* parent = nullptr);

    // Memories 0..9 for A and B; a new pair forgets what was live.
    void setMemories(int a, int b);
    int memory(Side side) const;
    Side live() const { return live_; }
    // A switch waits for its image.
    bool pending() const { return pending_ != Side::None; }
    // No switch was made since the pair was chosen: the current settings
    // may still be stored into A or B.
    bool beforeFirstSwitch() const { return !switched_; }

    // Recalls the side's memory; false (and nothing sent) when it cannot.
    bool switchTo(Side side);
    // A first, then the other side each time.
    bool toggle();

    // The window tells that a received image has replaced its image; true
    // when it was the one a switch waited for, so that the window takes it
    // quietly. The next imageReceived box is then not shown either.
    bool takeImage();
    // Whether the success box of the image just taken stays closed; asked
    // once per image.
    bool quietBox();
    // The current settings were stored into the side's memory.
    void noteStored(int memory);

    // The lines of what differs between A and B, as preset diff prints them;
    // nothing until both memories were heard.
    std::optional<std::vector<std::string>> differences(const ChannelNameList& names) const;

    // The wait's time-out, callable directly.
    void Timeout_Tick();

signals:
    void changed();
    // A switch got no image: memory is the one asked for.
    void switchFailed(int memory);

private:
    LinkSession& session_;
    const ParameterImage& image_;
    std::function<bool()> canSwitch_;
    QTimer* timeout_;
    int a_ = 0;
    int b_ = 1;
    Side live_ = Side::None;
    Side pending_ = Side::None;
    bool switched_ = false;
    bool quietBox_ = false;
    std::optional<ParameterImage> heardA_;
    std::optional<ParameterImage> heardB_;
};

} // namespace qr
