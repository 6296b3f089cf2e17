#include "ui/app/FrmMain.h"

#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "ui/app/Notifier.h"
#include "ui/app/Pictures.h"
#include "ui/panels/OverviewPanel.h"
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

QString FrmMain::demoCaption() {
    return QStringLiteral("QR5530管理软件 V2.1") + QStringLiteral("--演示模式");
}

QString FrmMain::linkedCaption() {
    return QStringLiteral("QR5530管理软件 V1.0") + QStringLiteral("--联机调试");
}

FrmMain::FrmMain(ParameterImage& image, LinkSession& session, Notifier& notifier, Options options,
                 QWidget* parent)
    : QMainWindow(parent), image_(image), session_(session), notifier_(notifier),
      options_(std::move(options)) {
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
    tabRow->addStretch();

    combo1_ = new QComboBox(central);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setEditable(true);
    combo1_->setMinimumContentsLength(14);
    combo1_->setToolTip(tr("Link target: a serial port or a unit's network address"));
    tabRow->addWidget(combo1_);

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
    picConfigure_ = new OverviewPanel(content);
    grid->addWidget(picConfigure_, 0, 0);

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
    connect(&session_, &LinkSession::text2Changed, this, [this](const QString& text) {
        text2_->setText(QString(text).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
    });
    // The first packet after a store or recall marks the parameters changed.
    connect(&session_, &LinkSession::packetHandedOver, this, [this] {
        if (Label1()->isEnabled())
            Label1()->setEnabled(false);
    });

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

void FrmMain::FrmMain_Load() {
    session_.Online = false;
    ResetButtonImages();
    RefreshAllEditors(false);
    picConfigure_->setVisible(true);
    setWindowTitle(demoCaption());

    combo1_->clear();
    for (std::uint16_t port : options_.ports)
        if (port != 0)
            combo1_->addItem(QStringLiteral("COM") + QString::number(port));
    if (combo1_->count() == 0) {
        // No serial port: no transport and no link attempt; demo mode until
        // the user makes a link.
        combo1_->setEditText(QStringLiteral("NONE"));
        combo1_->addItem(QStringLiteral("NONE"));
        session_.SerialBlocked = true;
        session_.UseSerial = true;
    } else {
        combo1_->setCurrentIndex(0);
        combo1_->addItem(QStringLiteral("NONE"));
    }
    timer5_->start();
}

void FrmMain::ResetButtonImages() {
    imgOver_->setPictureOf(ImgOverS);
}

void FrmMain::RefreshAllEditors(bool afterReceive) {
    Q_UNUSED(afterReceive);
    HideAllPanels();
    session_.SendEnabled = false;
    // The editors refresh here from the image, in the order the unit's
    // panels expect; none of them sends while SendEnabled is false.
    session_.SendEnabled = true;
    picConfigure_->setVisible(true);
    imgOver_->setPictureOf(ImgOverS);
}

void FrmMain::CloseModeFrame() {
    // The memory-mode frame lives on the overview panel.
}

void FrmMain::HideAllPanels() {
    picConfigure_->setVisible(false);
}

void FrmMain::ResetTabImages() {
    imgOver_->setPictureOf(ImgOverN);
}

void FrmMain::ImgOver_Click() {
    CloseModeFrame();
    HideAllPanels();
    ResetTabImages();
    imgOver_->setPictureOf(ImgOverS);
    picConfigure_->setVisible(true);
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
