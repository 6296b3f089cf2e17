#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace qr::test {

// Headless Chromium driven through chromedriver's W3C WebDriver HTTP
// interface on loopback. Every call waits for its answer while the event
// loop runs, so a panel in the same process keeps serving the page.
class WebDriver {
public:
    struct Viewport {
        int width = 390;
        int height = 844;
    };

    // Starts chromedriver and a browser session; error() says why not.
    WebDriver(const QString& chromedriver, const QString& chromium, Viewport viewport);
    ~WebDriver();
    WebDriver(const WebDriver&) = delete;
    WebDriver& operator=(const WebDriver&) = delete;

    bool ok() const { return !session_.isEmpty(); }
    const QString& error() const { return error_; }

    bool navigate(const QString& url);
    // The element's WebDriver id, or empty.
    QString find(const QString& css);
    bool click(const QString& element);
    bool type(const QString& element, const QString& text);
    // Runs a script's body with arguments; its return value.
    QJsonValue script(const QString& body, const QJsonArray& args = {});
    // Waits until the script returns true.
    bool waitUntil(const QString& body, int ms = 10000);
    // x, y, width, height of the element in CSS pixels.
    QJsonObject rect(const QString& element);
    // A touch: press at one point, move to another in steps, release.
    bool drag(double fromX, double fromY, double toX, double toY);
    QByteArray screenshot();

    // One WebDriver command: its "value"; undefined when it failed (error()
    // says why).
    QJsonValue command(const QByteArray& method, const QString& path, const QJsonObject& body = {});

private:
    QNetworkAccessManager net_;
    QProcess driver_;
    QTemporaryDir profile_;
    QString base_;
    QString session_;
    QString error_;
};

} // namespace qr::test
