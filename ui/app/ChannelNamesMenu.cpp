/*
 * Lets the user name the unit's channels and shows those names on the input and output channel
 * panels. refresh reads the current unit's names, or an all-empty set when there is no store or
 * the unit is unknown. Only when they differ from shown_ does it split them between the two panels
 * and emit changed. The menu item and each button's context action both go through ask. ask
 * rereads the store, asks through Notifier, checks every changed name and writes only those, then
 * refreshes again.
 */
#include "ui/app/ChannelNamesMenu.h"

#include "ui/editors/ChannelStripPanel.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/services/Notifier.h"
#include "ui/widgets/PictureButton.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

#include <utility>

namespace qr {

namespace {

// Copies count names starting at index first; callers keep first + count within kChannels.
QStringList part(const MemoryNames::Channels& all, int first, int count) {
    QStringList out;
    for (int c = first; c < first + count; ++c)
        out << all[static_cast<std::size_t>(c)];
    return out;
}

} // namespace

ChannelNamesMenu::ChannelNamesMenu(MemoryNames* names, std::function<MemoryNames::Unit()> unit,
                                   Notifier& notifier, ChannelStripPanel& inputs, ChannelStripPanel& outputs,
                                   QMenu& menu, std::function<void(const QString&)> report, QObject* parent)
    : QObject(parent), names_(names), unit_(std::move(unit)), notifier_(notifier), inputs_(inputs),
      outputs_(outputs), report_(std::move(report)) {
    menuChannelNames_ = menu.addAction(tr("Channel names…"), this, &ChannelNamesMenu::menuChannelNames_Click);
    menuChannelNames_->setObjectName(QStringLiteral("menuChannelNames"));
    menuChannelNames_->setEnabled(names_ != nullptr);
    // Each channel button names its own channel from its context menu.
    for (int c = 0; c < MemoryNames::kChannels; ++c) {
        const bool input = c < MemoryNames::kInputs;
        // Channels below kInputs map to input button c, the rest to output button c - kInputs.
        SelectButtonRow* row = (input ? inputs_ : outputs_).channelButtons();
        PictureButton* button = row->button(input ? c : c - MemoryNames::kInputs);
        auto* action = new QAction(tr("Name %1…").arg(MemoryNames::channelTitle(c, {})), button);
        action->setObjectName(QStringLiteral("nameChannel%1").arg(c));
        action->setEnabled(names_ != nullptr);
        connect(action, &QAction::triggered, this, [this, c] { nameChannel(c); });
        button->addAction(action);
        // With ActionsContextMenu a right-click lists the button's actions, this one among them.
        button->setContextMenuPolicy(Qt::ActionsContextMenu);
        nameActions_ << action;
    }
    // Each Show of either panel reaches eventFilter, which refreshes the names.
    inputs_.installEventFilter(this);
    outputs_.installEventFilter(this);
    refresh();
}

bool ChannelNamesMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && (watched == &inputs_ || watched == &outputs_))
        refresh();
    // The event is never consumed; the panel still handles its own Show.
    return QObject::eventFilter(watched, event);
}

bool ChannelNamesMenu::known() const { return names_ && MemoryNames::known(unit_()); }

void ChannelNamesMenu::refresh() {
    const MemoryNames::Channels now = known() ? names_->channels(unit_()) : MemoryNames::Channels{};
    // Unchanged names skip updating the panels and emitting changed.
    if (now == shown_)
        return;
    shown_ = now;
    inputs_.setChannelNames(part(shown_, 0, MemoryNames::kInputs));
    outputs_.setChannelNames(part(shown_, MemoryNames::kInputs, MemoryNames::kChannels - MemoryNames::kInputs));
    emit changed();
}

void ChannelNamesMenu::menuChannelNames_Click() {
    QList<int> all;
    for (int c = 0; c < MemoryNames::kChannels; ++c)
        all << c;
    ask(tr("Names of the channels (kept on this computer for this unit; empty: no name):"), all);
}

void ChannelNamesMenu::nameChannel(int c) {
    // Indices outside 0..kChannels-1 are ignored.
    if (c < 0 || c >= MemoryNames::kChannels)
        return;
    ask(tr("Name of %1 (kept on this computer for this unit; empty: no name):")
            .arg(MemoryNames::channelTitle(c, {})),
        {c});
}

void ChannelNamesMenu::ask(const QString& text, const QList<int>& channels) {
    if (!names_)
        return;
    // Names are kept per unit, so without a known unit nothing is asked.
    if (!known()) {
        notifier_.message(tr("Channel names are kept for each unit: choose the unit in the target list first."),
                          Notifier::Icon::Information, kTitle);
        return;
    }
    // What the store holds now: another program may have named some since.
    refresh();
    QStringList labels;
    QStringList offered;
    for (int c : channels) {
        labels << MemoryNames::channelTitle(c, {});
        // Each field starts with the name currently shown, so an untouched field equals its
        // offered value.
        offered << shown_[static_cast<std::size_t>(c)];
    }
    QStringList values = offered;
    if (!notifier_.askTexts(text, labels, &values, kTitle))
        return;
    // Only what the user changed is written, so a name another program
    // saves meanwhile is kept; any name that cannot be kept refuses all.
    QList<std::pair<int, QString>> changes;
    for (qsizetype i = 0; i < channels.size(); ++i) {
        // value(i) yields an empty string if fewer texts came back; surrounding spaces are dropped
        // before comparing.
        const QString given = values.value(i).trimmed();
        if (given == offered[i])
            continue;
        // Every changed name is checked before any write, so one refusal leaves all names as they
        // were.
        const QString refusal = MemoryNames::channelRefusal(given);
        if (!refusal.isEmpty()) {
            notifier_.message(tr("The name of %1 cannot be kept (%2): no name was changed.")
                                  .arg(labels[i], refusal),
                              Notifier::Icon::Information, kTitle);
            return;
        }
        changes.append({channels[i], given});
    }
    // The unit is read once, so every write goes to the same unit.
    const MemoryNames::Unit unit = unit_();
    for (const auto& [c, name] : changes) {
        // Writing stops at the first failed save and reports the store's problem; earlier names in
        // the list may already be saved.
        if (!names_->setChannel(unit, c, name)) {
            if (report_)
                report_(names_->saveProblem());
            break;
        }
    }
    // Shows what the store holds after the writes, including any that succeeded before a failure.
    refresh();
}

} // namespace qr
