#pragma once

#include "link/LinkSession.h"
#include "store/MemoryNames.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QFrame;
class QPushButton;

namespace qr {

class Notifier;
class PictureButton;
class SignalFlowDiagram;

// PicConfigure: the signal flow of the unit and the memory modes: Store,
// Recall and Update with the mode frame, the wait panel and the mode label.
class OverviewPanel : public QWidget {
    Q_OBJECT
public:
    // What the panel needs of the window around it.
    struct Host {
        std::function<void(bool)> setWindowEnabled;
        std::function<void()> hideNote; // PicNote hidden, Timer5 stopped
        // The image bytes a store writes into the unit's memory.
        std::function<DeviceImageBytes()> imageToStore;
        // The names the user gives the memories, and the unit they belong
        // to; without them the memories have no names.
        MemoryNames* memoryNames = nullptr;
        std::function<MemoryNames::Unit()> unit;
        // Tells the user what went wrong outside a box (the status line).
        std::function<void(const QString&)> report;
    };

    OverviewPanel(LinkSession& session, Notifier& notifier, Host host, QWidget* parent = nullptr);

    // Handlers.
    void ToggleStore();
    void ToggleRecall();
    void ImgNumber_Click(int k);
    void StoreMemory();
    // Recalls memory k (0..9) as the frame's number button does once the
    // question was answered with OK: the caller asked. False while the
    // window is disabled for a store, recall or update.
    bool recall(int k);
    // Stores the window's settings into memory k (0..9) as the frame's
    // number button does, after the same question with one more line below
    // it; false when the user said no or the window waits.
    bool storeInto(int k, const QString& line);
    void ImgGetData_MouseDown();
    void ImgGetData_MouseUp();
    void CloseModeFrame();
    // The wait panel's Cancel: the wait ends at once as its time-out would,
    // without the failure box.
    void CancelWait_Click();

    bool RecallMode() const { return recallMode_; }

    // Shows the names of the linked unit's memories in the frame and in
    // Label1's tip; called when the unit may have changed.
    void refreshMemoryNames();

    // Controls.
    QLabel* Label1() const { return label1_; }
    PictureButton* ImgDnload() const { return imgDnload_; }
    PictureButton* ImgUpload() const { return imgUpload_; }
    PictureButton* ImgGetData() const { return imgGetData_; }
    PictureButton* ImgNumber(int k) const { return imgNumber_[static_cast<std::size_t>(k)]; }
    QFrame* FrmMode() const { return frmMode_; }
    QFrame* PicDialog() const { return picDialog_; }
    PictureButton* ImgAction() const { return imgAction_; }
    PictureButton* ImgNum() const { return imgNum_; }
    QLabel* LblTimer() const { return lblTimer_; }
    // The name under a number button of the frame.
    QLabel* LblMemoryName(int k) const { return memoryName_[static_cast<std::size_t>(k)]; }
    // Says what LblTimer's numbers are.
    QLabel* LblTimerCaption() const { return lblTimerCaption_; }
    QPushButton* CancelWait() const { return cancelWait_; }
    // The signal flow with the click areas that lead to the panels.
    SignalFlowDiagram* diagram() const { return diagram_; }

    QSize sizeHint() const override { return {900, 440}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows as much of a memory's name as its label's width holds.
    void fitMemoryName(QLabel* label);
    static constexpr const char* kFullName = "fullName";
    void closeFrame();
    void showWait(PictureButton* action, int k);
    void startRecall(int k);
    // Label1 shows the mode the unit confirmed: a store's acknowledgement
    // or a recall's image.
    void showMode(int k);
    // The window is disabled for the wait, all but the wait panel; the
    // keyboard goes back to the action's button when the wait ends, if it
    // was in this panel (on a memory button, hidden by then).
    void disableWindowForWait(PictureButton* action);
    void enableWindowAfterWait();
    void onStoreAcknowledged();
    void onWaitEnded();
    void onWaitTimedOut(LinkSession::WaitAction action);
    // Asks for the name of memory k before a store, offering the old one;
    // false when the user cancels.
    bool askMemoryName(int k);
    bool namesKnown() const;

    LinkSession& session_;
    Notifier& notifier_;
    Host host_;

    bool storeMode_ = false;
    bool recallMode_ = false;
    bool cancelling_ = false;
    int storeSlot_ = 0;
    int storing_ = -1;   // memory of a store waiting for its acknowledgement
    int recalling_ = -1; // memory of a recall waiting for its image
    int shownMode_ = -1; // the memory Label1 names
    // The name given for the store under way, saved when the unit takes it.
    std::optional<MemoryNames::Memory> pendingName_;
    std::array<QLabel*, 10> memoryName_{};

    QLabel* label1_;
    PictureButton* imgDnload_;
    PictureButton* imgUpload_;
    PictureButton* imgGetData_;
    QFrame* frmMode_;
    std::array<PictureButton*, 11> imgNumber_{};
    QFrame* picDialog_;
    PictureButton* imgAction_;
    PictureButton* imgNum_;
    QLabel* lblTimer_;
    QLabel* lblTimerCaption_;
    QPushButton* cancelWait_;
    PictureButton* focusAfterWait_ = nullptr;
    SignalFlowDiagram* diagram_;
};

} // namespace qr
