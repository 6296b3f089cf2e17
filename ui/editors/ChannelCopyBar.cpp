/*
 * Lays out a Copy-to button and a result label in one row, and builds a chooser frame with one
 * checkbox per channel. The frame is reparented onto the top-level window when opened. openChooser
 * positions and shows it and installs an application-wide event filter. eventFilter closes the
 * frame on Escape, an outside click or outside focus, and routes Enter to Copy or All. copyTicked
 * gathers the ticked channels and copyTo starts the ChannelCopy. The bar listens to the shared
 * PacedJob's started and finished signals and, through reporting_, reports only the end of a copy
 * it started itself.
 */
#include "ui/editors/ChannelCopyBar.h"

#include "ui/editing/ParamOwner.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace qr {

ChannelCopyBar::ChannelCopyBar(ChannelCopy::Side side, int channels, ParamOwner& owner,
                               std::function<int()> channel, std::function<void(int)> shown,
                               QWidget* parent)
    : QWidget(parent), channel_(std::move(channel)) {
    // The prefix is a %1 template filled with c + 1, so channel 0 reads "IN 1" or "OUT1".
    prefix_ = side == ChannelCopy::Side::Input ? tr("IN %1") : tr("OUT%1");
    const QString prefix = prefix_;
    const QString what = side == ChannelCopy::Side::Input
                             ? tr("the equaliser (with its bypass), the crossovers (HPF and LPF), the gate "
                                  "and the compressor")
                             : tr("the equaliser (with its bypass), the crossovers (HPF and LPF) and the "
                                  "limiter");
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("CopyTo"));
    button_->setText(tr("Copy to…"));
    button_->setToolTip(tr("Copy %1 of this channel to other channels").arg(what));
    button_->setFocusPolicy(Qt::TabFocus);
    // The copy object has the button as its QObject parent, so it is deleted with the button.
    copy_ = new ChannelCopy(side, owner, button_);
    copy_->setShown(std::move(shown));
    // The job emits started and finished for every run on it, not only for this bar's copies.
    job_ = &owner.job();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("CopyResult"));
    // The report fills the room the row leaves and keeps it while hidden,
    // so no button moves when it comes or goes.
    result_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // sizePolicy returns a copy, so the retain flag is set on that copy and written back.
    QSizePolicy kept = result_->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    result_->setSizePolicy(kept);
    result_->hide();
    row->addWidget(result_, 1);

    // A frame laid over the window rather than a pop-up window: it is part
    // of the window's accessibility tree, takes an assistive tool's Press
    // and needs no pointer grab. Escape, a click elsewhere or the focus
    // leaving it close it.
    chooser_ = new QFrame(this);
    chooser_->setObjectName(QStringLiteral("CopyChooser"));
    chooser_->setAccessibleName(tr("Copy to"));
    chooser_->setFrameShape(QFrame::StyledPanel);
    chooser_->setAutoFillBackground(true);
    // Starts hidden; openChooser moves it onto the window before showing it.
    chooser_->hide();
    auto* column = new QVBoxLayout(chooser_);
    chooserTitle_ = new QLabel(chooser_);
    column->addWidget(chooserTitle_);
    auto* copies = new QLabel(tr("Copies %1.").arg(what), chooser_);
    copies->setObjectName(QStringLiteral("CopyWhat"));
    copies->setWordWrap(true);
    column->addWidget(copies);
    auto* grid = new QGridLayout;
    for (int c = 0; c < channels; ++c) {
        auto* box = new QCheckBox(prefix.arg(c + 1), chooser_);
        box->setToolTip(tr("Copy to %1").arg(prefix.arg(c + 1)));
        // Four boxes per row: channel 5 lands in row 1, column 1.
        grid->addWidget(box, c / 4, c % 4);
        targets_.append(box);
    }
    column->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton(tr("All"), chooser_);
    // Kept so that eventFilter can tell an Enter on All from an Enter elsewhere in the list.
    all_ = all;
    all->setToolTip(tr("Tick every other channel"));
    auto* go = new QPushButton(tr("Copy"), chooser_);
    go->setObjectName(QStringLiteral("CopyStart"));
    go->setDefault(true);
    go->setToolTip(tr("Copy to the ticked channels"));
    buttons->addWidget(all);
    buttons->addStretch();
    buttons->addWidget(go);
    column->addLayout(buttons);

    connect(button_, &QToolButton::clicked, this, &ChannelCopyBar::openChooser);
    connect(all, &QPushButton::clicked, this, [this] {
        // Disabled boxes, which include the shown channel's, stay unticked.
        for (QCheckBox* b : targets_)
            if (b->isEnabled())
                b->setChecked(true);
    });
    connect(go, &QPushButton::clicked, this, &ChannelCopyBar::copyTicked);
    connect(job_, &PacedJob::started, this, &ChannelCopyBar::onStarted);
    connect(job_, &PacedJob::finished, this, &ChannelCopyBar::onFinished);
}

ChannelCopyBar::~ChannelCopyBar() {
    // The filter is installed on the whole application, so it is removed before the bar goes. The
    // chooser may have been reparented to the window and would outlive the bar, hence the explicit
    // delete; QPointer makes this a no-op if it is already gone.
    qApp->removeEventFilter(this);
    delete chooser_;
}

// QList::value returns null for an index outside the list, so callers must check the result.
QCheckBox* ChannelCopyBar::target(int c) const { return targets_.value(c); }

void ChannelCopyBar::setChannelNames(const QStringList& names) {
    for (int c = 0; c < targets_.size(); ++c) {
        const QString name = names.value(c).trimmed();
        // Example: names[2] = " Sub L " on the output side gives "OUT3 Sub L"; an empty or missing
        // name leaves "OUT3".
        const QString title = name.isEmpty() ? channelName(c) : channelName(c) + QLatin1Char(' ') + name;
        targets_[c]->setText(title);
        targets_[c]->setToolTip(tr("Copy to %1").arg(title));
    }
}

QString ChannelCopyBar::channelName(int c) const { return prefix_.arg(c + 1); }

void ChannelCopyBar::openChooser() {
    result_->hide();
    const int shown = channel_();
    // If the shown channel has no checkbox, the title gets an empty name.
    chooserTitle_->setText(tr("Copy %1 to:").arg(target(shown) ? target(shown)->text() : QString()));
    for (int c = 0; c < targets_.size(); ++c) {
        targets_[c]->setChecked(false);
        // Only the shown channel is disabled, so it cannot be ticked as a target here.
        targets_[c]->setEnabled(c != shown);
    }
    QWidget* host = window();
    if (chooser_->parentWidget() != host)
        chooser_->setParent(host);
    chooser_->adjustSize();
    // Under the button, kept inside the window.
    QPoint at = button_->mapTo(host, QPoint(0, button_->height()));
    // Example: with a host 800 wide, a chooser 300 wide and the button at x = 650, x is clamped to
    // 500. The std::max keeps the upper bound at 0 or above when the chooser is wider than the
    // window, since clamp needs lo <= hi.
    at.setX(std::clamp(at.x(), 0, std::max(0, host->width() - chooser_->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, host->height() - chooser_->height())));
    chooser_->move(at);
    chooser_->raise();
    chooser_->show();
    qApp->installEventFilter(this);
    if (!targets_.isEmpty())
        targets_[shown == 0 && targets_.size() > 1 ? 1 : 0]->setFocus(Qt::PopupFocusReason);
}

void ChannelCopyBar::closeChooser() {
    qApp->removeEventFilter(this);
    // Checked before the hide, which would otherwise move the focus away.
    const bool hadFocus = chooser_->isAncestorOf(QApplication::focusWidget());
    chooser_->hide();
    if (hadFocus && button_->isVisible())
        button_->setFocus(Qt::PopupFocusReason);
}

bool ChannelCopyBar::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees events for every object in the application. It acts only while the chooser
    // is showing, and passes events on unless it consumes a key.
    if (chooser_ && !chooser_->isHidden()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool inside = widget && (widget == chooser_ || chooser_->isAncestorOf(widget));
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Escape is acted on only when it is delivered to the frame itself.
            if (watched == chooser_ && key == Qt::Key_Escape) {
                closeChooser();
                return true;
            }
            // Enter copies wherever the focus is in the list, as a dialog's
            // default button would; on All it presses All, as a dialog's
            // focused button takes Enter.
            if (inside && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                if (watched == all_)
                    all_->click();
                else
                    copyTicked();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
            // Only clicks in the chooser's own window close it; clicks in other windows leave it
            // open.
            if (widget && !inside && widget->window() == chooser_->window())
                closeChooser();
            break;
        case QEvent::FocusIn:
            // Likewise, the focus moving to a widget outside the frame closes it only within the
            // same window.
            if (widget && !inside && widget->window() == chooser_->window())
                closeChooser();
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChannelCopyBar::copyTicked() {
    QList<int> ticked;
    for (int c = 0; c < targets_.size(); ++c)
        if (targets_[c]->isChecked() && targets_[c]->isEnabled())
            ticked.append(c);
    // Closed first, so the focus is back on the button before the copy starts.
    closeChooser();
    copyTo(ticked);
}

void ChannelCopyBar::copyTo(const QList<int>& targets) {
    const int source = channel_();
    QStringList names;
    for (int t : targets)
        if (t != source)
            names.append(channelName(t));
    // When there are no targets, or only the source, nothing starts and no report is armed.
    if (names.isEmpty())
        return;
    // Both report texts are composed now, while the names are known, e.g. "OUT1 to OUT2, OUT3".
    copied_ = tr("%1 to %2").arg(channelName(source), names.join(QStringLiteral(", ")));
    same_ = tr("Nothing to copy: %1 already equal %2.")
                .arg(names.join(QStringLiteral(", ")), channelName(source));
    // Arms onFinished to report the run that start begins.
    reporting_ = true;
    result_->hide();
    copy_->start(source, targets);
}

void ChannelCopyBar::onStarted() {
    // An undo or redo of a copy makes the last report stale.
    if (job_->current().origin == copy_ && !job_->recording())
        result_->hide();
}

void ChannelCopyBar::onFinished(bool cancelled) {
    // Only the end of the copy this bar started is reported.
    if (!reporting_ || job_->current().origin != copy_ || !job_->recording())
        return;
    reporting_ = false;
    const int total = job_->total();
    // A total of 0 means nothing differed, so the prepared "already equal" text is shown.
    if (total == 0)
        result_->setText(same_);
    else if (cancelled)
        result_->setText(tr("Copy of %1 stopped after %2 of %n setting(s); Undo takes them back.", nullptr, total)
                             .arg(copied_)
                             .arg(job_->done()));
    else
        result_->setText(tr("Copied %1.").arg(copied_));
    // The whole report in the tooltip; the bar keeps its width.
    const QString text = result_->text();
    result_->setToolTip(text);
    result_->setAccessibleName(text);
    // The shown text is elided to 320 pixels; the tooltip and accessible name keep the full text.
    result_->setText(result_->fontMetrics().elidedText(text, Qt::ElideRight, 320));
    result_->show();
}

} // namespace qr
