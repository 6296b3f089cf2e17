#pragma once

#include <QString>

#include <string_view>
#include <vector>

namespace qr {

// The pairing code of one run of the remote page and the limits on
// guessing it: a page that gives a wrong code three times is sent away,
// and after ten wrong codes from any pages no code is taken for a minute,
// so a guest on the network needs weeks to find one of the million codes
// (and a new run has a new code). Times are the server's milliseconds.
class PairingGate {
public:
    struct Limits {
        int triesPerPage = 3;
        int triesBeforePause = 10;
        qint64 pauseMs = 60000;
    };

    enum class Verdict {
        Paired,    // the right code
        Wrong,     // a wrong code; the page may try again
        PageSpent, // a wrong code, and the page has no tries left
        Paused,    // too many wrong codes lately: none is taken now
    };

    explicit PairingGate(QString code, Limits limits);
    PairingGate(QString code) : PairingGate(std::move(code), Limits{}) {}

    // Six digits from the system's cryptographic source.
    static QString newCode();

    const QString& code() const { return code_; }
    const Limits& limits() const { return limits_; }

    // pageTries: the wrong codes this page has given so far; counted up here.
    Verdict attempt(std::string_view given, int* pageTries, qint64 nowMs);
    bool paused(qint64 nowMs) const { return nowMs < pausedUntil_; }
    int triesLeft(int pageTries) const { return limits_.triesPerPage - pageTries; }

private:
    QString code_;
    Limits limits_;
    int wrong_ = 0; // since the last pause
    qint64 pausedUntil_ = -1;
};

// At most a number of messages a second from one page: a message is taken
// when fewer than that were taken in the second before it. A page that
// sends more than three times as many in a second floods the panel.
class RateWindow {
public:
    explicit RateWindow(int perSecond);
    // Counts a message arriving at nowMs; true when it is taken.
    bool admit(qint64 nowMs);
    bool flooding() const { return flooding_; }

private:
    int perSecond_;
    std::vector<qint64> taken_;    // times of taken messages in the last second
    std::vector<qint64> arrivals_; // times of all messages in the last second
    bool flooding_ = false;
};

} // namespace qr
