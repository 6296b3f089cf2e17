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

    // One element set to step as the window's control for it would set it.
    // False when it was not taken (no link, busy, not an element a page may
    // set, a step out of range); true when the element holds step after it.
    virtual bool edit(Cmd cmd, int channel, int index, int step) = 0;
    // Recalls memory m (0..9) as the window's Recall does, without asking
    // (the page asked). False when it could not start.
    virtual bool recall(int memory) = 0;

signals:
    // One element changed (an edit anywhere, undo, redo, a copy).
    void changed(qr::Cmd cmd, int channel, int index);
    // Any number of elements may have changed (a received image, a loaded
    // preset, a recall): pages read everything again.
    void replaced();
    void eqBypassChanged(int output);
    // link() or busy() changed.
    void linkChanged();
    void memoryNamesChanged();
    // A recall asked for here or in the window ended: ok when the unit's
    // image arrived.
    void recallEnded(int memory, bool ok);
};

} // namespace qr
