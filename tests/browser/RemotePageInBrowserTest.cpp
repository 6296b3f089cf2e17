/*
 * Drives a headless browser at a phone's 390 x 844 viewport against the remote page served by a
 * real window linked to the unit simulator, and checks that page, panel, window and simulated unit
 * agree after each action. SetUp starts the simulator, opens the window with a memory-names store
 * kept in a temporary folder, waits for the first received image, starts the page's server on
 * loopback, and only then launches the browser. Each test pairs by typing the server's pairing
 * code, then acts through the page and waits, with the event loop running, for the panel's image
 * and a separate fetch of the unit to match. Screenshots are written along the way.
 */
#include "remote/RemoteServer.h"
#include "store/MemoryNames.h"
#include "tests/browser/WebDriver.h"
#include "tests/support/SimulatorRig.h"
#include "ui/compare/AbCompare.h"
#include "ui/panels/OutputFaderPanel.h"
#include "ui/panels/OverviewPanel.h"
#include "ui/remote/RemotePage.h"
#include "ui/panels/LevelPictures.h"
#include "ui/widgets/PictureButton.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qr {
namespace {

using test::waitFor;
using test::WebDriver;

// The remote page as a phone shows it: Debian's headless Chromium at
// 390 x 844, driven through chromedriver, against the real window linked
// to the unit simulator. The screenshots go to the build folder.
class RemotePageInBrowser : public ::testing::Test, protected test::SimulatorRig {
protected:
    // Each ASSERT here ends SetUp on failure, and gtest then skips the test body, so no test runs
    // against a simulator, window, server or browser that did not come up.
    void SetUp() override {
        startSimulator();
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
        // Emplaced before openWindow, which is given its address; namesDir is a fresh temporary
        // folder for each test.
        names.emplace(namesDir.filePath(QStringLiteral("memory-names.json")));
        openWindow(sim->tcpTarget(), {}, &*names);
        // The page is not served until the window has received at least one image from the unit.
        ASSERT_TRUE(waitFor([&] { return receivedImages() >= 1; }));
        QString error;
        // Port 0 lets the system choose a free port; the tests read the real address back through
        // server().endpoint().
        ASSERT_TRUE(w->remotePage()->start({QHostAddress(QStringLiteral("127.0.0.1")), 0}, &error))
            << error.toStdString();
        // QR_CHROMEDRIVER and QR_CHROMIUM come from the build; the constructor checks both paths
        // and reports a missing one through error().
        browser = std::make_unique<WebDriver>(QStringLiteral(QR_CHROMEDRIVER), QStringLiteral(QR_CHROMIUM),
                                              WebDriver::Viewport{390, 844});
        ASSERT_TRUE(browser->ok()) << browser->error().toStdString();
    }

    // A failed capture decodes to an empty array, which fails the PNG signature check without
    // stopping the test; the file is still written whenever it opens.
    void keepScreenshot(const char* name) {
        QFile f(QDir(QStringLiteral(QR_SCREENSHOT_DIR)).filePath(QString::fromLatin1(name)));
        const QByteArray png = browser->screenshot();
        EXPECT_TRUE(png.startsWith("\x89PNG")) << browser->error().toStdString();
        if (f.open(QIODevice::WriteOnly))
            f.write(png);
    }

    // Dereferences the server without a check, so it is only valid after SetUp's start()
    // succeeded.
    RemoteServer& server() { return *w->remotePage()->server(); }

    // Opens the page and gives the code; true once the outputs take edits.
    bool pair() {
        // Stops at the first step that fails, leaving browser->error() to say which; the last wait
        // requires OUT 3's fader to be enabled, not merely the main view to be visible.
        return browser->navigate(server().endpoint().url()) &&
               browser->waitUntil(QStringLiteral("return !document.getElementById('pair').hidden;")) &&
               browser->type(browser->find(QStringLiteral("#code")), server().pairingCode()) &&
               browser->click(browser->find(QStringLiteral("#pairButton"))) &&
               browser->waitUntil(QStringLiteral("return !document.getElementById('main').hidden && "
                                                 "!document.querySelector('#out3 input').disabled;"));
    }

    // Stores the panel's settings, with OUT 3 at level, into memory m.
    void storeMemory(int m, std::uint8_t level) {
        // Output fields are zero-based, so index 2 is OUT 3; memories are zero-based too, as the
        // A/B test stores into 2 and 4 and the page labels them 3 and 5.
        poke().set(field::outLevel(2), level);
        storeIntoMemory(m);
    }

    // Holds the memory-names file and is removed together with the fixture.
    QTemporaryDir namesDir;
    // Optional so that it can be built in SetUp once namesDir's path is known.
    std::optional<MemoryNames> names;
    // Declared last, so it is destroyed first and the browser session ends before the names store
    // and its folder go.
    std::unique_ptr<WebDriver> browser;
};

// Pairs step by step, as pair() does, with a screenshot of the code prompt in between; then checks
// the strip layout, a touch drag, one key step, the mute, the EQ tab and the lost link.
TEST_F(RemotePageInBrowser, PairsThenTunesOutThreeOnAPhone) {
    ASSERT_TRUE(browser->navigate(server().endpoint().url())) << browser->error().toStdString();
    // The code prompt.
    ASSERT_TRUE(browser->waitUntil(QStringLiteral("return !document.getElementById('pair').hidden;")))
        << browser->error().toStdString();
    keepScreenshot("remote-page-pairing.png");
    ASSERT_TRUE(browser->type(browser->find(QStringLiteral("#code")), server().pairingCode()));
    ASSERT_TRUE(browser->click(browser->find(QStringLiteral("#pairButton"))));
    ASSERT_TRUE(browser->waitUntil(QStringLiteral("return !document.getElementById('main').hidden && "
                                                  "!document.getElementById('out3').querySelector('input').disabled;")))
        << browser->error().toStdString();
    // Exactly one page has connected, and the server marks it paired.
    ASSERT_EQ(server().pages().size(), 1);
    EXPECT_TRUE(server().pages().front().paired);

    // OUT1-8 and the master, each with its fader, level and mute, inside
    // the phone's width and big enough for a finger.
    const QJsonArray strips = browser
                                  ->script(QStringLiteral(
                                      "return Array.from(document.querySelectorAll('#outputs .strip')).map(s => {"
                                      "  const f = s.querySelector('input').getBoundingClientRect();"
                                      "  const m = s.querySelector('button').getBoundingClientRect();"
                                      "  return {name: s.querySelector('.name').textContent,"
                                      "          level: s.querySelector('output').textContent,"
                                      "          faderWidth: f.width, faderHeight: f.height, right: m.right,"
                                      "          muteWidth: m.width, muteHeight: m.height,"
                                      "          page: document.documentElement.clientWidth};"
                                      "});"))
                                  .toArray();
    // Eight outputs plus the master.
    ASSERT_EQ(strips.size(), 9);
    for (int i = 0; i < 9; ++i) {
        const QJsonObject s = strips.at(i).toObject();
        // Strips 0 to 7 must read OUT1 to OUT8, and strip 8 MASTER.
        EXPECT_EQ(s.value("name").toString(), i < 8 ? QStringLiteral("OUT%1").arg(i + 1) : QStringLiteral("MASTER"));
        // Every strip starts out reading 0; the drag below starts where level 80 sits, and the
        // window labels a level as the level minus 80.
        EXPECT_EQ(s.value("level").toString(), QStringLiteral("0")) << i;
        EXPECT_EQ(s.value("page").toDouble(), 390);
        // The mute's right edge must fit inside the 390-pixel page, and 44 CSS pixels is the
        // minimum touch size checked for the fader's height and both sides of the mute.
        EXPECT_LE(s.value("right").toDouble(), 390) << i;
        EXPECT_GE(s.value("faderWidth").toDouble(), 150) << i;
        EXPECT_GE(s.value("faderHeight").toDouble(), 44) << i;
        EXPECT_GE(s.value("muteWidth").toDouble(), 44) << i;
        EXPECT_GE(s.value("muteHeight").toDouble(), 44) << i;
    }

    // A finger drags OUT 3's fader down to about a quarter.
    const QString fader = browser->find(QStringLiteral("#out3 input"));
    const QJsonObject r = browser->rect(fader);
    const double x = r.value("x").toDouble();
    // Vertically centred on the fader.
    const double y = r.value("y").toDouble() + r.value("height").toDouble() / 2;
    // Treats the thumb as travelling from 15 pixels in at either end over values 0 to 86; for a
    // 300-pixel fader at x 20, level 80 sits at 20 + 15 + 270 * 80 / 86 ≈ 286.2.
    const double w80 = x + 15 + (r.value("width").toDouble() - 30) * 80 / 86; // where level 80 sits
    // Same rect, level 30: 20 + 15 + 270 * 30 / 86 ≈ 129.2.
    const double w30 = x + 15 + (r.value("width").toDouble() - 30) * 30 / 86;
    ASSERT_TRUE(browser->drag(w80, y, w30, y)) << browser->error().toStdString();
    const int shown = browser->script(QStringLiteral("return Number(document.querySelector('#out3 input').value);")).toInt();
    // A touch drag lands only roughly, so any value from 20 to 40 is accepted around the target
    // 30.
    EXPECT_GE(shown, 20);
    EXPECT_LE(shown, 40);
    // The panel, its window and the unit have what the page shows.
    ASSERT_TRUE(waitFor([&] { return image.get(field::outLevel(2)) == shown; })) << image.get(field::outLevel(2));
    // The window's label is the level minus 80, so a level of 30 reads -50.
    EXPECT_EQ(w->PicOut()->valueLabel(2)->text(), QString::number(shown - 80));
    // A separate fetch of the unit confirms that the edit reached the simulator and not only the
    // panel.
    EXPECT_EQ(fetchUnitAside().get(field::outLevel(2)), shown);
    // Then one step with the keyboard's arrow, as a tablet with keys does.
    ASSERT_TRUE(browser->type(fader, QString(QChar(0xE014)))); // WebDriver's right arrow key
    // One arrow press must raise the level by exactly one step.
    ASSERT_TRUE(waitFor([&] { return image.get(field::outLevel(2)) == shown + 1; }));

    // Its mute.
    ASSERT_TRUE(browser->click(browser->find(QStringLiteral("#out3 .mute"))));
    ASSERT_TRUE(waitFor([&] { return image.get(field::outMute(2)) == 1; }));
    EXPECT_TRUE(w->PicOut()->muteButton(2)->showsPictureOf(pictures::ImgMOn));
    // The whole unit image must equal the panel's, so no other field changed along the way.
    EXPECT_EQ(fetchUnitAside(), image);
    keepScreenshot("remote-page-outputs.png");

    // The equaliser view.
    ASSERT_TRUE(browser->click(browser->find(QStringLiteral("#tab-eq"))));
    ASSERT_TRUE(browser->waitUntil(QStringLiteral("return !document.getElementById('eq').hidden;")));
    keepScreenshot("remote-page-eq.png");

    // The unit goes away: the page says so and takes no edits.
    sim->stop();
    // Once the simulator stops, the banner must show, the faders must be disabled and the link
    // status must contain "lost".
    ASSERT_TRUE(browser->waitUntil(
        QStringLiteral("return !document.getElementById('banner').hidden && "
                       "document.querySelector('#out3 input').disabled && "
                       "document.getElementById('link').textContent.includes('lost');")))
        << browser->error().toStdString();
    // The EQ tab is still showing, so the outputs tab is chosen again before the last screenshot.
    ASSERT_TRUE(browser->click(browser->find(QStringLiteral("#tab-outputs"))));
    keepScreenshot("remote-page-link-lost.png");
}

// The two queued text answers supply the names the two stores ask for, in order: "Loud" for memory
// 3 (level 70, the -10 dB of the comment) and "Quiet" for memory 5 (level 50, -30 dB).
TEST_F(RemotePageInBrowser, ABAlternatesTheSimulatorsImageBetweenTheTwoMemories) {
    // Memory 3 with OUT 3 at -10 dB, memory 5 with it at -30 dB; OUT 3 named.
    notifier.textAnswers = {QStringList{QStringLiteral("Loud"), QString()},
                            QStringList{QStringLiteral("Quiet"), QString()}};
    storeMemory(2, 70);
    storeMemory(4, 50);
    // Channel kInputs + 2 is the one the page shows under OUT 3, as the small "Sub L" checked
    // below.
    ASSERT_TRUE(names->setChannel({QString(), sim->tcpTarget()}, kInputs + 2, QStringLiteral("Sub L")));
    // A and B are set before pairing, so the page's first state already carries both memories.
    w->abCompare()->setMemories(2, 4);
    ASSERT_TRUE(pair()) << browser->error().toStdString();
    // On failure the message prints the whole A/B block's text.
    ASSERT_TRUE(browser->waitUntil(
        QStringLiteral("return document.getElementById('abA').textContent === 'A · 3 Loud' && "
                       "document.getElementById('abB').textContent === 'B · 5 Quiet' && "
                       "document.querySelector('#out3 .name small').textContent === 'Sub L';")))
        << browser->script(QStringLiteral("return document.getElementById('ab').textContent;")).toString().toStdString();
    EXPECT_EQ(browser->script(QStringLiteral("return document.querySelector('#out3 input').getAttribute('aria-label');"))
                  .toString(),
              QStringLiteral("OUT3 Sub L level"));

    // A, the switch between, the switch again, then B: the unit runs each
    // memory in turn and the page shows which is live.
    struct Step {
        // press is the CSS selector to click, live is the side expected to run afterwards, and
        // level is OUT 3's level in that memory.
        const char* press;
        const char* live;
        int level;
    } const steps[] = {{"#abA", "A", 70}, {"#abSwitch", "B", 50}, {"#abSwitch", "A", 70}, {"#abB", "B", 50}};
    // Starts with A so that the two switches alternate from a known side; the last step picks B
    // directly.
    for (const Step& s : steps) {
        // Labels any failure with the control that was pressed.
        SCOPED_TRACE(s.press);
        ASSERT_TRUE(browser->click(browser->find(QString::fromLatin1(s.press)))) << browser->error().toStdString();
        // The page must have settled, with pending false, and must show the live side pressed and
        // OUT 3 at the memory's level; %1 fills both the dataset check and the button id, so "A"
        // checks #abA.
        ASSERT_TRUE(browser->waitUntil(QStringLiteral("const ab = document.getElementById('ab');"
                                                      "return ab.dataset.live === '%1' && ab.dataset.pending === 'false' && "
                                                      "Number(document.querySelector('#out3 input').value) === %2 && "
                                                      "document.getElementById('ab%1').getAttribute('aria-pressed') === 'true';")
                                           .arg(QLatin1String(s.live))
                                           .arg(s.level)))
            << browser->error().toStdString();
        // Once the page shows it, the panel's image, the window's label and a fresh fetch of the
        // unit must already agree, so these are plain checks rather than waits.
        EXPECT_EQ(image.get(field::outLevel(2)), s.level);
        EXPECT_EQ(w->PicOut()->valueLabel(2)->text(), QString::number(s.level - 80));
        const ParameterImage unit = fetchUnitAside();
        EXPECT_EQ(unit.get(field::outLevel(2)), s.level);
        EXPECT_EQ(unit, image);
    }
    // No notice may have been shown during the switches; the message lists the texts of any that
    // were.
    EXPECT_TRUE(notifier.shown.isEmpty()) << notifier.texts().join(QLatin1Char('|')).toStdString();
    keepScreenshot("remote-page-ab.png");
}

} // namespace
} // namespace qr
