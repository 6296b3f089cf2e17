#include "ui/app/OfflineBar.h"

#include "link/LinkSession.h"
#include "ui/app/OfflineSettings.h"
#include "ui/editing/PacedJob.h"
#include "ui/editing/ParamOwner.h"
#include "ui/services/Notifier.h"

#include <QAction>
#include <QLocale>
#include <QMenu>

#include <utility>

namespace qr {

OfflineBar::OfflineBar(ParamOwner& owner, LinkSession& session, Notifier& notifier, QMenu& menu,
                       QWidget* control, std::function<void(const QString&)> report, QObject* parent)
    : QObject(parent), session_(session), notifier_(notifier), report_(std::move(report)),
      offline_(new OfflineSettings(owner, control)),
      menuSendOffline_(menu.addAction(tr("Send offline settings to the unit…"), this,
                                      &OfflineBar::menuSendOffline_Click)) {
    menuSendOffline_->setObjectName(QStringLiteral("menuSendOffline"));
    menuSendOffline_->setEnabled(false);
    connect(&session_, &LinkSession::linkStateChanged, this, &OfflineBar::linkStateChanged);
    connect(&owner, &ParamOwner::replaced, this, [this](ParamOwner::Why why) {
        if (why != ParamOwner::Why::Received && why != ParamOwner::Why::Recall)
            return;
        // The panel shows what the unit runs: later offline work is
        // measured from it.
        offline_->startOffline();
        showDifferences();
    });
    connect(offline_, &OfflineSettings::finished, this, [this](bool cancelled) {
        if (cancelled)
            report_(tr("Sending stopped after %1 of %2 values; one Undo takes them back.")
                        .arg(offline_->done())
                        .arg(offline_->total()));
        else
            showDifferences();
    });
}

void OfflineBar::linkStateChanged(LinkState state) {
    const LinkState previous = std::exchange(linkState_, state);
    // The settings prepared without the unit are kept before the unit's
    // replace them.
    if (state == LinkState::Linked && previous != LinkState::Linked)
        offline_->keepIfChanged();
    if (state == LinkState::Lost) {
        // What the unit ran is the ground of the work done from now on.
        offline_->cancel();
        offline_->startOffline();
    }
    menuSendOffline_->setEnabled(state == LinkState::Linked && offline_->count() > 0);
}

void OfflineBar::showDifferences() {
    const int n = offline_->count();
    menuSendOffline_->setEnabled(linkState_ == LinkState::Linked && n > 0);
    if (!offline_->hasOffline() || linkState_ != LinkState::Linked)
        return;
    if (n > 0)
        report_(tr("%n value(s) of the offline settings differ from the unit's: menu, "
                   "\"Send offline settings to the unit…\"",
                   nullptr, n));
    else
        report_(tr("The unit runs the offline settings."));
}

void OfflineBar::menuSendOffline_Click() {
    if (offline_->running())
        return;
    const int n = offline_->count();
    if (!session_.Online() || n == 0) {
        showDifferences();
        return;
    }
    QString text = tr("Send %n value(s) of the offline settings to the unit? It takes about %1 s "
                      "(one value every %2 ms).",
                      nullptr, n)
                       .arg(QLocale().toString(PacedJob::durationMs(n) / 1000.0, 'f', 1))
                       .arg(PacedJob::kIntervalMs);
    const QStringList notSent = offline_->notSent();
    if (!notSent.isEmpty())
        text += QStringLiteral("\n\n") +
                tr("Not sent, as no command sets them: %1.").arg(notSent.join(QStringLiteral(", ")));
    if (!notifier_.question(text, kTitle))
        return;
    offline_->send();
}

} // namespace qr
