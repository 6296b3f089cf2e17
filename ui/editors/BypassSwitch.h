#pragma once

#include "ui/editors/ParamCommand.h"
#include "ui/editing/ParamOwner.h"

#include <QObject>
#include <QString>

#include <functional>

namespace qr {

class EditorGroup;
class PictureButton;
struct PictureHolder;

// The bypass switch of a processing block (a crossover filter, a gate, a
// compressor): a two-state picture button at the right of the block's
// header, bound to the block's bypass command on the channel the panel
// shows. A click turns over what it shows through the one edit path; an
// edit from anywhere (undo, a copy) shows on it.
class BypassSwitch : public QObject {
    Q_OBJECT
public:
    struct Look {
        const PictureHolder* on;  // shown while the stored switch is not 0
        const PictureHolder* off;
        const char* objectName;
        QString accessibleName;
        QString toolTip;
    };

    BypassSwitch(EditorGroup* group, Look look, ParamOwner& edit, ParamCommand bypass,
                 std::function<int()> channel);

    PictureButton* button() const { return button_; }
    // The click: the other state, sent and stored (nothing on a channel the
    // command does not have).
    void click();
    // Shows the stored switch of a channel without sending.
    void showStored(int channel);

private:
    void showState(bool on);

    Look look_;
    ParamOwner& edit_;
    ParamCommand bypass_;
    std::function<int()> channel_;
    PictureButton* button_;
    const ParamOwner::Binding* binding_ = nullptr;
};

} // namespace qr
