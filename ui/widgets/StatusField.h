#pragma once

#include <QLabel>
#include <QString>

namespace qr {

// A field of the status line that assistive tools read and hear change: its
// accessible name is its caption with its text ("Link: 127.0.0.1:8233 ·
// linked"), its description the text alone, and each new text is announced
// (the name and description change events of the accessibility interface).
class StatusField : public QLabel {
    Q_OBJECT
public:
    explicit StatusField(const QString& caption, QWidget* parent = nullptr);

    void setStatus(const QString& text);
    QString caption() const { return caption_; }

signals:
    // A new text was announced (also to whoever keeps a log of them).
    void announced(const QString& text);

private:
    QString caption_;
};

} // namespace qr
