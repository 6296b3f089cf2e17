#include "ui/app/FrmMain.h"

#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "link/Discovery.h"
#include "link/LinkSession.h"
#include "link/SocketTransport.h"
#include "link/SerialAccess.h"
#include "ui/app/Notifier.h"
#include "ui/app/Pictures.h"
#include "ui/app/StatusTexts.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/panels/UtilitiesPanel.h"
#include "ui/widgets/PictureButton.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qr {

using namespace pictures;

namespace {
const PictureHolder ImgUtilitiesN{QStringLiteral("Utilities"), kTabDark, kTabLight, kEdge};
const PictureHolder ImgUtilitiesS{QStringLiteral("Utilities"), kTabLight, kTabDark, kEdge};
} // namespace

QString FrmMain::demoCaption() {
    return QStringLiteral("QR5530管理软件 V2.1") + QStringLiteral("--演示模式");
}

QString FrmMain::linkedCaption() {
    return QStringLiteral("QR5530管理软件 V1.0") + QStringLiteral("--联机调试");
}

FrmMain::FrmMain(ParameterImage& image, LinkSession& session, Notifier& notifier, Options options,
                 QWidget* parent)
    : QMainWindow(parent), image_(image), session_(session), notifier_(notifier),
      options_(std::move(options)),
      // The panels and the bulk write must see the same bypass flags: take
      // the session's unless the caller names them.
      ownBypass_(options_.bypass || session.eqBypass() ? nullptr : std::make_unique<EqBypass>()),
      bypass_(options_.bypass       ? *options_.bypass
              : session.eqBypass() ? *session.eqBypass()
                                   : *ownBypass_) {
    buildUi();
    FrmMain_Load();
}

FrmMain::~FrmMain() = default;

QLabel* FrmMain::Label1() const { return picConfigure_->Label1(); }

void FrmMain::buildUi() {
    setObjectName(QStringLiteral("FrmMain"));
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);

    // Tab row with the target list and the menu button at its right end.
    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(4);
    imgOver_ = new PictureButton(central);
    imgOver_->setObjectName(QStringLiteral("ImgOver"));
    imgOver_->setPictureOf(ImgOverN);
    connect(imgOver_, &PictureButton::clicked, this, &FrmMain::ImgOver_Click);
    tabRow->addWidget(imgOver_);
    imgFilterin_ = new PictureButton(central);
    imgFilterin_->setObjectName(QStringLiteral("ImgFilterin"));
    imgFilterin_->setPictureOf(ImgGeqN);
    connect(imgFilterin_, &PictureButton::clicked, this, &FrmMain::ImgFilterin_Click);
    tabRow->addWidget(imgFilterin_);
    imgUtilities_ = new PictureButton(central);
    imgUtilities_->setObjectName(QStringLiteral("ImgUtilities"));
    imgUtilities_->setPictureOf(ImgUtilitiesN);
    connect(imgUtilities_, &PictureButton::clicked, this, &FrmMain::ImgUtilities_Click);
    imgPEQ_ = new PictureButton(central);
    imgPEQ_->setObjectName(QStringLiteral("ImgPEQ"));
    imgPEQ_->setPictureOf(ImgPEQN);
    connect(imgPEQ_, &PictureButton::clicked, this, &FrmMain::ImgPEQ_Click);
    tabRow->addWidget(imgPEQ_);
    tabRow->addWidget(imgUtilities_);
    tabRow->addStretch();

    combo1_ = new QComboBox(central);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setEditable(true);
    combo1_->setMinimumContentsLength(14);
    combo1_->setToolTip(tr("Link target: a serial port, or a unit's network address (optionally address:port)"));
    connect(combo1_, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    tabRow->addWidget(combo1_);

    imgLink_ = new PictureButton(central);
    imgLink_->setObjectName(QStringLiteral("ImgLink"));
    imgLink_->setPictureOf(ImgLinkN);
    imgLink_->setToolTip(tr("Link to the unit selected in the list"));
    connect(imgLink_, &PictureButton::clicked, this, &FrmMain::ImgLink_Click);
    tabRow->addWidget(imgLink_);

    imgExit_ = new PictureButton(central);
    imgExit_->setObjectName(QStringLiteral("ImgExit"));
    imgExit_->setPictureOf(ImgMenu);
    connect(imgExit_, &PictureButton::clicked, this, &FrmMain::ImgExit_Click);
    tabRow->addWidget(imgExit_);
    outer->addLayout(tabRow);

    // All content panels share one cell; exactly one is visible at a time.
    auto* content = new QWidget(central);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    OverviewPanel::Host host;
    host.setWindowEnabled = [this](bool on) { setEnabled(on); };
    host.hideNote = [this] {
        picNote_->hide();
        timer5_->stop();
    };
    picConfigure_ = new OverviewPanel(session_, notifier_, std::move(host), content);
    grid->addWidget(picConfigure_, 0, 0);
    picPEQ_ = new OutputStripPanel(image_, bypass_, session_, content);
    picPEQ_->hide();
    grid->addWidget(picPEQ_, 0, 0);
    picPEQIn_ = new InputStripPanel(image_, bypass_, session_, content);
    picPEQIn_->hide();
    grid->addWidget(picPEQIn_, 0, 0);
    if (options_.discovery) {
        picUtilities_ = new UtilitiesPanel(*options_.discovery, notifier_, content);
        picUtilities_->hide();
        grid->addWidget(picUtilities_, 0, 0);
        connect(picUtilities_, &UtilitiesPanel::scanEnded, this, &FrmMain::RebuildTargetList);
        connect(picUtilities_, &UtilitiesPanel::unitMoved, this, &FrmMain::RebuildTargetList);
    }

    picNote_ = new QLabel(tr("Click a mode number to store the loaded settings in the unit."),
                          content);
    picNote_->setObjectName(QStringLiteral("PicNote"));
    picNote_->setStyleSheet(QStringLiteral(
        "background:#fff6c8;color:#202020;border:1px solid #b09020;padding:10px;"));
    picNote_->hide();
    grid->addWidget(picNote_, 0, 0, Qt::AlignCenter);
    outer->addWidget(content, 1);

    setCentralWidget(central);

    // Text2: the last packet, for whoever diagnoses the link.
    text2_ = new QLabel(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text2_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text2_->setToolTip(tr("Last command packet"));
    statusBar()->addWidget(text2_, 1);
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("LblStatus"));
    statusBar()->addPermanentWidget(lblStatus_);
    // Label6: socket states and connection messages.
    label6_ = new QLabel(this);
    label6_->setObjectName(QStringLiteral("Label6"));
    statusBar()->addPermanentWidget(label6_);
    connect(&session_, &LinkSession::text2Changed, this, [this](const QString& text) {
        text2_->setText(QString(text).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
    });
    // The first packet after a store or recall marks the parameters changed.
    connect(&session_, &LinkSession::packetHandedOver, this, [this] {
        if (Label1()->isEnabled())
            Label1()->setEnabled(false);
    });

    wireSession();

    frmmenu_ = new QMenu(QStringLiteral("Menu"), this);
    frmmenu_->setObjectName(QStringLiteral("frmmenu"));
    menuExit_ = frmmenu_->addAction(QStringLiteral("Exit"), this, &FrmMain::MenuExit_Click);
    menuExit_->setObjectName(QStringLiteral("MenuExit"));

    timer5_ = new QTimer(this);
    timer5_->setObjectName(QStringLiteral("Timer5"));
    timer5_->setInterval(5000);
    connect(timer5_, &QTimer::timeout, this, &FrmMain::Timer5_Timer);

    resize(980, 560);
}

void FrmMain::wireSession() {
    connect(&session_, &LinkSession::label6Changed, label6_, &QLabel::setText);
    connect(&session_, &LinkSession::linkStarted, this, [this] {
        CloseModeFrame();
        imgLink_->setPictureOf(ImgLinkN);
    });
    // The caption, Link button and status line follow the link state, which
    // changes before any box of the link opens.
    connect(&session_, &LinkSession::linkStateChanged, this, &FrmMain::showLinkState);
    connect(&session_, &LinkSession::linkAnswered, this, [this](bool first) {
        if (first)
            notifier_.message(QStringLiteral("success!"), Notifier::Icon::Information, kTitle);
    });
    connect(&session_, &LinkSession::probeTimedOut, this, [this] {
        notifier_.message(QStringLiteral("未能联机!进入演示模式"), Notifier::Icon::Information, kTitle);
    });
    connect(&session_, &LinkSession::linkLost, this,
            [this](const QString& detail) { lblStatus_->setText(status::linkLost(detail)); });
    connect(&session_, &LinkSession::storeUnconfirmed, this,
            [this](int m) { lblStatus_->setText(status::storeUnconfirmed(m)); });
    connect(&session_, &LinkSession::checksumError, this, [this](int received, int computed) {
        notifier_.message(QStringLiteral("Error：接收校验和为- ") +
                              QString::number(received, 16).toUpper() +
                              QStringLiteral(" ,计算校验和- ") + QString::number(computed),
                          Notifier::Icon::Information, kTitle);
    });
    connect(&session_, &LinkSession::imageApplied, this, &FrmMain::applyReceivedImage);
    connect(&session_, &LinkSession::imageReceived, this, [this] {
        notifier_.message(QStringLiteral("接收正确数据!"), Notifier::Icon::Information, kTitle);
    });
}

void FrmMain::showLinkState(LinkState state) {
    switch (state) {
    case LinkState::Linked:
        imgLink_->setPictureOf(ImgLinkS);
        setWindowTitle(linkedCaption());
        CloseModeFrame();
        lblStatus_->clear();
        break;
    case LinkState::Demo: setWindowTitle(demoCaption()); break;
    case LinkState::Lost:
        imgLink_->setPictureOf(ImgLinkN);
        setWindowTitle(demoCaption());
        break;
    default: break;
    }
}

void FrmMain::applyReceivedImage() {
    ResetButtonImages();
    CloseModeFrame();
    HideAllPanels();
    ResetTabImages();
    imgOver_->setPictureOf(ImgOverS);
    picConfigure_->setVisible(true);
    RefreshAllEditors(true);
}

void FrmMain::Combo1_Click() {
    const QString text = combo1_->currentText();
    if (session_.selectTarget(text) == LinkSession::Selection::SerialFailed) {
        // The box keeps its text; the status line says what the user can do.
        if (serialAccessDenied(text))
            lblStatus_->setText(serialPermissionHint(text));
        notifier_.message(QStringLiteral("Error Selection Comport"));
        combo1_->setEditText(QStringLiteral("NONE"));
    }
}

void FrmMain::ImgLink_Click() {
    CloseModeFrame();
    imgLink_->setPictureOf(ImgLinkN);
    // A typed entry becomes the target when the user links to it.
    if (combo1_->currentText() != session_.target())
        Combo1_Click();
    session_.link();
}

void FrmMain::FrmMain_Load() {
    session_.Online = false;
    imgLink_->setPictureOf(ImgLinkN);
    picConfigure_->ImgGetData()->setPictureOf(ImgUpdateOff);
    ResetButtonImages();
    RefreshAllEditors(false);
    picConfigure_->setVisible(true);
    setWindowTitle(demoCaption());

    combo1_->clear();
    for (const QString& port : options_.ports)
        combo1_->addItem(port);
    timer5_->start();

    if (picUtilities_) {
        // The adapter list costs no traffic; the start-up scan is made only
        // on a computer with a serial port, as the unit's program does.
        picUtilities_->ListAdapters();
        if (!options_.ports.isEmpty())
            picUtilities_->ImgScan_Click();
    }

    if (!options_.target.isEmpty()) {
        // Linked at start-up to the target named on the command line.
        combo1_->addItem(QStringLiteral("NONE"));
        combo1_->setEditText(options_.target);
        if (combo1_->findText(options_.target) < 0)
            combo1_->insertItem(combo1_->count() - 1, options_.target);
        combo1_->setCurrentIndex(combo1_->findText(options_.target));
        Combo1_Click();
        if (session_.target() == options_.target)
            ImgLink_Click();
        return;
    }

    if (combo1_->count() == 0) {
        // No serial port: no transport and no link attempt; demo mode until
        // the user makes a link.
        combo1_->setEditText(QStringLiteral("NONE"));
        combo1_->addItem(QStringLiteral("NONE"));
        session_.SerialBlocked = true;
        session_.UseSerial = true;
        return;
    }
    // The first port is selected and probed at once; any failure leaves
    // the program in demonstration mode.
    combo1_->setCurrentIndex(0);
    Combo1_Click();
    combo1_->addItem(QStringLiteral("NONE"));
    ImgLink_Click();
    session_.SerialBlocked = false;
    session_.UseSerial = true;
    session_.Online = true;
}

void FrmMain::ResetButtonImages() {
    picPEQ_->outputButtons()->select(0);
    picPEQ_->ImgLimitByPass()->setPictureOf(Imglpoff);
    picPEQ_->ImgPEQbyPass()->setPictureOf(ImgEQON);
    picPEQIn_->inputButtons()->select(0);
    picPEQIn_->bandButtons()->select(0);
    picPEQIn_->ImgCompByPass()->setPictureOf(Imglpoff);
    picPEQIn_->ImgGEQbyPass()->setPictureOf(ImgEQON);
    imgOver_->setPictureOf(ImgOverS);
    imgPEQ_->setPictureOf(ImgPEQN);
    imgFilterin_->setPictureOf(ImgGeqN);
    picPEQ_->ImgHPO()->setPictureOf(Imghpoff);
    picPEQ_->ImgLPO()->setPictureOf(Imglpoff);
}

void FrmMain::RefreshAllEditors(bool afterReceive) {
    HideAllPanels();
    session_.SendEnabled = false;
    // The editors refresh here from the image, in the order the unit's
    // panels expect; none of them sends while SendEnabled is false.
    picPEQ_->RefreshOutputStrip(0);
    picPEQIn_->RefreshInputStrip(0);
    picPEQIn_->RefreshCompKnobs();
    picPEQ_->RefreshLimiterKnobs();
    // The session clears every bypass flag after a received image.
    if (afterReceive)
        picPEQIn_->ImgGEQbyPass()->setPictureOf(ImgEQON);
    session_.SendEnabled = true;
    picConfigure_->setVisible(true);
    imgOver_->setPictureOf(ImgOverS);
}

void FrmMain::CloseModeFrame() { picConfigure_->CloseModeFrame(); }

void FrmMain::HideAllPanels() {
    picConfigure_->setVisible(false);
    picPEQ_->setVisible(false);
    picPEQIn_->setVisible(false);
    if (picUtilities_)
        picUtilities_->setVisible(false);
}

void FrmMain::ResetTabImages() {
    imgOver_->setPictureOf(ImgOverN);
    imgPEQ_->setPictureOf(ImgPEQN);
    imgFilterin_->setPictureOf(ImgGeqN);
    imgUtilities_->setPictureOf(ImgUtilitiesN);
}

void FrmMain::ImgUtilities_Click() {
    CloseModeFrame();
    HideAllPanels();
    ResetTabImages();
    imgUtilities_->setPictureOf(ImgUtilitiesS);
    if (picUtilities_)
        picUtilities_->setVisible(true);
}

void FrmMain::RebuildTargetList() {
    if (!options_.discovery)
        return;
    // The TCP socket's local address while it is connected, else the
    // computer's address as discovery found it.
    QString computer;
    if (const auto* tcp = qobject_cast<const SocketTransport*>(session_.tcpTransport());
        tcp && tcp->state() == SocketTransport::Connected)
        computer = tcp->localAddressText();
    if (computer.isEmpty())
        computer = options_.discovery->computerAddress();
    qr::RebuildTargetList(combo1_, options_.ports, *options_.discovery, computer);
}

void FrmMain::ImgOver_Click() {
    CloseModeFrame();
    HideAllPanels();
    ResetTabImages();
    imgOver_->setPictureOf(ImgOverS);
    picConfigure_->setVisible(true);
}

void FrmMain::ImgPEQ_Click() {
    CloseModeFrame();
    HideAllPanels();
    ResetTabImages();
    imgPEQ_->setPictureOf(ImgPEQS);
    picPEQ_->setVisible(true);
    picPEQ_->ResetOutHighlight();
    picPEQ_->ImgPEQNum_Click(picPEQ_->CurOutput());
}

void FrmMain::ImgFilterin_Click() {
    CloseModeFrame();
    HideAllPanels();
    ResetTabImages();
    imgFilterin_->setPictureOf(ImgGeqS);
    picPEQIn_->setVisible(true);
    picPEQIn_->ImgGEQNum1_Click(picPEQIn_->CurInput());
}

void FrmMain::Timer5_Timer() {
    timer5_->stop();
    picNote_->hide();
}

void FrmMain::ImgExit_Click() {
    CloseModeFrame();
    frmmenu_->popup(imgExit_->mapToGlobal(QPoint(0, imgExit_->height())));
}

void FrmMain::MenuExit_Click() {
    // Ends at once: no question, nothing saved.
    if (options_.exit)
        options_.exit();
    else
        QApplication::exit(0);
}

} // namespace qr
