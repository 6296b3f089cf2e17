/*
 * Runs the real window against the unit simulator and drives its remote page from WebSocket page
 * clients. The fixture starts the simulator and keeps the memory names in a temporary file. It
 * opens the window on the simulator's TCP target and counts each packet the link session hands
 * over. SetUp waits for the first parameter image, then starts the page server on loopback. The
 * tests check that an edit from a page goes the window's own way: it costs exactly one packet, it
 * can be undone, and it shows in the window's widgets. The unit's copy fetched aside must also
 * equal the window's image afterwards.
 */
#include "remote/RemoteServer.h"
#include "store/MemoryNames.h"
#include "ui/app/ChannelNamesMenu.h"
#include "ui/compare/AbCompare.h"
#include "tests/support/PageClient.h"
#include "tests/support/SimulatorRig.h"
#include "ui/editors/ChannelEqualiser.h"
#include "ui/editors/LabelledKnob.h"
#include "ui/editors/OutputStripPanel.h"
#include "ui/history/EditHistory.h"
#include "ui/panels/InputFaderPanel.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/remote/RemotePage.h"
#include "ui/widgets/Fader.h"
#include "ui/widgets/msDial.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <optional>

namespace qr {
namespace {

using test::message;
using test::PageClient;
using test::set;
using test::waitFor;

// The real window linked to the unit simulator over loopback TCP, with its
// remote page served on loopback and pages as WebSocket clients.
class RemoteWithSimulator : public ::testing::Test, protected test::SimulatorRig {
protected:
    RemoteWithSimulator() {
        startSimulator();
        // The names file sits in a temporary directory, so no test reads or writes a real one.
        names.emplace(namesDir.filePath(QStringLiteral("memory-names.json")));
        openWindow(sim->tcpTarget(), {}, &*names);
        w->show();
        // packets counts handed-over packets, and tests reset it to 0 before the step they
        // measure.
        connect_ = QObject::connect(&session, &LinkSession::packetHandedOver, [this] { ++packets; });
    }
    // The lambda captures this, so it is disconnected here, before the base rig and its session
    // are torn down, so no late signal can touch a destroyed fixture.
    ~RemoteWithSimulator() override { QObject::disconnect(connect_); }

    void SetUp() override {
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
        // The window must hold the unit's parameters before any page pairs, because pages are sent
        // that state.
        ASSERT_TRUE(waitFor([&] { return receivedImages() >= 1; }));
        QString error;
        ASSERT_TRUE(w->remotePage()->start({QHostAddress(QStringLiteral("127.0.0.1")), 0}, &error))
            << error.toStdString();
    }

    RemoteServer& server() { return *w->remotePage()->server(); }

    // A null origin means the server's own origin; a test passes another origin to act as a
    // foreign site's page.
    std::unique_ptr<PageClient> page(const QString& origin = {}) {
        auto p = std::make_unique<PageClient>(origin.isNull() ? server().endpoint().origin() : origin);
        p->open(server().endpoint().socketUrl());
        return p;
    }
    // Waits for the server's hello before pairing, because the pairing code is only sent after it.
    std::unique_ptr<PageClient> pairedPage() {
        auto p = page();
        EXPECT_FALSE(p->waitForType(QStringLiteral("hello")).isEmpty());
        EXPECT_TRUE(p->pair(server().pairingCode()));
        return p;
    }
    // Sends and waits for the reply that carries the id.
    QJsonObject request(PageClient& p, QJsonObject m, int id) {
        // The id lets the wait skip change broadcasts and match only this request's reply.
        m.insert(QStringLiteral("id"), id);
        // Messages already received are skipped by starting the search at this count.
        const int from = p.count();
        p.send(m);
        // toInt(-1) keeps a reply that has no id from matching.
        return p.waitFor([id](const QJsonObject& r) { return r.value(QStringLiteral("id")).toInt(-1) == id; }, from);
    }

    // Stores the panel's settings, with OUT 3 at level, into memory m.
    void storeMemory(int m, std::uint8_t level) {
        // Field indices are zero-based while page channels start at 1, so index 2 is OUT 3.
        poke().set(field::outLevel(2), level);
        storeIntoMemory(m);
    }

    QTemporaryDir namesDir;
    std::optional<MemoryNames> names;
    int packets = 0;
    QMetaObject::Connection connect_;
};

TEST_F(RemoteWithSimulator, AnEditFromThePageIsTheWindowsOwnAndCtrlZTakesItBack) {
    // The fixture expects the simulator to start with OUT 3 unmuted and at level 80.
    ASSERT_EQ(image.get(field::outMute(2)), 0);
    const int before = image.get(field::outLevel(2));
    ASSERT_EQ(before, 80);
    auto p = pairedPage();
    packets = 0;
    // OUT 3 to -10 dB.
    const QJsonObject reply = request(*p, set("out-level", 3, 70), 1);
    EXPECT_EQ(reply.value(QStringLiteral("type")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(packets, 1);
    // The link session's last text must be this exact request.
    EXPECT_EQ(session.Text2(), QStringLiteral("EE D 1 2 46 0 56  1\r\n"));
    EXPECT_EQ(image.get(field::outLevel(2)), 70);
    // The label shows level - 80, so 70 reads -10 and 80 reads 0.
    EXPECT_EQ(w->PicOut()->valueLabel(2)->text(), QStringLiteral("-10"));
    EXPECT_EQ(w->PicOut()->fader(2)->level(), 70);
    EXPECT_FALSE(p->waitFor(message(QStringLiteral("change"), {{"param", "out-level"}, {"channel", 3}, {"value", 70}}))
                     .isEmpty());
    // The unit's own copy, fetched apart from the window, already has the page's value.
    EXPECT_EQ(fetchUnitAside().get(field::outLevel(2)), 70);

    // Ctrl+Z in the window; the page hears the level it had back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const int from = p->count();
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
    const QJsonObject back =
        p->waitFor(message(QStringLiteral("change"), {{"param", "out-level"}, {"channel", 3}, {"value", before}}),
                   from, 200);
    EXPECT_FALSE(back.isEmpty()) << "no revert within 200 ms (" << clock.elapsed() << " ms)";
    // The undo costs exactly one more packet.
    EXPECT_EQ(packets, 2);
    EXPECT_EQ(w->PicOut()->valueLabel(2)->text(), QStringLiteral("0"));
    EXPECT_EQ(fetchUnitAside(), image);
}

TEST_F(RemoteWithSimulator, WhatAStrangerOrAHostilePageSendsChangesNothing) {
    const ParameterImage start = image;
    packets = 0;
    // A wrong code, then the right one on a page that keeps trying.
    auto guesser = page();
    ASSERT_FALSE(guesser->waitForType(QStringLiteral("hello")).isEmpty());
    // Picks whichever of the two codes differs from the real one, so the guess is always wrong.
    const QString wrong = server().pairingCode() == QStringLiteral("111111") ? QStringLiteral("222222")
                                                                             : QStringLiteral("111111");
    int from = guesser->count();
    guesser->send(QJsonObject{{"type", "pair"}, {"code", wrong}});
    EXPECT_FALSE(guesser->waitFor(message(QStringLiteral("error"), {{"code", "bad-code"}}), from).isEmpty());
    from = guesser->count();
    // An unpaired page's edit is refused as not-paired, even though the channel and value are the
    // same as in a valid edit.
    guesser->send(set("out-level", 3, 70));
    EXPECT_FALSE(guesser->waitFor(message(QStringLiteral("error"), {{"code", "not-paired"}}), from).isEmpty());
    // Another site's page: no socket at all.
    PageClient foreign(QStringLiteral("http://evil.example"));
    // A page from another origin cannot open the socket within 3 s.
    EXPECT_FALSE(foreign.open(server().endpoint().socketUrl(), 3000));

    auto p = pairedPage();
    // Freezing the clock keeps all the messages below in the same one-second window of the rate
    // limit.
    server().setClock([] { return qint64(5000000); }); // the second stands still
    // A cut-off object, plain text, values and indices outside the page's ranges, and an oversized
    // message; each must draw an error.
    const std::vector<QString> hostile{
        QStringLiteral("{\"type\":\"set\",\"param\":\"out-level\",\"channel\":3,"),
        QStringLiteral("OUT 3 -10"),
        QStringLiteral(R"({"type":"set","param":"out-level","channel":3,"value":90})"),
        QStringLiteral(R"({"type":"set","param":"out-level","channel":12,"value":70})"),
        QStringLiteral(R"({"type":"set","param":"out-eq-gain","channel":3,"band":16,"value":20})"),
        QStringLiteral(R"({"type":"set","param":"out-level","channel":3,"value":70,"pad":")") +
            QString(5000, QLatin1Char(' ')) + QStringLiteral("\"}"),
    };
    for (const QString& text : hostile) {
        from = p->count();
        p->send(text);
        EXPECT_FALSE(p->waitForType(QStringLiteral("error"), from).isEmpty()) << text.left(60).toStdString();
    }
    // None of them reached the unit or changed the image.
    EXPECT_EQ(packets, 0);
    EXPECT_EQ(image, start);
    // Rapid: of 30 edits in one second the first 20 - 6 (the hostile ones
    // counted too) are taken, the rest refused.
    from = p->count();
    // Levels 1..30 are sent in order, so the last level taken shows how many were accepted.
    for (int i = 0; i < 30; ++i)
        p->send(set("in-level", 1, 1 + i));
    ASSERT_FALSE(p->waitFor(message(QStringLiteral("error"), {{"code", "too-fast"}}), from).isEmpty());
    const auto refused = [&] {
        int n = 0;
        for (int i = from; i < p->count(); ++i)
            n += message(QStringLiteral("error"), {{"code", "too-fast"}})(p->messages()[i]);
        return n;
    };
    // 20 per second minus the 6 hostile messages leaves 14 accepted; 30 − 14 = 16 are refused.
    ASSERT_TRUE(waitFor([&] { return refused() == 16; }));
    // The 14 accepted levels are 1 to 14, so 14 is the last.
    EXPECT_EQ(image.get(field::inLevel(0)), 14);
    EXPECT_EQ(packets, 14);
    EXPECT_EQ(fetchUnitAside(), image);
}

TEST_F(RemoteWithSimulator, TwoPagesEditingAtOnceLoseNothing) {
    auto a = pairedPage();
    auto b = pairedPage();
    // Interleaved: a sets the outputs' levels, b the inputs' levels and the
    // outputs' mutes.
    int id = 100;
    for (int c = 1; c <= 8; ++c) {
        QJsonObject ma = set("out-level", c, 40 + c);
        ma.insert(QStringLiteral("id"), ++id);
        a->send(ma);
        QJsonObject mb = set("in-level", c, 60 + c);
        mb.insert(QStringLiteral("id"), ++id);
        b->send(mb);
        QJsonObject mm = set("out-mute", c, c % 2);
        mm.insert(QStringLiteral("id"), ++id);
        b->send(mm);
    }
    const auto oks = [](PageClient& p) {
        int n = 0;
        for (const QJsonObject& m : p.messages())
            n += m.value(QStringLiteral("type")).toString() == QStringLiteral("ok") && m.contains(QStringLiteral("id"));
        return n;
    };
    // Every request gets its ok: 8 from a's outputs, 16 from b's levels and mutes.
    ASSERT_TRUE(waitFor([&] { return oks(*a) == 8 && oks(*b) == 16; }));
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(image.get(field::outLevel(c)), 41 + c);
        EXPECT_EQ(image.get(field::inLevel(c)), 61 + c);
        // Page channel c + 1 got (c + 1) % 2, so odd page channels are muted.
        EXPECT_EQ(image.get(field::outMute(c)), (c + 1) % 2);
        // Input labels also read level - 80, e.g. 61 - 80 = -19 for input 1.
        EXPECT_EQ(w->PicIN()->valueLabel(c)->text(), QString::number(61 + c - 80));
    }
    // Each page heard all 20 changes (the even outputs' mutes were 0).
    for (PageClient* p : {a.get(), b.get()}) {
        int changes = 0;
        for (const QJsonObject& m : p->messages())
            changes += m.value(QStringLiteral("type")).toString() == QStringLiteral("change");
        // 8 output levels, 8 input levels and 4 mutes: the mutes set to 0 were already 0 and sent
        // no change.
        EXPECT_EQ(changes, 20);
    }
    EXPECT_EQ(fetchUnitAside(), image);
}

TEST_F(RemoteWithSimulator, WindowEditsReachEveryPage) {
    std::vector<std::unique_ptr<PageClient>> pages;
    for (int i = 0; i < 4; ++i)
        pages.push_back(pairedPage());
    std::vector<int> from;
    for (auto& p : pages)
        from.push_back(p->count());
    // Window indices are zero-based, so fader 4 is page channel 5 and mute 6 is channel 7.
    w->PicIN()->setFaderLevel(4, 50);
    w->PicOut()->ImgMuteOut_Click(6);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_FALSE(pages[i]
                         ->waitFor(message(QStringLiteral("change"), {{"param", "in-level"}, {"channel", 5}, {"value", 50}}),
                                   from[i], 200)
                         .isEmpty());
        EXPECT_FALSE(pages[i]
                         ->waitFor(message(QStringLiteral("change"), {{"param", "out-mute"}, {"channel", 7}, {"value", 1}}),
                                   from[i], 200)
                         .isEmpty());
    }
}

TEST_F(RemoteWithSimulator, AWholeNewImageReachesThePages) {
    // As a loaded preset replaces the parameters.
    auto p = pairedPage();
    const int from = p->count();
    ParameterImage next = image;
    next.set(field::inLevel(7), 33);
    next.set(field::outEqGain(0, 4), 30);
    // Replacing the whole image, as a preset does, must still reach pages as changes and as the
    // equaliser message.
    owner.replaceAll(next, ParamOwner::Why::Preset);
    EXPECT_FALSE(
        p->waitFor(message(QStringLiteral("change"), {{"param", "in-level"}, {"channel", 8}, {"value", 33}}), from, 200)
            .isEmpty());
    const QJsonObject eq = p->waitFor(message(QStringLiteral("eq"), {{"output", 1}}), from, 200);
    ASSERT_FALSE(eq.isEmpty());
    // outEqGain(0, 4) is output 1, at index 4 of its bands array.
    EXPECT_EQ(eq.value("bands").toArray().at(4).toObject().value("gain").toInt(), 30);
}

TEST_F(RemoteWithSimulator, TheOutputEqualiserFromThePage) {
    OutputStripPanel& out = *w->PicPEQ();
    // The window is put on output 3 (index 2) and band 2 (index 1), so a page edit there shows on
    // its knob.
    w->ImgPEQ_Click();
    out.ImgPEQNum_Click(2);
    out.ImgBandO_Click(1);
    auto p = pairedPage();
    int from = p->count();
    // Watching output 3 makes the server send that output's equaliser state to this page.
    p->send(QJsonObject{{"type", "watch"}, {"output", 3}, {"band", 2}});
    ASSERT_FALSE(p->waitFor(message(QStringLiteral("eq"), {{"output", 3}}), from).isEmpty());
    from = p->count();
    packets = 0;
    EXPECT_EQ(request(*p, set("out-eq-gain", 3, 24, 2), 5).value(QStringLiteral("type")).toString(),
              QStringLiteral("ok"));
    EXPECT_EQ(packets, 1);
    EXPECT_EQ(image.get(field::outEqGain(2, 1)), 24);
    // The window shows band 2 of output 3: its knob and label follow.
    EXPECT_EQ(out.gainKnob()->dial()->Value(), scales::knobFromStep(Scale::EqGain, 24));
    const QJsonObject eq = p->waitFor(message(QStringLiteral("eq"), {{"output", 3}}), from);
    ASSERT_FALSE(eq.isEmpty());
    EXPECT_EQ(eq.value("bands").toArray().at(1).toObject().value("gain").toInt(), 24);
    // The window's curve and the page's are the same sums.
    const QJsonArray curve = eq.value("curve").toArray();
    // Samples m = 1, 38, …, 297; the page's curve starts at index 0 and the window's sums at 1,
    // hence m - 1 against m.
    for (int m = 1; m <= 300; m += 37)
        EXPECT_NEAR(curve.at(m - 1).toDouble(), out.curve().sums()[std::size_t(m)], 0.051) << m;
    // A band of another output: the window's knob stays.
    const int knob = out.gainKnob()->dial()->Value();
    // Output 6, band 9 is outEqQ(5, 8), which the window is not showing.
    EXPECT_EQ(request(*p, set("out-eq-q", 6, 4, 9), 6).value(QStringLiteral("type")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(image.get(field::outEqQ(5, 8)), 4);
    EXPECT_EQ(out.gainKnob()->dial()->Value(), knob);
    // endRun closes the current run; the two undos then take back both page edits, the Q and the
    // gain.
    w->history()->endRun();
    w->history()->undo();
    w->history()->undo();
    ParameterImage factory;
    factory.loadFactoryDefaults();
    // The check expects the simulator's starting Q to be the factory value.
    EXPECT_EQ(image.get(field::outEqQ(5, 8)), factory.get(field::outEqQ(5, 8)));
    EXPECT_EQ(image.get(field::outEqGain(2, 1)), kFlatEqGain);
    EXPECT_EQ(fetchUnitAside(), image);
}

TEST_F(RemoteWithSimulator, ALostLinkIsShownOnEveryPageAndOnlyThePageRefusesEdits) {
    auto a = pairedPage();
    auto b = pairedPage();
    const int fromA = a->count();
    const int fromB = b->count();
    // Stopping the simulator drops the link; each page must hear it within 5 s, marked not
    // editable.
    sim->stop();
    for (auto [p, from] : {std::pair{a.get(), fromA}, std::pair{b.get(), fromB}}) {
        const QJsonObject link = p->waitFor(message(QStringLiteral("link"), {{"link", "lost"}}), from, 5000);
        ASSERT_FALSE(link.isEmpty());
        EXPECT_FALSE(link.value("editable").toBool());
    }
    const int level = image.get(field::outLevel(0));
    // A page edit is then refused with no-link, and the image keeps its level.
    EXPECT_EQ(request(*a, set("out-level", 1, 20), 9).value(QStringLiteral("code")).toString(), QStringLiteral("no-link"));
    EXPECT_EQ(image.get(field::outLevel(0)), level);
    // The window goes on editing its own copy, and the pages see it.
    const int from = b->count();
    // The window still edits its own image, and the change still goes out to pages.
    w->PicOut()->setFaderLevel(0, 20);
    EXPECT_EQ(image.get(field::outLevel(0)), 20);
    EXPECT_FALSE(b->waitFor(message(QStringLiteral("change"), {{"param", "out-level"}, {"value", 20}}), from).isEmpty());
}

TEST_F(RemoteWithSimulator, RecallsAMemoryAsTheWindowDoes) {
    auto p = pairedPage();
    // The unit's memory 4 holds OUT 2 at -30 dB.
    ASSERT_EQ(request(*p, set("out-level", 2, 50), 1).value(QStringLiteral("type")).toString(), QStringLiteral("ok"));
    w->PicConfigure()->ToggleStore();
    // Button index 3 is memory 4.
    w->PicConfigure()->ImgNumber_Click(3);
    // The test waits until the notifier has shown this text, which ends the store.
    ASSERT_TRUE(waitFor([&] { return notifier.texts().contains(QStringLiteral("下载完毕")); }));
    // The window takes edits again; pages too.
    ASSERT_TRUE(w->isEnabled());
    const int from = p->count();
    // 75 is set so the recall can be seen bringing back 50.
    ASSERT_EQ(request(*p, set("out-level", 2, 75), 2).value(QStringLiteral("type")).toString(), QStringLiteral("ok"));
    // Recall memory 4 from the page.
    EXPECT_EQ(request(*p, QJsonObject{{"type", "recall"}, {"memory", 4}}, 3).value(QStringLiteral("type")).toString(),
              QStringLiteral("ok"));
    EXPECT_FALSE(p->waitFor(message(QStringLiteral("recall"), {{"memory", 4}, {"state", "started"}}), from).isEmpty());
    // The recall is reported as started, then done within 10 s.
    EXPECT_FALSE(p->waitFor(message(QStringLiteral("recall"), {{"memory", 4}, {"state", "done"}}), from, 10000).isEmpty());
    EXPECT_EQ(image.get(field::outLevel(1)), 50);
    EXPECT_FALSE(p->waitFor(message(QStringLiteral("change"), {{"param", "out-level"}, {"channel", 2}, {"value", 50}}),
                            from)
                     .isEmpty());
    // The unit's copy and the window's image must match after the recall.
    EXPECT_EQ(fetchUnitAside(), image);
}

TEST_F(RemoteWithSimulator, ChannelNamesSetInTheWindowReachEveryPage) {
    auto p = pairedPage();
    const QJsonObject first = p->waitForType(QStringLiteral("state"));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.value("channels").toObject().value("outputs").toArray().size(), 8);
    // Outputs start unnamed, each an empty string in the state.
    EXPECT_EQ(first.value("channels").toObject().value("outputs").toArray().at(2).toString(), QString());
    const int from = p->count();
    // The notifier answers the name prompt with this text, so nameChannel needs no user.
    notifier.textAnswers = {QStringList{QStringLiteral("Sub L")}};
    // Channel numbers run through the inputs first, so kInputs + 2 is the third output.
    w->channelNames()->nameChannel(MemoryNames::kInputs + 2);
    const QJsonObject named = p->waitFor(
        [](const QJsonObject& m) {
            return m.value("type").toString() == QStringLiteral("names") &&
                   m.value("channels").toObject().value("outputs").toArray().at(2).toString() ==
                       QStringLiteral("Sub L");
        },
        from);
    EXPECT_FALSE(named.isEmpty());
    // A page that pairs later has them in its state.
    auto later = pairedPage();
    const QJsonObject state = later->waitForType(QStringLiteral("state"));
    EXPECT_EQ(state.value("channels").toObject().value("outputs").toArray().at(2).toString(), QStringLiteral("Sub L"));
    // The state holds all 8 input names as well.
    EXPECT_EQ(state.value("channels").toObject().value("inputs").toArray().size(), 8);
}

TEST_F(RemoteWithSimulator, ABFromThePageAlternatesTheUnitBetweenItsTwoMemories) {
    // Memory index 2 gets OUT 3 at 70 and index 4 gets 50; the page reports them one-based, as 3
    // and 5.
    storeMemory(2, 70);
    storeMemory(4, 50);
    auto p = pairedPage();
    int from = p->count();
    w->abCompare()->setMemories(2, 4);
    const QJsonObject pair = p->waitFor(message(QStringLiteral("ab"), {{"a", 3}, {"b", 5}}), from);
    ASSERT_FALSE(pair.isEmpty());
    // Neither side is live yet, and nothing is pending.
    EXPECT_EQ(pair.value("live").toString(), QString());
    EXPECT_FALSE(pair.value("pending").toBool());

    // What is not a side changes nothing.
    packets = 0;
    // Only A and B are sides, and an unknown field is refused outright.
    EXPECT_EQ(request(*p, QJsonObject{{"type", "ab-switch"}, {"side", "C"}}, 1).value("code").toString(),
              QStringLiteral("out-of-range"));
    EXPECT_EQ(request(*p, QJsonObject{{"type", "ab-switch"}, {"memory", 1}}, 2).value("code").toString(),
              QStringLiteral("unknown-field"));
    // Neither refused request reached the unit.
    EXPECT_EQ(packets, 0);

    struct Step {
        QJsonObject message;
        const char* live;
        int level;
    } const steps[] = {{QJsonObject{{"type", "ab-switch"}, {"side", "A"}}, "A", 70},
                       {QJsonObject{{"type", "ab-switch"}}, "B", 50},
                       {QJsonObject{{"type", "ab-switch"}}, "A", 70},
                       {QJsonObject{{"type", "ab-switch"}, {"side", "B"}}, "B", 50}};
    int id = 10;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.live);
        from = p->count();
        packets = 0;
        EXPECT_EQ(request(*p, s.message, ++id).value("type").toString(), QStringLiteral("ok"));
        // The ab message must name the live side with no recall still pending.
        const QJsonObject live = p->waitFor(message(QStringLiteral("ab"), {{"live", s.live}, {"pending", false}}), from);
        ASSERT_FALSE(live.isEmpty());
        // One request: the recall of that side's memory.
        EXPECT_EQ(packets, 1);
        // OUT 3 takes that side's stored level in the image and on the fader.
        EXPECT_EQ(image.get(field::outLevel(2)), s.level);
        EXPECT_EQ(w->PicOut()->fader(2)->level(), s.level);
        EXPECT_FALSE(p->waitFor(message(QStringLiteral("change"), {{"param", "out-level"}, {"channel", 3}, {"value", s.level}}),
                                from)
                         .isEmpty());
        EXPECT_EQ(fetchUnitAside(), image);
    }
    // Each switch leaves the window enabled again.
    EXPECT_TRUE(w->isEnabled());
}

} // namespace
} // namespace qr
