#include "ui/app/StatusLine.h"

#include "link/LinkSession.h"
#include "ui/app/LinkIndicator.h"
#include "ui/app/StatusTexts.h"
#include "ui/widgets/StatusField.h"

#include <QFontDatabase>
#include <QLabel>
#include <QStatusBar>

namespace qr {

StatusLine::StatusLine(QStatusBar& bar, LinkSession& session)
    : QObject(&bar), text2_(new QLabel(&bar)), lblStatus_(new QLabel(&bar)), lblLink_(new StatusField(tr("Link"), &bar)),
      label6_(new QLabel(&bar)) {
    // Text2: the last packet, for whoever diagnoses the link.
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text2_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text2_->setToolTip(tr("Last command packet sent to the unit, in hex: command, channel, index, value"));
    bar.addWidget(text2_, 1);
    lblStatus_->setObjectName(QStringLiteral("LblStatus"));
    lblStatus_->setToolTip(tr("What happened to the link that needs your attention"));
    bar.addPermanentWidget(lblStatus_);
    lblLink_->setObjectName(QStringLiteral("LblLink"));
    lblLink_->setToolTip(LinkIndicator::toolTip());
    bar.addPermanentWidget(lblLink_);
    // Label6: socket states and connection messages.
    label6_->setObjectName(QStringLiteral("Label6"));
    label6_->setToolTip(tr("The network connection: its socket state number or its last message"));
    bar.addPermanentWidget(label6_);
    connect(&session, &LinkSession::text2Changed, this, [this](const QString& text) {
        text2_->setText(QString(text).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
    });
    connect(&session, &LinkSession::socketReported, label6_, [this](LinkSession::SocketReport report, int state) {
        label6_->setText(status::label6Text(report, state));
    });
}

void StatusLine::showAttention(const QString& text) {
    // While something needs the user's attention, the connection's own
    // message (Label6) steps aside; it keeps following the socket and comes
    // back when the line is clear.
    lblStatus_->setText(text);
    label6_->setVisible(text.isEmpty());
}

} // namespace qr
