// qr5530ctl: command-line access to a QR5530 unit for installers and scripts.

#include "apps/ctl/UnitClient.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/Packet.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

constexpr int kUsage = 2;

const char* const kHelp = R"(Usage: qr5530ctl --target HOST[:PORT]|DEVICE [--timeout MS] COMMAND

Talks to one QR5530 unit over TCP (a dotted address, port 8233 unless
given) or a serial device (115200 8N1), runs one command and exits.

Commands:
  probe                         link handshake: does the unit answer?
  fetch [--mode N] --out FILE   save the unit's current settings, or recall
                                memory mode N (1..10) and save it, as the raw
                                826-byte parameter image
  store --mode N --image FILE   write an 826-byte image into memory mode N
  recall --mode N               make the unit load memory mode N (1..10)
  send B1 B2 B3 B4 B5           send one command packet (bytes 0..255,
                                decimal or 0x hex); the checksum is added

Options:
  --target T     the unit: HOST[:PORT] or a serial DEVICE (required)
  --timeout MS   how long to wait for each answer (default 3000)
  -h, --help     this text

Exit status: 0 success; 1 the unit failed (no connection, no answer in
time, wrong image checksum, no store acknowledgement); 2 usage error
(including an unreadable or wrong-sized image file).
)";

int usage(const QString& message) {
    std::fprintf(stderr, "qr5530ctl: %s\nTry 'qr5530ctl --help'.\n", qPrintable(message));
    return kUsage;
}

std::optional<int> parseMode(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > 10)
        return std::nullopt;
    return n - 1;
}

std::optional<std::uint8_t> parseByte(const QString& text) {
    bool ok = false;
    const uint v = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                             : text.toUInt(&ok, 10);
    if (!ok || v > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(v);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    QString target, command, outFile, imageFile;
    std::optional<int> mode;
    int timeoutMs = 3000;
    QStringList positional;

    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // The argument after an option, if there is one.
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (a == QLatin1String("--target")) {
            auto v = value();
            if (!v)
                return usage(QStringLiteral("--target needs a value"));
            target = *v;
        } else if (a == QLatin1String("--timeout")) {
            auto v = value();
            bool ok = false;
            timeoutMs = v ? v->toInt(&ok) : 0;
            if (!ok || timeoutMs <= 0)
                return usage(QStringLiteral("--timeout needs a positive number of milliseconds"));
        } else if (a == QLatin1String("--mode")) {
            auto v = value();
            mode = v ? parseMode(*v) : std::nullopt;
            if (!mode)
                return usage(QStringLiteral("--mode needs a number from 1 to 10"));
        } else if (a == QLatin1String("--out")) {
            auto v = value();
            if (!v)
                return usage(QStringLiteral("--out needs a file name"));
            outFile = *v;
        } else if (a == QLatin1String("--image")) {
            auto v = value();
            if (!v)
                return usage(QStringLiteral("--image needs a file name"));
            imageFile = *v;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option %1").arg(a));
        } else if (command.isEmpty()) {
            command = a;
        } else {
            positional << a;
        }
    }

    if (target.isEmpty())
        return usage(QStringLiteral("--target is required"));
    if (command.isEmpty())
        return usage(QStringLiteral("no command given"));

    qr::UnitClient client(target, timeoutMs);
    int exitCode = 1;
    bool finished = false;
    QObject::connect(&client, &qr::UnitClient::finished, &app, [&](int code, const QString& message) {
        exitCode = code;
        finished = true;
        QTextStream(code == 0 ? stdout : stderr) << (code == 0 ? "" : "qr5530ctl: ") << message << '\n';
        app.quit();
    });

    const bool noExtra = positional.isEmpty();
    if (command == QLatin1String("probe")) {
        if (!noExtra)
            return usage(QStringLiteral("probe takes no arguments"));
        client.probe();
    } else if (command == QLatin1String("fetch")) {
        if (!noExtra || outFile.isEmpty())
            return usage(QStringLiteral("fetch needs --out FILE"));
        client.fetch(mode.value_or(-1), outFile);
    } else if (command == QLatin1String("store")) {
        if (!noExtra || !mode || imageFile.isEmpty())
            return usage(QStringLiteral("store needs --mode N and --image FILE"));
        QFile file(imageFile);
        if (!file.open(QIODevice::ReadOnly))
            return usage(QStringLiteral("cannot read %1: %2").arg(imageFile, file.errorString()));
        const QByteArray image = file.read(qr::kDeviceImageSize + 1);
        if (image.size() != qsizetype(qr::kDeviceImageSize))
            return usage(QStringLiteral("%1 holds %2 bytes; a parameter image has exactly %3")
                             .arg(imageFile)
                             .arg(file.size())
                             .arg(qr::kDeviceImageSize));
        client.store(*mode, image);
    } else if (command == QLatin1String("recall")) {
        if (!noExtra || !mode)
            return usage(QStringLiteral("recall needs --mode N"));
        client.recall(*mode);
    } else if (command == QLatin1String("send")) {
        if (positional.size() != 5)
            return usage(QStringLiteral("send needs exactly five bytes"));
        std::array<std::uint8_t, 5> b{};
        for (int i = 0; i < 5; ++i) {
            const auto v = parseByte(positional[i]);
            if (!v)
                return usage(QStringLiteral("'%1' is not a byte (0..255)").arg(positional[i]));
            b[static_cast<std::size_t>(i)] = *v;
        }
        const qr::Packet packet = qr::framePacket({b[0], b[1], b[2], b[3], b[4]});
        client.send(QByteArray(reinterpret_cast<const char*>(packet.data()), qsizetype(packet.size())));
    } else {
        return usage(QStringLiteral("unknown command '%1'").arg(command));
    }
    // A command can end before the event loop starts (a device that does
    // not open); quit() would then be lost.
    if (!finished)
        app.exec();
    return exitCode;
}
