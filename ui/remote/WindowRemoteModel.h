#pragma once

#include "remote/RemoteModel.h"
#include "store/MemoryNames.h"

#include <QMetaMethod>

#include <array>
#include <functional>
#include <vector>

class QTimer;

namespace qr {

class AbCompare;
class FaderPanel;
class LinkSession;
class OutputStripPanel;
class OverviewPanel;
class ParamOwner;
struct EqBypass;

// The remote page's model over the window as it stands: an edit from a page
// is made by the window's own control for the element (a fader moved to
// the level, a mute button, a band knob of the output panel), so it sends,
// shows and records an undo step as that control does. Changes are found
// by comparing what the pages show with the image: at once after an edit
// through any panel and whenever the session reports, and every 100 ms for
// writers that tell nobody (a loaded preset). Only while a server listens.
class WindowRemoteModel : public RemoteModel {
    Q_OBJECT
public:
    // The window's parts a page edits through, and the owner of its
    // parameters, whose signals say when anything changed.
    struct Window {
        FaderPanel* inputs = nullptr;
        FaderPanel* outputs = nullptr; // the master is its fader 8
        OutputStripPanel* outputStrip = nullptr;
        OverviewPanel* overview = nullptr;
        ParamOwner* owner = nullptr;
        // The window's A/B compare; none: pages cannot switch.
        AbCompare* ab = nullptr;
    };

    WindowRemoteModel(Window window, LinkSession& session, const EqBypass& bypass, MemoryNames* names,
                      std::function<MemoryNames::Unit()> unit, QObject* parent = nullptr);
    ~WindowRemoteModel() override;

    const ParameterImage& image() const override;
    bool eqBypassed(int output) const override;
    Link link() const override;
    bool busy() const override;
    MemoryNameList memoryNames() const override;
    ChannelNameList channelNames() const override;
    AbState abState() const override;
    bool abSwitch(AbSide side) override;
    bool edit(Cmd cmd, int channel, int index, int step) override;
    bool recall(int memory) override;

    // Compares and reports; the poll's tick, callable directly.
    void check();
    static constexpr int kPollMs = 100;

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    // What pages show, as last reported.
    struct Seen {
        std::array<std::uint8_t, kImageBufferSize> values{};
        std::array<bool, kOutputs> bypass{};
        Link link = Link::Offline;
        bool busy = false;
        MemoryNameList names;
        ChannelNameList channels;
    };
    Seen now() const;

    Window window_;
    LinkSession& session_;
    const EqBypass& bypass_;
    MemoryNames* names_;
    std::function<MemoryNames::Unit()> unit_;
    QTimer* poll_;
    QTimer* soon_;
    bool watched_ = false;
    Seen seen_;
    int recalling_ = -1;
};

} // namespace qr
