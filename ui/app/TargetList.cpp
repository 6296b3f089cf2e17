#include "ui/app/TargetList.h"

#include "link/Discovery.h"
#include "link/LinkSession.h"
#include "link/LinkTarget.h"
#include "link/SerialAccess.h"
#include "ui/app/LinkLock.h"
#include "ui/app/StatusTexts.h"
#include "ui/panels/UtilitiesPanel.h"
#include "ui/services/Notifier.h"
#include "ui/services/Pictures.h"
#include "ui/widgets/PictureButton.h"

#include <QComboBox>
#include <QHBoxLayout>

#include <utility>

namespace qr {

using namespace pictures;

TargetList::TargetList(LinkSession& session, Notifier& notifier, const QStringList& ports, Discovery* discovery,
                       Host host, QWidget* parent, QHBoxLayout& row)
    : QObject(parent), session_(session), notifier_(notifier), ports_(ports), discovery_(discovery),
      host_(std::move(host)), combo1_(new QComboBox(parent)), imgLink_(new PictureButton(parent)) {
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setEditable(true);
    combo1_->setMinimumContentsLength(14);
    combo1_->setToolTip(tr("Link target: a serial port, or a unit's network address (optionally address:port)"));
    connect(combo1_, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    row.addWidget(combo1_);

    imgLink_->setObjectName(QStringLiteral("ImgLink"));
    imgLink_->setPictureOf(ImgLinkN);
    imgLink_->setToolTip(tr("Link to the unit selected in the list"));
    connect(imgLink_, &PictureButton::clicked, this, &TargetList::ImgLink_Click);
    row.addWidget(imgLink_);
}

void TargetList::Combo1_Click() {
    const QString text = combo1_->currentText();
    // A device another program has is not opened.
    if (lock_ && lock_->heldElsewhere(text)) {
        host_.report(lock_->refusal());
        selectionFailed_ = true;
        return;
    }
    selectionFailed_ = false;
    const LinkSession::Selection selection = session_.selectTarget(text);
    selectionFailed_ = selection == LinkSession::Selection::Refused ||
                       selection == LinkSession::Selection::SerialFailed;
    if (selection == LinkSession::Selection::Refused) {
        // Digits and full stops that are no address: nothing goes to a
        // name resolver.
        host_.report(status::targetRefused(text));
        return;
    }
    if (selection == LinkSession::Selection::SerialFailed) {
        // The box keeps its text; the status line says what the user can do.
        if (serialAccessDenied(text))
            host_.report(serialPermissionHint(text));
        else if (serialDeviceMissing(text))
            host_.report(status::serialDeviceMissing(text));
        else
            host_.report(status::serialOpenFailed(text, QString()));
        notifier_.message(tr("Error Selection Comport"));
        combo1_->setEditText(QStringLiteral("NONE"));
    }
    host_.targetChanged();
}

void TargetList::ImgLink_Click() {
    host_.closeModeFrame();
    imgLink_->setPictureOf(ImgLinkN);
    // A unit another program has is neither opened nor probed.
    if (lock_ && !lock_->take(combo1_->currentText())) {
        host_.report(lock_->refusal());
        return;
    }
    // A typed entry becomes the target when the user links to it. A target
    // that cannot be selected has been explained once and probes nothing.
    const QString text = combo1_->currentText();
    if (text != session_.target()) {
        Combo1_Click();
        if (selectionFailed_)
            return;
    } else if (LinkTarget::parse(text, 1).kind == LinkTarget::Kind::Invalid) {
        host_.report(status::targetRefused(text));
        return;
    }
    session_.link();
}

void TargetList::RebuildTargetList() {
    if (!discovery_)
        return;
    // The TCP socket's local address while it is connected, else the
    // computer's address as discovery found it.
    QString computer = session_.connectedLocalAddress();
    if (computer.isEmpty())
        computer = discovery_->computerAddress();
    qr::RebuildTargetList(combo1_, ports_, *discovery_, computer);
    host_.targetChanged(); // a scan may have found the unit's MAC
}

} // namespace qr
