#pragma once

#include "core/model/ParameterImage.h"
#include "core/protocol/Catalogue.h"

#include <QObject>
#include <QString>

#include <array>

namespace qr {

// What the remote page needs of the panel, and nothing more: the window's
// edit owner implements it. A page reads the parameters through image(),
// edits one element at a time through edit(), which must behave as the
// window's own control for that element (the packet, the controls, one
// undo step per run), and hears of every change through the signals,
// whoever made it: a page, the window, undo, a received image or a preset.
class RemoteModel : public QObject {
    Q_OBJECT
public:
    // The link to the unit as the pages show it.
    enum class Link {
        Linked,     // the unit answered: pages may edit
        Connecting, // a link is being made
        Offline,    // demonstration mode: no unit
        Lost,       // the linked unit went away
    };

    using MemoryNameList = std::array<QString, kMemories>;
    // The names the user gave the channels: IN1..IN8, then OUT1..OUT8.
    using ChannelNameList = std::array<QString, kInputs + kOutputs>;

    // A/B compare of two of the unit's memories.
    enum class AbSide { None, A, B };
    struct AbState {
        int a = 0; // memories 0..9
        int b = 1;
        AbSide live = AbSide::None; // none before the first switch
        bool pending = false;       // a switch waits for the unit's image
        bool operator==(const AbState&) const = default;
    };

    using QObject::QObject;
    ~RemoteModel() override = default;

    virtual const ParameterImage& image() const = 0;
    // The equaliser of output o (0..7) is bypassed: the unit runs it flat.
    virtual bool eqBypassed(int output) const = 0;
    virtual Link link() const = 0;
    // A store, recall or update waits for the unit; edits wait too.
    virtual bool busy() const = 0;
    // The names the user gave the unit's memories (empty when none).
    virtual MemoryNameList memoryNames() const = 0;
    virtual ChannelNameList channelNames() const { return {}; }
    virtual AbState abState() const { return {}; }

    // One element set to step as the window's control for it would set it.
    // False when it was not taken (no link, busy, not an element a page may
    // set, a step out of range); true when the element holds step after it.
    virtual bool edit(Cmd cmd, int channel, int index, int step) = 0;
    // Recalls memory m (0..9) as the window's Recall does, without asking
    // (the page asked). False when it could not start.
    virtual bool recall(int memory) = 0;
    // Switches A/B to side, or to the side that is not live (A first) for
    // None, as the window's switch does. False when it could not start.
    virtual bool abSwitch(AbSide side) {
        (void)side;
        return false;
    }

signals:
    // One element changed (an edit anywhere, undo, redo, a copy).
    void changed(qr::Cmd cmd, int channel, int index);
    // Any number of elements may have changed (a received image, a loaded
    // preset, a recall): pages read everything again.
    void replaced();
    void eqBypassChanged(int output);
    // link() or busy() changed.
    void linkChanged();
    // The memories' or the channels' names changed.
    void memoryNamesChanged();
    // abState() changed.
    void abChanged();
    // A recall asked for here or in the window ended: ok when the unit's
    // image arrived.
    void recallEnded(int memory, bool ok);
};

} // namespace qr
