#pragma once

#include "ui/services/RememberedPlaces.h"
#include "ui/widgets/StatusField.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSettings;
class QAction;
class QTimer;
class QWidget;

namespace qr {

enum class LinkState;
class EditHistory;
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
class RemotePage;
class AbCompare;
class AbDialog;
class ParameterImage;
class PictureButton;
class WheelDispatcher;
class TotalPresetActions;
class EqImport;
struct EqBypass;
struct PictureHolder;

// The serial ports found at start-up, as the target list names them.
using PortTable = QStringList;

// The main window: shell, tab row, caption, menu and the whole-window
// operations. Panels hold their own logic; this class wires them together.
class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        PortTable ports{};
        // What "Exit" does; the process ends by default.
        std::function<void()> exit;
        // A target to select and link at start-up instead of the first port.
        QString target;
        // The equaliser bypass flags the application shares with the
        // session; without them the window uses the session's (its own
        // only when the session has none).
        EqBypass* bypass = nullptr;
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

    FrmMain(ParameterImage& image, LinkSession& session, Notifier& notifier, Options options,
            QWidget* parent = nullptr);
    ~FrmMain() override;

    // Whole-window operations.
    void ResetButtonImages();
    void RefreshAllEditors(bool afterReceive);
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
    void menuLanguage_Click(const QString& code);
    void ImgOver_Click();
    void ImgPEQ_Click();
    void ImgMasterI_Click();
    void ImgFilterin_Click();
    void ImgMatrix_Click();
    void ImgMasterO_Click();
    void ImgUtilities_Click();
    // Combo1 after a scan: serial items, units in the computer's subnet, "NONE".
    void RebuildTargetList();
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
    void Combo1_Click();
    void ImgLink_Click();

    // Controls.
    QTimer* Timer5() const { return timer5_; }
    QComboBox* Combo1() const { return combo1_; }
    QLabel* Text2() const { return text2_; }
    QMenu* frmmenu() const { return frmmenu_; }
    QAction* menuSaveTotal() const { return menuSaveTotal_; }
    QAction* menuLoadTotal() const { return menuLoadTotal_; }
    // "Send offline settings to the unit…": enabled while linked with
    // offline settings that differ from the unit's.
    QAction* menuSendOffline() const { return menuSendOffline_; }
    void menuSendOffline_Click();
    OfflineSettings* offlineSettings() const { return offline_; }
    // The push's progress and its Cancel, on the status line while it runs.
    QWidget* PushBar() const { return pushBar_; }
    QProgressBar* PushProgress() const { return pushProgress_; }
    QPushButton* PushCancel() const { return pushCancel_; }
    QMenu* menuLanguage() const { return menuLanguage_; }
    QWidget* PicNote() const { return picNote_; }
    PictureButton* ImgOver() const { return imgOver_; }
    PictureButton* ImgExit() const { return imgExit_; }
    OverviewPanel* PicConfigure() const { return picConfigure_; }
    PictureButton* ImgPEQ() const { return imgPEQ_; }
    OutputStripPanel* PicPEQ() const { return picPEQ_; }
    QLabel* Label1() const;
    QLabel* Label6() const { return label6_; }
    // The status line: what happened to the link that the user should know.
    QLabel* LblStatus() const { return lblStatus_; }
    // The link indicator: target, link state and the unit's MAC.
    QLabel* LblLink() const { return lblLink_; }
    PictureButton* ImgLink() const { return imgLink_; }
    PictureButton* ImgMasterI() const { return tabs_[kMasterInTab].button; }
    PictureButton* ImgFilterin() const { return tabs_[kFilterInTab].button; }
    PictureButton* ImgMatrix() const { return tabs_[kMixTab].button; }
    PictureButton* ImgMasterO() const { return tabs_[kMasterOutTab].button; }
    PictureButton* ImgUtilities() const { return tabs_[kUtilitiesTab].button; }
    InputFaderPanel* PicIN() const { return picIN_; }
    OutputFaderPanel* PicOut() const { return picOut_; }
    MatrixPanel* PicMixer() const { return picMixer_; }
    InputStripPanel* PicPEQIn() const { return picPEQIn_; }
    QWidget* PicUtilities() const { return picUtilities_; }
    // The Utilities page's content; null without discovery.
    UtilitiesPanel* utilitiesPanel() const { return utilities_; }
    WheelDispatcher* wheel() const { return wheel_; }
    EditHistory* history() const { return history_; }
    EqImport* eqImport() const { return eqImport_; }
    // "Remote page…": the page for a phone or tablet, off until started.
    QAction* menuRemote() const { return menuRemote_; }
    RemotePage* remotePage() const { return remote_; }
    AbCompare* abCompare() const { return ab_; }
    AbDialog* abDialog() const { return abDialog_; }
    QAction* menuAbCompare() const { return menuAbCompare_; }
    QAction* menuAbSwitch() const { return menuAbSwitch_; }

    // The window's size with every panel at its natural size (the start).
    QSize naturalSize(bool boundedToScreen = true) const;
    QScrollArea* contentScroll() const { return scroll_; }

    static QString demoCaption();
    static QString linkedCaption();

private:
    void FrmMain_Load();
    void buildUi();
    void buildLanguageMenu();
    void buildAbCompare();
    void showAttention(const QString& text);
    void wireSession();
    void applyReceivedImage();
    void showLinkState(LinkState state);
    void refreshLinkIndicator();
    void buildOfflinePush();
    // The status line and the menu item after the unit's settings or the
    // offline ones changed.
    void showOfflineDifferences();
    // The unit the memory names belong to: its MAC when a scan found it,
    // and the target.
    QString unitMac() const;

    // A tab, the panel it shows and what it does once the panel is shown.
    struct Tab {
        PictureButton* button = nullptr;
        const PictureHolder* notSelected = nullptr;
        const PictureHolder* selected = nullptr;
        QWidget* panel = nullptr;
        std::function<void()> extraSteps;
    };
    enum TabIndex : std::size_t {
        kOverviewTab,
        kMasterInTab,
        kFilterInTab,
        kMixTab,
        kFilterOutTab,
        kMasterOutTab,
        kUtilitiesTab,
        kTabCount
    };
    void buildTabs(QWidget* parent, QHBoxLayout* row);
    // The tab shown selected, else the one whose panel is shown.
    int shownTab() const;
    // Opens the tab delta places on, round the row, as its click does.
    void stepTab(int delta);
    void buildPanels(QWidget* content, QGridLayout* grid);
    // The common steps of a tab click, then the tab's own.
    void openTab(TabIndex t);
    void connectDiagram();
    void hookWheel();
    // The Filter In or Filter Out tab, then the channel's own button.
    void openInputEditorOn(int input);
    void openOutputEditorOn(int output);
    // Shows the tab whose panel holds control, when it is not shown.
    void showPanelOf(QWidget* control);

    ParameterImage& image_;
    LinkSession& session_;
    Notifier& notifier_;
    Options options_;
    RememberedPlaces places_;

    QTimer* timer5_ = nullptr;
    QHBoxLayout* tabRow_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QLabel* text2_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    StatusField* lblLink_ = nullptr;
    LinkState linkState_{};
    PictureButton* imgLink_ = nullptr;
    QMenu* frmmenu_ = nullptr;
    QAction* menuExit_ = nullptr;
    EditHistory* history_ = nullptr;
    QAction* menuSaveTotal_ = nullptr;
    QAction* menuLoadTotal_ = nullptr;
    QAction* menuSendOffline_ = nullptr;
    OfflineSettings* offline_ = nullptr;
    LinkLock* linkLock_ = nullptr; // null without Options::lockFolder
    QWidget* pushBar_ = nullptr;
    QProgressBar* pushProgress_ = nullptr;
    QPushButton* pushCancel_ = nullptr;
    QMenu* menuLanguage_ = nullptr;
    QAction* menuRemote_ = nullptr;
    RemotePage* remote_ = nullptr;
    AbCompare* ab_ = nullptr;
    AbDialog* abDialog_ = nullptr;
    QAction* menuAbCompare_ = nullptr;
    QAction* menuAbSwitch_ = nullptr;
    std::unique_ptr<FileChooser> ownChooser_;
    std::unique_ptr<TotalPresetActions> totalPresets_;
    EqImport* eqImport_ = nullptr;
    QWidget* picNote_ = nullptr;
    PictureButton* imgOver_ = nullptr;
    PictureButton* imgExit_ = nullptr;
    OverviewPanel* picConfigure_ = nullptr;
    std::unique_ptr<EqBypass> ownBypass_;
    EqBypass& bypass_;
    PictureButton* imgPEQ_ = nullptr;
    OutputStripPanel* picPEQ_ = nullptr;
    InputFaderPanel* picIN_ = nullptr;
    OutputFaderPanel* picOut_ = nullptr;
    MatrixPanel* picMixer_ = nullptr;
    InputStripPanel* picPEQIn_ = nullptr;
    QWidget* picUtilities_ = nullptr;
    UtilitiesPanel* utilities_ = nullptr;
    std::array<Tab, kTabCount> tabs_{};
    WheelDispatcher* wheel_ = nullptr;
};

} // namespace qr
