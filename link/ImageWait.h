#pragma once

#include <QObject>

class QTimer;

namespace qr {

// What a wait for the unit is waiting for.
enum class WaitAction { None, Store, Recall, Update };

// The count-down (Timer3) while a store, recall or update waits for the
// unit, and the one verdict each wait ends with: an image received in time
// ends it at once; otherwise the count-down runs out.
class ImageWait : public QObject {
    Q_OBJECT
public:
    explicit ImageWait(QObject* parent = nullptr);

    QTimer* Timer3() const { return timer3_; }
    int CountDown() const { return countDown_; }
    WaitAction action() const { return action_; }

    void start(WaitAction action, int count);
    void Timer3_Timer();
    // A correct image arrived: the wait ends here and never times out.
    void succeed();

    // A bulk write left for memory m (0..9); sent is false when nothing
    // reached a unit (demonstration mode, no transport).
    void storeWritten(int m, bool sent);
    void storeAcknowledged() { storeAcked_ = true; }

signals:
    void countDownChanged(int count);
    // The wait is over: the window is enabled again.
    void ended();
    // The count-down ran out without the answer it waited for.
    void timedOut(qr::WaitAction action);
    // A store sent to the unit had no acknowledgement by the end of its wait.
    void storeUnconfirmed(int m);

private:
    QTimer* timer3_;
    int countDown_ = 0;
    WaitAction action_ = WaitAction::None;
    int storeSlot_ = -1; // memory of the last store sent, -1 when none
    bool storeAcked_ = false;
};

} // namespace qr
