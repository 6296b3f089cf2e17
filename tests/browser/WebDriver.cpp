/*
 * Runs a W3C WebDriver client against a locally started driver process, over HTTP on loopback. The
 * constructor picks a free port, starts the driver with its log in a temporary folder, polls
 * /status until the driver is ready, and opens one session for a headless browser with mobile
 * emulation. Every later call builds its path under that session. command() is the single
 * transport: it sends JSON, waits for the reply while the event loop runs, and turns a transport
 * or protocol error into an undefined value plus a message in error_. The destructor ends the
 * session and then stops the process.
 */
#include "tests/browser/WebDriver.h"

#include "tests/rig/SimProcess.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTcpServer>

namespace qr::test {

namespace {
// The W3C key of a found element.
const QString kElement = QStringLiteral("element-6066-11e4-a52e-4f735466cecf");

// Binds port 0 so the system picks a free port, which is released when probe is destroyed and then
// handed to the driver; if listen fails, serverPort() is 0.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
} // namespace

WebDriver::WebDriver(const QString& chromedriver, const QString& chromium, Viewport viewport) {
    // Either check failing returns with session_ empty, so ok() is false and error() names the
    // missing program.
    if (chromedriver.isEmpty() || !QFileInfo(chromedriver).isExecutable()) {
        error_ = QStringLiteral("chromedriver is missing (Debian's chromium-driver; scripts/deps.sh installs it)");
        return;
    }
    if (chromium.isEmpty() || !QFileInfo(chromium).isExecutable()) {
        error_ = QStringLiteral("chromium is missing (Debian's chromium; scripts/deps.sh installs it)");
        return;
    }
    const quint16 port = freePort();
    // base_ has to be set before the first command(), which prefixes every path with it.
    base_ = QStringLiteral("http://127.0.0.1:%1").arg(port);
    driver_.setProgram(chromedriver);
    // --allowed-ips limits the driver to clients on loopback.
    driver_.setArguments({QStringLiteral("--port=%1").arg(port), QStringLiteral("--allowed-ips=127.0.0.1")});
    // stdout and stderr both go to chromedriver.log in profile_, which lasts as long as the
    // object.
    driver_.setProcessChannelMode(QProcess::MergedChannels);
    driver_.setStandardOutputFile(profile_.filePath(QStringLiteral("chromedriver.log")));
    driver_.start();
    // Waits up to 5 s for the process to start.
    if (!driver_.waitForStarted(5000)) {
        error_ = QStringLiteral("chromedriver did not start: ") + driver_.errorString();
        return;
    }
    // Polls for up to 10 s; each failed poll writes error_ through command(), but only an empty
    // session_ decides ok().
    if (!waitFor([&] { return command("GET", QStringLiteral("/status")).toObject().value("ready").toBool(); },
                 10000)) {
        error_ = QStringLiteral("chromedriver did not get ready");
        return;
    }
    // Only loopback, nothing of the browser's own reaching out.
    const QJsonArray args{QStringLiteral("--headless"),
                          QStringLiteral("--no-sandbox"),
                          QStringLiteral("--disable-gpu"),
                          QStringLiteral("--disable-quic"),
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"),
                          QStringLiteral("--disable-sync"),
                          QStringLiteral("--user-data-dir=") + profile_.filePath(QStringLiteral("profile")),
                          QStringLiteral("--window-size=%1,%2").arg(viewport.width).arg(viewport.height)};
    // Device metrics at pixel ratio 2 with touch enabled present the page as a touch phone of the
    // viewport's CSS size, matching the window-size argument.
    const QJsonObject options{
        {QStringLiteral("binary"), chromium},
        {QStringLiteral("args"), args},
        {QStringLiteral("mobileEmulation"),
         QJsonObject{{QStringLiteral("deviceMetrics"), QJsonObject{{QStringLiteral("width"), viewport.width},
                                                                  {QStringLiteral("height"), viewport.height},
                                                                  {QStringLiteral("pixelRatio"), 2},
                                                                  {QStringLiteral("touch"), true}}}}},
    };
    const QJsonObject caps{{QStringLiteral("capabilities"),
                            QJsonObject{{QStringLiteral("alwaysMatch"),
                                         QJsonObject{{QStringLiteral("browserName"), QStringLiteral("chrome")},
                                                     {QStringLiteral("goog:chromeOptions"), options}}}}}};
    // A failed request returns undefined, so sessionId reads as empty.
    const QJsonValue created = command("POST", QStringLiteral("/session"), caps);
    session_ = created.toObject().value(QStringLiteral("sessionId")).toString();
    // Keeps any more specific message that command() has already set.
    if (session_.isEmpty() && error_.isEmpty())
        error_ = QStringLiteral("no browser session");
}

// Deletes the session while the driver still runs, then stops the driver: terminate and wait up to
// 5 s, and if that fails, kill and wait up to 3 s more.
WebDriver::~WebDriver() {
    if (!session_.isEmpty())
        command("DELETE", QStringLiteral("/session/") + session_);
    if (driver_.state() != QProcess::NotRunning) {
        driver_.terminate();
        if (!driver_.waitForFinished(5000)) {
            driver_.kill();
            driver_.waitForFinished(3000);
        }
    }
}

// GET and DELETE go without a body; every other method sends the body as compact JSON, even an
// empty one.
QJsonValue WebDriver::command(const QByteArray& method, const QString& path, const QJsonObject& body) {
    QNetworkRequest request(QUrl(base_ + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=utf-8"));
    // The 60 s transfer timeout aborts a stalled reply before the 90 s wait below runs out.
    request.setTransferTimeout(60000);
    const QByteArray data = method == "GET" || method == "DELETE" ? QByteArray()
                                                                  : QJsonDocument(body).toJson(QJsonDocument::Compact);
    QNetworkReply* reply = net_.sendCustomRequest(request, method, data);
    // waitFor runs the event loop so the reply can progress; its result is not checked, and what
    // the reply holds afterwards decides success.
    waitFor([reply] { return reply->isFinished(); }, 90000);
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    // An HTTP error status that carries a JSON body still counts as answered, so the protocol's
    // own message is reported rather than the transport's.
    const bool failed = reply->error() != QNetworkReply::NoError && answer.isEmpty();
    // deleteLater keeps reply alive for errorString() below, until the event loop next runs.
    reply->deleteLater();
    const QJsonValue value = answer.value(QStringLiteral("value"));
    // WebDriver reports a failed command as a value object with an error key and a message.
    if (failed || (value.isObject() && value.toObject().contains(QStringLiteral("error")))) {
        error_ = QString::fromUtf8(method) + QLatin1Char(' ') + path + QStringLiteral(": ") +
                 (failed ? reply->errorString() : value.toObject().value(QStringLiteral("message")).toString());
        // Undefined marks failure apart from the null value that succeeding commands such as click
        // return.
        return QJsonValue(QJsonValue::Undefined);
    }
    return value;
}

bool WebDriver::navigate(const QString& url) {
    return !command("POST", QStringLiteral("/session/%1/url").arg(session_), {{QStringLiteral("url"), url}})
                .isUndefined();
}

// Reads the element reference under the W3C key; when nothing matches, the command fails and this
// returns an empty string.
QString WebDriver::find(const QString& css) {
    return command("POST", QStringLiteral("/session/%1/element").arg(session_),
                   {{QStringLiteral("using"), QStringLiteral("css selector")}, {QStringLiteral("value"), css}})
        .toObject()
        .value(kElement)
        .toString();
}

bool WebDriver::click(const QString& element) {
    return !command("POST", QStringLiteral("/session/%1/element/%2/click").arg(session_, element)).isUndefined();
}

// Sends text as keystrokes; WebDriver's private-use characters stand for special keys.
bool WebDriver::type(const QString& element, const QString& text) {
    return !command("POST", QStringLiteral("/session/%1/element/%2/value").arg(session_, element),
                    {{QStringLiteral("text"), text}})
                .isUndefined();
}

// The body runs as a function body, so it must use return to give a value; args become its
// arguments.
QJsonValue WebDriver::script(const QString& body, const QJsonArray& args) {
    return command("POST", QStringLiteral("/session/%1/execute/sync").arg(session_),
                   {{QStringLiteral("script"), body}, {QStringLiteral("args"), args}});
}

bool WebDriver::waitUntil(const QString& body, int ms) {
    // Only boolean true ends the wait; any other value, including the undefined of a failed
    // script, counts as not yet.
    return waitFor([&] { return script(body).toBool(); }, ms);
}

QJsonObject WebDriver::rect(const QString& element) {
    return command("GET", QStringLiteral("/session/%1/element/%2/rect").arg(session_, element)).toObject();
}

// One touch pointer: an instant move to the start, a press, eight 40 ms moves along the straight
// line, then a release, about 320 ms in all. From (100, 50) to (20, 50), the moves land at x 90,
// 80, ..., 20, in viewport coordinates.
bool WebDriver::drag(double fromX, double fromY, double toX, double toY) {
    QJsonArray steps{
        QJsonObject{{"type", "pointerMove"}, {"duration", 0}, {"x", qRound(fromX)}, {"y", qRound(fromY)}},
        QJsonObject{{"type", "pointerDown"}, {"button", 0}},
    };
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i)
        steps.append(QJsonObject{{"type", "pointerMove"},
                                 {"duration", 40},
                                 {"x", qRound(fromX + (toX - fromX) * i / kSteps)},
                                 {"y", qRound(fromY + (toY - fromY) * i / kSteps)}});
    steps.append(QJsonObject{{"type", "pointerUp"}, {"button", 0}});
    const QJsonObject finger{{"type", "pointer"},
                             {"id", "finger"},
                             {"parameters", QJsonObject{{"pointerType", "touch"}}},
                             {"actions", steps}};
    return !command("POST", QStringLiteral("/session/%1/actions").arg(session_),
                    {{QStringLiteral("actions"), QJsonArray{finger}}})
                .isUndefined();
}

// A failed command gives an empty string, so the result is an empty array.
QByteArray WebDriver::screenshot() {
    return QByteArray::fromBase64(
        command("GET", QStringLiteral("/session/%1/screenshot").arg(session_)).toString().toLatin1());
}

} // namespace qr::test
