#pragma once

#include <QObject>

class QTimer;

namespace qr {

// Where the link to a unit stands. The window shows it (caption, Link
// button, status line); the session's flags follow from it.
enum class LinkState {
    Idle,       // no link attempt yet
    Connecting, // the socket is connecting; the probe follows
    Probing,    // the probe is out and Timer1 runs
    Linked,     // the unit answered the probe
    Demo,       // the probe went unanswered or the connection failed: demonstration mode
    Lost,       // the linked transport went away: demonstration mode
};

// The probe's time-out (Timer1) and the link state it leads to.
class LinkProbe : public QObject {
    Q_OBJECT
public:
    explicit LinkProbe(QObject* parent = nullptr);

    LinkState state() const { return state_; }
    QTimer* Timer1() const { return timer1_; }

    void connecting();
    // The probe went out: Timer1 starts.
    void probing();
    // The unit answered: Timer1 stops.
    void answered();
    // Timer1 ran out.
    void timedOut();
    // The transport in use went away. True when that ended a link or a
    // probe (the user is told); an idle or demo link only stays so.
    bool lost();
    // The connection attempt failed: demonstration mode, as after a time-out.
    void failed();

signals:
    void stateChanged(qr::LinkState state);
    // Timer1's tick.
    void timeout();

private:
    void setState(LinkState state);

    QTimer* timer1_;
    LinkState state_ = LinkState::Idle;
};

} // namespace qr
