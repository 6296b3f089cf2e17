#pragma once

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QTimer;
class QWidget;

namespace qr {

enum class LinkState;
class Discovery;
class LinkSession;
class UtilitiesPanel;
class InputStripPanel;
class Notifier;
class OutputStripPanel;
class OverviewPanel;
class ParameterImage;
class PictureButton;
struct EqBypass;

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
        // Finds units on the network for the Utilities tab; without it the
        // tab cannot scan and nothing is sent over UDP.
        Discovery* discovery = nullptr;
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

    // Event handlers, callable directly by tests.
    void Timer5_Timer();
    void ImgExit_Click();
    void MenuExit_Click();
    void ImgOver_Click();
    void ImgPEQ_Click();
    void ImgFilterin_Click();
    void ImgUtilities_Click();
    // Combo1 after a scan: serial items, units in the computer's subnet, "NONE".
    void RebuildTargetList();
    void Combo1_Click();
    void ImgLink_Click();

    // Controls.
    QTimer* Timer5() const { return timer5_; }
    QComboBox* Combo1() const { return combo1_; }
    QLabel* Text2() const { return text2_; }
    QMenu* frmmenu() const { return frmmenu_; }
    QWidget* PicNote() const { return picNote_; }
    PictureButton* ImgOver() const { return imgOver_; }
    PictureButton* ImgExit() const { return imgExit_; }
    OverviewPanel* PicConfigure() const { return picConfigure_; }
    PictureButton* ImgPEQ() const { return imgPEQ_; }
    OutputStripPanel* PicPEQ() const { return picPEQ_; }
    PictureButton* ImgFilterin() const { return imgFilterin_; }
    InputStripPanel* PicPEQIn() const { return picPEQIn_; }
    PictureButton* ImgUtilities() const { return imgUtilities_; }
    UtilitiesPanel* PicUtilities() const { return picUtilities_; }
    QLabel* Label1() const;
    QLabel* Label6() const { return label6_; }
    // The status line: what happened to the link that the user should know.
    QLabel* LblStatus() const { return lblStatus_; }
    PictureButton* ImgLink() const { return imgLink_; }

    static QString demoCaption();
    static QString linkedCaption();

private:
    void FrmMain_Load();
    void buildUi();
    void wireSession();
    void applyReceivedImage();
    void showLinkState(LinkState state);

    ParameterImage& image_;
    LinkSession& session_;
    Notifier& notifier_;
    Options options_;

    QTimer* timer5_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QLabel* text2_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    PictureButton* imgLink_ = nullptr;
    QMenu* frmmenu_ = nullptr;
    QAction* menuExit_ = nullptr;
    QWidget* picNote_ = nullptr;
    PictureButton* imgOver_ = nullptr;
    PictureButton* imgExit_ = nullptr;
    OverviewPanel* picConfigure_ = nullptr;
    std::unique_ptr<EqBypass> ownBypass_;
    EqBypass& bypass_;
    PictureButton* imgPEQ_ = nullptr;
    OutputStripPanel* picPEQ_ = nullptr;
    PictureButton* imgFilterin_ = nullptr;
    InputStripPanel* picPEQIn_ = nullptr;
    PictureButton* imgUtilities_ = nullptr;
    UtilitiesPanel* picUtilities_ = nullptr;
};

} // namespace qr
