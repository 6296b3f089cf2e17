#include "ui/app/FrmMain.h"

#include "core/model/ParameterImage.h"
#include "link/Discovery.h"
#include "link/LinkSession.h"
#include "store/MemoryNames.h"
#include "ui/app/AbCompareMenu.h"
#include "ui/app/ChannelNamesMenu.h"
#include "ui/app/EnterPressesButtons.h"
#include "ui/app/LanguageMenu.h"
#include "ui/app/LinkIndicator.h"
#include "ui/app/LinkLock.h"
#include "ui/app/LinkMessages.h"
#include "ui/app/OfflineBar.h"
#include "ui/app/StartupLink.h"
#include "ui/app/MessageLog.h"
#include "ui/app/StatusLine.h"
#include "ui/app/StatusTexts.h"
#include "ui/app/TabPictures.h"
#include "ui/app/TargetList.h"
#include "ui/app/TotalPresetActions.h"
#include "ui/app/WheelDispatcher.h"
#include "ui/editing/PacedProgress.h"
#include "ui/editing/ParamOwner.h"
#include "ui/editors/EqImport.h"
#include "ui/editors/InputStripPanel.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/editors/PanelLook.h"
#include "ui/editors/PanelWheel.h"
#include "ui/history/EditHistory.h"
#include "ui/history/UndoActions.h"
#include "ui/panels/InputFaderPanel.h"
#include "ui/panels/MatrixPanel.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/panels/SignalFlowDiagram.h"
#include "ui/panels/UtilitiesPanel.h"
#include "ui/services/FileChooser.h"
#include "ui/services/Notifier.h"
#include "ui/services/Pictures.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/WidgetServices.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace qr {

using namespace pictures;

QString FrmMain::demoCaption() { return tr("QR5530管理软件 V2.1--演示模式"); }

QString FrmMain::linkedCaption() { return tr("QR5530管理软件 V1.0--联机调试"); }

FrmMain::FrmMain(ParamOwner& owner, LinkSession& session, Notifier& notifier, Options options,
                 QWidget* parent)
    : QMainWindow(parent), owner_(owner), session_(session), notifier_(notifier),
      options_(std::move(options)), places_(options_.settings) {
    installWidgetServices();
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
EditHistory* FrmMain::history() const { return &owner_.history(); }

// ---- building -----------------------------------------------------------------

void FrmMain::buildUi() {
    setObjectName(QStringLiteral("FrmMain"));
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);
    outer->addLayout(buildTopRow(central));
    outer->addWidget(buildContent(central), 1);
    setCentralWidget(central);

    messageLog_ = new MessageLog({}, this);
    status_ = new StatusLine(*statusBar(), session_, messageLog_);
    wireSession();
    connectDiagram();
    buildMenu();
    pacedProgress_ = new PacedProgress(owner_.job(), this);
    statusBar()->addPermanentWidget(pacedProgress_);
    // Enter presses a focused button as Space does, here as in a dialog.
    qApp->installEventFilter(new EnterPressesButtons(this));

    timer5_ = new QTimer(this);
    timer5_->setObjectName(QStringLiteral("Timer5"));
    timer5_->setInterval(5000);
    connect(timer5_, &QTimer::timeout, this, &FrmMain::Timer5_Timer);
    resize(naturalSize());
}

QHBoxLayout* FrmMain::buildTopRow(QWidget* central) {
    // The tab row with the target list and the menu button at its right end.
    tabRow_ = new QHBoxLayout;
    tabRow_->setSpacing(4);
    tabs_ = new PanelTabs(*this, central, *tabRow_,
                          {[this] { ImgOver_Click(); }, [this] { ImgMasterI_Click(); },
                           [this] { ImgFilterin_Click(); }, [this] { ImgMatrix_Click(); },
                           [this] { ImgPEQ_Click(); }, [this] { ImgMasterO_Click(); },
                           [this] { ImgUtilities_Click(); }});
    targets_ = new TargetList(session_, notifier_, options_.ports, options_.discovery,
                              {[this](const QString& text) { showAttention(text); }, [this] { CloseModeFrame(); },
                               [this] { refreshLinkIndicator(); }},
                              central, *tabRow_);
    targets_->setLock(linkLock_);

    imgExit_ = new PictureButton(central);
    imgExit_->setObjectName(QStringLiteral("ImgExit"));
    imgExit_->setPictureOf(ImgMenu);
    connect(imgExit_, &PictureButton::clicked, this, &FrmMain::ImgExit_Click);
    tabRow_->addWidget(imgExit_);
    return tabRow_;
}

QWidget* FrmMain::buildContent(QWidget* central) {
    // All content panels share one cell; exactly one is visible at a time.
    auto* content = new QWidget(central);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    OverviewPanel::Host host;
    host.setWindowEnabled = [this](bool on) { setEnabled(on); };
    host.hideNote = [this] { picNote_->hide(); timer5_->stop(); };
    host.imageToStore = [this] { return owner_.imageToWrite(); };
    host.memoryNames = options_.memoryNames;
    host.unit = [this] { return unit(); };
    host.report = [this](const QString& text) { showAttention(text); };
    picConfigure_ = new OverviewPanel(session_, notifier_, std::move(host), content);
    picPEQ_ = new OutputStripPanel(owner_, content);
    picIN_ = new InputFaderPanel(owner_, content);
    picOut_ = new OutputFaderPanel(owner_, content);
    picMixer_ = new MatrixPanel(owner_, content);
    picPEQIn_ = new InputStripPanel(owner_, content);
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
    tabs_->setPanel(PanelTabs::kOverview, picConfigure_);
    tabs_->setPanel(PanelTabs::kMasterIn, picIN_, [this] { picIN_->resetKnobPictures(); });
    tabs_->setPanel(PanelTabs::kFilterIn, picPEQIn_,
                    [this] { picPEQIn_->ImgGEQNum1_Click(picPEQIn_->CurInput()); });
    tabs_->setPanel(PanelTabs::kMix, picMixer_, [this] { picMixer_->OpenMatrix(); });
    tabs_->setPanel(PanelTabs::kFilterOut, picPEQ_, [this] {
        picPEQ_->ResetOutHighlight();
        picPEQ_->ImgPEQNum_Click(picPEQ_->CurOutput());
    });
    tabs_->setPanel(PanelTabs::kMasterOut, picOut_, [this] { picOut_->resetKnobPictures(); });
    tabs_->setPanel(PanelTabs::kUtilities, picUtilities_);
    for (std::size_t t = 0; t < PanelTabs::kCount; ++t) {
        QWidget* panel = tabs_->panel(static_cast<PanelTabs::Index>(t));
        if (t != PanelTabs::kOverview)
            panel->hide();
        grid->addWidget(panel, 0, 0);
    }
    hookWheel();

    picNote_ = new QLabel(tr("Click a mode number to store the loaded settings in the unit."), content);
    picNote_->setObjectName(QStringLiteral("PicNote"));
    picNote_->setStyleSheet(
        QStringLiteral("background:#fff6c8;color:#202020;border:1px solid #b09020;padding:10px;"));
    picNote_->hide();
    grid->addWidget(picNote_, 0, 0, Qt::AlignCenter);
    scroll_ = new QScrollArea(central);
    scroll_->setObjectName(QStringLiteral("ContentScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // No stop of its own for Tab: the panel's controls take the keys, and
    // the area scrolls to the one that gets the focus.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidget(content);
    tabs_->keepFitting(content);
    return scroll_;
}

void FrmMain::buildMenu() {
    frmmenu_ = new QMenu(tr("Menu"), this);
    frmmenu_->setObjectName(QStringLiteral("frmmenu"));
    imgExit_->setPopup(frmmenu_);
    // An item pressed by an assistive tool closes the menu as a click does.
    connect(frmmenu_, &QMenu::triggered, frmmenu_, &QMenu::hide);
    menuSaveTotal_ = frmmenu_->addAction(tr("Save Total"), this, &FrmMain::menuSaveTotal_Click);
    menuSaveTotal_->setObjectName(QStringLiteral("menuSaveTotal"));
    menuLoadTotal_ = frmmenu_->addAction(tr("Load Total"), this, &FrmMain::menuLoadTotal_Click);
    menuLoadTotal_->setObjectName(QStringLiteral("menuLoadTotal"));
    offlineBar_ = new OfflineBar(owner_, session_, notifier_, *frmmenu_, picConfigure_,
                                 [this](const QString& text) { showAttention(text); }, this);
    abMenu_ = new AbCompareMenu(
        session_, owner_, *tabs_, options_.memoryNames, *frmmenu_, this,
        {[this] { return linkState_ == LinkState::Linked && picConfigure_->isEnabled(); },
         [this] { return unit(); },
         [this](int m, const QString& line) { return picConfigure_->storeInto(m, line); },
         [this](PanelTabs::Index t) { openTab(t); }, [this](const QString& text) { showAttention(text); }});
    channelNames_ = new ChannelNamesMenu(options_.memoryNames, [this] { return unit(); }, notifier_, *picPEQIn_,
                                         *picPEQ_, *frmmenu_, [this](const QString& t) { showAttention(t); }, this);
    remoteMenu_ = new RemoteMenu({picIN_, picOut_, picPEQ_, picConfigure_, &owner_, abMenu_->compare()}, session_,
                                 owner_.bypass(), options_.memoryNames, [this] { return unit(); }, *frmmenu_, this);
    if (!options_.fileChooser)
        ownChooser_ = std::make_unique<DialogFileChooser>(this);
    FileChooser& chooser = options_.fileChooser ? *options_.fileChooser : *ownChooser_;
    totalPresets_ = std::make_unique<TotalPresetActions>(
        owner_, notifier_, chooser, [this] { showLoadedPreset(); }, TotalPresetActions::defaultFolders(),
        &places_);
    eqImport_ = new EqImport(*picPEQ_, owner_.image(), notifier_, chooser, this, &places_);
    connect(picPEQ_->importButton(), &QToolButton::clicked, eqImport_, &EqImport::ImportEq_Click);
    languageMenu_ = new LanguageMenu(*frmmenu_, places_, notifier_, this);
    menuMessageLog_ = frmmenu_->addAction(tr("Message log…"), this, [this] { messageLog_->showDialog(this); });
    menuMessageLog_->setObjectName(QStringLiteral("menuMessageLog"));
    menuExit_ = frmmenu_->addAction(tr("Exit"), this, &FrmMain::MenuExit_Click);
    menuExit_->setObjectName(QStringLiteral("MenuExit"));
    new UndoActions(owner_.history(), *this, frmmenu_);
    connect(&owner_.history(), &EditHistory::aboutToReplay, this, &FrmMain::showPanelOf);
}

QSize FrmMain::naturalSize(bool boundedToScreen) const {
    // Every panel at its own natural size, the tab row and the status line
    // around them; no more than the screen holds.
    QSize panels;
    for (std::size_t t = 0; t < PanelTabs::kCount; ++t) {
        const QWidget* panel = tabs_->panel(static_cast<PanelTabs::Index>(t));
        panels = panels.expandedTo(panel->sizeHint().expandedTo(panel->minimumSizeHint()));
    }
    const QMargins m = centralWidget()->layout()->contentsMargins();
    const int spacing = centralWidget()->layout()->spacing();
    QSize size(std::max(panels.width(), tabRow_->sizeHint().width()) + m.left() + m.right(),
               panels.height() + tabRow_->sizeHint().height() + spacing + m.top() + m.bottom() +
                   statusBar()->sizeHint().height());
    if (const QScreen* s = screen(); s && boundedToScreen)
        size = size.boundedTo(s->availableSize());
    return size;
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

// ---- the link -------------------------------------------------------------------

void FrmMain::wireSession() {
    connect(&session_, &LinkSession::linkStarted, this, [this] {
        CloseModeFrame();
        ImgLink()->setPictureOf(ImgLinkN);
    });
    // The caption, Link button and status line follow the link state, which
    // changes before any box of the link opens.
    connect(&session_, &LinkSession::linkStateChanged, this, &FrmMain::showLinkState);
    new LinkMessages(session_, notifier_, [this](const QString& text) { showAttention(text); },
                     [this] { return abMenu_->quietBox(); }, this);
    connect(&session_, &LinkSession::imageArrived, this, &FrmMain::applyReceivedImage);
    // Every whole new image, the unit's or a preset's, is shown the same way.
    connect(&owner_, &ParamOwner::replaced, this, &FrmMain::RefreshAllEditors);
    if (options_.discovery)
        connect(options_.discovery, &Discovery::recordReceived, &owner_,
                [this](const NetRecord& record) { owner_.keepNetRecord(record.bytes); });
}

QString FrmMain::unitMac() const {
    return options_.discovery ? LinkIndicator::unitMac(*options_.discovery, session_.target()) : QString();
}

void FrmMain::showAttention(const QString& text) { status_->showAttention(text); }

void FrmMain::refreshLinkIndicator() {
    LblLink()->setStatus(LinkIndicator::text(session_.target(), linkState_, unitMac()));
    // Another unit, or the same one now known by its MAC: its own names.
    picConfigure_->refreshMemoryNames();
    channelNames_->refresh();
}

void FrmMain::showLinkState(LinkState state) {
    linkState_ = state;
    refreshLinkIndicator();
    switch (state) {
    case LinkState::Linked:
        places_.setLastTarget(session_.target());
        ImgLink()->setPictureOf(ImgLinkS);
        setWindowTitle(linkedCaption());
        CloseModeFrame();
        // An unreadable names file is still worth saying.
        showAttention(options_.memoryNames ? options_.memoryNames->loadProblem() : QString());
        break;
    case LinkState::Demo: setWindowTitle(demoCaption()); break;
    case LinkState::Lost:
        ImgLink()->setPictureOf(ImgLinkN);
        setWindowTitle(demoCaption());
        break;
    default: break;
    }
}

void FrmMain::applyReceivedImage(const DeviceImageBytes& bytes) {
    if (!abMenu_->takesImage()) {
        ResetButtonImages();
        CloseModeFrame();
        HideAllPanels();
        ResetTabImages();
        ImgOver()->setPictureOf(ImgOverS);
        picConfigure_->setVisible(true);
    }
    // In place of the panel's image, every editor showing it with no
    // equaliser bypassed.
    ParameterImage unit = owner_.image();
    unit.setDeviceImage(bytes);
    owner_.replaceAll(unit, session_.waitAction() == LinkSession::WaitAction::Recall ? ParamOwner::Why::Recall
                                                                                        : ParamOwner::Why::Received);
}

// ---- the whole window -------------------------------------------------------------

void FrmMain::FrmMain_Load() {
    session_.enterDemoMode();
    ImgLink()->setPictureOf(ImgLinkN);
    picConfigure_->ImgGetData()->setPictureOf(ImgUpdateOff);
    ResetButtonImages();
    RefreshAllEditors();
    picConfigure_->setVisible(true);
    setWindowTitle(demoCaption());

    Combo1()->clear();
    for (const QString& port : options_.ports)
        Combo1()->addItem(port);
    timer5_->start();

    if (utilities_) {
        // The adapter list costs no traffic; the start-up scan is made only
        // on a computer with a serial port, as the unit's program does.
        utilities_->ListAdapters();
        if (!options_.ports.isEmpty())
            utilities_->ImgScan_Click();
    }
    StartupLink::run(*Combo1(), options_.ports,
                     StartupLink::target(options_.ports, options_.target, places_.lastTarget()), session_,
                     {[this] { Combo1_Click(); }, [this] { ImgLink_Click(); },
                      [this] { return linkLock_ && linkLock_->refused(); }});
}

void FrmMain::ResetButtonImages() {
    // Each panel puts back its own pictures; the window its tabs.
    picIN_->resetMuteButtons();
    picOut_->resetMuteButtons();
    picPEQ_->resetPictures();
    picPEQIn_->resetPictures();
    ResetTabImages();
    ImgOver()->setPictureOf(ImgOverS);
}

void FrmMain::RefreshAllEditors() {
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
    // The bypass switches show the flags, which a new image has cleared.
    picPEQIn_->equaliser()->showBypassOf(picPEQIn_->CurInput());
    picPEQ_->equaliser()->showBypassOf(picPEQ_->CurOutput());
    session_.resumeSends();
    picConfigure_->setVisible(true);
    // The overview is shown: its tab alone is lit.
    ResetTabImages();
    ImgOver()->setPictureOf(ImgOverS);
}

void FrmMain::showLoadedPreset() {
    if (picConfigure_->isHidden())
        ImgOver_Click();
    picConfigure_->ImgNumber(10)->hide();
    picNote_->show();
    picNote_->raise();
    timer5_->start();
    // As one click on the store button: the next mode number stores it.
    picConfigure_->ToggleStore();
}

void FrmMain::CloseModeFrame() { picConfigure_->CloseModeFrame(); }

void FrmMain::RefreshLevelsAndMutes() {
    picIN_->refreshLevelsAndMutes();
    picOut_->refreshLevelsAndMutes();
}

void FrmMain::HideAllPanels() { tabs_->HideAllPanels(); }
void FrmMain::ResetTabImages() { tabs_->ResetTabImages(); }

void FrmMain::openTab(PanelTabs::Index t) {
    tabs_->open(t, [this] { CloseModeFrame(); });
}

void FrmMain::showPanelOf(QWidget* control) {
    tabs_->showPanelOf(control, [this] { CloseModeFrame(); });
}

// ---- tabs and the diagram's areas ---------------------------------------------------

void FrmMain::ImgOver_Click() { openTab(PanelTabs::kOverview); }
void FrmMain::ImgMasterI_Click() { openTab(PanelTabs::kMasterIn); }
void FrmMain::ImgFilterin_Click() { openTab(PanelTabs::kFilterIn); }
void FrmMain::ImgMatrix_Click() { openTab(PanelTabs::kMix); }
void FrmMain::ImgPEQ_Click() { openTab(PanelTabs::kFilterOut); }
void FrmMain::ImgMasterO_Click() { openTab(PanelTabs::kMasterOut); }
void FrmMain::ImgUtilities_Click() { openTab(PanelTabs::kUtilities); }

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
    ImgMasterI()->setPictureOf(ImgMasterIS);
    picIN_->setVisible(true);
}

// The input editor as it was, with no tab shown selected.
void FrmMain::LblGEQ_Click(int) {
    HideAllPanels();
    ResetTabImages();
    picPEQIn_->setVisible(true);
    // Its graph may never have been drawn (the editor not opened yet, or a
    // new image since): draw the input it shows.
    picPEQIn_->drawShownInput();
}

// The limiters are edited on the output channel panel: open it there
// rather than leave the content area empty, on the output shown when it
// is one of the pair, else on the first of them.
void FrmMain::LblLim_Click(int index) {
    const int first = 2 * index;
    const int current = picPEQ_->CurOutput();
    openOutputEditorOn(current == first || current == first + 1 ? current : first);
}

// ---- the menu and the notice ----------------------------------------------------------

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

void FrmMain::MenuExit_Click() {
    // Ends at once: no question, nothing saved.
    if (options_.exit)
        options_.exit();
    else
        QApplication::exit(0);
}

} // namespace qr
