/*
 * Counts down a wait for the unit with Timer3, which ticks every 1.2 s. start arms the wait and
 * each tick lowers the count. The tick that finds zero ends the wait with ended and timedOut, plus
 * storeUnconfirmed for an unacknowledged store. succeed ends the wait early with only ended.
 */
#include "link/ImageWait.h"

#include <QTimer>

namespace qr {

ImageWait::ImageWait(QObject* parent) : QObject(parent), timer3_(new QTimer(this)) {
    timer3_->setObjectName(QStringLiteral("Timer3"));
    timer3_->setInterval(1200);
    connect(timer3_, &QTimer::timeout, this, &ImageWait::Timer3_Timer);
}

void ImageWait::start(WaitAction action, int count) {
    action_ = action;
    countDown_ = count;
    // A store keeps the slot that storeWritten recorded; other waits drop it, so no
    // storeUnconfirmed follows them.
    if (action != WaitAction::Store)
        storeSlot_ = -1;
    emit countDownChanged(countDown_);
    timer3_->start();
}

void ImageWait::Timer3_Timer() {
    if (action_ == WaitAction::None) {
        // Ended already: a late tick gives no second verdict.
        timer3_->stop();
        return;
    }
    if (countDown_ > 0) {
        --countDown_;
        emit countDownChanged(countDown_);
        return;
    }
    timer3_->stop();
    const WaitAction action = action_;
    action_ = WaitAction::None;
    const int unconfirmed = action == WaitAction::Store && !storeAcked_ ? storeSlot_ : -1;
    storeSlot_ = -1;
    emit ended();
    emit timedOut(action);
    if (unconfirmed >= 0)
        emit storeUnconfirmed(unconfirmed);
}

void ImageWait::succeed() {
    timer3_->stop();
    action_ = WaitAction::None;
    storeSlot_ = -1;
    emit ended();
}

void ImageWait::storeWritten(int m, bool sent) {
    storeSlot_ = sent ? m : -1;
    storeAcked_ = false;
}

} // namespace qr
