/*
 * Turns the session's signals into what the user sees: some go to the notifier as boxes, others to
 * report as status-line texts, and the probe's time-out gives both. All the work is done by the
 * connections made here, which live as long as this object. The notifier and the session are
 * captured by reference, so both must outlive it.
 */
#include "ui/app/LinkMessages.h"

#include "link/LinkSession.h"
#include "link/LinkTarget.h"
#include "ui/app/StatusTexts.h"
#include "ui/services/Notifier.h"

namespace qr {

LinkMessages::LinkMessages(LinkSession& session, Notifier& notifier, std::function<void(const QString&)> report,
                           std::function<bool()> quietImage, QObject* parent)
    : QObject(parent) {
    // Only the first answer of a link opens the box; later answers on the same link pass silently.
    connect(&session, &LinkSession::linkAnswered, this, [&notifier](bool first) {
        if (first)
            notifier.message(tr("success!"), Notifier::Icon::Information, kTitle);
    });
    connect(&session, &LinkSession::probeTimedOut, this, [&session, &notifier, report] {
        // The attention field says why before the box opens.
        const LinkTarget target = LinkTarget::parse(session.target(), 1);
        if (target.kind == LinkTarget::Kind::None)
            report(status::noTargetChosen());
        else
            report(status::probeUnanswered(session.target()));
        // The box comes after report because a box of the notifier can block until it is closed.
        notifier.message(tr("未能联机!进入演示模式"), Notifier::Icon::Information, kTitle);
    });
    connect(&session, &LinkSession::linkLost, this, [report](const QString& detail, bool deviceGone) {
        report(status::linkLost(detail, deviceGone));
    });
    connect(&session, &LinkSession::connectFailed, this,
            [report](const QString& host, quint16 port, SocketTransport::Failure failure, const QString& detail) {
                report(status::connectFailed(host, port, failure, detail));
            });
    connect(&session, &LinkSession::storeUnconfirmed, this,
            [report](int m) { report(status::storeUnconfirmed(m)); });
    connect(&session, &LinkSession::checksumError, this, [&notifier](int received, int computed) {
        notifier.message(tr("Error：接收校验和为- %1 ,计算校验和- %2")
                             .arg(QString::number(received, 16).toUpper(), QString::number(computed)),
                         Notifier::Icon::Information, kTitle);
    });
    // An empty quietImage is tested before it is called, so without one every received image opens
    // the box.
    connect(&session, &LinkSession::imageReceived, this, [&notifier, quietImage] {
        if (quietImage && quietImage())
            return;
        notifier.message(tr("接收正确数据!"), Notifier::Icon::Information, kTitle);
    });
}

} // namespace qr
