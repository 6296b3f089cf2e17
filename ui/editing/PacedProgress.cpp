/*
 * Shows a window's single progress row for PacedJob runs: a bar labelled "n of m sent" and a
 * Cancel button wired to PacedJob::cancel. started names the bar after the run's undo text, each
 * progress report sets the bar and decides what is visible, and finished hides the row. The row
 * starts hidden and appears only once a progress report says items are still left.
 */
#include "ui/editing/PacedProgress.h"

#include "ui/editing/PacedJob.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace qr {

PacedProgress::PacedProgress(PacedJob& job, QWidget* parent)
    : QWidget(parent), job_(job), bar_(new QProgressBar(this)), cancel_(new QPushButton(tr("Cancel"), this)) {
    setObjectName(QStringLiteral("PacedProgress"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    bar_->setObjectName(QStringLiteral("PacedProgressBar"));
    bar_->setFormat(tr("%v of %m sent"));
    row->addWidget(bar_);
    cancel_->setObjectName(QStringLiteral("PacedCancel"));
    cancel_->setToolTip(tr("Stop sending; what was sent stays, and one Undo takes it back"));
    row->addWidget(cancel_);
    hide();
    connect(cancel_, &QPushButton::clicked, &job_, &PacedJob::cancel);
    connect(&job_, &PacedJob::started, this, &PacedProgress::onStarted);
    connect(&job_, &PacedJob::progress, this, &PacedProgress::onProgress);
    connect(&job_, &PacedJob::finished, this, &QWidget::hide);
}

// Read on started, when current() already holds the new run's spec.
void PacedProgress::onStarted() {
    bar_->setAccessibleName(job_.current().text);
    bar_->setToolTip(job_.current().text);
}

void PacedProgress::onProgress(int done, int total) {
    // The maximum is kept at least 1, so an empty run does not set the range to 0..0, which
    // QProgressBar draws as a busy indicator.
    bar_->setRange(0, std::max(total, 1));
    bar_->setValue(done);
    const bool busy = done < total;
    setVisible(busy);
    // Cancel is offered only for the user's own run, since cancel() leaves an undo or redo
    // running.
    cancel_->setVisible(busy && job_.recording());
}

} // namespace qr
