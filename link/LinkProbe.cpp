/*
 * Tracks the link state and runs Timer1, a repeating 500 ms timer. probing starts it; an answer, a
 * time-out, a loss or a failure stops it. Each change is emitted as stateChanged, and a tick only
 * emits timeout, leaving the call to timedOut to the owner.
 */
#include "link/LinkProbe.h"

#include <QTimer>

namespace qr {

LinkProbe::LinkProbe(QObject* parent) : QObject(parent), timer1_(new QTimer(this)) {
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(500);
    connect(timer1_, &QTimer::timeout, this, &LinkProbe::timeout);
}

void LinkProbe::setState(LinkState state) {
    // Repeated states are reported too: a second answer links again.
    state_ = state;
    emit stateChanged(state);
}

void LinkProbe::connecting() { setState(LinkState::Connecting); }

void LinkProbe::probing() {
    timer1_->start();
    setState(LinkState::Probing);
}

void LinkProbe::answered() {
    timer1_->stop();
    setState(LinkState::Linked);
}

void LinkProbe::timedOut() {
    timer1_->stop();
    setState(LinkState::Demo);
}

bool LinkProbe::lost() {
    timer1_->stop();
    switch (state_) {
    case LinkState::Connecting:
    case LinkState::Probing:
    case LinkState::Linked: setState(LinkState::Lost); return true;
    // Idle, Demo and Lost stay as they are, with no signal.
    default: return false;
    }
}

void LinkProbe::failed() {
    timer1_->stop();
    setState(LinkState::Demo);
}

} // namespace qr
