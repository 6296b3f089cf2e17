/*
 * Checks pairing codes, counting wrong ones both per page and across all pages, and pauses all
 * attempts for a while after too many; RateWindow counts each page's messages over a sliding
 * one-second window.
 */
#include "remote/PairingGate.h"

#include "core/remote/RemoteMessage.h"

#include <QRandomGenerator>

#include <algorithm>

namespace qr {

PairingGate::PairingGate(QString code, Limits limits) : code_(std::move(code)), limits_(limits) {}

QString PairingGate::newCode() {
    // bounded gives 0..999999; padding to kPairingDigits with zeros turns 42 into 000042 when that
    // width is 6.
    const quint32 n = QRandomGenerator::system()->bounded(1000000u);
    return QStringLiteral("%1").arg(n, remote::kPairingDigits, 10, QLatin1Char('0'));
}

PairingGate::Verdict PairingGate::attempt(std::string_view given, int* pageTries, qint64 nowMs) {
    if (paused(nowMs))
        return Verdict::Paused;
    const QByteArray expected = code_.toLatin1();
    if (remote::sameCode(given, std::string_view(expected.constData(), static_cast<std::size_t>(expected.size()))))
        return Verdict::Paired;
    ++*pageTries;
    // With the default limits the tenth wrong code from any pages resets the count and refuses
    // every code for pauseMs.
    if (++wrong_ >= limits_.triesBeforePause) {
        wrong_ = 0;
        pausedUntil_ = nowMs + limits_.pauseMs;
    }
    return *pageTries >= limits_.triesPerPage ? Verdict::PageSpent : Verdict::Wrong;
}

RateWindow::RateWindow(int perSecond) : perSecond_(std::max(perSecond, 1)) {}

bool RateWindow::admit(qint64 nowMs) {
    // An entry a full second old drops out: at nowMs 5000, one at 4000 is removed and one at 4001
    // stays.
    const auto old = [nowMs](qint64 t) { return nowMs - t >= 1000; };
    std::erase_if(taken_, old);
    std::erase_if(arrivals_, old);
    arrivals_.push_back(nowMs);
    // Only whether there are more than three times the limit matters.
    if (static_cast<int>(arrivals_.size()) > 3 * perSecond_ + 1)
        arrivals_.erase(arrivals_.begin());
    flooding_ = static_cast<int>(arrivals_.size()) > 3 * perSecond_;
    if (static_cast<int>(taken_.size()) >= perSecond_)
        return false;
    taken_.push_back(nowMs);
    return true;
}

} // namespace qr
