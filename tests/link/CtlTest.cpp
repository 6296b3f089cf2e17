#include "core/model/ParameterImage.h"
#include "tests/support/SimProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qr {
namespace {

using test::runCtl;
using test::SimProcess;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray factoryImage() {
    ParameterImage image;
    image.loadFactoryDefaults();
    const auto dev = image.deviceImage();
    return QByteArray(reinterpret_cast<const char*>(dev.data()), qsizetype(dev.size()));
}

class Ctl : public ::testing::TestWithParam<bool> {
protected:
    void start(const QStringList& options = {}) {
        sim = std::make_unique<SimProcess>(options);
        ASSERT_TRUE(sim->ready()) << sim->errorText().toStdString();
        target = GetParam() ? sim->tcpTarget() : sim->ptyPath();
    }
    int ctl(QStringList args, QString* err = nullptr) {
        return runCtl(QStringList{QStringLiteral("--target"), target, QStringLiteral("--timeout"),
                                  QStringLiteral("1500")} + args, err);
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    std::unique_ptr<SimProcess> sim;
    QString target;
    QTemporaryDir dir;
};

TEST_P(Ctl, FetchReturnsTheUnitsImageByteForByte) {
    start();
    EXPECT_EQ(ctl({QStringLiteral("probe")}), 0);
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file("cur.bin")}), 0);
    EXPECT_EQ(readAll(file("cur.bin")), factoryImage());
}

TEST_P(Ctl, SendChangesTheImageAtItsOffset) {
    start();
    // master level (OutputBlock[25], image offset 825) to step 50
    ASSERT_EQ(ctl({QStringLiteral("send"), QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("0"),
                   QStringLiteral("50"), QStringLiteral("0")}),
              0);
    // output 2, band 3 gain (image offset 377 + 45 + 9) to 0x1B
    ASSERT_EQ(ctl({QStringLiteral("send"), QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("1"),
                   QStringLiteral("3"), QStringLiteral("0x1B")}),
              0);
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--out"), file("cur.bin")}), 0);
    QByteArray expected = factoryImage();
    expected[825] = 50;
    expected[377 + 45 + 9] = 0x1B;
    EXPECT_EQ(readAll(file("cur.bin")), expected);
}

TEST_P(Ctl, StoreThenFetchOfThatModeReturnsWhatWasStored) {
    start();
    QByteArray stored = factoryImage();
    for (int i = 0; i < stored.size(); i += 7)
        stored[i] = static_cast<char>(i % 251);
    QFile out(file("mine.bin"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(stored);
    out.close();
    ASSERT_EQ(ctl({QStringLiteral("store"), QStringLiteral("--mode"), QStringLiteral("7"),
                   QStringLiteral("--image"), file("mine.bin")}),
              0);
    ASSERT_EQ(ctl({QStringLiteral("fetch"), QStringLiteral("--mode"), QStringLiteral("7"),
                   QStringLiteral("--out"), file("back.bin")}),
              0);
    EXPECT_EQ(readAll(file("back.bin")), stored);
    EXPECT_EQ(ctl({QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral("7")}), 0);
}

struct FailureCase {
    const char* simOption;
    const char* command;
    const char* message;
};

TEST_P(Ctl, UnitFailuresExitWithOneAndSayWhy) {
    const FailureCase cases[] = {
        {"--no-answer", "probe", "did not answer"},
        {"--bad-checksum", "fetch", "checksum"},
        {"--no-store-ack", "store", "acknowledge"},
    };
    QFile img(file("img.bin"));
    ASSERT_TRUE(img.open(QIODevice::WriteOnly));
    img.write(factoryImage());
    img.close();
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.simOption);
        start({QString::fromLatin1(c.simOption)});
        QStringList args{QString::fromLatin1(c.command)};
        if (args[0] == QLatin1String("fetch"))
            args << QStringLiteral("--out") << file("x.bin");
        if (args[0] == QLatin1String("store"))
            args << QStringLiteral("--mode") << QStringLiteral("1") << QStringLiteral("--image") << file("img.bin");
        QString err;
        EXPECT_EQ(ctl(args, &err), 1);
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.message))) << err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, Ctl, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Tcp" : "Pty"; });

TEST(CtlUsage, BadArgumentsExitWithTwo) {
    QTemporaryDir dir;
    const QString shortFile = dir.filePath(QStringLiteral("short.bin"));
    QFile f(shortFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100, '\0'));
    f.close();
    const QString t = QStringLiteral("127.0.0.2:1");
    const QList<QStringList> cases{
        {QStringLiteral("probe")},
        {QStringLiteral("--target"), t},
        {QStringLiteral("--target"), t, QStringLiteral("dance")},
        {QStringLiteral("--target"), t, QStringLiteral("recall"), QStringLiteral("--mode"), QStringLiteral("11")},
        {QStringLiteral("--target"), t, QStringLiteral("fetch")},
        {QStringLiteral("--target"), t, QStringLiteral("send"), QStringLiteral("1"), QStringLiteral("2")},
        {QStringLiteral("--target"), t, QStringLiteral("send"), QStringLiteral("1"), QStringLiteral("2"),
         QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("256")},
        {QStringLiteral("--target"), t, QStringLiteral("store"), QStringLiteral("--mode"), QStringLiteral("1"),
         QStringLiteral("--image"), shortFile},
    };
    for (const QStringList& args : cases) {
        QString err;
        EXPECT_EQ(runCtl(args, &err), 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(err.isEmpty());
    }
}

} // namespace
} // namespace qr
