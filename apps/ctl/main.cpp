// qr5530ctl: command-line access to a QR5530 unit for installers and scripts.

#include "apps/ctl/BackupCommands.h"
#include "apps/ctl/CommandIo.h"
#include "apps/ctl/CtlArgs.h"
#include "apps/ctl/EqCommands.h"
#include "link/Bytes.h"
#include "apps/ctl/MemoryCommands.h"
#include "apps/ctl/NetCommands.h"
#include "apps/ctl/PresetCommands.h"
#include "apps/ctl/ShortCommands.h"
#include "apps/ctl/SignalWatch.h"
#include "core/model/ParameterImage.h"
#include "core/presets/TotalPreset.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/Packet.h"
#include "link/LinkSession.h"
#include "store/UnitLock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

using namespace qr;
using ctl::kUsage;
using ctl::usage;

// Printed to stderr when there are no arguments, and to stdout, followed by the installer
// commands' help texts, for --help.
const char* const kHelp = R"help(Usage: qr5530ctl --target ADDRESS[:PORT]|DEVICE [--timeout MS] COMMAND
       qr5530ctl curve --image FILE ...  |  qr5530ctl import-eq ...  (no unit needed)

Talks to one QR5530 unit over TCP (a dotted address, port 8233 unless
given) or a serial device (115200 8N1; any name with a '/' is a device),
runs one command and exits. Over serial every image is read twice and the
two must agree: a late reply to an earlier request is refused.

Commands:
  probe                         link handshake: does the unit answer?
  fetch [--mode N] --out FILE   save the unit's current settings, or recall
                                memory mode N (1..10) and save it: the raw
                                826-byte parameter image for FILE.bin, else
                                a total preset; - writes it to standard
                                output. FILE must be new or a regular file:
                                a device, FIFO or folder is refused (exit 2)
                                and left as it was. Reading a memory is a
                                recall; afterwards the unit is put back to
                                the settings it ran before, as after a backup
  store --mode N --image FILE   write an 826-byte image into memory mode N
  store --mode N --preset FILE.toa
                                store the unit's current settings with the
                                total preset applied over them
  recall --mode N               make the unit load memory mode N (1..10)
  send B1 B2 B3 B4 B5           send one command packet (bytes 0..255,
                                decimal or 0x hex); the checksum is added
  memories [--mac MAC] [--name N TEXT [--note NOTE]] [--json]
                                list the names and notes this computer keeps
                                for the unit's ten memories (mode, name and
                                note separated by tabs; --json: one JSON
                                object), or name memory N (1..10; an empty
                                TEXT removes the name). A name has at most
                                64 characters and a note 200, neither a
                                control character such as a line break, tab
                                or escape (exit 2). The unit is not asked: it
                                is the unit at --target, or the one with that
                                MAC (as a scan shows it). The panel shows the
                                same names; they are kept in
                                ~/.config/qr5530-panel/memory-names.json,
                                which every program merges into under a lock
                                before it saves

Options:
  --target T     the unit: ADDRESS[:PORT] (a dotted address such as
                 192.168.1.100) or a serial DEVICE (required)
  --timeout MS   how long the unit may stay silent while an answer is
                 awaited (default 3000); a slow but live line is waited
                 for, up to ten times MS for one answer
  -h, --help     this text

One program at a time: a command that changes what the unit runs (store,
recall, restore, backup, fetch --mode, send, set-ip) holds the unit's lock
in the user's runtime folder, as the panel does while it is linked; a
second is refused at once, naming the program that has the unit ("in use
by PID 1234 (qr5530-panel)"). probe, fetch and curve only read and may run
alongside.

Interruptions: before fetch --mode, backup or restore recall anything, the
unit's live settings are kept in a put-back file in the user's state folder
(~/.local/state/qr5530-panel/put-back/, one file per unit). Ctrl+C, SIGTERM
or SIGHUP then puts the unit back once the step under way has its answer; a
second signal stops at once. A late answer or a lost link (opened again
once) also leads to the put-back. When the unit cannot be put back, the
last line names what it may run and the command that puts it back:
  qr5530ctl --target T restore --current --from FILE

Exit status: 0 success; 1 the unit failed (no connection, no answer in
time, wrong image checksum, no store acknowledgement) or another program
has the unit; 2 usage error or a file that cannot be read or written
(including an unreadable or wrong-sized image file and an output that is
not a regular file: a failed fetch leaves an earlier file as it was);
128 + the signal's number (130 for Ctrl+C) when a signal stopped the run.

Examples:
  qr5530ctl --target 192.168.1.100 probe
  qr5530ctl --target 192.168.1.100:8233 fetch --mode 3 --out mode3.bin
  qr5530ctl --target /dev/ttyUSB0 send 15 1 0 50 0
)help";

// Each entry names a command with the options it accepts and the options it needs: fetch needs
// --out and may take --mode, store needs --mode, and send takes exactly five plain arguments.
ctl::ArgParser makeParser() {
    const QString mode = QStringLiteral("--mode");
    const QString out = QStringLiteral("--out");
    const QString image = QStringLiteral("--image");
    const QString preset = QStringLiteral("--preset");
    const QString dir = QStringLiteral("--dir");
    return ctl::ArgParser({QStringLiteral("--target"), QStringLiteral("--timeout")}, {QStringLiteral("--target")},
                          {
                              {QStringLiteral("probe"), {}, {}, 0},
                              {QStringLiteral("fetch"), {mode, out}, {out}, 0},
                              {QStringLiteral("store"), {mode, image, preset}, {mode}, 0},
                              {QStringLiteral("recall"), {mode}, {mode}, 0},
                              {QStringLiteral("send"), {}, {}, 5},
                              {QStringLiteral("backup"), {dir}, {dir}, 0, {QStringLiteral("--current-only")}},
                              {QStringLiteral("restore"), {dir, QStringLiteral("--modes"), QStringLiteral("--from")}, {},
                               0, {QStringLiteral("--current")}},
                              {QStringLiteral("curve"),
                               {image, QStringLiteral("--input"), QStringLiteral("--output"), QStringLiteral("--points")},
                               {}, 0, {QStringLiteral("--csv")}, true},
                              {QStringLiteral("memories"),
                               {QStringLiteral("--name"), QStringLiteral("--note"), QStringLiteral("--mac")},
                               {}, 0, {QStringLiteral("--json")}, true, 1},
                              {QStringLiteral("import-eq"), {QStringLiteral("--output"), image, out},
                               {QStringLiteral("--output")}, 1, {QStringLiteral("--largest")}, true},
                          });
}

// The commands that change what the unit runs hold its lock.
bool changesTheUnit(const ctl::Invocation& inv) {
    // fetch with --mode recalls a memory and so takes the lock, while a plain fetch, like probe,
    // only reads and may run alongside another program.
    const QString& c = inv.command;
    return c == QLatin1String("store") || c == QLatin1String("recall") || c == QLatin1String("restore") ||
           c == QLatin1String("backup") || c == QLatin1String("send") ||
           (c == QLatin1String("fetch") && inv.has(QStringLiteral("--mode")));
}

// Starts the short command the invocation names; nothing, after saying
// why, for a usage error (the exit status is then kUsage).
bool startShortCommand(ShortCommands& commands, const ctl::Invocation& inv, std::optional<int> mode) {
    // Returns false only after a usage message or a refusal has already been printed.
    const QString& command = inv.command;
    if (command == QLatin1String("probe")) {
        commands.probe();
    } else if (command == QLatin1String("fetch")) {
        const QString outFile = inv.value(QStringLiteral("--out"));
        // The extension names the format: .bin the raw image, else a preset.
        commands.fetch(mode.value_or(-1), outFile,
                       isRawImageName(outFile.toStdString()) ? ShortCommands::ImageEncoder{} : ctl::presetFileOf);
    } else if (command == QLatin1String("store") && inv.has(QStringLiteral("--preset"))) {
        if (inv.has(QStringLiteral("--image")))
            return usage(QStringLiteral("store takes --image or --preset, not both")), false;
        const QString presetFile = inv.value(QStringLiteral("--preset"));
        QString problem;
        const auto text = ctl::readPresetText(presetFile, &problem);
        if (!text)
            return ctl::refuse(problem), false;
        // mode is set here: the parser requires --mode for store, and runShortCommand has already
        // refused a bad one.
        commands.storeOver(*mode, [text = *text, presetFile](const QByteArray& current, QString*) {
            return std::optional<QByteArray>(ctl::applyPreset(text, current, presetFile));
        });
    } else if (command == QLatin1String("store")) {
        if (!inv.has(QStringLiteral("--image")))
            return usage(QStringLiteral("store needs --image FILE or --preset FILE")), false;
        const QString imageFile = inv.value(QStringLiteral("--image"));
        QString problem;
        const auto image = ctl::readRegularFile(imageFile, qint64(qr::kDeviceImageSize), &problem);
        if (!image)
            return ctl::refuse(problem), false;
        // A 900-byte file, for example, is refused with "holds 900 bytes; a parameter image has
        // exactly 826". The size quoted is the file's size on disk.
        if (image->size() != qsizetype(qr::kDeviceImageSize))
            return ctl::refuse(QStringLiteral("%1 holds %2 bytes; a parameter image has exactly %3")
                                   .arg(imageFile)
                                   .arg(QFileInfo(imageFile).size())
                                   .arg(qr::kDeviceImageSize)),
                   false;
        commands.store(*mode, *image);
    } else if (command == QLatin1String("recall")) {
        commands.recall(*mode);
    } else if (command == QLatin1String("send")) {
        // Each of the five arguments must parse as a byte, so "send 15 1 0 50 0" becomes one
        // packet, and framePacket frames it with its checksum.
        std::array<std::uint8_t, 5> b{};
        for (int i = 0; i < 5; ++i) {
            const auto v = ctl::parseByte(inv.arguments[i]);
            if (!v)
                return usage(QStringLiteral("'%1' is not a byte (0..255, decimal or 0x hex)").arg(inv.arguments[i])), false;
            b[static_cast<std::size_t>(i)] = *v;
        }
        const qr::Packet packet = qr::framePacket({b[0], b[1], b[2], b[3], b[4]});
        commands.send(qr::toByteArray(packet));
    }
    return true;
}

// --mode is parsed before any connection is made, so a bad mode ends with a usage error and the
// unit is never touched.
int runShortCommand(const ctl::Invocation& inv, const ctl::Target& target, int timeoutMs, ctl::SignalWatch& watch) {
    std::optional<int> mode;
    if (inv.has(QStringLiteral("--mode"))) {
        mode = ctl::parseMode(inv.value(QStringLiteral("--mode")));
        if (!mode)
            return usage(QStringLiteral("--mode needs a number from 1 to 10"));
    }
    ShortCommands commands(target, timeoutMs, watch);
    int exitCode = 1;
    bool finished = false;
    QEventLoop loop;
    // A non-zero code prints its message as a complaint; a success prints its message only when it
    // is not empty. Either way the loop is told to quit.
    QObject::connect(&commands, &ShortCommands::finished, &loop, [&](int code, const QString& message) {
        exitCode = code;
        finished = true;
        if (code != 0)
            ctl::complain(message);
        else if (!message.isEmpty())
            ctl::say(message);
        loop.quit();
    });
    // A usage error or a refused file returns kUsage before the loop ever runs.
    if (!startShortCommand(commands, inv, mode))
        return kUsage;
    // A command can end before the event loop starts (a device that does
    // not open); quit() would then be lost.
    if (!finished)
        loop.exec();
    return exitCode;
}

// The lock is a local here, so it is held until this function returns, across the whole command.
// curve never takes it.
int runUnitCommand(const ctl::Invocation& inv, const ctl::Target& target, int timeoutMs) {
    // Installed before the unit is asked anything: from here on a signal
    // never leaves the unit running a recalled memory unsaid.
    ctl::SignalWatch watch;
    UnitLock lock;
    if (changesTheUnit(inv) && !ctl::lockUnit(lock, target))
        return 1;
    if (inv.command == QLatin1String("curve"))
        return ctl::runCurve(inv, target, timeoutMs);
    if (inv.command == QLatin1String("backup"))
        return ctl::runBackup(inv, target, timeoutMs, watch);
    if (inv.command == QLatin1String("restore"))
        return ctl::runRestore(inv, target, timeoutMs, watch);
    return runShortCommand(inv, target, timeoutMs, watch);
}

} // namespace

// The order of dispatch matters: preset commands and net commands are handled by their own parsers
// before makeParser sees the arguments.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs(kHelp, stderr);
        return kUsage;
    }

    if (ctl::isPresetCommand(args))
        return ctl::runPresetCommand(args);
    // A net command with -h or --help falls through to the general parser, which prints the full
    // help text.
    if (ctl::isNetCommand(args) && !args.contains(QStringLiteral("--help")) && !args.contains(QStringLiteral("-h")))
        return ctl::runNetCommand(args);
    QString error;
    const auto inv = makeParser().parse(args, &error);
    if (!inv)
        return usage(error);
    if (inv->help) {
        std::fputs(kHelp, stdout);
        std::fputs("\nInstaller commands:\n", stdout);
        std::fputs(ctl::kBackupHelp, stdout);
        std::fputs(ctl::kEqHelp, stdout);
        std::fputs(ctl::kNetHelp, stdout);
        std::fputs(ctl::kPresetHelp, stdout);
        return 0;
    }
    // import-eq is dispatched before --target and --timeout are parsed, so neither can refuse it.
    if (inv->command == QLatin1String("import-eq"))
        return ctl::runImportEq(*inv);
    // --target is parsed only when given, because memories and curve may run without it; other
    // commands reaching runUnitCommand dereference it.
    std::optional<ctl::Target> target;
    if (inv->has(QStringLiteral("--target"))) {
        target = ctl::parseTarget(inv->value(QStringLiteral("--target")), kDefaultTcpPort, &error);
        if (!target)
            return usage(error);
    }
    // 3000 ms is the default silence limit. A given value must be between 1 and 3600000, so 0 or a
    // number above one hour is a usage error.
    int timeoutMs = 3000;
    if (inv->has(QStringLiteral("--timeout"))) {
        const auto t = ctl::parsePositive(inv->value(QStringLiteral("--timeout")), 3'600'000);
        if (!t)
            return usage(QStringLiteral("--timeout needs a number of milliseconds from 1 to 3600000"));
        timeoutMs = *t;
    }
    if (inv->command == QLatin1String("memories"))
        return ctl::runMemories(*inv, target);
    // curve without a target works from files alone. With a target it goes through runUnitCommand,
    // where the signal watch is installed first.
    if (inv->command == QLatin1String("curve") && !target)
        return ctl::runCurve(*inv, target, timeoutMs);
    return runUnitCommand(*inv, *target, timeoutMs);
}
