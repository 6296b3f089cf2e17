#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

namespace qr {

class LinkSession;
class MessageLog;
class StatusField;

// The window's status line: the last packet sent (Text2), what needs the
// user's attention (LblStatus), the link indicator (LblLink) and the
// socket's own messages (Label6), which step aside while there is
// something to attend to.
class StatusLine : public QObject {
    Q_OBJECT
public:
    // log: where every message and link event is also written, if any.
    StatusLine(QStatusBar& bar, LinkSession& session, MessageLog* log = nullptr);

    QLabel* Text2() const { return text2_; }
    QLabel* LblStatus() const { return lblStatus_; }
    StatusField* LblLink() const { return lblLink_; }
    QLabel* Label6() const { return label6_; }

    // One message at a time; empty clears it and brings Label6 back.
    void showAttention(const QString& text);

private:
    QLabel* text2_;
    QLabel* lblStatus_;
    StatusField* lblLink_;
    QLabel* label6_;
    MessageLog* log_;
};

} // namespace qr
