/*
 * Tests RemoteServer against a fake model over real loopback sockets. A fixture owns the model and
 * the server, and it feeds the server a millisecond clock that the tests move by hand, so time
 * limits pass without sleeping. Page clients connect to the server's WebSocket, wait for "hello",
 * pair with the server's code, and then send JSON messages and read the replies by index. The
 * tests cover origin checks, pairing and its lockouts, message validation, rate and size limits,
 * the page cap, pushed changes and the equaliser view, stopping, and the plain HTTP side. Timeouts
 * happen only when a test calls sweep() after moving the clock.
 */
#include "remote/RemoteServer.h"

#include "tests/remote/FakeRemoteModel.h"
#include "tests/rig/SimProcess.h"
#include "tests/support/PageClient.h"

#include <QJsonArray>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace qr {
namespace {

using test::FakeRemoteModel;
using test::message;
using test::PageClient;
using test::set;
using test::waitFor;

// The server on a free loopback port with the fake model and a clock the
// test moves.
class RemoteServerTest : public ::testing::Test {
protected:
    // The lambda reads the member each time it is called, so a later `clock += n` is seen by the
    // server at once.
    RemoteServerTest() { server.setClock([this] { return clock; }); }

    // Port 0 lets the system choose a free port, and endpoint() then reports the real one, which
    // the pages and raw sockets use. The limits must be set before start so they apply from the
    // first connection.
    void start(const RemoteServer::Limits& limits = {}) {
        server.setLimits(limits);
        QString error;
        ASSERT_TRUE(server.start({QHostAddress(QStringLiteral("127.0.0.1")), 0}, &error)) << error.toStdString();
    }

    std::unique_ptr<PageClient> page(const QString& origin = {}) {
        // A null origin means "the server's own origin". The refusal test builds its clients
        // directly, because it needs a null origin that is passed through as it is.
        auto p = std::make_unique<PageClient>(origin.isNull() ? server.endpoint().origin() : origin);
        p->open(server.endpoint().socketUrl());
        return p;
    }

    // The server sends "hello" before anything else, so the code is sent only after it has
    // arrived.
    std::unique_ptr<PageClient> pairedPage() {
        auto p = page();
        EXPECT_FALSE(p->waitForType(QStringLiteral("hello")).isEmpty());
        EXPECT_TRUE(p->pair(server.pairingCode()));
        return p;
    }

    QString wrongCode() const {
        // Picks whichever of two fixed codes differs from the one drawn, so the code sent is wrong
        // whatever the server chose. For example, a drawn 000000 gives 000001.
        return server.pairingCode() == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    }

    // An error reply with the code, after what the page had.
    static QString errorAfter(PageClient& p, int from) {
        // The first "error" at or after index from. If none comes, the empty object gives an empty
        // code, and the comparison fails.
        return p.waitForType(QStringLiteral("error"), from).value(QStringLiteral("code")).toString();
    }

    // Milliseconds as the server reads them. Tests add 1000 to start a new second, or add a
    // limit's length to let it run out.
    qint64 clock = 1000000;
    FakeRemoteModel model;
    // Declared after model and clock so that both exist when the server is built and the clock is
    // set. Members are destroyed in reverse order, so the server goes first.
    RemoteServer server{model};
};

// The parameter list is compared in order. A page that has only connected is listed but not
// paired.
TEST_F(RemoteServerTest, GreetsAPageOfItsOwnOriginWithWhatItMaySet) {
    start();
    auto p = page();
    ASSERT_TRUE(p->connected());
    const QJsonObject hello = p->waitForType(QStringLiteral("hello"));
    EXPECT_EQ(hello.value(QStringLiteral("version")).toInt(), 1);
    QStringList params;
    for (const QJsonValue& v : hello.value(QStringLiteral("params")).toArray())
        params << v.toObject().value(QStringLiteral("param")).toString();
    EXPECT_EQ(params, (QStringList{"in-level", "in-mute", "out-level", "out-mute", "master-level", "master-mute",
                                   "out-eq-freq", "out-eq-gain", "out-eq-q"}));
    ASSERT_EQ(server.pages().size(), 1);
    EXPECT_FALSE(server.pages().front().paired);
}

// The origins tried are a foreign host, the right host without its port, the https scheme and a
// null origin. A 3000 ms wait shows the socket is refused rather than slow, and nothing may be
// sent or listed.
TEST_F(RemoteServerTest, RefusesASocketFromAnotherOrigin) {
    start();
    for (const QString& origin : {QStringLiteral("http://evil.example"), QStringLiteral("http://127.0.0.1"),
                                  QStringLiteral("https://127.0.0.1:%1").arg(server.endpoint().port), QString()}) {
        PageClient p(origin);
        p.open(server.endpoint().socketUrl(), 3000);
        EXPECT_FALSE(p.connected()) << origin.toStdString();
        EXPECT_TRUE(p.messages().isEmpty());
    }
    EXPECT_TRUE(server.pages().isEmpty());
}

TEST_F(RemoteServerTest, ActsOnNothingBeforeTheCode) {
    start();
    auto p = page();
    ASSERT_FALSE(p->waitForType(QStringLiteral("hello")).isEmpty());
    const int from = p->count();
    p->send(set("out-level", 3, 70));
    p->send(QJsonObject{{"type", "recall"}, {"memory", 2}});
    p->send(QJsonObject{{"type", "watch"}, {"output", 2}, {"band", 1}});
    // Every message is answered in turn, so the three not-paired errors sit at indexes from,
    // from+1 and from+2.
    ASSERT_TRUE(waitFor([&] { return p->count() >= from + 3; }));
    for (int i = from; i < from + 3; ++i)
        EXPECT_TRUE(message(QStringLiteral("error"), {{"code", "not-paired"}})(p->messages()[i]));
    EXPECT_TRUE(model.edits.empty());
    EXPECT_TRUE(model.recalls.empty());
    // Nor does it hear what changes: the reply to a later message comes
    // with nothing before it.
    model.setStep(Cmd::OutLevel, 0, 0, 50);
    const int later = p->count();
    p->send(QJsonObject{{"type", "watch"}, {"output", 2}, {"band", 1}});
    ASSERT_FALSE(p->waitForType(QStringLiteral("error"), later).isEmpty());
    // Exactly one new message, the error, shows that the model change at step 153 was not pushed
    // to the unpaired page.
    EXPECT_EQ(p->count(), later + 1);
}

TEST_F(RemoteServerTest, SendsAPageAwayAfterThreeWrongCodes) {
    start();
    auto p = page();
    ASSERT_FALSE(p->waitForType(QStringLiteral("hello")).isEmpty());
    // Three wrong codes on one page. The third still gets its bad-code reply before the "bye" and
    // the close.
    for (int i = 0; i < 3; ++i) {
        const int from = p->count();
        p->send(QJsonObject{{"type", "pair"}, {"code", wrongCode()}});
        EXPECT_EQ(errorAfter(*p, from), QStringLiteral("bad-code"));
    }
    EXPECT_FALSE(p->waitForType(QStringLiteral("bye")).isEmpty());
    EXPECT_TRUE(p->waitClosed());
    EXPECT_TRUE(model.edits.empty());
}

TEST_F(RemoteServerTest, TakesNoCodeForAWhileAfterTenWrongOnes) {
    start();
    std::vector<std::unique_ptr<PageClient>> guessers;
    for (int g = 0; g < 4; ++g) {
        guessers.push_back(page());
        ASSERT_FALSE(guessers.back()->waitForType(QStringLiteral("hello")).isEmpty());
    }
    int wrong = 0;
    for (auto& g : guessers)
        for (int i = 0; i < 3 && wrong < 10; ++i, ++wrong) {
            const int from = g->count();
            g->send(QJsonObject{{"type", "pair"}, {"code", wrongCode()}});
            EXPECT_EQ(errorAfter(*g, from), QStringLiteral("bad-code"));
        }
    ASSERT_TRUE(waitFor([&] { return server.pairingPaused(); }));
    auto p = page();
    ASSERT_FALSE(p->waitForType(QStringLiteral("hello")).isEmpty());
    int from = p->count();
    p->send(QJsonObject{{"type", "pair"}, {"code", server.pairingCode()}});
    // The right code is refused while paused, and the page stays open.
    EXPECT_EQ(errorAfter(*p, from), QStringLiteral("pairing-paused"));
    clock += server.limits().pairing.pauseMs;
    // The pause ends by the clock alone, with no sweep() needed.
    EXPECT_FALSE(server.pairingPaused());
    EXPECT_TRUE(p->pair(server.pairingCode()));
}

TEST_F(RemoteServerTest, ARightCodePairsAndShowsEverything) {
    start();
    model.setName(2, QStringLiteral("Sunday service"));
    auto p = page();
    ASSERT_FALSE(p->waitForType(QStringLiteral("hello")).isEmpty());
    const int from = p->count();
    p->send(QJsonObject{{"type", "pair"}, {"code", server.pairingCode()}});
    EXPECT_FALSE(p->waitForType(QStringLiteral("paired"), from).isEmpty());
    const QJsonObject state = p->waitForType(QStringLiteral("state"), from);
    // Indexes of the memories array are those the model uses, so the name set for 2 shows at index
    // 2.
    EXPECT_EQ(state.value("outputs").toArray().size(), kOutputs);
    EXPECT_EQ(state.value("inputs").toArray().size(), kInputs);
    EXPECT_EQ(state.value("link").toString(), QStringLiteral("linked"));
    EXPECT_TRUE(state.value("editable").toBool());
    EXPECT_EQ(state.value("memories").toArray().at(2).toString(), QStringLiteral("Sunday service"));
    // After pairing the page is sent output 1's equaliser, with every band and a 300-point
    // response curve, before it has watched anything.
    const QJsonObject eq = p->waitForType(QStringLiteral("eq"), from);
    EXPECT_EQ(eq.value("output").toInt(), 1);
    EXPECT_EQ(eq.value("bands").toArray().size(), kOutEqBands);
    EXPECT_EQ(eq.value("curve").toArray().size(), 300);
    EXPECT_TRUE(server.pages().front().paired);
}

TEST_F(RemoteServerTest, AnEditGoesToTheModelAndItsChangeToEveryPairedPage) {
    start();
    auto a = pairedPage();
    auto b = pairedPage();
    auto stranger = page();
    ASSERT_FALSE(stranger->waitForType(QStringLiteral("hello")).isEmpty());
    const int fromA = a->count();
    const int fromB = b->count();
    QJsonObject m = set("out-level", 3, 70);
    m.insert(QStringLiteral("id"), 7);
    a->send(m);
    // The "ok" carries the id the page sent, so a page can match replies to its requests.
    EXPECT_FALSE(a->waitFor(message(QStringLiteral("ok"), {{"id", 7}}), fromA).isEmpty());
    // The page's channel 3 reaches the model as 2, so pages count from 1 and the model from 0.
    ASSERT_EQ(model.edits, (std::vector<FakeRemoteModel::Edit>{{Cmd::OutLevel, 2, 0, 70}}));
    for (PageClient* p : {a.get(), b.get()})
        EXPECT_FALSE(p->waitFor(message(QStringLiteral("change"), {{"param", "out-level"}, {"channel", 3}, {"value", 70}}),
                                p == a.get() ? fromA : fromB)
                         .isEmpty());
    const int later = stranger->count();
    // The stranger's watch reply comes after anything pushed before it, so a wait with no time and
    // no change seen since index 0 shows nothing reached the unpaired page.
    stranger->send(QJsonObject{{"type", "watch"}, {"output", 2}, {"band", 1}});
    ASSERT_FALSE(stranger->waitForType(QStringLiteral("error"), later).isEmpty());
    EXPECT_TRUE(stranger->waitForType(QStringLiteral("change"), 0, 0).isEmpty());
}

// Each message changes nothing and gets the error reply named.
struct BadMessage {
    // The case name is only printed on a failure. The text is sent as it stands, and code is the
    // error expected back.
    const char* name;
    QString text;
    const char* code;
};

TEST_F(RemoteServerTest, AnswersAMalformedOrHostileMessageWithAnErrorAndChangesNothing) {
    start();
    auto p = pairedPage();
    const ParameterImage before = model.image();
    // A repeated field is reported as unknown-field, and a number too big for an integer as
    // out-of-range, not as wrong-kind. The padded message gets an error reply and keeps the
    // connection, unlike a frame over the frame limit.
    const std::vector<BadMessage> cases{
        {"not JSON", QStringLiteral("out 3 -10"), "not-json"},
        {"cut short", QStringLiteral(R"({"type":"set","param":"out-level")"), "not-json"},
        {"an array", QStringLiteral("[1,2]"), "not-object"},
        {"no type", QStringLiteral(R"({"param":"out-level","channel":3,"value":70})"), "unknown-type"},
        {"unknown type", QStringLiteral(R"({"type":"store","memory":1})"), "unknown-type"},
        {"unknown param", QStringLiteral(R"({"type":"set","param":"matrix","channel":1,"value":3})"), "unknown-param"},
        {"unknown field", QStringLiteral(R"({"type":"set","param":"out-level","channel":3,"value":70,"x":1})"), "unknown-field"},
        {"field twice", QStringLiteral(R"({"type":"set","param":"out-level","channel":3,"value":70,"value":1})"), "unknown-field"},
        {"no value", QStringLiteral(R"({"type":"set","param":"out-level","channel":3})"), "missing-field"},
        {"fraction", QStringLiteral(R"({"type":"set","param":"out-level","channel":3,"value":70.5})"), "wrong-kind"},
        {"value as text", QStringLiteral(R"({"type":"set","param":"out-level","channel":3,"value":"70"})"), "wrong-kind"},
        {"level too high", QStringLiteral(R"({"type":"set","param":"out-level","channel":3,"value":87})"), "out-of-range"},
        {"level below 0", QStringLiteral(R"({"type":"set","param":"out-level","channel":3,"value":-1})"), "out-of-range"},
        {"channel 9", QStringLiteral(R"({"type":"set","param":"out-level","channel":9,"value":70})"), "out-of-range"},
        {"channel 0", QStringLiteral(R"({"type":"set","param":"in-mute","channel":0,"value":1})"), "out-of-range"},
        {"mute 2", QStringLiteral(R"({"type":"set","param":"out-mute","channel":3,"value":2})"), "out-of-range"},
        {"band 16", QStringLiteral(R"({"type":"set","param":"out-eq-gain","channel":1,"band":16,"value":20})"), "out-of-range"},
        {"huge number", QStringLiteral(R"({"type":"set","param":"out-level","channel":3,"value":123456789012345678901})"), "out-of-range"},
        {"memory 11", QStringLiteral(R"({"type":"recall","memory":11})"), "out-of-range"},
        {"too large", QStringLiteral(R"({"type":"set","param":"out-level","channel":3,"value":70,"pad":")") +
                          QString(5000, QLatin1Char('x')) + QStringLiteral("\"}"),
         "too-large"},
    };
    for (const BadMessage& c : cases) {
        const int from = p->count();
        p->send(c.text);
        EXPECT_EQ(errorAfter(*p, from), QString::fromLatin1(c.code)) << c.name;
        clock += 1000; // no case is slowed by the ones before
    }
    const int from = p->count();
    // A binary frame is answered like text that is not JSON.
    p->sendBinary(QByteArrayLiteral("\x01\x02"));
    EXPECT_EQ(errorAfter(*p, from), QStringLiteral("not-json"));
    EXPECT_TRUE(model.edits.empty());
    EXPECT_TRUE(model.recalls.empty());
    // The whole parameter image is compared, so no case may have changed any value through another
    // path.
    EXPECT_EQ(model.image(), before);
    EXPECT_TRUE(p->connected());
}

TEST_F(RemoteServerTest, TakesTwentyMessagesASecondAndNoMore) {
    start();
    auto p = pairedPage();
    // Starts a fresh second, so the messages from pairing do not count toward the twenty.
    clock += 1000;
    const int from = p->count();
    // Steps 10 to 30: the first twenty end at step 29, and step 30 gets too-fast.
    for (int i = 0; i < 21; ++i)
        p->send(set("in-level", 1, 10 + i));
    ASSERT_FALSE(p->waitFor(message(QStringLiteral("error"), {{"code", "too-fast"}}), from).isEmpty());
    ASSERT_TRUE(waitFor([&] { return model.edits.size() == 20; }));
    EXPECT_EQ(model.edits.back().step, 29); // the 21st is not taken
    // A second later it is.
    clock += 1000;
    p->send(set("in-level", 1, 50));
    ASSERT_TRUE(waitFor([&] { return model.edits.size() == 21; }));
    EXPECT_TRUE(p->connected());
}

TEST_F(RemoteServerTest, SendsAwayAPageThatFloods) {
    start();
    auto p = pairedPage();
    // 61 messages in one second close the page. No more than twenty of them may reach the model
    // before it goes.
    clock += 1000;
    for (int i = 0; i < 61; ++i)
        p->send(set("in-level", 1, 10));
    EXPECT_TRUE(p->waitClosed());
    EXPECT_LE(model.edits.size(), 20u);
}

TEST_F(RemoteServerTest, AMessageBeyondTheFrameLimitEndsTheConnection) {
    start();
    auto p = pairedPage();
    // A frame this large ends the connection instead of getting a too-large reply.
    p->send(QString(server.limits().maxFrameBytes + 10, QLatin1Char('{')));
    EXPECT_TRUE(p->waitClosed());
    EXPECT_TRUE(model.edits.empty());
}

TEST_F(RemoteServerTest, TakesEightPagesAtOnce) {
    start();
    std::vector<std::unique_ptr<PageClient>> pages;
    // Unpaired pages count toward the eight as well.
    for (int i = 0; i < 8; ++i) {
        pages.push_back(page());
        ASSERT_FALSE(pages.back()->waitForType(QStringLiteral("hello")).isEmpty()) << i;
    }
    auto ninth = page();
    // The ninth page is told why before it is closed, and it is never listed.
    EXPECT_FALSE(ninth->waitFor(message(QStringLiteral("error"), {{"code", "too-many-pages"}})).isEmpty());
    EXPECT_TRUE(ninth->waitClosed());
    EXPECT_EQ(server.pages().size(), 8);
}

TEST_F(RemoteServerTest, SendsAwayAPageThatDoesNotPairInTime) {
    start();
    auto p = page();
    ASSERT_FALSE(p->waitForType(QStringLiteral("hello")).isEmpty());
    auto q = pairedPage();
    // Moving the clock alone ends nothing; sweep() applies the timeout. The paired page is past
    // its pairing deadline too, yet it stays.
    clock += server.limits().pairWithinMs;
    server.sweep();
    EXPECT_FALSE(p->waitFor(message(QStringLiteral("error"), {{"code", "pair-timeout"}})).isEmpty());
    EXPECT_TRUE(p->waitClosed());
    EXPECT_TRUE(q->connected());
}

TEST_F(RemoteServerTest, RefusesEditsWithoutTheLinkAndSaysSoOnEveryPage) {
    start();
    auto a = pairedPage();
    auto b = pairedPage();
    int fromA = a->count();
    const int fromB = b->count();
    // A link change is pushed to every paired page without any request.
    model.setLink(RemoteModel::Link::Lost);
    for (PageClient* p : {a.get(), b.get()}) {
        const QJsonObject link =
            p->waitForType(QStringLiteral("link"), p == a.get() ? fromA : fromB);
        EXPECT_EQ(link.value("link").toString(), QStringLiteral("lost"));
        EXPECT_FALSE(link.value("editable").toBool());
    }
    fromA = a->count();
    a->send(set("out-mute", 2, 1));
    a->send(QJsonObject{{"type", "recall"}, {"memory", 1}});
    ASSERT_TRUE(waitFor([&] { return a->count() >= fromA + 2; }));
    // The set and the recall are both refused, in the order sent.
    EXPECT_TRUE(message(QStringLiteral("error"), {{"code", "no-link"}})(a->messages()[fromA]));
    EXPECT_TRUE(message(QStringLiteral("error"), {{"code", "no-link"}})(a->messages()[fromA + 1]));
    model.setLink(RemoteModel::Link::Linked);
    // Busy is checked on its own, with the link back, so the busy error is not hidden behind
    // no-link.
    model.setBusy(true);
    fromA = a->count();
    a->send(set("out-mute", 2, 1));
    EXPECT_EQ(errorAfter(*a, fromA), QStringLiteral("busy"));
    EXPECT_TRUE(model.edits.empty());
    model.setBusy(false);
    fromA = a->count();
    a->send(set("out-mute", 2, 1));
    EXPECT_FALSE(a->waitForType(QStringLiteral("ok"), fromA).isEmpty());
    EXPECT_EQ(model.edits.size(), 1u);
}

TEST_F(RemoteServerTest, APageWatchesOneEqualiserAndHearsItOncePerTurn) {
    start();
    auto p = pairedPage();
    int from = p->count();
    // Outputs and bands are counted from 1 here too: the model's output index 3 is output 4.
    p->send(QJsonObject{{"type", "watch"}, {"output", 4}, {"band", 6}});
    const QJsonObject eq = p->waitForType(QStringLiteral("eq"), from);
    EXPECT_EQ(eq.value("output").toInt(), 4);
    EXPECT_EQ(eq.value("band").toInt(), 6);
    // Two bands of output 4 and one of output 1 change in one turn: one
    // message, with both.
    from = p->count();
    model.setStep(Cmd::OutEqGain, 3, 5, 24);
    model.setStep(Cmd::OutEqFreq, 3, 2, 30);
    // A change on output 1, which is not watched, must add nothing.
    model.setStep(Cmd::OutEqGain, 0, 0, 10);
    // The eq changes made in one turn are sent together when flushEq() runs.
    server.flushEq();
    // Whatever came of them comes before the reply to a later message.
    p->send(QJsonObject{{"type", "pair"}, {"code", server.pairingCode()}});
    ASSERT_FALSE(p->waitForType(QStringLiteral("ok"), from).isEmpty());
    // from+2 means one eq message with both bands, then the "ok".
    ASSERT_EQ(p->count(), from + 2);
    const QJsonObject after = p->messages()[from];
    EXPECT_EQ(after.value("type").toString(), QStringLiteral("eq"));
    const QJsonArray bands = after.value("bands").toArray();
    EXPECT_EQ(bands.at(5).toObject().value("gain").toInt(), 24);
    // Each band carries its raw step and its text; here step 24 shows as "6dB".
    EXPECT_EQ(bands.at(5).toObject().value("gainText").toString(), QStringLiteral("6dB"));
    EXPECT_EQ(bands.at(2).toObject().value("freq").toInt(), 30);
    // A boost of 6 dB shows on the curve near the band's frequency.
    double top = -100;
    for (const QJsonValue& v : after.value("curve").toArray())
        top = std::max(top, v.toDouble());
    EXPECT_NEAR(top, 6.0, 0.6);
    from = p->count();
    // A bypass sends a new eq message without flushEq() being called, and its curve is flat.
    model.setBypass(3, true);
    const QJsonObject flat = p->waitForType(QStringLiteral("eq"), from);
    EXPECT_TRUE(flat.value("bypass").toBool());
    for (const QJsonValue& v : flat.value("curve").toArray())
        EXPECT_NEAR(v.toDouble(), 0.0, 0.05);
}

TEST_F(RemoteServerTest, TheWindowListsPagesAndDisconnectsOne) {
    start();
    auto a = pairedPage();
    auto b = pairedPage();
    ASSERT_EQ(server.pages().size(), 2);
    // The first page listed is a, so pages() lists pages in the order they connected.
    server.disconnectPage(server.pages().front().id);
    EXPECT_FALSE(a->waitForType(QStringLiteral("bye")).isEmpty());
    EXPECT_TRUE(a->waitClosed());
    ASSERT_TRUE(waitFor([&] { return server.pages().size() == 1; }));
    EXPECT_TRUE(b->connected());
}

TEST_F(RemoteServerTest, StoppingSaysGoodbyeAndTheNextStartHasANewCode) {
    start();
    auto a = pairedPage();
    const QString first = server.pairingCode();
    EXPECT_EQ(first.size(), 6);
    server.stop();
    // Stopping sends "bye" to each open page before running() turns false.
    EXPECT_FALSE(server.running());
    EXPECT_FALSE(a->waitForType(QStringLiteral("bye")).isEmpty());
    EXPECT_TRUE(a->waitClosed());
    // A million codes: two starts in a row have the same one once in a
    // million runs, so three starts are compared.
    start();
    const QString second = server.pairingCode();
    start();
    EXPECT_TRUE(server.pairingCode() != first || second != first);
}

TEST_F(RemoteServerTest, ServesThePageAndNothingElse) {
    start();
    // Sends a raw HTTP request and reads until the server closes the socket, so each request ends
    // the connection.
    const auto get = [&](const QByteArray& request) {
        QTcpSocket s;
        s.connectToHost(server.endpoint().address, server.endpoint().port);
        EXPECT_TRUE(waitFor([&] { return s.state() == QAbstractSocket::ConnectedState; }));
        s.write(request);
        QByteArray got;
        waitFor([&] {
            got += s.readAll();
            return s.state() == QAbstractSocket::UnconnectedState;
        });
        return got + s.readAll();
    };
    const QByteArray host = "Host: " + server.endpoint().hostAndPort().toLatin1() + "\r\n";
    const QByteArray page = get("GET / HTTP/1.1\r\n" + host + "\r\n");
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(page.contains("<script src=\"remote.js\""));
    // A path outside the page is answered 404, and a Host that is not the server's own gets 421
    // before any path is served.
    EXPECT_TRUE(get("GET /../etc/passwd HTTP/1.1\r\n" + host + "\r\n").startsWith("HTTP/1.1 404"));
    EXPECT_TRUE(get("GET / HTTP/1.1\r\nHost: evil.example\r\n\r\n").startsWith("HTTP/1.1 421"));
}

TEST_F(RemoteServerTest, EndsARequestThatDoesNotArriveInTime) {
    start();
    QTcpSocket s;
    s.connectToHost(server.endpoint().address, server.endpoint().port);
    ASSERT_TRUE(waitFor([&] { return s.state() == QAbstractSocket::ConnectedState; }));
    // A request line with no blank line after it, so the request never completes.
    s.write("GET / HTTP/1.1\r\n");
    s.flush();
    // The clock has not moved, so this sweep leaves the half-sent request open.
    server.sweep();
    EXPECT_EQ(s.state(), QAbstractSocket::ConnectedState);
    clock += server.limits().requestWithinMs;
    server.sweep();
    EXPECT_TRUE(waitFor([&] { return s.state() == QAbstractSocket::UnconnectedState; }));
}

} // namespace
} // namespace qr
