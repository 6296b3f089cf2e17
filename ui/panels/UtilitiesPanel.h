#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qr {

class ClickLabel;
class DeviceSettingsPanel;
class Discovery;
class Notifier;

// One IPv4 address of one network adapter of this computer.
struct AdapterAddress {
    QString description;
    QString ip;
    QString mac;
};
// Every IPv4 address of every adapter that is up, loopback left out.
QList<AdapterAddress> systemAdapterAddresses();

// Combo1 after a scan: the serial items, the found units in the computer's
// subnet (by the first three numbers of computerAddress), "NONE"; the text
// it showed stays.
void RebuildTargetList(QComboBox* combo, const QStringList& ports, const Discovery& discovery,
                       const QString& computerAddress);

// PicUtilities: the computer's network adapters, the units found on the
// network, the scan button and the settings sub-panel PicMsg.
class UtilitiesPanel : public QWidget {
    Q_OBJECT
public:
    UtilitiesPanel(Discovery& discovery, Notifier& notifier, QWidget* parent = nullptr);

    void ListAdapters(const QList<AdapterAddress>& adapters);
    void ListAdapters() { ListAdapters(systemAdapterAddresses()); }
    void ImgScan_Click();
    void Label41_Click(int k);
    void Label5_Click(int k);

    QLabel* LblMac(int i) const { return lblMac_.at(static_cast<std::size_t>(i)); }
    int adapterLabelCount() const { return static_cast<int>(lblMac_.size()); }
    ClickLabel* Label5(int k) const { return label5_.at(static_cast<std::size_t>(k)); }
    ClickLabel* Label41(int k) const { return label41_.at(static_cast<std::size_t>(k)); }
    // The unit's hardware address beside its entry.
    QLabel* LblUnitMac(int k) const { return lblUnitMac_.at(static_cast<std::size_t>(k)); }
    int entryLabelCount() const { return static_cast<int>(label41_.size()); }
    QPushButton* ImgScan() const { return imgScan_; }
    DeviceSettingsPanel* PicMsg() const { return picMsg_; }
    QLabel* status() const { return status_; }

signals:
    // The scan is over: the window rebuilds its target list.
    void scanEnded();
    // A unit took a new address (before "setting ok" is shown): the
    // target list should offer the new one.
    void unitMoved();

private:
    void ensureEntry(int k);
    void showEntry(int k, bool otherSubnet);
    // What to change when unit k is in another subnet than the computer.
    QString subnetAdvice(int k) const;

    Discovery& discovery_;
    Notifier& notifier_;
    std::vector<QLabel*> lblMac_;
    std::vector<ClickLabel*> label5_;
    std::vector<ClickLabel*> label41_;
    std::vector<QLabel*> lblUnitMac_;
    QVBoxLayout* adapterColumn_ = nullptr;
    QVBoxLayout* entryColumn_ = nullptr;
    QPushButton* imgScan_ = nullptr;
    QLabel* status_ = nullptr;
    DeviceSettingsPanel* picMsg_ = nullptr;
};

} // namespace qr
