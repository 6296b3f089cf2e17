#pragma once

#include "core/protocol/BulkFrames.h"
#include "link/LinkProbe.h"
#include "link/LinkSession.h"
#include "ui/app/AbCompareMenu.h"
#include "store/MemoryNames.h"
#include "ui/app/LanguageMenu.h"
#include "ui/app/OfflineBar.h"
#include "ui/app/PanelTabs.h"
#include "ui/app/RemoteMenu.h"
#include "ui/app/StatusLine.h"
#include "ui/app/TargetList.h"
#include "ui/services/RememberedPlaces.h"
#include "ui/widgets/StatusField.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QScrollArea;
class QSettings;
class QTimer;
class QWidget;

namespace qr {

class ChannelNamesMenu;
class EditHistory;
class MessageLog;
class InputFaderPanel;
class FileChooser;
class Discovery;
class LinkLock;
class LinkSession;
class MemoryNames;
class OfflineSettings;
class UtilitiesPanel;
class InputStripPanel;
class MatrixPanel;
class Notifier;
class OutputFaderPanel;
class OutputStripPanel;
class OverviewPanel;
class PacedProgress;
class ParamOwner;
class RemotePage;
class PictureButton;
class WheelDispatcher;
class TotalPresetActions;
class EqImport;

// The serial ports found at start-up, as the target list names them.
using PortTable = QStringList;

// The main window: it builds the tab row, the panels, the status line and
// the menu, and wires them to the owner of the parameters and the link
// session. The panels hold their own logic, the owner the parameters; the
// helpers of the shell (the tabs, the status line, the offline settings,
// the language menu, the start-up link) are classes of their own.
class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        PortTable ports{};
        // What "Exit" does; the process ends by default.
        std::function<void()> exit;
        // A target to select and link at start-up instead of the first port.
        QString target;
        // The file dialogs; the real ones when none is given.
        FileChooser* fileChooser = nullptr;
        // Finds units on the network for the Utilities tab; without it the
        // tab stays empty and nothing is sent over UDP.
        Discovery* discovery = nullptr;
        // Where the last target, the window's place and the dialogs'
        // folders are remembered; nothing is remembered without it.
        QSettings* settings = nullptr;
        // The names the user gives the unit's memories; without it the
        // memories have none.
        MemoryNames* memoryNames = nullptr;
        // Where the units' locks are (UnitLock::defaultFolder() for the
        // user's): the panel holds the linked unit's, and does not link to
        // a unit another program holds. Empty: no locks.
        QString lockFolder{};
    };

    // owner: the parameters this window shows and edits.
    FrmMain(ParamOwner& owner, LinkSession& session, Notifier& notifier, Options options,
            QWidget* parent = nullptr);
    ~FrmMain() override;

    // Whole-window operations.
    void ResetButtonImages();
    // Every editor shows the image, the equalisers' bypass flags included,
    // without a packet.
    void RefreshAllEditors();
    void CloseModeFrame();
    void HideAllPanels();
    void ResetTabImages();
    void RefreshLevelsAndMutes();

    // Event handlers, callable directly by tests.
    void Timer5_Timer();
    void ImgExit_Click();
    void MenuExit_Click();
    void menuSaveTotal_Click();
    void menuLoadTotal_Click();
    // The Language menu: remembers code ("en" or "zh") for the next start.
    void menuLanguage_Click(const QString& code) { languageMenu_->choose(code); }
    void ImgOver_Click();
    void ImgPEQ_Click();
    void ImgMasterI_Click();
    void ImgFilterin_Click();
    void ImgMatrix_Click();
    void ImgMasterO_Click();
    void ImgUtilities_Click();
    // Combo1 after a scan: serial items, units in the computer's subnet, "NONE".
    void RebuildTargetList() { targets_->RebuildTargetList(); }
    // Click areas of the overview's signal flow.
    void lblMaster_Click();
    void LblOutVol_Click();
    void LblMatrix_Click();
    void LblPEQ_Click(int index);
    void LblComp_Click(int index);
    void lblInVol_Click();
    void LblGEQ_Click(int index);
    void LblLim_Click(int index);
    // The areas over the other blocks of a channel: its editor on it.
    void LblInComp_Click(int index) { openInputEditorOn(index); }
    void LblInGate_Click(int index) { openInputEditorOn(index); }
    void LblOutFilter_Click(int index) { openOutputEditorOn(index); }
    void LblOutGate_Click(int index) { openOutputEditorOn(index); }
    void LblMasterOut_Click() { ImgMasterO_Click(); }
    void Combo1_Click() { targets_->Combo1_Click(); }
    void ImgLink_Click() { targets_->ImgLink_Click(); }
    // "Send offline settings to the unit…".
    void menuSendOffline_Click() { offlineBar_->menuSendOffline_Click(); }

    // Controls.
    QTimer* Timer5() const { return timer5_; }
    QComboBox* Combo1() const { return targets_->Combo1(); }
    QLabel* Text2() const { return status_->Text2(); }
    QMenu* frmmenu() const { return frmmenu_; }
    QAction* menuSaveTotal() const { return menuSaveTotal_; }
    QAction* menuLoadTotal() const { return menuLoadTotal_; }
    // Enabled while linked with offline settings that differ from the unit's.
    QAction* menuSendOffline() const { return offlineBar_->menuSendOffline(); }
    OfflineSettings* offlineSettings() const { return offlineBar_->settings(); }
    // The progress and Cancel of a paced run (copy, import, offline push),
    // on the status line while it runs.
    PacedProgress* pacedProgress() const { return pacedProgress_; }
    QMenu* menuLanguage() const { return languageMenu_->menu(); }
    QWidget* PicNote() const { return picNote_; }
    PictureButton* ImgOver() const { return tabs_->button(PanelTabs::kOverview); }
    PictureButton* ImgExit() const { return imgExit_; }
    OverviewPanel* PicConfigure() const { return picConfigure_; }
    PictureButton* ImgPEQ() const { return tabs_->button(PanelTabs::kFilterOut); }
    OutputStripPanel* PicPEQ() const { return picPEQ_; }
    QLabel* Label1() const;
    QLabel* Label6() const { return status_->Label6(); }
    // The status line: what happened to the link that the user should know.
    QLabel* LblStatus() const { return status_->LblStatus(); }
    // The link indicator: target, link state and the unit's MAC.
    StatusField* LblLink() const { return status_->LblLink(); }
    // Every status message and link event of the run (Menu → Message log…).
    MessageLog* messageLog() const { return messageLog_; }
    // Puts text in the attention field (and the log); empty clears it.
    void showAttention(const QString& text);
    QAction* menuMessageLog() const { return menuMessageLog_; }
    PictureButton* ImgLink() const { return targets_->ImgLink(); }
    PictureButton* ImgMasterI() const { return tabs_->button(PanelTabs::kMasterIn); }
    PictureButton* ImgFilterin() const { return tabs_->button(PanelTabs::kFilterIn); }
    PictureButton* ImgMatrix() const { return tabs_->button(PanelTabs::kMix); }
    PictureButton* ImgMasterO() const { return tabs_->button(PanelTabs::kMasterOut); }
    PictureButton* ImgUtilities() const { return tabs_->button(PanelTabs::kUtilities); }
    InputFaderPanel* PicIN() const { return picIN_; }
    OutputFaderPanel* PicOut() const { return picOut_; }
    MatrixPanel* PicMixer() const { return picMixer_; }
    InputStripPanel* PicPEQIn() const { return picPEQIn_; }
    QWidget* PicUtilities() const { return picUtilities_; }
    // The Utilities page's content; null without discovery.
    UtilitiesPanel* utilitiesPanel() const { return utilities_; }
    WheelDispatcher* wheel() const { return wheel_; }
    EditHistory* history() const;
    EqImport* eqImport() const { return eqImport_; }
    // "Remote page…": the page for a phone or tablet, off until started.
    QAction* menuRemote() const { return remoteMenu_->menuRemote(); }
    RemotePage* remotePage() const { return remoteMenu_->page(); }
    AbCompare* abCompare() const { return abMenu_->compare(); }
    AbDialog* abDialog() const { return abMenu_->dialog(); }
    QAction* menuAbCompare() const { return abMenu_->menuAbCompare(); }
    QAction* menuAbSwitch() const { return abMenu_->menuAbSwitch(); }
    // "Channel names…" and the channel buttons' names.
    ChannelNamesMenu* channelNames() const { return channelNames_; }

    // The window's size with every panel at its natural size (the start).
    QSize naturalSize(bool boundedToScreen = true) const;
    QScrollArea* contentScroll() const { return scroll_; }

    static QString demoCaption();
    static QString linkedCaption();

private:
    void FrmMain_Load();
    void buildUi();
    QHBoxLayout* buildTopRow(QWidget* central);
    QWidget* buildContent(QWidget* central);
    void buildMenu();
    void hookWheel();
    void connectDiagram();
    void wireSession();
    void applyReceivedImage(const DeviceImageBytes& bytes);
    // The store offered after a preset was loaded.
    void showLoadedPreset();
    void showLinkState(LinkState state);
    void refreshLinkIndicator();
    // The unit the memory names belong to: its MAC when a scan found it,
    // and the target.
    QString unitMac() const;
    MemoryNames::Unit unit() const { return {unitMac(), session_.target()}; }
    // The common steps of a tab click, then the tab's own.
    void openTab(PanelTabs::Index t);
    // The Filter In or Filter Out tab, then the channel's own button.
    void openInputEditorOn(int input);
    void openOutputEditorOn(int output);
    // Shows the tab whose panel holds control, when it is not shown.
    void showPanelOf(QWidget* control);

    ParamOwner& owner_;
    LinkSession& session_;
    Notifier& notifier_;
    Options options_;
    RememberedPlaces places_;

    QTimer* timer5_ = nullptr;
    PanelTabs* tabs_ = nullptr;
    QHBoxLayout* tabRow_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    TargetList* targets_ = nullptr;
    StatusLine* status_ = nullptr;
    MessageLog* messageLog_ = nullptr;
    QAction* menuMessageLog_ = nullptr;
    LinkState linkState_{};
    QMenu* frmmenu_ = nullptr;
    QAction* menuExit_ = nullptr;
    QAction* menuSaveTotal_ = nullptr;
    QAction* menuLoadTotal_ = nullptr;
    OfflineBar* offlineBar_ = nullptr;
    PacedProgress* pacedProgress_ = nullptr;
    LanguageMenu* languageMenu_ = nullptr;
    LinkLock* linkLock_ = nullptr; // null without Options::lockFolder
    RemoteMenu* remoteMenu_ = nullptr;
    AbCompareMenu* abMenu_ = nullptr;
    ChannelNamesMenu* channelNames_ = nullptr;
    std::unique_ptr<FileChooser> ownChooser_;
    std::unique_ptr<TotalPresetActions> totalPresets_;
    EqImport* eqImport_ = nullptr;
    QWidget* picNote_ = nullptr;
    PictureButton* imgExit_ = nullptr;
    OverviewPanel* picConfigure_ = nullptr;
    OutputStripPanel* picPEQ_ = nullptr;
    InputFaderPanel* picIN_ = nullptr;
    OutputFaderPanel* picOut_ = nullptr;
    MatrixPanel* picMixer_ = nullptr;
    InputStripPanel* picPEQIn_ = nullptr;
    QWidget* picUtilities_ = nullptr;
    UtilitiesPanel* utilities_ = nullptr;
    WheelDispatcher* wheel_ = nullptr;
};

} // namespace qr
