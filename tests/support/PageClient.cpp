/*
 * PageClient connects to the panel over a WebSocket and parses each text message into a JSON
 * object kept in arrival order. waitFor polls that list from a start index, so a test calls
 * count() before sending and passes the result to catch only the replies. message() builds the
 * matchers, and set() builds "set" requests.
 */
#include "tests/support/PageClient.h"

#include "tests/rig/SimProcess.h"

#include <QJsonDocument>
#include <QUrl>

namespace qr::test {

PageClient::PageClient(const QString& origin) : socket_(origin) {
    connect(&socket_, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        // Text that is not a JSON object is still stored, as an empty object, so indices stay in
        // step with arrival.
        messages_.append(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    connect(&socket_, &QWebSocket::disconnected, this, [this] { closed_ = true; });
}

bool PageClient::open(const QString& url, int ms) {
    // closed_ is cleared so that a disconnect from an earlier session does not end this wait at
    // once.
    closed_ = false;
    socket_.open(QUrl(url));
    // The wait stops on either outcome, and only a connected socket counts as success.
    return qr::test::waitFor([this] { return connected() || closed_; }, ms) && connected();
}

void PageClient::send(const QJsonObject& message) {
    send(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

QJsonObject PageClient::waitFor(const Match& match, int from, int ms) {
    QJsonObject found;
    qr::test::waitFor(
        [&] {
            // Each poll rescans from from, so the earliest match is returned even if later
            // messages also match.
            for (qsizetype i = from; i < messages_.size(); ++i) {
                if (match(messages_[i])) {
                    found = messages_[i];
                    return true;
                }
            }
            return false;
        },
        ms);
    return found;
}

QJsonObject PageClient::waitForType(const QString& type, int from, int ms) { return waitFor(message(type), from, ms); }

bool PageClient::pair(const QString& code) {
    // Messages that arrived before the pair request cannot satisfy the wait for "state".
    const int from = count();
    send(QJsonObject{{QStringLiteral("type"), QStringLiteral("pair")}, {QStringLiteral("code"), code}});
    return !waitForType(QStringLiteral("state"), from).isEmpty();
}

bool PageClient::waitClosed(int ms) {
    return qr::test::waitFor([this] { return closed_; }, ms);
}

PageClient::Match message(const QString& type, const QJsonObject& fields) {
    return [type, fields](const QJsonObject& m) {
        if (m.value(QStringLiteral("type")).toString() != type)
            return false;
        // A field counts only if its value in the message is exactly equal, and a missing key
        // never equals a given value.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (m.value(it.key()) != it.value())
                return false;
        return true;
    };
}

QJsonObject set(const char* param, int channel, int value, int band) {
    QJsonObject m{{QStringLiteral("type"), QStringLiteral("set")},
                  {QStringLiteral("param"), QString::fromLatin1(param)},
                  {QStringLiteral("value"), value}};
    // Channel and band of 0 are left out of the message entirely rather than sent as 0.
    if (channel)
        m.insert(QStringLiteral("channel"), channel);
    if (band)
        m.insert(QStringLiteral("band"), band);
    return m;
}

} // namespace qr::test
