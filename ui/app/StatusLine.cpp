#include "ui/app/StatusLine.h"

#include "link/LinkSession.h"
#include "ui/app/LinkIndicator.h"
#include "ui/app/MessageLog.h"
#include "ui/app/StatusTexts.h"
#include "ui/widgets/StatusField.h"

#include <QFontDatabase>
#include <QLabel>
#include <QStatusBar>

namespace qr {

namespace {

// A field whose whole text can always be read: a text cut off by the
// status line's width is there in full in its tooltip and its accessible
// description. Its name says what the field is, and so does the tooltip of
// an empty field.
void setFieldText(QLabel& field, const QString& text) {
    field.setText(text);
    field.setToolTip(text.isEmpty() ? field.accessibleName() : text);
    field.setAccessibleDescription(text);
}

// Fields stand apart from their neighbours, so that texts do not run
// into each other.
void setApart(QLabel& field, const QString& name) {
    field.setAccessibleName(name);
    field.setToolTip(name);
    field.setFrameShape(QFrame::StyledPanel);
    field.setFrameShadow(QFrame::Sunken);
    field.setContentsMargins(4, 0, 4, 0);
    field.setTextInteractionFlags(Qt::TextSelectableByMouse);
}

} // namespace

StatusLine::StatusLine(QStatusBar& bar, LinkSession& session, MessageLog* log)
    : QObject(&bar), text2_(new QLabel(&bar)), lblStatus_(new QLabel(&bar)), lblLink_(new StatusField(tr("Link"), &bar)),
      label6_(new QLabel(&bar)), log_(log) {
    // Text2: the last packet, for whoever diagnoses the link.
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setApart(*text2_, tr("Last command packet sent to the unit, in hex"));
    bar.addWidget(text2_, 1);
    lblStatus_->setObjectName(QStringLiteral("LblStatus"));
    setApart(*lblStatus_, tr("Attention"));
    bar.addPermanentWidget(lblStatus_);
    lblLink_->setObjectName(QStringLiteral("LblLink"));
    lblLink_->setToolTip(LinkIndicator::toolTip());
    bar.addPermanentWidget(lblLink_);
    // Label6: socket states and connection messages.
    label6_->setObjectName(QStringLiteral("Label6"));
    setApart(*label6_, tr("Network connection"));
    bar.addPermanentWidget(label6_);
    connect(&session, &LinkSession::text2Changed, this, [this](const QString& text) {
        setFieldText(*text2_, QString(text).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
    });
    connect(&session, &LinkSession::socketReported, label6_, [this](LinkSession::SocketReport report, int state) {
        const QString text = status::label6Text(report, state);
        setFieldText(*label6_, text);
        // Bare state numbers are diagnostics of the moment, not messages.
        if (log_ && report != LinkSession::SocketReport::State)
            log_->add(text);
    });
    connect(lblLink_, &StatusField::announced, this, [this](const QString& text) {
        lblLink_->setToolTip(text.isEmpty() ? LinkIndicator::toolTip() : text);
        if (log_)
            log_->add(lblLink_->caption() + QStringLiteral(": ") + text);
    });
    connect(&session, &LinkSession::linkStarted, this, [this, &session] {
        if (log_)
            log_->add(tr("Connected to %1: link probe sent.").arg(session.target()));
    });
    connect(&session, &LinkSession::linkAnswered, this, [this, &session] {
        if (log_)
            log_->add(tr("The unit at %1 answered the link probe.").arg(session.target()));
    });
}

void StatusLine::showAttention(const QString& text) {
    // While something needs the user's attention, the connection's own
    // message (Label6) steps aside; it keeps following the socket and comes
    // back when the line is clear.
    setFieldText(*lblStatus_, text);
    label6_->setVisible(text.isEmpty());
    if (log_)
        log_->add(text);
}

} // namespace qr
