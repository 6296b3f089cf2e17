/*
 * Builds the remote page dialog as two views, only one of them visible at a time. The off view
 * collects an address and a port and hands them to RemoteService::start. The on view shows the
 * running server's URL, its QR code, the pairing code and the connected pages. refresh() picks the
 * view by whether the service has a server and rebuilds the page list. It runs on each
 * runningChanged and, through watchServer, on each pagesChanged of the current server. The dialog
 * only reads the server; the service owns it.
 */
#include "ui/remote/RemoteDialog.h"

#include "remote/RemoteServer.h"
#include "ui/remote/QrCodeView.h"
#include "ui/remote/RemoteService.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QNetworkInterface>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qr {

RemoteDialog::RemoteDialog(RemoteService& page, QWidget* parent) : QDialog(parent), page_(page) {
    setObjectName(QStringLiteral("RemoteDialog"));
    setWindowTitle(tr("Remote page"));
    auto* layout = new QVBoxLayout(this);

    // Off: where to serve the page.
    offView_ = new QWidget(this);
    auto* off = new QVBoxLayout(offView_);
    off->setContentsMargins(0, 0, 0, 0);
    auto* intro = new QLabel(tr("A phone or tablet on the same network can show the levels, mutes, the output "
                                "equaliser and the memories, and change them as the window does. It needs the "
                                "pairing code shown here once the page runs."),
                             offView_);
    intro->setWordWrap(true);
    off->addWidget(intro);
    auto* form = new QFormLayout;
    address_ = new QComboBox(offView_);
    // Editable so an address missing from the list can be typed; Start takes whatever text is
    // shown.
    address_->setEditable(true);
    address_->addItems(localAddresses());
    address_->setToolTip(tr("The address of this computer the phone reaches; the page is served on it alone"));
    port_ = new QSpinBox(offView_);
    port_->setRange(1, 65535);
    port_->setValue(kDefaultPort);
    form->addRow(tr("Address"), address_);
    form->addRow(tr("Port"), port_);
    off->addLayout(form);
    problem_ = new QLabel(offView_);
    problem_->setWordWrap(true);
    problem_->setObjectName(QStringLiteral("RemoteProblem"));
    off->addWidget(problem_);
    start_ = new QPushButton(tr("Start"), offView_);
    connect(start_, &QPushButton::clicked, this, &RemoteDialog::Start_Click);
    off->addWidget(start_, 0, Qt::AlignRight);
    layout->addWidget(offView_);

    // On: the address, its QR code, the code and the pages.
    onView_ = new QWidget(this);
    auto* on = new QVBoxLayout(onView_);
    on->setContentsMargins(0, 0, 0, 0);
    url_ = new QLabel(onView_);
    url_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont big = url_->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    url_->setFont(big);
    url_->setAlignment(Qt::AlignCenter);
    on->addWidget(url_);
    qr_ = new QrCodeView(onView_);
    on->addWidget(qr_, 1);
    auto* how = new QLabel(tr("On the phone or tablet, scan the code or open the address, then give this pairing "
                              "code:"),
                           onView_);
    how->setWordWrap(true);
    on->addWidget(how);
    code_ = new QLabel(onView_);
    code_->setAlignment(Qt::AlignCenter);
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont huge = big;
    huge.setPointSizeF(big.pointSizeF() * 1.6);
    huge.setFamily(QStringLiteral("monospace"));
    huge.setStyleHint(QFont::Monospace);
    code_->setFont(huge);
    on->addWidget(code_);
    paused_ = new QLabel(tr("Too many wrong codes: no code is taken for a minute."), onView_);
    paused_->setWordWrap(true);
    on->addWidget(paused_);
    on->addWidget(new QLabel(tr("Pages connected:"), onView_));
    pages_ = new QListWidget(onView_);
    pages_->setAccessibleName(tr("Pages connected"));
    pages_->setMaximumHeight(120);
    on->addWidget(pages_);
    auto* buttons = new QHBoxLayout;
    disconnect_ = new QPushButton(tr("Disconnect"), onView_);
    disconnect_->setToolTip(tr("Close the selected page's connection; it must pair again"));
    connect(disconnect_, &QPushButton::clicked, this, &RemoteDialog::Disconnect_Click);
    // The Disconnect button follows the selection; refresh sets it again after each rebuild of the
    // list.
    connect(pages_, &QListWidget::currentRowChanged, this,
            [this](int row) { disconnect_->setEnabled(row >= 0); });
    stop_ = new QPushButton(tr("Stop"), onView_);
    stop_->setToolTip(tr("Stop serving the page; every page is disconnected"));
    connect(stop_, &QPushButton::clicked, this, &RemoteDialog::Stop_Click);
    buttons->addWidget(disconnect_);
    buttons->addStretch();
    buttons->addWidget(stop_);
    on->addLayout(buttons);
    layout->addWidget(onView_);

    auto* close = new QPushButton(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);

    // Each start creates a new server object, so its pagesChanged must be connected again before
    // the refresh.
    connect(&page_, &RemoteService::runningChanged, this, [this] {
        watchServer();
        refresh();
    });
    watchServer();
    refresh();
}

QStringList RemoteDialog::localAddresses() {
    QStringList out;
    // Only IPv4 addresses other than loopback, in the order Qt reports them.
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            out << a.toString();
    out << QStringLiteral("127.0.0.1");
    return out;
}

void RemoteDialog::watchServer() {
    if (RemoteServer* s = page_.server())
        connect(s, &RemoteServer::pagesChanged, this, &RemoteDialog::refresh, Qt::UniqueConnection);
}

void RemoteDialog::Start_Click() {
    QString error;
    // The address and the port are joined as "address:port" and parsed together. A parse failure
    // and a failed start both fill error, which replaces the problem text; success clears it.
    const auto endpoint =
        RemoteEndpoint::parse(address_->currentText().trimmed() + QLatin1Char(':') + QString::number(port_->value()),
                              &error);
    if (!endpoint || !page_.start(*endpoint, &error)) {
        problem_->setText(error);
        return;
    }
    problem_->clear();
}

void RemoteDialog::Stop_Click() { page_.stop(); }

void RemoteDialog::Disconnect_Click() {
    // Each real page item carries its page id in Qt::UserRole, set by refresh.
    const QListWidgetItem* item = pages_->currentItem();
    if (item && page_.server())
        page_.server()->disconnectPage(item->data(Qt::UserRole).toULongLong());
}

void RemoteDialog::refresh() {
    RemoteServer* s = page_.server();
    offView_->setVisible(!s);
    onView_->setVisible(s);
    if (!s) {
        // A port of 0 means nothing has been started yet, so the fields keep their defaults;
        // otherwise they offer the last endpoint again.
        if (page_.lastEndpoint().port != 0) {
            address_->setCurrentText(page_.lastEndpoint().address.toString());
            port_->setValue(page_.lastEndpoint().port);
        }
        // Shrinks the dialog to the off view once the larger on view is hidden.
        adjustSize();
        return;
    }
    const QString url = s->endpoint().url();
    url_->setText(url);
    qr_->setText(url);
    code_->setText(s->pairingCode());
    code_->setAccessibleDescription(tr("Pairing code"));
    paused_->setVisible(s->pairingPaused());
    // The selected page's id is read before clear(), so the same page is selected again in the
    // rebuilt list.
    const quint64 selected = pages_->currentItem() ? pages_->currentItem()->data(Qt::UserRole).toULongLong() : 0;
    pages_->clear();
    for (const RemoteServer::Page& p : s->pages()) {
        auto* item = new QListWidgetItem(
            p.paired ? tr("%1 (paired)").arg(p.peer) : tr("%1 (waiting for the code)").arg(p.peer), pages_);
        item->setData(Qt::UserRole, p.id);
        if (p.id == selected)
            pages_->setCurrentItem(item);
    }
    // With no pages, a single "none" item without data is shown.
    if (pages_->count() == 0)
        pages_->addItem(tr("none"));
    // Only the placeholder has null data, because real items always carry an id. It is made
    // unselectable so it never becomes the current item.
    if (pages_->count() == 1 && pages_->item(0)->data(Qt::UserRole).isNull())
        pages_->item(0)->setFlags(Qt::NoItemFlags);
    // Disconnect is enabled only while a real page is selected.
    disconnect_->setEnabled(pages_->currentItem() && !pages_->currentItem()->data(Qt::UserRole).isNull());
}

} // namespace qr
