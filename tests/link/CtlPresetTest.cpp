#include "core/model/ParameterImage.h"
#include "core/presets/Profile.h"
#include "core/presets/TotalPreset.h"
#include "tests/support/Files.h"
#include "tests/support/SimProcess.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qr {
namespace {

using namespace field;
using test::deviceBytes;
using test::readAll;
using test::runCtl;
using test::SimProcess;
using test::writeFile;

ParameterImage factory() {
    ParameterImage image;
    image.loadFactoryDefaults();
    return image;
}

class CtlPreset : public ::testing::Test {
protected:
    void SetUp() override {
        sim = std::make_unique<SimProcess>(QStringList{});
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
    }
    int ctl(QStringList args, QString* err = nullptr) {
        return runCtl(QStringList{QStringLiteral("--target"), sim->tcpTarget(), QStringLiteral("--timeout"),
                                  QStringLiteral("1500")} + args, err);
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    std::unique_ptr<SimProcess> sim;
    QTemporaryDir dir;
};

TEST_F(CtlPreset, StorePresetOverTheUnitsSettingsThenFetchGivesThePresetBack) {
    // The unit's current settings differ from the defaults in its gate
    // depth, which no preset carries (a raw image sets it).
    ParameterImage current = factory();
    current.set(gateDepth(1), 40);
    ASSERT_TRUE(writeFile(file("cur.bin"), deviceBytes(current)));
    ASSERT_EQ(ctl({QStringLiteral("store"), QStringLiteral("--mode"), QStringLiteral("1"), QStringLiteral("--image"),
                   file("cur.bin")}),
              0);
    ASSERT_EQ(ctl({QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral("1")}), 0);

    ParameterImage preset = factory();
    preset.set(outEqGain(2, 4), 20);
    preset.set(matrix(1, 0), 55);
    preset.set(gateDepth(1), 99); // written, never applied
    ASSERT_TRUE(writeFile(file("p.toa"), QByteArray::fromStdString(saveTotalPreset(preset))));
    ASSERT_EQ(ctl({QStringLiteral("store"), QStringLiteral("--mode"), QStringLiteral("5"), QStringLiteral("--preset"),
                   file("p.toa")}),
              0);
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--mode"), QStringLiteral("5"), QStringLiteral("--out"),
                   file("back.bin")}),
              0);
    ParameterImage expected = preset;
    expected.set(gateDepth(1), 40);
    EXPECT_EQ(readAll(file("back.bin")), deviceBytes(expected));

    // The same as a total preset: the extension chooses the format.
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--mode"), QStringLiteral("5"), QStringLiteral("--out"),
                   file("back.toa")}),
              0);
    EXPECT_EQ(readAll(file("back.toa")), QByteArray::fromStdString(saveTotalPreset(expected)));
}

TEST_F(CtlPreset, AFileThatIsNoPresetIsRefusedBeforeTheUnitIsAsked) {
    ASSERT_TRUE(writeFile(file("junk.toa"), "garbage\r\n"));
    QString err;
    EXPECT_EQ(ctl({QStringLiteral("store"), QStringLiteral("--mode"), QStringLiteral("5"), QStringLiteral("--preset"),
                   file("junk.toa")},
                  &err),
              2);
    EXPECT_TRUE(err.contains(QStringLiteral("is not a total preset file"))) << err.toStdString();
}

TEST(CtlPresetFiles, ShowAndDiffTakeTotalPresetsAndRawImages) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.toa"));
    const QString b = dir.filePath(QStringLiteral("b.bin"));
    ParameterImage pa = factory();
    pa.set(outEqGain(2, 4), 15);
    ParameterImage pb = factory();
    pb.set(outEqGain(2, 4), 20);
    pb.set(outMute(3), 1);
    ASSERT_TRUE(writeFile(a, QByteArray::fromStdString(saveTotalPreset(pa))));
    ASSERT_TRUE(writeFile(b, deviceBytes(pb)));

    QString out;
    ASSERT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("diff"), a, b}, nullptr, &out), 0);
    EXPECT_EQ(out, QStringLiteral("OUT3 PEQ Gain5: -3dB -> 2dB\nout vol mute 3: unmuted -> muted\n"));

    ASSERT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("show"), a}, nullptr, &out), 0);
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), qsizetype(totalPresetKeys().size()));
    EXPECT_TRUE(lines.contains(QStringLiteral("OUT3 PEQ Gain5: -3dB")));
    EXPECT_TRUE(lines.contains(QStringLiteral("IN1 PEQ FREQ1: 57Hz")));
    EXPECT_TRUE(lines.contains(QStringLiteral("matrix 0: 0dB")));

    QString err;
    EXPECT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("show"), dir.filePath(QStringLiteral("none.toa"))},
                     &err),
              2);
    EXPECT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("diff"), a}, &err), 2);
    EXPECT_EQ(runCtl({QStringLiteral("preset"), QStringLiteral("dance"), a}, &err), 2);
}

} // namespace
} // namespace qr
