/*
 * Runs the control program against a scripted serial unit, whose replies a lambda computes from
 * each message the program writes. The tests check that a fetch saves only an image that arrived
 * after its own request. They cover a stale image sent together with the probe's answer, and a
 * late image queued ahead of the fresh one. They also check that a path whose name holds colons is
 * opened as a serial device. Replies are built with the protocol library's framing, so they parse
 * like a real unit's.
 */
#include "link/Bytes.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/BulkFrames.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/Packet.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedSerialUnit.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qr {
namespace {

using test::readAll;
using test::runCtlServing;
using test::ScriptedSerialUnit;

// Copies a protocol byte span into a QByteArray so it can be compared with and joined to the bytes
// the scripted unit reads and writes.
QByteArray bytesOf(std::span<const std::uint8_t> b) { return toByteArray(b); }

// Frames a payload as a packet; the probe is recognised by comparing exact bytes with this.
QByteArray packet(Payload p) { return bytesOf(framePacket(p)); }

// An image whose every byte says which one it is.
QByteArray patternImage(int seed) {
    // Byte i is (i * 7 + seed) & 0x3F: seed 1 gives 1, 8, 15, … and seed 2 gives 2, 9, 16, …. Two
    // seeds below 64 differ at every byte, so images with different seeds never compare equal.
    QByteArray image(qsizetype(kDeviceImageSize), '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>((i * 7 + seed) & 0x3F);
    return image;
}

QByteArray frameOf(const QByteArray& image) {
    // first<kDeviceImageSize>() needs at least that many bytes; patternImage always makes exactly
    // that many.
    return bytesOf(imageFrame(byteSpan(image).first<kDeviceImageSize>()));
}

QByteArray answerBytes() { return bytesOf(kLinkAnswer); }

// The unit answers the probe and, in the same write, sends an image left
// over from an earlier request; each image request gets its own image.
QByteArray staleAfterProbe(const QByteArray& message, const QByteArray& stale, const QByteArray& fresh) {
    if (message == packet(kLinkProbe))
        return answerBytes() + frameOf(stale);
    if (message.startsWith(QByteArray("\xEE\x10\x01", 3)))
        return frameOf(fresh);
    if (message.size() == qsizetype(kSerialFrameSize))
        return bytesOf(kStoreAck);
    return {};
}

// name becomes the parameter's test name; args is the fetch command placed before --out.
struct StaleCase {
    const char* name;
    QStringList args;
};

class CtlStaleSerial : public ::testing::TestWithParam<StaleCase> {};

// Whichever way the run ends, the stale image must never be saved. Either the fresh one is saved
// with exit 0, or the run fails and leaves no file.
TEST_P(CtlStaleSerial, AnImageSentBeforeTheRequestIsNotItsAnswer) {
    const QByteArray stale = patternImage(1);
    const QByteArray fresh = patternImage(2);
    ScriptedSerialUnit unit([&](const QByteArray& m) { return staleAfterProbe(m, stale, fresh); });
    ASSERT_TRUE(unit.ready()) << unit.errorText().toStdString();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.bin"));
    QString err;
    const int code = runCtlServing(QStringList{QStringLiteral("--target"), unit.path(), QStringLiteral("--timeout"),
                                               QStringLiteral("1500")} +
                                       GetParam().args + QStringList{QStringLiteral("--out"), out},
                                   &err);
    // saved what came after the request, or failed and saved nothing
    if (code == 0)
        EXPECT_EQ(readAll(out), fresh);
    else
        EXPECT_FALSE(QFile::exists(out)) << err.toStdString();
    EXPECT_NE(readAll(out), stale);
}

// Runs the check for a fetch of the current settings and for a fetch of memory 3. Both take the
// scripted path for messages that start with the three bytes.
INSTANTIATE_TEST_SUITE_P(Fetches, CtlStaleSerial,
                         ::testing::Values(StaleCase{"current", {QStringLiteral("fetch")}},
                                           StaleCase{"mode3", {QStringLiteral("fetch"), QStringLiteral("--mode"),
                                                               QStringLiteral("3")}}),
                         [](const auto& row) { return std::string(row.param.name); });

// A late reply to an earlier run's request reaches the line just after this
// run's request: over serial the image is read twice and the two must agree.
TEST(CtlLateSerial, ALateImageAfterTheRequestIsRefused) {
    const QByteArray late = patternImage(3);
    const QByteArray fresh = patternImage(4);
    int requests = 0;
    ScriptedSerialUnit unit([&](const QByteArray& m) -> QByteArray {
        if (m == packet(kLinkProbe))
            return answerBytes();
        if (m.startsWith(QByteArray("\xEE\x10\x01", 3)))
            return ++requests == 1 ? frameOf(late) + frameOf(fresh) : frameOf(fresh);
        return {};
    });
    ASSERT_TRUE(unit.ready()) << unit.errorText().toStdString();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.bin"));
    QString err;
    const int code = runCtlServing({QStringLiteral("--target"), unit.path(), QStringLiteral("--timeout"),
                                    QStringLiteral("1500"), QStringLiteral("fetch"), QStringLiteral("--out"), out},
                                   &err);
    // Exit code 1, not the 2 used for refused input, because the unit was asked and its answers
    // disagreed.
    EXPECT_EQ(code, 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("two different images"))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// Every name under /dev/serial/by-path/ holds ':' and '.'.
TEST(CtlSerialNames, ADeviceNameWithColonsIsADevice) {
    QTemporaryDir dir;
    // A path in the temporary directory that does not exist, named in the by-path style with
    // colons and dots. The program must try it as a serial device and fail to open it, not read it
    // as host:port.
    const QString device = dir.filePath(QStringLiteral("pci-0000:00:14.0-usb-0:2:1.0-port0"));
    QString err;
    EXPECT_EQ(runCtlServing({QStringLiteral("--target"), device, QStringLiteral("--timeout"), QStringLiteral("500"),
                             QStringLiteral("probe")},
                            &err),
              1)
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("cannot open serial device"))) << err.toStdString();
}

} // namespace
} // namespace qr
