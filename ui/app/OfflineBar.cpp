/*
 * Ties the offline settings to the link state, the owner's replacements and edits, and the paced
 * engine. Each of these events calls showDifferences, which updates the menu item's enabled state
 * and, while linked with prepared values, reports their count. reported_ keeps the count last
 * reported, so repeated edits do not repeat the same text. The menu handler builds the tick box
 * from rows() and sends only the ticked rows' values.
 */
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
    // It stays disabled until a link state or a difference check enables it.
    menuSendOffline_->setEnabled(false);
    connect(&session_, &LinkSession::linkStateChanged, this, &OfflineBar::linkStateChanged);
    connect(&owner, &ParamOwner::replaced, this, [this](ParamOwner::Why why) {
        // Only a received image or a recall resets the measure; other replacements leave the
        // prepared values as they are.
        if (why != ParamOwner::Why::Received && why != ParamOwner::Why::Recall)
            return;
        // The panel shows what the unit runs: later offline work is
        // measured from it, and what was prepared is kept aside.
        offline_->startOffline();
        // Called right after startOffline, so the ground and unit_ both come from the image just
        // replaced.
        offline_->takePrepared();
        reported_ = -1;
        showDifferences();
    });
    // A live edit or a copy over a prepared value changes what is sent.
    connect(&owner, &ParamOwner::changed, this, [this] {
        // Skipped while this bar's own push runs, and while the count equals the one last
        // reported, so that each edit does not repeat the same text.
        if (offline_->hasPrepared() && !offline_->running() && offline_->count() != reported_)
            showDifferences();
    });
    // Emitted both for a discard and for its undo; whether prepared values are left tells the two
    // apart.
    connect(offline_, &OfflineSettings::discarded, this, [this] {
        reported_ = -1;
        if (offline_->hasPrepared())
            showDifferences();
        else {
            menuSendOffline_->setEnabled(false);
            report_(tr("The offline settings were discarded; Undo brings them back."));
        }
    });
    connect(offline_, &OfflineSettings::finished, this, [this](bool cancelled) {
        if (cancelled) {
            // Storing the count here makes the engine's finished handler below, connected after
            // OfflineSettings' own handler and so run after it, see an unchanged count and keep
            // the stop text on the status line.
            reported_ = offline_->count();
            report_(tr("Sending stopped after %1 of %2 values; one Undo takes them back.")
                        .arg(offline_->done())
                        .arg(offline_->total()));
        } else
            showDifferences();
    });
    // An undo or redo of a push, or a copy, ends: the count follows.
    connect(&owner.job(), &PacedJob::finished, this, [this] {
        if (offline_->hasPrepared() && offline_->count() != reported_)
            showDifferences();
    });
}

void OfflineBar::linkStateChanged(LinkState state) {
    // previous tells a new link apart from a repeated Linked state.
    const LinkState previous = std::exchange(linkState_, state);
    // The settings prepared without the unit are kept before the unit's
    // replace them.
    if (state == LinkState::Linked && previous != LinkState::Linked)
        offline_->keepIfChanged();
    // On loss, a running push is stopped, and the panel's current image, which is the last one
    // from the unit, becomes the new ground.
    if (state == LinkState::Lost) {
        // What the unit ran is the ground of the work done from now on.
        offline_->cancel();
        offline_->startOffline();
    }
    // Without a link, the item is off even when differences exist.
    menuSendOffline_->setEnabled(state == LinkState::Linked && !offline_->entries().empty());
}

void OfflineBar::showDifferences() {
    const int n = offline_->count();
    const bool any = !offline_->entries().empty();
    // The item is updated before the early return, so it follows the state even when no text is
    // given.
    menuSendOffline_->setEnabled(linkState_ == LinkState::Linked && any);
    if (!offline_->hasPrepared() || linkState_ != LinkState::Linked)
        return;
    // reported_ changes only when a text is actually given.
    reported_ = n;
    if (any)
        report_(tr("%n value(s) of the offline settings differ from the unit's: menu, "
                   "\"Send offline settings to the unit…\"",
                   nullptr, n));
    else
        report_(tr("The unit runs the offline settings."));
}

void OfflineBar::menuSendOffline_Click() {
    // A second press during a push is ignored.
    if (offline_->running())
        return;
    // n counts only the values not changed on the unit since, that is, the rows ticked by default;
    // rows changed since are listed as well.
    const int n = offline_->count();
    const std::vector<OfflineSettings::Row> rows = offline_->rows();
    // Offline, or with nothing to send, the status line is refreshed instead of opening the box.
    if (!session_.Online() || rows.empty()) {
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
    QStringList items;
    QList<bool> ticks;
    bool anyChanged = false;
    for (const OfflineSettings::Row& row : rows) {
        items << row.text;
        // Rows the unit changed since start unticked.
        ticks << !row.changedSince;
        anyChanged = anyChanged || row.changedSince;
    }
    if (anyChanged)
        text += QStringLiteral("\n\n") +
                tr("Values the unit changed since its settings were read are left out unless "
                   "ticked.");
    // askTicks returns the index of the pressed button (0 Send, 1 Discard, 2 Cancel) and writes
    // the user's ticks back into ticks.
    const int pressed = notifier_.askTicks(text, items, &ticks,
                                           {tr("Send"), tr("Discard"), tr("Cancel")}, kTitle);
    if (pressed == 1) {
        offline_->discard();
        return;
    }
    // Cancel, or any other result, sends nothing.
    if (pressed != 0)
        return;
    std::vector<ElementValue> values;
    // ticks.value gives false for an index it lacks. The ticked rows' values are sent in row
    // order.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (ticks.value(static_cast<qsizetype>(i)))
            values.insert(values.end(), rows[i].values.begin(), rows[i].values.end());
    // With nothing ticked, nothing is sent.
    if (!values.empty())
        offline_->send(values);
}

} // namespace qr
