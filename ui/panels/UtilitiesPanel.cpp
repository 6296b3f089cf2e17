/*
 * Builds the utilities page from three parts: a column of this computer's network adapters, a
 * column of units found by Discovery, and a hidden DeviceSettingsPanel for one unit. A scan goes
 * through Discovery. Its deviceFound and settingsAccepted signals fill unit rows through
 * showEntry, while scanEnded and failed set the status line. Unit rows are created on demand by
 * ensureEntry and held in three parallel vectors indexed by entry number, and nothing here removes
 * them. Clicking a row's text opens the settings panel on that unit, and clicking its marker
 * explains a subnet mismatch.
 */
#include "ui/panels/UtilitiesPanel.h"

#include "core/netconfig/Ipv4.h"
#include "ui/panels/DiscoveryTexts.h"
#include "core/netconfig/NetRecord.h"
#include "link/Discovery.h"
#include "ui/services/Notifier.h"
#include "ui/panels/DeviceSettingsPanel.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/TypeScale.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkInterface>
#include <QPushButton>
#include <QVBoxLayout>

namespace qr {

// Keeps only interfaces that are up and not loopback, and makes one entry per IPv4 address. An
// adapter with two IPv4 addresses therefore gives two entries sharing its name and MAC.
QList<AdapterAddress> systemAdapterAddresses() {
    QList<AdapterAddress> out;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        if (!(nic.flags() & QNetworkInterface::IsUp) || (nic.flags() & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : nic.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                out.append({nic.humanReadableName(), e.ip().toString(), nic.hardwareAddress()});
    }
    return out;
}

// The order is: the given ports, then each discovery entry whose unit address shares the
// computer's subnet, then "NONE". The typed text is saved first because clear() drops it, and is
// put back with setEditText at the end.
void RebuildTargetList(QComboBox* combo, const QStringList& ports, const Discovery& discovery,
                       const QString& computerAddress) {
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(ports);
    // Every entry that exists, also those left from an earlier scan.
    for (int k = 0; k < discovery.entryCount(); ++k) {
        const std::string address = ipv4Text(discovery.NetDevices(k).unitAddress());
        if (sameSubnet(address, computerAddress.toStdString()))
            combo->addItem(QString::fromStdString(address));
    }
    combo->addItem(QStringLiteral("NONE"));
    combo->setEditText(text);
}

UtilitiesPanel::UtilitiesPanel(Discovery& discovery, Notifier& notifier, QWidget* parent)
    : QWidget(parent), discovery_(discovery), notifier_(notifier) {
    setObjectName(QStringLiteral("PicUtilities"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(18);

    // Makes a bold title-size label for the column headings.
    auto heading = [this](const QString& t) {
        auto* l = new QLabel(t, this);
        const QFont f = typescale::sized(l->font(), typescale::kTitle, true);
        l->setFont(f);
        return l;
    };

    adapterColumn_ = new QVBoxLayout;
    adapterColumn_->addWidget(heading(tr("Network Card List")));
    // LblMac0 exists from the start but stays hidden until ListAdapters fills it.
    auto* first = new QLabel(this);
    first->setObjectName(QStringLiteral("LblMac0"));
    first->setTextInteractionFlags(Qt::TextSelectableByMouse);
    first->hide();
    lblMac_.push_back(first);
    adapterColumn_->addWidget(first);
    adapterColumn_->addStretch();
    row->addLayout(adapterColumn_, 1);

    auto* devices = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    head->addWidget(heading(tr("NET Device List")));
    head->addStretch();
    imgScan_ = new QPushButton(tr("Scan"), this);
    imgScan_->setObjectName(QStringLiteral("ImgScan"));
    imgScan_->setToolTip(tr("Find units on the local network (2 s)"));
    connect(imgScan_, &QPushButton::clicked, this, &UtilitiesPanel::ImgScan_Click);
    head->addWidget(imgScan_);
    devices->addLayout(head);
    entryColumn_ = new QVBoxLayout;
    entryColumn_->setSpacing(2);
    devices->addLayout(entryColumn_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LblScanStatus"));
    status_->setWordWrap(true);
    devices->addWidget(status_);
    devices->addStretch();
    row->addLayout(devices, 1);
    // Row 0 exists from the start; its marker and text stay hidden until showEntry fills them.
    ensureEntry(0);
    Label5(0)->hide();
    Label41(0)->hide();

    picMsg_ = new DeviceSettingsPanel(discovery_, notifier_, this);
    picMsg_->hide();
    row->addWidget(picMsg_, 0, Qt::AlignTop);

    connect(&discovery_, &Discovery::deviceFound, this, &UtilitiesPanel::showEntry);
    // When the scan ends with no failure, the status gives the number of units that answered;
    // otherwise it shows the failure's text.
    connect(&discovery_, &Discovery::scanEnded, this, [this] {
        status_->setText(discovery_.failure().kind == Discovery::Failure::Kind::None
                             ? tr("%n unit(s) answered.", nullptr, discovery_.DeviceCount())
                             : discoveryFailureText(discovery_.failure()));
        emit scanEnded();
    });
    connect(&discovery_, &Discovery::failed, status_,
            [this](const Discovery::Failure& f) { status_->setText(discoveryFailureText(f)); });
    // After new settings are accepted, the unit's row is redrawn with its new address and subnet
    // flag, unitMoved is raised and the settings panel is told.
    connect(&discovery_, &Discovery::settingsAccepted, this, [this](int k, bool otherSubnet) {
        showEntry(k, otherSubnet);
        emit unitMoved();
        picMsg_->settingsAccepted();
    });
    connect(&discovery_, &Discovery::settingsReplyWrong, picMsg_, &DeviceSettingsPanel::settingsReplyWrong);
}

// Existing labels are reused, and a new one is created only when the list is longer than the
// labels already made.
void UtilitiesPanel::ListAdapters(const QList<AdapterAddress>& adapters) {
    for (int i = 0; i < adapters.size(); ++i) {
        if (i >= adapterLabelCount()) {
            auto* l = new QLabel(this);
            l->setObjectName(QStringLiteral("LblMac%1").arg(i));
            l->setTextInteractionFlags(Qt::TextSelectableByMouse);
            lblMac_.push_back(l);
            // Index i + 1 skips the heading at index 0, so each label goes after the ones before
            // it and ahead of the stretch.
            adapterColumn_->insertWidget(i + 1, l);
        }
        const AdapterAddress& a = adapters[i];
        LblMac(i)->setText(tr("%1\nIP:%2  -MAC:  %3").arg(a.description, a.ip, a.mac));
        LblMac(i)->show();
    }
}

// Adds rows until index k exists; if k is already below the count, nothing happens. Each row holds
// a marker, a text and a MAC label. Its lambdas capture the row number n, so a click reports its
// own row.
void UtilitiesPanel::ensureEntry(int k) {
    while (entryLabelCount() <= k) {
        const int n = entryLabelCount();
        auto* line = new QHBoxLayout;
        auto* marker = new ClickLabel(this);
        marker->setObjectName(QStringLiteral("Label5_%1").arg(n));
        marker->setFixedWidth(22);
        marker->setAlignment(Qt::AlignCenter | Qt::AlignBottom);
        marker->setStyleSheet(QStringLiteral("color:#ff6a4a;font-weight:bold;"));
        // "!" (another subnet) or a tick: the marker's text; its name says what it checks.
        marker->setAccessibleName(tr("Subnet of unit %1").arg(n + 1));
        connect(marker, &ClickLabel::clicked, this, [this, n] { Label5_Click(n); });
        auto* text = new ClickLabel(this);
        text->setObjectName(QStringLiteral("Label41_%1").arg(n));
        text->setToolTip(tr("Open this unit's network settings"));
        connect(text, &ClickLabel::clicked, this, [this, n] { Label41_Click(n); });
        auto* mac = new QLabel(this);
        mac->setObjectName(QStringLiteral("LblUnitMac%1").arg(n));
        mac->setToolTip(tr("The unit's hardware (MAC) address"));
        mac->setTextInteractionFlags(Qt::TextSelectableByMouse);
        mac->hide();
        line->addWidget(marker, 0, Qt::AlignBottom);
        line->addWidget(text, 1, Qt::AlignBottom);
        line->addWidget(mac, 0, Qt::AlignBottom);
        entryColumn_->addLayout(line);
        label5_.push_back(marker);
        label41_.push_back(text);
        lblUnitMac_.push_back(mac);
    }
}

// Fills row k from the discovery record. When the unit is on another subnet, the marker gets "!"
// and the advice tooltip; otherwise both are cleared.
void UtilitiesPanel::showEntry(int k, bool otherSubnet) {
    ensureEntry(k);
    Label5(k)->show();
    Label41(k)->show();
    const NetRecord& record = discovery_.NetDevices(k);
    Label41(k)->setText(QString::fromStdString(DeviceLabelText(record)).trimmed());
    LblUnitMac(k)->setText(tr("MAC %1").arg(QString::fromStdString(macText(record.mac()))));
    LblUnitMac(k)->show();
    Label5(k)->setText(otherSubnet ? QStringLiteral("!") : QString());
    Label5(k)->setToolTip(otherSubnet ? subnetAdvice(k) : QString());
}

QString UtilitiesPanel::subnetAdvice(int k) const {
    const QString unit = QString::fromStdString(ipv4Text(discovery_.NetDevices(k).unitAddress()));
    const QString computer = discovery_.computerAddress();
    const QString network = computer.left(computer.lastIndexOf(QLatin1Char('.')) + 1);
    return tr("This computer is %1 and the unit %2: they are in different networks, so the unit "
              "cannot be linked. Click the unit's entry, tick Modify, type a free address that starts "
              "with %3 and press SET; or give this computer an address in the unit's network.")
        .arg(computer, unit, network);
}

void UtilitiesPanel::ImgScan_Click() {
    // The entries are about to be refilled: settings shown for one of them
    // would no longer match what SET sends.
    picMsg_->hide();
    status_->setText(tr("Scanning..."));
    discovery_.scan();
}

void UtilitiesPanel::Label41_Click(int k) {
    // A row index at or beyond the current entry count is ignored.
    if (k < discovery_.entryCount())
        picMsg_->openOnUnit(k);
}

void UtilitiesPanel::Label5_Click(int k) {
    // The marker's text decides the action. "!" shows the box and puts the advice in the status
    // line; any other text turns the marker into a tick.
    if (Label5(k)->text() == QStringLiteral("!")) {
        notifier_.message(tr("no same ip band!pls change ip first!"));
        // The box keeps the unit's words; what they mean stays readable here.
        status_->setText(subnetAdvice(k));
    } else
        Label5(k)->setText(QStringLiteral("√"));
}

} // namespace qr
