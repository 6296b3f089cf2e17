#pragma once

#include <QWidget>

class QProgressBar;
class QPushButton;

namespace qr {

class PacedJob;

// The one progress bar with Cancel of a window's paced runs (a copy, an
// import, the offline push, and the undo or redo of one): shown while a
// run is sent, named after it; Cancel stops the user's own run, and is
// not offered while an undo or redo is sent (the history counts on it).
class PacedProgress : public QWidget {
    Q_OBJECT
public:
    explicit PacedProgress(PacedJob& job, QWidget* parent = nullptr);

    QProgressBar* bar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void onStarted();
    void onProgress(int done, int total);

    PacedJob& job_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

} // namespace qr
