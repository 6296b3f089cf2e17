/*
 * Turns the bytes a connection has sent so far into an Outcome: wait for more, a full response to
 * send before closing, or a WebSocket hand-over. answer() checks, in this order, the size, the
 * request line, each header, one matching Host, the method and any upgrade, then serves the target
 * from the fixed file table. Every response, errors included, is built by response().
 */
#include "remote/HttpResponder.h"

#include <QFile>
#include <QList>

#include <array>

namespace qr {

namespace {

// Targets match exactly, so "/?x" or "/index.html" finds no entry and gets 404.
constexpr std::array<HttpResponder::File, 3> kFiles{{
    {"/", ":/remote/web/index.html", "text/html; charset=utf-8"},
    {"/remote.css", ":/remote/web/remote.css", "text/css; charset=utf-8"},
    {"/remote.js", ":/remote/web/remote.js", "text/javascript; charset=utf-8"},
}};

QByteArray reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 421: return "Misdirected Request";
    case 431: return "Request Header Fields Too Large";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
    }
}

// Methods and header names may use only these characters; any other character makes the request
// 400.
bool tokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Whether a comma-separated header value holds the token (case ignored).
bool listHas(const QByteArray& value, const QByteArray& token) {
    // For example "keep-alive, Upgrade" splits into "keep-alive" and " Upgrade", and the trimmed
    // second part matches "upgrade".
    for (const QByteArray& part : value.split(','))
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

HttpResponder::HttpResponder(RemoteEndpoint endpoint) : endpoint_(std::move(endpoint)) {}

const HttpResponder::File* HttpResponder::fileFor(const QByteArray& path) {
    for (const File& f : kFiles)
        if (path == f.path)
            return &f;
    return nullptr;
}

QByteArray HttpResponder::securityHeaders() const {
    const QByteArray socket = endpoint_.socketUrl().toLatin1();
    return "Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; "
           "img-src 'self' data:; connect-src " +
           socket +
           "; base-uri 'none'; form-action 'none'; frame-ancestors 'none'\r\n"
           "X-Content-Type-Options: nosniff\r\n"
           "Referrer-Policy: no-referrer\r\n"
           "X-Frame-Options: DENY\r\n"
           "Cross-Origin-Resource-Policy: same-origin\r\n"
           "Cache-Control: no-store\r\n";
}

QByteArray HttpResponder::response(int status, const QByteArray& type, const QByteArray& body, bool withBody,
                                   const QByteArray& extra) const {
    // Content-Length gives the body's size even when withBody is false, so a HEAD answer announces
    // what a GET would send.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    out += "Content-Type: " + type + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += securityHeaders();
    out += extra;
    out += "Connection: close\r\n\r\n";
    if (withBody)
        out += body;
    return out;
}

HttpResponder::Outcome HttpResponder::error(int status, const QByteArray& extra) const {
    const QByteArray body = QByteArray::number(status) + ' ' + reason(status) + '\n';
    return {Verdict::Respond, response(status, "text/plain; charset=utf-8", body, true, extra), status};
}

HttpResponder::Outcome HttpResponder::answer(const QByteArray& received) const {
    const qsizetype end = received.indexOf("\r\n\r\n");
    // Once kMaxHeadBytes arrive with no blank line, any later end of head would already be over
    // the limit, so the answer is 431 at once.
    if (end < 0)
        return received.size() >= kMaxHeadBytes ? error(431) : Outcome{};
    // The head counts with its blank line: end 8188 gives 8192 bytes, the most taken.
    if (end + 4 > kMaxHeadBytes)
        return error(431);

    // Every line with its CR LF; the empty piece after the last is dropped.
    QList<QByteArray> lines = received.left(end + 2).split('\n');
    lines.removeLast();
    if (!lines.front().endsWith('\r'))
        return error(400);
    // Request line: METHOD SP TARGET SP HTTP/1.x
    const QByteArray requestLine = lines.front().chopped(1);
    const QList<QByteArray> parts = requestLine.split(' ');
    // The parts must be separated by single spaces: "GET  / HTTP/1.1" splits into four parts and
    // gets 400.
    if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty())
        return error(400);
    const QByteArray& method = parts[0];
    const QByteArray& target = parts[1];
    if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0")
        return parts[2].startsWith("HTTP/") ? error(505) : error(400);
    for (char c : method)
        if (!tokenChar(c))
            return error(400);

    // lines holds the request line plus one entry per header, so more than kMaxHeaders headers
    // gets 431.
    if (lines.size() - 1 > kMaxHeaders)
        return error(431);
    QByteArray host;
    QByteArray upgrade;
    QByteArray connection;
    int hosts = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (!line.endsWith('\r'))
            return error(400);
        line.chop(1);
        const qsizetype colon = line.indexOf(':');
        // colon <= 0 rejects a line with no colon and also one with an empty name.
        if (colon <= 0)
            return error(400);
        const QByteArray name = line.left(colon);
        for (char c : name)
            if (!tokenChar(c))
                return error(400);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name.compare("Host", Qt::CaseInsensitive) == 0) {
            host = value;
            ++hosts;
        } else if (name.compare("Upgrade", Qt::CaseInsensitive) == 0) {
            upgrade = value;
        } else if (name.compare("Connection", Qt::CaseInsensitive) == 0) {
            connection = value;
        } else if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            // Only the exact text "0" passes; "00" or any other length gets 400, and so does a
            // Transfer-Encoding header, so a body is never read.
            if (value != "0")
                return error(400); // no request here has a body
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            return error(400);
        }
    }
    // A page of another site reaching this address through a name of its
    // own (DNS rebinding) sends another Host: it gets nothing.
    if (hosts != 1)
        return error(400);
    // The single Host must equal hostAndPort() (case ignored) or, on port 80, the address alone;
    // anything else gets 421.
    if (!endpoint_.isHost(QString::fromLatin1(host)))
        return error(421);

    const bool get = method == "GET";
    const bool head = method == "HEAD";
    if (!get && !head)
        return error(405, "Allow: GET, HEAD\r\n");

    // A request with any sign of an upgrade is never served a file. Only a GET of /ws whose
    // headers list both websocket and upgrade goes on, with status 101 and no response bytes.
    if (!upgrade.isEmpty() || listHas(connection, "upgrade")) {
        if (get && target == kSocketPath && listHas(upgrade, "websocket") && listHas(connection, "upgrade"))
            return {Verdict::Upgrade, {}, 101};
        return error(target == kSocketPath ? 400 : 404);
    }
    const File* file = fileFor(target);
    if (!file)
        return error(404);
    QFile f(QString::fromLatin1(file->resource));
    if (!f.open(QIODevice::ReadOnly))
        return error(404);
    // HEAD still reads the file, for its length, but sends no body.
    return {Verdict::Respond, response(200, file->type, f.readAll(), get), 200};
}

} // namespace qr
