/*
 * Tests how RemoteEndpoint::parse reads an "address:port" text and what it derives from the
 * result. It accepts only a literal IPv4 address, or a bracketed IPv6 address, followed by a port.
 * From that it builds the page URL, the origin and the WebSocket URL. isHost and isOrigin must
 * match only the endpoint's own exact strings, and on port 80 the port may be left out.
 */
#include "remote/RemoteEndpoint.h"

#include <gtest/gtest.h>

namespace qr {
namespace {

TEST(RemoteEndpoint, TakesOneAddressAndAPort) {
    QString error;
    const auto e = RemoteEndpoint::parse(QStringLiteral("192.168.1.20:8530"), &error);
    ASSERT_TRUE(e) << error.toStdString();
    EXPECT_EQ(e->url(), QStringLiteral("http://192.168.1.20:8530/"));
    EXPECT_EQ(e->origin(), QStringLiteral("http://192.168.1.20:8530"));
    EXPECT_EQ(e->socketUrl(), QStringLiteral("ws://192.168.1.20:8530/ws"));
    // An IPv6 address keeps its brackets in hostAndPort(), so it can go straight into a Host
    // header or a URL.
    const auto v6 = RemoteEndpoint::parse(QStringLiteral("[fe80::1]:9000"), &error);
    ASSERT_TRUE(v6) << error.toStdString();
    EXPECT_EQ(v6->hostAndPort(), QStringLiteral("[fe80::1]:9000"));
}

TEST(RemoteEndpoint, RefusesWhatIsNotOneAddressAndAPort) {
    // The list covers empty text, a missing host or port, unspecified, broadcast and multicast
    // addresses, port 0 and 65536, a signed port, trailing characters, host names, unbracketed
    // IPv6 and a scoped address. Each must fail and leave an error text.
    for (const char* text : {"", "8530", "192.168.1.20", "192.168.1.20:", ":8530", "0.0.0.0:8530", "[::]:8530",
                             "255.255.255.255:8530", "224.0.0.1:8530", "192.168.1.20:0", "192.168.1.20:65536",
                             "192.168.1.20:+80", "192.168.1.20:80x", "panel.local:8530", "fe80::1:8530",
                             "[fe80::1%eth0]:8530"}) {
        QString error;
        EXPECT_FALSE(RemoteEndpoint::parse(QString::fromLatin1(text), &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

TEST(RemoteEndpoint, KnowsItsOwnHostAndOrigin) {
    const RemoteEndpoint e{QHostAddress(QStringLiteral("10.0.0.5")), 8530};
    EXPECT_TRUE(e.isHost(QStringLiteral("10.0.0.5:8530")));
    EXPECT_FALSE(e.isHost(QStringLiteral("10.0.0.5")));
    EXPECT_FALSE(e.isHost(QStringLiteral("evil.example:8530")));
    EXPECT_TRUE(e.isOrigin(QStringLiteral("http://10.0.0.5:8530")));
    EXPECT_FALSE(e.isOrigin(QStringLiteral("https://10.0.0.5:8530")));
    // The host as a prefix of a longer name must not pass, so the origin is matched as a whole
    // string, not by its start.
    EXPECT_FALSE(e.isOrigin(QStringLiteral("http://10.0.0.5:8530.evil.example")));
    EXPECT_FALSE(e.isOrigin(QStringLiteral("null")));
    // A browser leaves out port 80.
    const RemoteEndpoint web{QHostAddress(QStringLiteral("10.0.0.5")), 80};
    // With port 80, the bare address is taken as the Host and as the origin.
    EXPECT_TRUE(web.isHost(QStringLiteral("10.0.0.5")));
    EXPECT_TRUE(web.isOrigin(QStringLiteral("http://10.0.0.5")));
}

} // namespace
} // namespace qr
