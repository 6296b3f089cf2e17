/*
 * Switches between two of the unit's memories. A switch records the pending side, starts a
 * single-shot timer and requests that memory's image. takeImage ends the wait when the window
 * reports the image and keeps it as what that side sounds like; the timer's tick instead abandons
 * the wait and reports the memory asked for. heardA_ and heardB_ feed differences only once both
 * exist, and noteStored updates them after a store.
 */
#include "ui/compare/AbCompare.h"

#include "link/LinkSession.h"

#include <QTimer>

namespace qr {

AbCompare::AbCompare(LinkSession& session, const ParameterImage& image, std::function<bool()> canSwitch,
                     QObject* parent)
    : QObject(parent), session_(session), image_(image), canSwitch_(std::move(canSwitch)), timeout_(new QTimer(this)) {
    timeout_->setObjectName(QStringLiteral("AbTimeout"));
    timeout_->setSingleShot(true);
    timeout_->setInterval(kWaitMs);
    connect(timeout_, &QTimer::timeout, this, &AbCompare::Timeout_Tick);
}

void AbCompare::setMemories(int a, int b) {
    // Out-of-range indices or the same pair change nothing and emit no signal, so what was heard
    // is kept.
    if (a < 0 || a >= kMemories || b < 0 || b >= kMemories || (a == a_ && b == b_))
        return;
    a_ = a;
    b_ = b;
    live_ = Side::None;
    switched_ = false;
    heardA_.reset();
    heardB_.reset();
    emit changed();
}

int AbCompare::memory(Side side) const { return side == Side::A ? a_ : side == Side::B ? b_ : -1; }

bool AbCompare::switchTo(Side side) {
    // A second switch during a wait is refused, as is any switch canSwitch rejects, and nothing is
    // sent then; an empty canSwitch allows every switch.
    if (side == Side::None || pending() || (canSwitch_ && !canSwitch_()))
        return false;
    pending_ = side;
    switched_ = true;
    timeout_->start();
    // One request: the unit loads the memory and sends it.
    session_.RequestImage(memory(side));
    emit changed();
    return true;
}

// From None or from B the toggle goes to A.
bool AbCompare::toggle() { return switchTo(live_ == Side::A ? Side::B : Side::A); }

bool AbCompare::takeImage() {
    if (!pending())
        return false;
    timeout_->stop();
    live_ = std::exchange(pending_, Side::None);
    (live_ == Side::A ? heardA_ : heardB_) = image_;
    quietBox_ = true;
    emit changed();
    return true;
}

bool AbCompare::quietBox() { return std::exchange(quietBox_, false); }

void AbCompare::noteStored(int memory) {
    // What the unit keeps now; heard as it will be recalled.
    if (memory == a_)
        heardA_ = image_;
    if (memory == b_)
        heardB_ = image_;
    if (memory == a_ || memory == b_)
        emit changed();
}

std::optional<std::vector<std::string>> AbCompare::differences(const ChannelNameList& names) const {
    if (!heardA_ || !heardB_)
        return std::nullopt;
    return presetDifferences(*heardA_, *heardB_, comparedKeys(true), names);
}

void AbCompare::Timeout_Tick() {
    if (!pending())
        return;
    timeout_->stop();
    const int m = memory(std::exchange(pending_, Side::None));
    emit changed();
    emit switchFailed(m);
}

} // namespace qr
