#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace qr {

class LinkSession;
class Notifier;

// What the window says when the link does something the user must know:
// the boxes of the link ("success!", the probe's time-out, a received image
// and its checksum error) and the status-line texts of a lost link and an
// unconfirmed store.
class LinkMessages : public QObject {
    Q_OBJECT
public:
    // report: puts a text on the status line; quietImage: asked once per
    // received image, true when its box stays closed.
    LinkMessages(LinkSession& session, Notifier& notifier, std::function<void(const QString&)> report,
                 std::function<bool()> quietImage, QObject* parent = nullptr);
};

} // namespace qr
