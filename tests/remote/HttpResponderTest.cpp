/*
 * Feeds raw request bytes to HttpResponder and checks the status, verdict and response it gives. A
 * responder bound to one address and port serves GET or HEAD of three fixed paths. For a websocket
 * request on /ws it answers 101 with an Upgrade verdict and no bytes, and it asks for more input
 * until the head ends. It rejects oversized heads, foreign hosts, bodies and other versions with
 * the statuses listed. Each response checked carries a fixed set of security headers and a
 * Content-Length matching its body.
 */
#include "remote/HttpResponder.h"

#include <gtest/gtest.h>

namespace qr {
namespace {

// Requests must name this address and port in Host; any other host or port gets 421.
const RemoteEndpoint kAt{QHostAddress(QStringLiteral("192.168.1.20")), 8530};

HttpResponder::Outcome answer(const QByteArray& request) { return HttpResponder(kAt).answer(request); }

struct Case {
    const char* name;
    QByteArray request;
    int status;
};

TEST(HttpResponder, AnswersOnlyGetOfTheFewPathsForThisHost) {
    const QByteArray host = "Host: 192.168.1.20:8530\r\n";
    // Only /, /remote.css, /remote.js and /ws are served, and only as plain paths: a query, dots,
    // escapes or an absolute URL give 404. A websocket request by POST gets 405.
    const std::vector<Case> cases{
        {"the page", "GET / HTTP/1.1\r\n" + host + "\r\n", 200},
        {"its style", "GET /remote.css HTTP/1.1\r\n" + host + "\r\n", 200},
        {"its script", "GET /remote.js HTTP/1.1\r\n" + host + "\r\n", 200},
        {"HTTP/1.0", "GET / HTTP/1.0\r\n" + host + "\r\n", 200},
        {"head", "HEAD / HTTP/1.1\r\n" + host + "\r\n", 200},
        {"another file", "GET /index.html HTTP/1.1\r\n" + host + "\r\n", 404},
        {"up the tree", "GET /../../etc/passwd HTTP/1.1\r\n" + host + "\r\n", 404},
        {"encoded dots", "GET /%2e%2e/etc/passwd HTTP/1.1\r\n" + host + "\r\n", 404},
        {"a query", "GET /remote.js?x=1 HTTP/1.1\r\n" + host + "\r\n", 404},
        {"absolute form", "GET http://192.168.1.20:8530/ HTTP/1.1\r\n" + host + "\r\n", 404},
        {"post", "POST / HTTP/1.1\r\n" + host + "Content-Length: 0\r\n\r\n", 405},
        {"put", "PUT /remote.js HTTP/1.1\r\n" + host + "\r\n", 405},
        {"a body", "GET / HTTP/1.1\r\n" + host + "Content-Length: 5\r\n\r\nhello", 400},
        {"chunked", "GET / HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n", 400},
        {"no host", "GET / HTTP/1.1\r\n\r\n", 400},
        {"two hosts", "GET / HTTP/1.1\r\n" + host + host + "\r\n", 400},
        {"another host", "GET / HTTP/1.1\r\nHost: evil.example\r\n\r\n", 421},
        {"another port", "GET / HTTP/1.1\r\nHost: 192.168.1.20:80\r\n\r\n", 421},
        {"HTTP/2", "GET / HTTP/2\r\n" + host + "\r\n", 505},
        {"no version", "GET /\r\n" + host + "\r\n", 400},
        {"bare LF", "GET / HTTP/1.1\n" + host + "\n", 431 /* never ends: too long once it is */},
        {"header without colon", "GET / HTTP/1.1\r\n" + host + "oops\r\n\r\n", 400},
        {"socket elsewhere", "GET /other HTTP/1.1\r\n" + host + "Upgrade: websocket\r\nConnection: Upgrade\r\n\r\n", 404},
        {"socket by post", "POST /ws HTTP/1.1\r\n" + host + "Upgrade: websocket\r\nConnection: Upgrade\r\n\r\n", 405},
        {"socket, no upgrade", "GET /ws HTTP/1.1\r\n" + host + "Upgrade: h2c\r\nConnection: Upgrade\r\n\r\n", 400},
        {"socket", "GET /ws HTTP/1.1\r\n" + host + "Upgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n\r\n", 101},
        {"socket for another host", "GET /ws HTTP/1.1\r\nHost: evil.example\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n", 421},
    };
    for (const Case& c : cases) {
        QByteArray request = c.request;
        // The bare-LF head never reaches a CRLF blank line. Padding it with kMaxHeadBytes more
        // bytes pushes it past the limit, so the answer is 431.
        if (c.status == 431)
            request += QByteArray(HttpResponder::kMaxHeadBytes, 'x');
        const HttpResponder::Outcome out = answer(request);
        EXPECT_EQ(out.status, c.status) << c.name;
        if (c.status == 101) {
            EXPECT_EQ(out.verdict, HttpResponder::Verdict::Upgrade) << c.name;
            // An upgrade produces no response bytes; every other outcome starts with an HTTP/1.1
            // status line.
            EXPECT_TRUE(out.response.isEmpty());
        } else {
            EXPECT_EQ(out.verdict, HttpResponder::Verdict::Respond) << c.name;
            EXPECT_TRUE(out.response.startsWith("HTTP/1.1 " + QByteArray::number(c.status) + ' ')) << c.name;
        }
    }
}

TEST(HttpResponder, WaitsForTheWholeHeadButNotForever) {
    // A head with no blank line yet, or no input at all, is not an error: the verdict asks for
    // more.
    EXPECT_EQ(answer("GET / HTTP/1.1\r\nHost: 192.168.1.20:8530\r\n").verdict, HttpResponder::Verdict::NeedMore);
    EXPECT_EQ(answer("").verdict, HttpResponder::Verdict::NeedMore);
    const QByteArray endless = "GET / HTTP/1.1\r\nX-Pad: " + QByteArray(HttpResponder::kMaxHeadBytes, 'a');
    EXPECT_EQ(answer(endless).status, 431);
    QByteArray many = "GET / HTTP/1.1\r\nHost: 192.168.1.20:8530\r\n";
    // Host plus kMaxHeaders + 1 more lines goes past kMaxHeaders. The head still ends properly, so
    // the 431 comes from the count, not the size.
    for (int i = 0; i < HttpResponder::kMaxHeaders + 1; ++i)
        many += "X-" + QByteArray::number(i) + ": 1\r\n";
    EXPECT_EQ(answer(many + "\r\n").status, 431);
}

TEST(HttpResponder, EveryAnswerCarriesTheSecurityHeaders) {
    for (const QByteArray& request : {QByteArray("GET / HTTP/1.1\r\nHost: 192.168.1.20:8530\r\n\r\n"),
                                      QByteArray("GET /nothing HTTP/1.1\r\nHost: 192.168.1.20:8530\r\n\r\n")}) {
        const QByteArray r = answer(request).response;
        const QByteArray head = r.left(r.indexOf("\r\n\r\n"));
        EXPECT_TRUE(head.contains("\r\nContent-Security-Policy: default-src 'none'; script-src 'self'; "
                                  "style-src 'self'; img-src 'self' data:; connect-src ws://192.168.1.20:8530/ws;"));
        EXPECT_FALSE(head.contains("unsafe-inline"));
        EXPECT_TRUE(head.contains("\r\nX-Content-Type-Options: nosniff\r\n"));
        EXPECT_TRUE(head.contains("\r\nReferrer-Policy: no-referrer\r\n"));
        EXPECT_TRUE(head.contains("\r\nX-Frame-Options: DENY\r\n"));
        EXPECT_TRUE(head.contains("\r\nConnection: close"));
        const qsizetype at = head.indexOf("Content-Length: ");
        ASSERT_GE(at, 0);
        // 16 is the length of "Content-Length: ". The value must equal the bytes after the head
        // and its four-byte blank-line ending.
        const QByteArray length = head.mid(at + 16, head.indexOf('\r', at) - at - 16);
        EXPECT_EQ(length.toLongLong(), r.size() - head.size() - 4);
    }
}

TEST(HttpResponder, ThePageHasNoScriptOrStyleOfItsOwn) {
    // Inline script or style would need the policy loosened.
    const QByteArray r = answer("GET / HTTP/1.1\r\nHost: 192.168.1.20:8530\r\n\r\n").response;
    const QByteArray body = r.mid(r.indexOf("\r\n\r\n") + 4);
    EXPECT_TRUE(body.contains("<script src=\"remote.js\" defer></script>"));
    EXPECT_EQ(body.count("<script"), 1);
    EXPECT_FALSE(body.contains("<style"));
    EXPECT_FALSE(body.contains(" style="));
    // No " on" anywhere rules out inline event handlers, and no http or https URL means nothing is
    // loaded from elsewhere.
    EXPECT_FALSE(body.contains(" on"));
    EXPECT_FALSE(body.contains("http://"));
    EXPECT_FALSE(body.contains("https://"));
}

TEST(HttpResponder, HeadGivesTheHeadersOnly) {
    const QByteArray r = answer("HEAD /remote.js HTTP/1.1\r\nHost: 192.168.1.20:8530\r\n\r\n").response;
    // A HEAD response ends at the blank line yet still names the script's content type.
    EXPECT_TRUE(r.endsWith("\r\n\r\n"));
    EXPECT_TRUE(r.contains("Content-Type: text/javascript; charset=utf-8\r\n"));
}

} // namespace
} // namespace qr
