/*
 * Drives a two-picture button in an editor group's header as the switch of one bypass command. The
 * constructor binds the button to that command on the channel that channel_ returns, so any stored
 * change repaints it through showState. A click works out the opposite of what is shown and
 * submits it through edit_. showStored repaints from the parameter image without sending anything.
 */
#include "ui/editors/BypassSwitch.h"

#include "core/model/ParameterImage.h"
#include "ui/editors/EditorGroup.h"
#include "ui/widgets/PictureButton.h"

#include <QHBoxLayout>

#include <utility>

namespace qr {

BypassSwitch::BypassSwitch(EditorGroup* group, Look look, ParamOwner& edit, ParamCommand bypass,
                           std::function<int()> channel)
    : QObject(group), look_(std::move(look)), edit_(edit), bypass_(bypass), channel_(std::move(channel)),
      button_(new PictureButton(group)) {
    button_->setObjectName(QString::fromLatin1(look_.objectName));
    button_->setAccessibleName(look_.accessibleName);
    button_->setPictureOf(*look_.off);
    button_->setPressedHolder(look_.on);
    button_->setMinimumSize(64, 22);
    button_->setToolTip(look_.toolTip);
    group->header()->addWidget(button_);
    // The callback repaints from change.after, so edits made elsewhere appear on the button.
    // binding_ points into the owner and is dereferenced by click, so it must be set before any
    // click arrives.
    binding_ = &edit_.bind({button_, bypass_.cmd, channel_, {},
                            [this](const ParamOwner::Change& change) { showState(change.after != 0); }});
    connect(button_, &PictureButton::clicked, this, &BypassSwitch::click);
}

void BypassSwitch::click() {
    // On a channel the command lacks, a click leaves both the stored value and the picture
    // untouched.
    if (!bypass_.hasChannel(channel_()))
        return;
    // The click turns over what the switch shows.
    const bool on = !button_->showsPictureOf(*look_.on);
    // When edit yields false, the picture is set here to the requested state, so the button still
    // turns over.
    if (!edit_.edit(*binding_, on ? 1 : 0))
        showState(on);
}

void BypassSwitch::showStored(int channel) {
    // Reads the stored field straight from the image; any nonzero value counts as on, as in Look.
    if (bypass_.hasChannel(channel))
        showState(edit_.image().get(bypass_.field(channel)) != 0);
}

void BypassSwitch::showState(bool on) { button_->setPictureOf(on ? *look_.on : *look_.off); }

} // namespace qr
