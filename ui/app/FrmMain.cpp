#include "ui/app/FrmMain.h"

#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "link/Discovery.h"
#include "link/LinkSession.h"
#include "link/LinkTarget.h"
#include "store/MemoryNames.h"
#include "link/SerialAccess.h"
#include "ui/services/FileChooser.h"
#include "ui/app/LinkIndicator.h"
#include "ui/app/LinkLock.h"
#include "ui/app/OfflineSettings.h"
#include "ui/services/Language.h"
#include "ui/services/Notifier.h"
#include "ui/services/Pictures.h"
#include "ui/app/StatusTexts.h"
#include "ui/app/TabPictures.h"
#include "ui/app/WheelDispatcher.h"
#include "ui/editors/PanelWheel.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/services/FileChooser.h"
#include "ui/app/TotalPresetActions.h"
#include "ui/editors/EqImport.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/editors/PanelLook.h"
#include "ui/editors/SelectButtonRow.h"
#include "ui/compare/AbCompare.h"
#include "ui/compare/AbDialog.h"
#include "ui/history/EditHistory.h"
#include "ui/remote/RemotePage.h"
#include "ui/remote/WindowRemoteModel.h"
#include "ui/history/UndoActions.h"
#include "ui/panels/InputFaderPanel.h"
#include "ui/panels/MatrixPanel.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/panels/SignalFlowDiagram.h"
#include "ui/panels/UtilitiesPanel.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/TabRow.h"

#include <optional>

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace qr {

namespace {

// Qt's push and tool buttons take Enter only in a dialog, as its default
// button's key; outside dialogs Enter on a focused button does nothing,
// which leaves keyboard users guessing. Enter becomes Space there.
class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) ||
            qobject_cast<QDialog*>(button->window()))
            return false;
        if (key->isAutoRepeat())
            return true;
        QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(button, &space);
        return true;
    }
};

} // namespace

using namespace pictures;

QString FrmMain::demoCaption() { return tr("QR5530管理软件 V2.1--演示模式"); }

QString FrmMain::linkedCaption() { return tr("QR5530管理软件 V1.0--联机调试"); }

FrmMain::FrmMain(ParameterImage& image, LinkSession& session, Notifier& notifier, Options options,
                 QWidget* parent)
    : QMainWindow(parent), image_(image), session_(session), notifier_(notifier),
      options_(std::move(options)), places_(options_.settings),
      // The panels and the bulk write must see the same bypass flags: take
      // the session's unless the caller names them.
      ownBypass_(options_.bypass || session.eqBypass() ? nullptr : std::make_unique<EqBypass>()),
      bypass_(options_.bypass       ? *options_.bypass
              : session.eqBypass() ? *session.eqBypass()
                                   : *ownBypass_) {
    if (!options_.lockFolder.isEmpty())
        linkLock_ = new LinkLock(session_, options_.lockFolder, [this] { return unitMac(); }, this);
    buildUi();
    const QByteArray geometry = places_.windowGeometry();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    FrmMain_Load();
    refreshLinkIndicator();
    // A names file that could not be read is said once, without a box.
    if (options_.memoryNames && !options_.memoryNames->loadProblem().isEmpty())
        showAttention(options_.memoryNames->loadProblem());
}

FrmMain::~FrmMain() { places_.setWindowGeometry(saveGeometry()); }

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
    buildTabs(central, tabRow);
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
    tabRow_ = tabRow;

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
    host.memoryNames = options_.memoryNames;
    host.unit = [this] { return MemoryNames::Unit{unitMac(), session_.target()}; };
    host.report = [this](const QString& text) { showAttention(text); };
    picConfigure_ = new OverviewPanel(session_, notifier_, std::move(host), content);
    grid->addWidget(picConfigure_, 0, 0);
    picPEQ_ = new OutputStripPanel(image_, bypass_, session_, content);
    picPEQ_->hide();
    grid->addWidget(picPEQ_, 0, 0);
    buildPanels(content, grid);

    picNote_ = new QLabel(tr("Click a mode number to store the loaded settings in the unit."),
                          content);
    picNote_->setObjectName(QStringLiteral("PicNote"));
    picNote_->setStyleSheet(QStringLiteral(
        "background:#fff6c8;color:#202020;border:1px solid #b09020;padding:10px;"));
    picNote_->hide();
    grid->addWidget(picNote_, 0, 0, Qt::AlignCenter);
    // The content area never gets smaller than the largest panel needs, so
    // no panel is squeezed until its controls overlap; a window smaller than
    // that (a high scale on a small screen) scrolls instead.
    QSize needed;
    for (const Tab& t : tabs_)
        needed = needed.expandedTo(t.panel->minimumSizeHint());
    content->setMinimumSize(needed);
    scroll_ = new QScrollArea(central);
    scroll_->setObjectName(QStringLiteral("ContentScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // No stop of its own for Tab: the panel's controls take the keys, and
    // the area scrolls to the one that gets the focus.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidget(content);
    outer->addWidget(scroll_, 1);

    setCentralWidget(central);

    // Text2: the last packet, for whoever diagnoses the link.
    text2_ = new QLabel(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text2_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text2_->setToolTip(tr("Last command packet sent to the unit, in hex: command, channel, index, value"));
    statusBar()->addWidget(text2_, 1);
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("LblStatus"));
    lblStatus_->setToolTip(tr("What happened to the link that needs your attention"));
    statusBar()->addPermanentWidget(lblStatus_);
    lblLink_ = new StatusField(tr("Link"), this);
    lblLink_->setObjectName(QStringLiteral("LblLink"));
    lblLink_->setToolTip(LinkIndicator::toolTip());
    statusBar()->addPermanentWidget(lblLink_);
    // Label6: socket states and connection messages.
    label6_ = new QLabel(this);
    label6_->setObjectName(QStringLiteral("Label6"));
    label6_->setToolTip(tr("The network connection: its socket state number or its last message"));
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
    connectDiagram();

    frmmenu_ = new QMenu(tr("Menu"), this);
    frmmenu_->setObjectName(QStringLiteral("frmmenu"));
    imgExit_->setPopup(frmmenu_);
    // An item pressed by an assistive tool closes the menu as a click does.
    connect(frmmenu_, &QMenu::triggered, frmmenu_, &QMenu::hide);
    menuSaveTotal_ = frmmenu_->addAction(tr("Save Total"), this, &FrmMain::menuSaveTotal_Click);
    menuSaveTotal_->setObjectName(QStringLiteral("menuSaveTotal"));
    menuLoadTotal_ = frmmenu_->addAction(tr("Load Total"), this, &FrmMain::menuLoadTotal_Click);
    menuLoadTotal_->setObjectName(QStringLiteral("menuLoadTotal"));
    menuSendOffline_ = frmmenu_->addAction(tr("Send offline settings to the unit…"), this,
                                           &FrmMain::menuSendOffline_Click);
    menuSendOffline_->setObjectName(QStringLiteral("menuSendOffline"));
    menuSendOffline_->setEnabled(false);
    buildAbCompare();
    // The remote page edits through the window's own controls.
    remote_ = new RemotePage(
        std::make_unique<WindowRemoteModel>(
            WindowRemoteModel::Window{picIN_, picOut_, picPEQ_, picConfigure_,
                                      {&picIN_->paramEdit(), &picOut_->paramEdit(), &picPEQ_->paramEdit(),
                                       &picPEQIn_->paramEdit(), &picMixer_->paramEdit()}},
            session_, bypass_, options_.memoryNames,
            [this] { return MemoryNames::Unit{unitMac(), session_.target()}; }),
        this);
    menuRemote_ = frmmenu_->addAction(tr("Remote page…"), remote_, &RemotePage::showDialog);
    menuRemote_->setObjectName(QStringLiteral("menuRemote"));
    if (!options_.fileChooser)
        ownChooser_ = std::make_unique<DialogFileChooser>(this);
    totalPresets_ = std::make_unique<TotalPresetActions>(
        *this, image_, bypass_, notifier_, options_.fileChooser ? *options_.fileChooser : *ownChooser_,
        TotalPresetActions::defaultFolders(), &places_);
    eqImport_ = new EqImport(*picPEQ_, image_, notifier_,
                             options_.fileChooser ? *options_.fileChooser : *ownChooser_, this, &places_);
    connect(picPEQ_->importButton(), &QToolButton::clicked, eqImport_, &EqImport::ImportEq_Click);
    buildLanguageMenu();
    menuExit_ = frmmenu_->addAction(tr("Exit"), this, &FrmMain::MenuExit_Click);
    menuExit_->setObjectName(QStringLiteral("MenuExit"));
    history_ = new EditHistory(this);
    new UndoActions(*history_, *this, frmmenu_);
    connect(history_, &EditHistory::aboutToReplay, this, &FrmMain::showPanelOf);
    buildOfflinePush();

    timer5_ = new QTimer(this);
    timer5_->setObjectName(QStringLiteral("Timer5"));
    timer5_->setInterval(5000);
    connect(timer5_, &QTimer::timeout, this, &FrmMain::Timer5_Timer);

    resize(naturalSize());
}

QSize FrmMain::naturalSize(bool boundedToScreen) const {
    // Every panel at its own natural size, the tab row and the status line
    // around them; no more than the screen holds.
    QSize panels;
    for (const Tab& t : tabs_)
        panels = panels.expandedTo(t.panel->sizeHint().expandedTo(t.panel->minimumSizeHint()));
    const QMargins m = centralWidget()->layout()->contentsMargins();
    const int spacing = centralWidget()->layout()->spacing();
    QSize size(std::max(panels.width(), tabRow_->sizeHint().width()) + m.left() + m.right(),
               panels.height() + tabRow_->sizeHint().height() + spacing + m.top() + m.bottom() +
                   statusBar()->sizeHint().height());
    if (const QScreen* s = screen(); s && boundedToScreen)
        size = size.boundedTo(s->availableSize());
    return size;
}

void FrmMain::buildTabs(QWidget* parent, QHBoxLayout* outerRow) {
    auto* tabRow = new TabRow(parent);
    tabRow->setObjectName(QStringLiteral("TabRow"));
    tabRow->setAccessibleName(tr("Panels"));
    auto* row = new QHBoxLayout(tabRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(outerRow->spacing());
    outerRow->addWidget(tabRow);
    const auto addTab = [&](TabIndex t, const char* name, const PictureHolder& off,
                            const PictureHolder& on, void (FrmMain::*click)()) {
        auto* b = new PictureButton(tabRow);
        b->setObjectName(QString::fromLatin1(name));
        b->setTabOf(&on);
        b->setPictureOf(off);
        connect(b, &PictureButton::clicked, this, click);
        row->addWidget(b);
        tabs_[t].button = b;
        tabs_[t].notSelected = &off;
        tabs_[t].selected = &on;
        return b;
    };
    imgOver_ = addTab(kOverviewTab, "ImgOver", ImgOverN, ImgOverS, &FrmMain::ImgOver_Click);
    addTab(kMasterInTab, "ImgMasterI", ImgMasterIN, ImgMasterIS, &FrmMain::ImgMasterI_Click);
    addTab(kFilterInTab, "ImgFilterin", ImgGeqN, ImgGeqS, &FrmMain::ImgFilterin_Click);
    addTab(kMixTab, "ImgMatrix", ImgMatrixN, ImgMatrixS, &FrmMain::ImgMatrix_Click);
    imgPEQ_ = addTab(kFilterOutTab, "ImgPEQ", ImgPEQN, ImgPEQS, &FrmMain::ImgPEQ_Click);
    addTab(kMasterOutTab, "ImgMasterO", ImgMasterON, ImgMasterOS, &FrmMain::ImgMasterO_Click);
    addTab(kUtilitiesTab, "ImgUtilities", ImgUtilitiesN, ImgUtilitiesS, &FrmMain::ImgUtilities_Click);

    // Ctrl+Tab and Ctrl+Page Down open the next tab, Ctrl+Shift+Tab and
    // Ctrl+Page Up the one before, wherever the focus is in the window.
    const auto keys = [this](std::initializer_list<QKeySequence> sequences, int delta) {
        for (const QKeySequence& k : sequences) {
            auto* shortcut = new QShortcut(k, this);
            connect(shortcut, &QShortcut::activated, this, [this, delta] { stepTab(delta); });
        }
    };
    keys({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
    keys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
          QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         -1);

    // Enter presses a focused button as Space does, here as in a dialog.
    qApp->installEventFilter(new EnterPressesButtons(this));
}

int FrmMain::shownTab() const {
    for (std::size_t t = 0; t < kTabCount; ++t) {
        if (tabs_[t].button->showsPictureOf(*tabs_[t].selected))
            return static_cast<int>(t);
    }
    // No tab lit (an area of the diagram opened the panel): the shown panel's.
    for (std::size_t t = 0; t < kTabCount; ++t) {
        if (tabs_[t].panel && !tabs_[t].panel->isHidden())
            return static_cast<int>(t);
    }
    return 0;
}

void FrmMain::stepTab(int delta) {
    constexpr int n = kTabCount;
    const auto t = static_cast<TabIndex>(((shownTab() + delta) % n + n) % n);
    tabs_[t].button->click();
    // As on a tab row: the focus goes with the tab, so Space or Enter runs it
    // again and Tab leads on into its panel.
    tabs_[t].button->setFocus(Qt::ShortcutFocusReason);
}

void FrmMain::buildPanels(QWidget* content, QGridLayout* grid) {
    picIN_ = new InputFaderPanel(image_, session_, content);
    picOut_ = new OutputFaderPanel(image_, session_, content);
    picMixer_ = new MatrixPanel(image_, session_, content);
    picPEQIn_ = new InputStripPanel(image_, bypass_, session_, content);
    // Without discovery the page stays empty.
    if (options_.discovery) {
        utilities_ = new UtilitiesPanel(*options_.discovery, notifier_, content);
        connect(utilities_, &UtilitiesPanel::scanEnded, this, &FrmMain::RebuildTargetList);
        connect(utilities_, &UtilitiesPanel::unitMoved, this, &FrmMain::RebuildTargetList);
        picUtilities_ = utilities_;
    } else {
        picUtilities_ = new QWidget(content);
        picUtilities_->setObjectName(QStringLiteral("PicUtilities"));
    }
    // Dark as the six other panels, lists and fields included.
    applyDarkPanelLook(picUtilities_);
    for (QWidget* panel : {static_cast<QWidget*>(picIN_), static_cast<QWidget*>(picOut_),
                           static_cast<QWidget*>(picMixer_), static_cast<QWidget*>(picPEQIn_),
                           picUtilities_}) {
        panel->hide();
        grid->addWidget(panel, 0, 0);
    }

    tabs_[kOverviewTab].panel = picConfigure_;
    tabs_[kMasterInTab].panel = picIN_;
    tabs_[kMasterInTab].extraSteps = [this] { picIN_->resetKnobPictures(); };
    tabs_[kFilterInTab].panel = picPEQIn_;
    tabs_[kFilterInTab].extraSteps = [this] { picPEQIn_->ImgGEQNum1_Click(picPEQIn_->CurInput()); };
    tabs_[kMixTab].panel = picMixer_;
    tabs_[kMixTab].extraSteps = [this] { picMixer_->OpenMatrix(); };
    tabs_[kFilterOutTab].panel = picPEQ_;
    tabs_[kFilterOutTab].extraSteps = [this] {
        picPEQ_->ResetOutHighlight();
        picPEQ_->ImgPEQNum_Click(picPEQ_->CurOutput());
    };
    tabs_[kMasterOutTab].panel = picOut_;
    tabs_[kMasterOutTab].extraSteps = [this] { picOut_->resetKnobPictures(); };
    tabs_[kUtilitiesTab].panel = picUtilities_;
    hookWheel();
}

void FrmMain::hookWheel() {
    // In this order: the first visible of them takes every notch.
    wheel_ = new WheelDispatcher(this);
    wheel_->addPanel(picIN_, [this](WheelNotch n) { picIN_->InFaderWheel(n); });
    wheel_->addPanel(picOut_, [this](WheelNotch n) { picOut_->OutFaderWheel(n); });
    wheel_->addPanel(picMixer_, [this](WheelNotch n) { picMixer_->MatrixWheel(n); });
    wheel_->addPanel(picPEQ_, [this](WheelNotch n) { channelPanelWheel(*picPEQ_, n); });
    wheel_->addPanel(picPEQIn_, [this](WheelNotch n) { channelPanelWheel(*picPEQIn_, n); });
}

void FrmMain::connectDiagram() {
    using Area = SignalFlowDiagram::Area;
    connect(picConfigure_->diagram(), &SignalFlowDiagram::areaClicked, this, [this](Area area, int i) {
        switch (area) {
        case Area::InVol: lblInVol_Click(); break;
        case Area::Geq: LblGEQ_Click(i); break;
        case Area::Peq: LblPEQ_Click(i); break;
        case Area::Comp: LblComp_Click(i); break;
        case Area::Matrix: LblMatrix_Click(); break;
        case Area::Lim: LblLim_Click(i); break;
        case Area::Master: lblMaster_Click(); break;
        case Area::OutVol: LblOutVol_Click(); break;
        case Area::InComp: LblInComp_Click(i); break;
        case Area::InGate: LblInGate_Click(i); break;
        case Area::OutFilter: LblOutFilter_Click(i); break;
        case Area::OutGate: LblOutGate_Click(i); break;
        case Area::MasterOut: LblMasterOut_Click(); break;
        }
    });
}

void FrmMain::wireSession() {
    connect(&session_, &LinkSession::socketReported, label6_, [this](LinkSession::SocketReport report, int state) {
        label6_->setText(status::label6Text(report, state));
    });
    connect(&session_, &LinkSession::linkStarted, this, [this] {
        CloseModeFrame();
        imgLink_->setPictureOf(ImgLinkN);
    });
    // The caption, Link button and status line follow the link state, which
    // changes before any box of the link opens.
    connect(&session_, &LinkSession::linkStateChanged, this, &FrmMain::showLinkState);
    connect(&session_, &LinkSession::linkAnswered, this, [this](bool first) {
        if (first)
            notifier_.message(tr("success!"), Notifier::Icon::Information, kTitle);
    });
    connect(&session_, &LinkSession::probeTimedOut, this, [this] {
        notifier_.message(tr("未能联机!进入演示模式"), Notifier::Icon::Information, kTitle);
    });
    connect(&session_, &LinkSession::linkLost, this,
            [this](const QString& detail, bool deviceGone) {
                showAttention(status::linkLost(detail, deviceGone));
            });
    connect(&session_, &LinkSession::storeUnconfirmed, this,
            [this](int m) { showAttention(status::storeUnconfirmed(m)); });
    connect(&session_, &LinkSession::checksumError, this, [this](int received, int computed) {
        notifier_.message(tr("Error：接收校验和为- %1 ,计算校验和- %2")
                              .arg(QString::number(received, 16).toUpper(), QString::number(computed)),
                          Notifier::Icon::Information, kTitle);
    });
    connect(&session_, &LinkSession::imageApplied, this, &FrmMain::applyReceivedImage);
    connect(&session_, &LinkSession::imageReceived, this, [this] {
        if (ab_->quietBox())
            return;
        notifier_.message(tr("接收正确数据!"), Notifier::Icon::Information, kTitle);
    });
}

QString FrmMain::unitMac() const {
    return options_.discovery ? LinkIndicator::unitMac(*options_.discovery, session_.target()) : QString();
}

void FrmMain::showAttention(const QString& text) {
    // One message at a time on the status line: while something needs the
    // user's attention, the connection's own message (Label6) steps aside;
    // it keeps following the socket and comes back when the line is clear.
    lblStatus_->setText(text);
    label6_->setVisible(text.isEmpty());
}

void FrmMain::refreshLinkIndicator() {
    lblLink_->setStatus(LinkIndicator::text(session_.target(), linkState_, unitMac()));
    // Another unit, or the same one now known by its MAC: its own names.
    picConfigure_->refreshMemoryNames();
}

void FrmMain::showLinkState(LinkState state) {
    const LinkState previous = std::exchange(linkState_, state);
    refreshLinkIndicator();
    switch (state) {
    case LinkState::Linked:
        // The settings prepared without the unit are kept before the
        // unit's replace them.
        if (previous != LinkState::Linked)
            offline_->keepIfChanged();
        places_.setLastTarget(session_.target());
        imgLink_->setPictureOf(ImgLinkS);
        setWindowTitle(linkedCaption());
        CloseModeFrame();
        // An unreadable names file is still worth saying.
        showAttention(options_.memoryNames ? options_.memoryNames->loadProblem() : QString());
        break;
    case LinkState::Demo: setWindowTitle(demoCaption()); break;
    case LinkState::Lost:
        imgLink_->setPictureOf(ImgLinkN);
        setWindowTitle(demoCaption());
        // What the unit ran is the ground of the work done from now on.
        offline_->cancel();
        offline_->startOffline();
        break;
    default: break;
    }
    menuSendOffline_->setEnabled(state == LinkState::Linked && offline_->count() > 0);
}

void FrmMain::applyReceivedImage() {
    // An A/B switch takes the image where the user is: the panel shown
    // stays.
    const bool quiet = ab_->takeImage();
    std::optional<std::size_t> shown;
    for (std::size_t t = 0; quiet && t < kTabCount; ++t)
        if (!tabs_[t].panel->isHidden())
            shown = t;
    if (!quiet) {
        ResetButtonImages();
        CloseModeFrame();
        HideAllPanels();
        ResetTabImages();
        imgOver_->setPictureOf(ImgOverS);
        picConfigure_->setVisible(true);
    }
    offline_->cancel();
    RefreshAllEditors(true);
    // The panel shows what the unit runs: later offline work is measured
    // from it.
    offline_->startOffline();
    showOfflineDifferences();
    if (shown)
        openTab(static_cast<TabIndex>(*shown));
}

void FrmMain::buildOfflinePush() {
    offline_ = new OfflineSettings(image_,
                                   {&picPEQIn_->paramEdit(), &picPEQ_->paramEdit(), &picIN_->paramEdit(),
                                    &picOut_->paramEdit(), &picMixer_->paramEdit()},
                                   picConfigure_);
    pushBar_ = new QWidget(this);
    pushBar_->setObjectName(QStringLiteral("PushBar"));
    auto* row = new QHBoxLayout(pushBar_);
    row->setContentsMargins(0, 0, 0, 0);
    pushProgress_ = new QProgressBar(pushBar_);
    pushProgress_->setObjectName(QStringLiteral("PushProgress"));
    pushProgress_->setAccessibleName(tr("Sending the offline settings"));
    pushProgress_->setFormat(tr("%v of %m sent"));
    row->addWidget(pushProgress_);
    pushCancel_ = new QPushButton(tr("Cancel"), pushBar_);
    pushCancel_->setObjectName(QStringLiteral("PushCancel"));
    pushCancel_->setToolTip(tr("Stop sending; what was sent stays, and one Undo takes it back"));
    connect(pushCancel_, &QPushButton::clicked, offline_, &OfflineSettings::cancel);
    row->addWidget(pushCancel_);
    statusBar()->addPermanentWidget(pushBar_);
    pushBar_->hide();
    connect(offline_, &OfflineSettings::progress, this, [this](int done, int total) {
        pushProgress_->setMaximum(std::max(total, 1));
        pushProgress_->setValue(done);
    });
    connect(offline_, &OfflineSettings::finished, this, [this](bool cancelled) {
        pushBar_->hide();
        if (cancelled)
            showAttention(tr("Sending stopped after %1 of %2 values; one Undo takes them back.")
                              .arg(offline_->done())
                              .arg(offline_->total()));
        else
            showOfflineDifferences();
    });
}

void FrmMain::showOfflineDifferences() {
    const int n = offline_->count();
    menuSendOffline_->setEnabled(linkState_ == LinkState::Linked && n > 0);
    if (!offline_->hasOffline() || linkState_ != LinkState::Linked)
        return;
    if (n > 0)
        showAttention(tr("%n value(s) of the offline settings differ from the unit's: menu, "
                         "\"Send offline settings to the unit…\"",
                         nullptr, n));
    else
        showAttention(tr("The unit runs the offline settings."));
}

void FrmMain::menuSendOffline_Click() {
    if (offline_->running())
        return;
    const int n = offline_->count();
    if (!session_.Online() || n == 0) {
        showOfflineDifferences();
        return;
    }
    QString text = tr("Send %n value(s) of the offline settings to the unit? It takes about %1 s "
                      "(one value every %2 ms).",
                      nullptr, n)
                       .arg(QLocale().toString(OfflineSettings::durationMs(n) / 1000.0, 'f', 1))
                       .arg(OfflineSettings::kIntervalMs);
    const QStringList notSent = offline_->notSent();
    if (!notSent.isEmpty())
        text += QStringLiteral("\n\n") + tr("Not sent, as no command sets them: %1.").arg(notSent.join(QStringLiteral(", ")));
    if (!notifier_.question(text, kTitle))
        return;
    pushProgress_->setMaximum(n);
    pushProgress_->setValue(0);
    pushBar_->show();
    offline_->send();
}

void FrmMain::Combo1_Click() {
    const QString text = combo1_->currentText();
    // A device another program has is not opened.
    if (linkLock_ && linkLock_->heldElsewhere(text)) {
        showAttention(linkLock_->refusal());
        return;
    }
    const LinkSession::Selection selection = session_.selectTarget(text);
    if (selection == LinkSession::Selection::Refused) {
        // Digits and full stops that are no address: nothing goes to a
        // name resolver.
        showAttention(status::targetRefused(text));
        return;
    }
    if (selection == LinkSession::Selection::SerialFailed) {
        // The box keeps its text; the status line says what the user can do.
        if (serialAccessDenied(text))
            showAttention(serialPermissionHint(text));
        notifier_.message(tr("Error Selection Comport"));
        combo1_->setEditText(QStringLiteral("NONE"));
    }
    refreshLinkIndicator();
}

void FrmMain::ImgLink_Click() {
    CloseModeFrame();
    imgLink_->setPictureOf(ImgLinkN);
    // A unit another program has is neither opened nor probed.
    if (linkLock_ && !linkLock_->take(combo1_->currentText())) {
        showAttention(linkLock_->refusal());
        return;
    }
    // A typed entry becomes the target when the user links to it.
    if (combo1_->currentText() != session_.target())
        Combo1_Click();
    session_.link();
}

void FrmMain::FrmMain_Load() {
    session_.enterDemoMode();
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

    if (utilities_) {
        // The adapter list costs no traffic; the start-up scan is made only
        // on a computer with a serial port, as the unit's program does.
        utilities_->ListAdapters();
        if (!options_.ports.isEmpty())
            utilities_->ImgScan_Click();
    }

    // The target named on the command line, else the last one linked to
    // while it is still there (a serial port that went away is not tried).
    QString target = options_.target;
    if (target.isEmpty()) {
        const QString last = places_.lastTarget();
        if (options_.ports.contains(last) || LinkTarget::isNetwork(last))
            target = last;
    }
    if (!target.isEmpty()) {
        // Linked at start-up to that target.
        combo1_->addItem(QStringLiteral("NONE"));
        combo1_->setEditText(target);
        if (combo1_->findText(target) < 0)
            combo1_->insertItem(combo1_->count() - 1, target);
        combo1_->setCurrentIndex(combo1_->findText(target));
        Combo1_Click();
        if (session_.target() == target)
            ImgLink_Click();
        return;
    }

    if (combo1_->count() == 0) {
        // No serial port: no transport and no link attempt; demo mode until
        // the user makes a link.
        combo1_->setEditText(QStringLiteral("NONE"));
        combo1_->addItem(QStringLiteral("NONE"));
        session_.useNoPath();
        return;
    }
    // The first port is selected and probed at once; any failure leaves
    // the program in demonstration mode.
    combo1_->setCurrentIndex(0);
    Combo1_Click();
    combo1_->addItem(QStringLiteral("NONE"));
    ImgLink_Click();
    if (linkLock_ && linkLock_->refused())
        return; // demonstration mode until the user links
    session_.useSerialPath();
    session_.assumeOnline();
}

void FrmMain::ResetButtonImages() {
    // Each panel puts back its own pictures; the window its tabs.
    picIN_->resetMuteButtons();
    picOut_->resetMuteButtons();
    picPEQ_->resetPictures();
    picPEQIn_->resetPictures();
    ResetTabImages();
    imgOver_->setPictureOf(ImgOverS);
}

void FrmMain::RefreshAllEditors(bool afterReceive) {
    // A whole image replaced the parameters: no edit before it can be undone.
    if (history_)
        history_->clear();
    HideAllPanels();
    session_.holdSends();
    // The editors refresh here from the image, in the order the unit's
    // panels expect; none of them sends while SendEnabled is false.
    picPEQ_->RefreshOutputStrip(0);
    picPEQIn_->RefreshInputStrip(0);
    picMixer_->RefreshMatrix();
    picPEQIn_->RefreshCompKnobs();
    picPEQ_->RefreshLimiterKnobs();
    RefreshLevelsAndMutes();
    // The session clears every bypass flag after a received image.
    if (afterReceive)
        picPEQIn_->equaliser()->showBypassOf(picPEQIn_->CurInput());
    session_.resumeSends();
    picConfigure_->setVisible(true);
    imgOver_->setPictureOf(ImgOverS);
}

void FrmMain::CloseModeFrame() { picConfigure_->CloseModeFrame(); }

void FrmMain::RefreshLevelsAndMutes() {
    picIN_->refreshLevelsAndMutes();
    picOut_->refreshLevelsAndMutes();
}

void FrmMain::HideAllPanels() {
    for (const Tab& t : tabs_)
        t.panel->setVisible(false);
}

void FrmMain::ResetTabImages() {
    for (const Tab& t : tabs_)
        t.button->setPictureOf(*t.notSelected);
}

void FrmMain::openTab(TabIndex t) {
    CloseModeFrame();
    HideAllPanels();
    ResetTabImages();
    const Tab& tab = tabs_[t];
    tab.button->setPictureOf(*tab.selected);
    tab.panel->setVisible(true);
    if (tab.extraSteps)
        tab.extraSteps();
}

void FrmMain::showPanelOf(QWidget* control) {
    for (std::size_t t = 0; t < kTabCount; ++t) {
        if (tabs_[t].panel->isAncestorOf(control) && tabs_[t].panel->isHidden())
            openTab(static_cast<TabIndex>(t));
    }
}

void FrmMain::ImgOver_Click() { openTab(kOverviewTab); }
void FrmMain::ImgMasterI_Click() { openTab(kMasterInTab); }
void FrmMain::ImgFilterin_Click() { openTab(kFilterInTab); }
void FrmMain::ImgMatrix_Click() { openTab(kMixTab); }
void FrmMain::ImgPEQ_Click() { openTab(kFilterOutTab); }
void FrmMain::ImgMasterO_Click() { openTab(kMasterOutTab); }
void FrmMain::ImgUtilities_Click() { openTab(kUtilitiesTab); }

// The diagram's areas act as their tabs do, on the channel of the block
// they lie over: the PEQ areas over the inputs' equalisers open Filter In,
// the Comp areas over the outputs' equalisers Filter Out.
void FrmMain::lblMaster_Click() { ImgMasterI_Click(); }
void FrmMain::LblOutVol_Click() { ImgMasterO_Click(); }
void FrmMain::LblMatrix_Click() { ImgMatrix_Click(); }
void FrmMain::LblPEQ_Click(int index) { openInputEditorOn(index); }
void FrmMain::LblComp_Click(int index) { openOutputEditorOn(index); }

void FrmMain::openInputEditorOn(int input) {
    ImgFilterin_Click();
    picPEQIn_->ImgGEQNum1_Click(input);
}

void FrmMain::openOutputEditorOn(int output) {
    ImgPEQ_Click();
    picPEQ_->ImgPEQNum_Click(output);
}

// The input levels without the tab's first and last steps: an open mode
// frame stays and the knob pictures keep the last selection.
void FrmMain::lblInVol_Click() {
    HideAllPanels();
    ResetTabImages();
    tabs_[kMasterInTab].button->setPictureOf(ImgMasterIS);
    picIN_->setVisible(true);
}

// The input editor as it was, with no tab shown selected.
void FrmMain::LblGEQ_Click(int) {
    HideAllPanels();
    ResetTabImages();
    picPEQIn_->setVisible(true);
}

// The limiters are edited on the output channel panel: open it there
// rather than leave the content area empty, on the output shown when it
// is one of the pair, else on the first of them.
void FrmMain::LblLim_Click(int index) {
    const int first = 2 * index;
    const int current = picPEQ_->CurOutput();
    openOutputEditorOn(current == first || current == first + 1 ? current : first);
}

void FrmMain::Timer5_Timer() {
    timer5_->stop();
    picNote_->hide();
}

void FrmMain::ImgExit_Click() {
    CloseModeFrame();
    frmmenu_->popup(imgExit_->mapToGlobal(QPoint(0, imgExit_->height())));
}

void FrmMain::menuSaveTotal_Click() { totalPresets_->menuSaveTotal_Click(); }

void FrmMain::menuLoadTotal_Click() { totalPresets_->menuLoadTotal_Click(); }

void FrmMain::buildAbCompare() {
    ab_ = new AbCompare(session_, image_, [this] { return linkState_ == LinkState::Linked && picConfigure_->isEnabled(); },
                        this);
    const auto unit = [this] { return MemoryNames::Unit{unitMac(), session_.target()}; };
    AbDialog::Host host;
    host.memoryNames = [this, unit] {
        return options_.memoryNames ? options_.memoryNames->names(unit()) : MemoryNames::Set{};
    };
    host.channelNames = [this, unit] {
        return options_.memoryNames ? options_.memoryNames->channels(unit()) : MemoryNames::Channels{};
    };
    host.storeInto = [this](int m, const QString& line) { return picConfigure_->storeInto(m, line); };
    abDialog_ = new AbDialog(*ab_, std::move(host), this);
    menuAbCompare_ = frmmenu_->addAction(tr("A/B compare…"), this, [this] {
        abDialog_->refresh();
        abDialog_->show();
        abDialog_->raise();
    });
    menuAbCompare_->setObjectName(QStringLiteral("menuAbCompare"));
    // The switch works from anywhere in the window; the menu shows its key.
    menuAbSwitch_ = frmmenu_->addAction(tr("Switch A/B"), this, [this] { ab_->toggle(); });
    menuAbSwitch_->setObjectName(QStringLiteral("menuAbSwitch"));
    menuAbSwitch_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    menuAbSwitch_->setShortcutContext(Qt::WindowShortcut);
    addAction(menuAbSwitch_);
    connect(ab_, &AbCompare::switchFailed, this,
            [this](int m) { showAttention(tr("Memory %1 did not arrive: A/B stays where it was.").arg(m + 1)); });
}

void FrmMain::buildLanguageMenu() {
    // Each language named in its own words, so whoever cannot read the one
    // shown still finds theirs.
    menuLanguage_ = frmmenu_->addMenu(tr("Language"));
    menuLanguage_->setObjectName(QStringLiteral("menuLanguage"));
    auto* group = new QActionGroup(menuLanguage_);
    const QString running = language::installed();
    const auto add = [&](const QString& code, const QString& name) {
        QAction* a = menuLanguage_->addAction(name, this, [this, code] { menuLanguage_Click(code); });
        a->setObjectName(QStringLiteral("menuLanguage_") + code);
        a->setCheckable(true);
        a->setChecked(code == running);
        group->addAction(a);
    };
    add(language::kChinese, tr("中文"));
    add(language::kEnglish, QStringLiteral("English"));
}

void FrmMain::menuLanguage_Click(const QString& code) {
    places_.setLanguage(code);
    // The window builds its texts once: the language changes at the next
    // start, which the box says in the language shown now.
    if (code == language::installed())
        return;
    notifier_.message(code == language::kEnglish
                          ? tr("The panel will show English texts from its next start.")
                          : tr("The panel will show the unit's own texts (Chinese) from its next start."),
                      Notifier::Icon::Information, kTitle);
}

void FrmMain::MenuExit_Click() {
    // Ends at once: no question, nothing saved.
    if (options_.exit)
        options_.exit();
    else
        QApplication::exit(0);
}

void FrmMain::RebuildTargetList() {
    if (!options_.discovery)
        return;
    // The TCP socket's local address while it is connected, else the
    // computer's address as discovery found it.
    QString computer = session_.connectedLocalAddress();
    if (computer.isEmpty())
        computer = options_.discovery->computerAddress();
    qr::RebuildTargetList(combo1_, options_.ports, *options_.discovery, computer);
    refreshLinkIndicator(); // a scan may have found the unit's MAC
}

} // namespace qr
