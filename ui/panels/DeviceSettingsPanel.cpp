/*
 * Builds and drives a panel that shows one discovered unit's network record and can send that unit
 * a new address. The constructor lays out nine fields beside captions and six clickable captions
 * that reopen the panel on a unit. Below them is a row of click labels: a Modify tick box, SET, a
 * hidden one and CLOSE, with a lit SET label stacked over the dark one. openOnUnit or a caption
 * click selects the edited unit in Discovery and fills every field. Ticking Modify unlocks the
 * address field and lights SET, and Set_Click checks, parses and confirms the typed address before
 * Discovery sends it.
 */
#include "ui/panels/DeviceSettingsPanel.h"

#include "core/netconfig/Ipv4.h"
#include "ui/panels/DiscoveryTexts.h"
#include "link/Discovery.h"
#include "ui/services/Notifier.h"
#include "ui/widgets/ClickLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace qr {

namespace {

const QString kTick = QStringLiteral("√");

QString text(const Ipv4& a) { return QString::fromStdString(ipv4Text(a)); }

// Upper-case hex without padding: 10 gives "A", 255 gives "FF".
QString hexByte(std::uint8_t b) { return QString::number(b, 16).toUpper(); }

} // namespace

DeviceSettingsPanel::DeviceSettingsPanel(Discovery& discovery, Notifier& notifier, QWidget* parent)
    : QFrame(parent), discovery_(discovery), notifier_(notifier) {
    setObjectName(QStringLiteral("PicMsg"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("#PicMsg{background:#20303c;} QLabel{color:#e8eef2;}"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 10);

    // Each field index has a fixed meaning, as ShowDeviceSettings fills them: 0 MAC, 1 unit
    // address, 2 unit port, 3 server address, 4 server port, 5 gateway, 6 mode, 7 baud rate, 8
    // identifier.
    for (std::size_t i = 0; i < txtEdit_.size(); ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("TxtEdit%1").arg(i));
        // Only the unit's address is edited, and only while Modify is ticked.
        e->setReadOnly(i != 1);
        // The address field is writable but starts disabled; the other eight stay enabled but
        // read-only.
        e->setEnabled(i != 1);
        // Any change, by the user or the program, lights SET.
        connect(e, &QLineEdit::textChanged, this, [this] { imgSetIP_->show(); });
        txtEdit_[i] = e;
    }
    txtEdit_[1]->setPlaceholderText(QStringLiteral("192.168.1.70"));

    auto caption = [this](const QString& t) {
        auto* l = new QLabel(t, this);
        return l;
    };
    // Captions "Server ip" .. "Serial Para" are Label4(4..9).
    const QString captions[6] = {tr("Server ip"), tr("gateway"), tr("Server port"),
                                 tr("mode"),      tr("ID"),      tr("Serial Para")};
    for (int i = 0; i < 6; ++i) {
        auto* l = new ClickLabel(captions[i], this);
        l->setObjectName(QStringLiteral("Label4_%1").arg(i + 4));
        l->setFocusPolicy(Qt::NoFocus);
        // The click passes the caption's number, 4..9, which Label4_Click then uses as the unit
        // index.
        connect(l, &ClickLabel::clicked, this, [this, i] { Label4_Click(i + 4); });
        label4_[static_cast<std::size_t>(i)] = l;
    }

    // Each field is named by the caption beside it, for assistive tools.
    int row = 0;
    // row is captured by reference, so each call fills the next grid row; after the nine calls row
    // is 9, where the button row goes.
    const auto addRow = [&](QLabel* label, QLineEdit* field) {
        label->setBuddy(field);
        field->setAccessibleName(label->text());
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
    };
    addRow(caption(tr("MAC")), txtEdit_[0]);
    addRow(caption(tr("DeviceIP")), txtEdit_[1]);
    addRow(caption(tr("DevicePort")), txtEdit_[2]);
    // The captions are not in numeric order. Label4(6) "Server port" goes by field 4 and Label4(5)
    // "gateway" by field 5. Label4(9) "Serial Para" goes by field 7 and Label4(8) "ID" by field 8,
    // matching what ShowDeviceSettings writes there.
    addRow(Label4(4), txtEdit_[3]);
    addRow(Label4(6), txtEdit_[4]);
    addRow(Label4(5), txtEdit_[5]);
    addRow(Label4(7), txtEdit_[6]);
    addRow(Label4(9), txtEdit_[7]);
    addRow(Label4(8), txtEdit_[8]);

    auto* buttons = new QHBoxLayout;
    // Indices 0 and 2 get no text: 0 becomes the Modify tick box and 2 is hidden, and
    // LblEdit_Click ignores index 2.
    const QString names[4] = {QString(), tr("SET"), QString(), tr("CLOSE")};
    for (int i = 0; i < 4; ++i) {
        auto* b = new ClickLabel(names[i], this);
        b->setObjectName(QStringLiteral("LblEdit%1").arg(i));
        b->setAlignment(Qt::AlignCenter);
        connect(b, &ClickLabel::clicked, this, [this, i] { LblEdit_Click(i); });
        lblEdit_[static_cast<std::size_t>(i)] = b;
    }
    // The Modify tick box: "√" or empty, with its word beside it.
    lblEdit_[0]->setFixedSize(22, 22);
    lblEdit_[0]->setStyleSheet(QStringLiteral("border:1px solid #9fb3c0;background:#0f1a22;"));
    lblEdit_[0]->setAccessibleName(tr("Modify"));
    lblEdit_[0]->setTickBox(kTick);
    lblEdit_[2]->hide(); // no effect
    lblEdit_[1]->setStyleSheet(QStringLiteral("padding:4px 14px;border:1px solid #6b7d88;color:#8a9aa4;"));
    lblEdit_[3]->setStyleSheet(QStringLiteral("padding:4px 14px;border:1px solid #9fb3c0;"));
    buttons->addWidget(lblEdit_[0]);
    buttons->addWidget(caption(tr("Modify")));
    buttons->addStretch();
    // ImgSetIP: the lit SET, drawn over the dark one while SET acts.
    imgSetIP_ = new QLabel(tr("SET"), this);
    imgSetIP_->setObjectName(QStringLiteral("ImgSetIP"));
    imgSetIP_->setAlignment(Qt::AlignCenter);
    imgSetIP_->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgSetIP_->setStyleSheet(QStringLiteral("padding:4px 14px;border:1px solid #7fdc8a;background:#2f6b38;color:white;"));
    // Both SET labels share cell (0,0), so imgSetIP_, added second, covers lblEdit_[1]. Because
    // imgSetIP_ passes mouse events through, clicks still reach the SET label beneath.
    auto* setCell = new QGridLayout;
    setCell->addWidget(lblEdit_[1], 0, 0);
    setCell->addWidget(imgSetIP_, 0, 0);
    buttons->addLayout(setCell);
    buttons->addWidget(lblEdit_[3]);
    grid->addLayout(buttons, row, 0, 1, 2);
    imgSetIP_->hide();
}

bool DeviceSettingsPanel::modifyTicked() const { return lblEdit_[0]->ticked(); }

void DeviceSettingsPanel::openOnUnit(int k) {
    show();
    // Modify and SET later read the unit through EditedDevice, so it is set before the fields are
    // filled.
    discovery_.setEditedDevice(k);
    // Every field from the unit's record, so that nothing of another unit
    // opened before is left standing (the MAC is what SET addresses).
    ShowDeviceSettings(k);
    // Filling the fields sends textChanged, which lights SET, so it is hidden again and SET waits
    // for a real change.
    imgSetIP_->hide();
}

void DeviceSettingsPanel::Label4_Click(int i) {
    show();
    // Same order as openOnUnit: the edited unit first, then the fields.
    discovery_.setEditedDevice(i);
    ShowDeviceSettings(i);
}

void DeviceSettingsPanel::ShowDeviceSettings(int k) {
    const NetRecord& r = discovery_.NetDevices(k);
    txtEdit_[0]->setText(QString::fromStdString(macFieldText(r.mac())));
    txtEdit_[1]->setText(text(r.unitAddress()));
    txtEdit_[2]->setText(QString::number(r.unitPort()));
    txtEdit_[3]->setText(text(r.serverAddress()));
    txtEdit_[4]->setText(QString::number(r.serverPort()));
    txtEdit_[5]->setText(text(r.gateway()));
    txtEdit_[6]->setText(hexByte(r.mode()));
    txtEdit_[7]->setText(QString::number(r.baudRate()));
    const auto id = r.identifier();
    // Only the first three identifier bytes are shown, as unpadded hex with spaces: bytes 1, 42,
    // 255 give "1 2A FF".
    txtEdit_[8]->setText(hexByte(id[0]) + QLatin1Char(' ') + hexByte(id[1]) + QLatin1Char(' ') + hexByte(id[2]));
}

void DeviceSettingsPanel::LblEdit_Click(int i) {
    // Index 2 and any other value do nothing.
    switch (i) {
    case 0: Modify_Click(); break;
    case 1: Set_Click(); break;
    case 3: hide(); break;
    default: break;
    }
}

// Unticking disables the address field, hides the lit SET and refills the fields from the stored
// record, which drops any typed address. Ticking enables the field, lights SET and moves the focus
// there.
void DeviceSettingsPanel::Modify_Click() {
    if (modifyTicked()) {
        lblEdit_[0]->setTicked(false);
        txtEdit_[1]->setEnabled(false);
        imgSetIP_->hide();
        ShowDeviceSettings(discovery_.EditedDevice());
    } else {
        lblEdit_[0]->setTicked(true);
        txtEdit_[1]->setEnabled(true);
        imgSetIP_->show();
        txtEdit_[1]->setFocus();
    }
}

void DeviceSettingsPanel::Set_Click() {
    // SET acts only while the lit picture is showing, that is after Modify was ticked or a field
    // changed.
    if (imgSetIP_->isHidden())
        return;
    const QString typed = txtEdit_[1]->text();
    // The very text of the stored address: "192.168.1.07" is sent.
    if (typed == text(discovery_.NetDevices(discovery_.EditedDevice()).unitAddress())) {
        notifier_.message(tr("same setting"));
        return;
    }
    const auto address = parseIpv4(typed.toStdString());
    if (!address) {
        notifier_.message(tr("\"%1\" is not a network address. Type four numbers from 0 to 255 "
                             "separated by dots, for example 192.168.1.70. Nothing was sent.")
                              .arg(typed));
        return;
    }
    const QString before = text(discovery_.NetDevices(discovery_.EditedDevice()).unitAddress());
    // The parsed address is formatted again, so the question shows it in the same form as the
    // stored address and not as typed.
    const QString after = QString::fromStdString(ipv4Text(*address));
    // Nothing is sent unless the user confirms.
    if (!notifier_.question(tr("Change the unit's address from %1 to %2?\nThe unit answers from its new "
                               "address; only a computer in the same network can link to it.")
                                .arg(before, after)))
        return;
    // A false return means the send failed; discovery_.failure() gives the reason, and
    // discoveryFailureText words it. A true return shows no message here.
    if (!discovery_.SendDeviceSettings(*address))
        notifier_.message(tr("The settings were not sent: %1").arg(discoveryFailureText(discovery_.failure())));
}

// Puts the panel back in its locked state, as unticking does, but without refilling the fields.
void DeviceSettingsPanel::settingsAccepted() {
    txtEdit_[1]->setEnabled(false);
    lblEdit_[0]->setTicked(false);
    imgSetIP_->hide();
    notifier_.message(tr("setting ok"));
}

void DeviceSettingsPanel::settingsReplyWrong() { notifier_.message(tr("error")); }

} // namespace qr
