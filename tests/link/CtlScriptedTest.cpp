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

QByteArray bytesOf(std::span<const std::uint8_t> b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

QByteArray packet(Payload p) { return bytesOf(framePacket(p)); }

// An image whose every byte says which one it is.
QByteArray patternImage(int seed) {
    QByteArray image(qsizetype(kDeviceImageSize), '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>((i * 7 + seed) & 0x3F);
    return image;
}

QByteArray frameOf(const QByteArray& image) {
    return bytesOf(imageFrame(DeviceImageView(reinterpret_cast<const std::uint8_t*>(image.constData()), kDeviceImageSize)));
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

struct StaleCase {
    const char* name;
    QStringList args;
};

class CtlStaleSerial : public ::testing::TestWithParam<StaleCase> {};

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

INSTANTIATE_TEST_SUITE_P(Fetches, CtlStaleSerial,
                         ::testing::Values(StaleCase{"current", {QStringLiteral("fetch")}},
                                           StaleCase{"mode3", {QStringLiteral("fetch"), QStringLiteral("--mode"),
                                                               QStringLiteral("3")}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace qr
