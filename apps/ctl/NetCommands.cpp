/*
 * Runs the UDP commands that need no --target: discover probes for units and prints each one that
 * answered, and set-ip finds one unit by its MAC and sends it a new IPv4 address. runNetCommand
 * checks every option into Discovery::Options before any socket is used. It then connects handlers
 * to Discovery's signals and runs the Qt event loop, and those handlers end the loop with the exit
 * status. For set-ip, lockUnit is called first with the MAC alone and again with the address and
 * MAC once the scan has found the unit.
 */
#include "apps/ctl/NetCommands.h"

#include "apps/ctl/CommandIo.h"
#include "apps/ctl/CtlArgs.h"
#include "core/netconfig/Ipv4.h"
#include "core/netconfig/NetCommands.h"
#include "link/Discovery.h"
#include "store/DiscoveryCli.h"
#include "store/UnitLock.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace qr::ctl {

const char* const kNetHelp = R"(Network commands (UDP; no --target):
  discover [--broadcast ADDR] [--port N] [--wait-ms N]
                                find units: the probe goes to ADDR:N
                                (default 255.255.255.255:1500); prints
                                MAC, address, port, and "!" for a unit in
                                another subnet than this computer
  set-ip --mac MAC --ip ADDR [--broadcast ADDR] [--port N] [--wait-ms N]
                                give the unit with this hardware address a
                                new address and wait for its answer
  Both also take --local-port N (default 1500, 0 for any) and
  --computer-address ADDR (default: the address that reaches ADDR).
  The unit's six-digit settings code comes from --settings-code or
  $QR5530_SETTINGS_CODE, else the factory code; it is never printed.
)";

namespace {

std::optional<QHostAddress> parseAddress(const QString& text) { return parseDiscoveryAddress(text); }
// zeroOk decides whether 0 passes: only --local-port takes it, which the help text gives as any
// port.
std::optional<quint16> portOf(const QString& text, bool zeroOk) { return parsePort(text.toStdString(), zeroOk); }

// Runs the event loop until done() is called or the guard time passes.
int runLoop(int guardMs) {
    // The guard is a backstop: if no handler has called exit within guardMs, the loop ends with
    // status 1. exec returns whatever status exit was given.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(guardMs);
    return QCoreApplication::exec();
}

} // namespace

bool isNetCommand(const QStringList& args) {
    // Either word anywhere in the arguments counts, not only the first one.
    return args.contains(QStringLiteral("discover")) || args.contains(QStringLiteral("set-ip"));
}

int runNetCommand(const QStringList& args) {
    const QString broadcast = QStringLiteral("--broadcast"), port = QStringLiteral("--port"),
                  waitMs = QStringLiteral("--wait-ms"), localPort = QStringLiteral("--local-port"),
                  computer = QStringLiteral("--computer-address"), mac = QStringLiteral("--mac"),
                  ip = QStringLiteral("--ip"), code = QStringLiteral("--settings-code");
    const QStringList common{broadcast, port, waitMs, localPort, computer};
    // discover accepts only the common options; set-ip adds --mac, --ip and --settings-code and
    // lists --mac and --ip a second time, the two the help shows as required.
    const ArgParser parser({}, {},
                           {{QStringLiteral("discover"), common, {}, 0},
                            {QStringLiteral("set-ip"), common + QStringList{mac, ip, code}, {mac, ip}, 0}});
    QString error;
    const auto inv = parser.parse(args, &error);
    if (!inv)
        return usage(error);
    // These commands print no help of their own here; a help request ends as a usage error
    // pointing to --help.
    if (inv->help)
        return usage(QStringLiteral("see --help"));

    Discovery::Options o;
    if (inv->has(broadcast)) {
        const auto a = parseAddress(inv->value(broadcast));
        if (!a)
            return usage(QStringLiteral("--broadcast needs a dotted address such as 255.255.255.255"));
        o.broadcast = *a;
    }
    if (inv->has(port)) {
        // --port refuses 0, while --local-port below accepts it.
        const auto p = portOf(inv->value(port), false);
        if (!p)
            return usage(QStringLiteral("--port needs a number from 1 to 65535"));
        o.remotePort = *p;
    }
    if (inv->has(localPort)) {
        const auto p = portOf(inv->value(localPort), true);
        if (!p)
            return usage(QStringLiteral("--local-port needs a number from 0 to 65535"));
        o.localPort = *p;
    }
    if (inv->has(computer)) {
        const auto a = parseAddress(inv->value(computer));
        if (!a)
            return usage(QStringLiteral("--computer-address needs a dotted address"));
        o.computerAddress = *a;
    }
    const bool setIp = inv->command == QLatin1String("set-ip");
    // set-ip's wait times only the unit's reply after a fixed scan, so its default differs from
    // discover's, which is the scan itself.
    int wait = setIp ? 3000 : 2000;
    if (inv->has(waitMs)) {
        // The cap of 600000 ms keeps the guard times below, such as wait + 7000, well inside int.
        const auto w = parsePositive(inv->value(waitMs), 600'000);
        if (!w)
            return usage(QStringLiteral("--wait-ms needs a number of milliseconds from 1 to 600000"));
        wait = *w;
    }
    std::optional<MacAddress> wantedMac;
    std::optional<Ipv4> newIp;
    if (setIp) {
        wantedMac = parseMac(inv->value(mac).toStdString());
        if (!wantedMac)
            return usage(QStringLiteral("--mac needs six two-digit hex numbers separated by ':' (00:1A:2B:3C:4D:5E)"));
        newIp = parseIpv4(inv->value(ip).toStdString());
        if (!newIp)
            return usage(QStringLiteral("--ip needs four numbers from 0 to 255 separated by dots"));
        // The option wins over the environment variable; with neither, o.code keeps the default
        // that the help calls the factory code.
        QString codeText = inv->value(code);
        if (codeText.isEmpty())
            codeText = QString::fromLocal8Bit(qgetenv("QR5530_SETTINGS_CODE"));
        if (!codeText.isEmpty()) {
            const auto c = SettingsCode::parse(codeText.toStdString());
            if (!c)
                return usage(QStringLiteral("the settings code must be six digits"));
            o.code = *c;
        }
    }

    // set-ip changes the unit: one program at a time, by its MAC and, once
    // the scan has found it, by its address.
    UnitLock lock;
    // wantedMac is set only for set-ip, so the text is built only then.
    const QString macWords = setIp ? QString::fromStdString(macText(*wantedMac)) : QString();
    if (setIp && !lockUnit(lock, QStringLiteral("with hardware address ") + macWords, UnitLock::keysOf({}, macWords)))
        return 1;

    Discovery discovery(o);
    // Timer6 gets 2000 ms for set-ip, the same 2000 that is added to set-ip's guard time below,
    // and the whole wait for discover.
    discovery.Timer6()->setInterval(setIp ? 2000 : wait);
    QTextStream out(stdout);
    // marks holds, per record index, whether deviceFound said that unit is in another subnet; it
    // has kNetDevices entries, all false at first.
    QList<bool> marks(kNetDevices, false);
    QObject::connect(&discovery, &Discovery::deviceFound, [&](int k, bool other) { marks[k] = other; });
    QObject::connect(&discovery, &Discovery::failed, [](const Discovery::Failure& f) {
        const QString where = QStringLiteral("%1:%2").arg(f.address).arg(f.port);
        // Bind names only the local port, Probe names the probe's destination, and any other kind
        // names the settings send.
        const QString what = f.kind == Discovery::Failure::Kind::Bind
                                 ? QStringLiteral("cannot use UDP port %1").arg(f.port)
                             : f.kind == Discovery::Failure::Kind::Probe
                                 ? QStringLiteral("cannot send the discovery probe to %1").arg(where)
                                 : QStringLiteral("cannot send the settings to %1").arg(where);
        std::fprintf(stderr, "qr5530ctl: %s: %s\n", qPrintable(what), qPrintable(f.detail));
    });

    if (!setIp) {
        // Lines are printed once, at scan end, in record order, with the subnet mark gathered
        // while records came in.
        QObject::connect(&discovery, &Discovery::scanEnded, [&] {
            for (int k = 0; k < discovery.DeviceCount(); ++k) {
                const NetRecord& r = discovery.NetDevices(k);
                out << QString::fromStdString(macText(r.mac())) << ' '
                    << QString::fromStdString(ipv4Text(r.unitAddress())) << ' ' << r.unitPort()
                    << (marks[k] ? " !" : "") << '\n';
            }
            out.flush();
            // A reported failure gives status 1 even when lines were printed; no answer at all is
            // also 1, with its own message.
            if (discovery.failure().kind != Discovery::Failure::Kind::None)
                QCoreApplication::exit(1);
            else if (discovery.DeviceCount() == 0)
                QCoreApplication::exit((std::fputs("qr5530ctl: no unit answered\n", stderr), 1));
            else
                QCoreApplication::exit(0);
        });
        // A scan that cannot start returns 1 without entering the loop.
        if (!discovery.scan())
            return 1;
        // Guard time is the scan's wait plus 5000 ms of slack: 7000 ms with the default 2000.
        return runLoop(wait + 5000);
    }

    // set-ip: a scan finds the unit's record (the command keeps its
    // identifier), then the command goes out and its reply is awaited.
    QTimer replyWait;
    replyWait.setSingleShot(true);
    replyWait.setInterval(wait);
    QObject::connect(&replyWait, &QTimer::timeout, [] {
        std::fputs("qr5530ctl: no reply from the unit\n", stderr);
        QCoreApplication::exit(1);
    });
    QObject::connect(&discovery, &Discovery::scanEnded, [&] {
        // The first record whose MAC matches is used; the rest are ignored.
        for (int k = 0; k < discovery.DeviceCount(); ++k) {
            if (discovery.NetDevices(k).mac() != *wantedMac)
                continue;
            const NetRecord& found = discovery.NetDevices(k);
            const QString at = QStringLiteral("%1:%2")
                                   .arg(QString::fromStdString(ipv4Text(found.unitAddress())))
                                   .arg(found.unitPort());
            // The second lock call adds the address just found to the MAC as keys; if it fails,
            // nothing is sent.
            if (!lockUnit(lock, QStringLiteral("at ") + at, UnitLock::keysOf(at, macWords))) {
                QCoreApplication::exit(1);
                return;
            }
            // Record k is made the edited one before the send.
            discovery.setEditedDevice(k);
            if (!discovery.SendDeviceSettings(*newIp)) {
                QCoreApplication::exit(1);
                return;
            }
            // The reply timer starts only after the send, so wait measures the reply alone.
            replyWait.start();
            return;
        }
        std::fprintf(stderr, "qr5530ctl: no unit with hardware address %s answered\n",
                     macText(*wantedMac).c_str());
        QCoreApplication::exit(1);
    });
    // The printed line uses the record as Discovery holds it after the reply, with the reply's own
    // subnet flag.
    QObject::connect(&discovery, &Discovery::settingsAccepted, [&](int k, bool other) {
        replyWait.stop();
        const NetRecord& r = discovery.NetDevices(k);
        out << QString::fromStdString(macText(r.mac())) << ' ' << QString::fromStdString(ipv4Text(r.unitAddress()))
            << ' ' << r.unitPort() << (other ? " !" : "") << '\n';
        out.flush();
        QCoreApplication::exit(0);
    });
    // A reply from another address ends the run with 1 and names the address Discovery expected.
    QObject::connect(&discovery, &Discovery::settingsReplyWrong, [&] {
        replyWait.stop();
        std::fprintf(stderr, "qr5530ctl: the reply did not come from %s\n",
                     qPrintable(discovery.ExpectedReplyAddress()));
        QCoreApplication::exit(1);
    });
    if (!discovery.scan())
        return 1;
    // Guard time is scan + reply wait + slack: 2000 + 3000 + 5000 = 10000 ms with the defaults.
    return runLoop(2000 + wait + 5000);
}

} // namespace qr::ctl
