/*
 * Defines five command-line options for discovery and turns their values into Discovery::Options,
 * leaving each default when its option is absent. Addresses must be dotted IPv4 and ports numbers,
 * with 0 accepted only for the local port. The settings code comes from its option or, when that
 * is empty, from the environment variable, and must parse as a SettingsCode. The first bad value
 * stops reading with a translated message in *error.
 */
#include "store/DiscoveryCli.h"

#include "core/netconfig/Ipv4.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace qr {

std::optional<QHostAddress> parseDiscoveryAddress(const QString& text) {
    // Read with parseIpv4 and written back with ipv4Text, so QHostAddress gets only text that
    // parser accepted; anything it refuses gives nullopt.
    const auto a = parseIpv4(text.toStdString());
    if (!a)
        return std::nullopt;
    return QHostAddress(QString::fromStdString(ipv4Text(*a)));
}

namespace {
std::optional<QHostAddress> address(const QString& text) { return parseDiscoveryAddress(text); }
// zeroOk decides whether 0 is accepted: --udp-port passes false, --udp-local-port true.
std::optional<quint16> port(const QString& text, bool zeroOk) { return parsePort(text.toStdString(), zeroOk); }
} // namespace

// The help texts are translated here, so a translator installed after construction does not change
// them.
DiscoveryCli::DiscoveryCli()
    : broadcast(QStringLiteral("broadcast"),
                QCoreApplication::translate("DiscoveryCli", "Where the discovery probe and settings go (default 255.255.255.255)."),
                QCoreApplication::translate("DiscoveryCli", "ADDRESS")),
      udpPort(QStringLiteral("udp-port"), QCoreApplication::translate("DiscoveryCli", "The units' UDP port (default %1).").arg(kDiscoveryPort),
              QCoreApplication::translate("DiscoveryCli", "PORT")),
      udpLocalPort(QStringLiteral("udp-local-port"),
                   QCoreApplication::translate("DiscoveryCli", "This computer's UDP port for discovery (default %1; 0 for any).").arg(kDiscoveryPort),
                   QCoreApplication::translate("DiscoveryCli", "PORT")),
      computerAddress(QStringLiteral("computer-address"),
                      QCoreApplication::translate("DiscoveryCli", "This computer's address as the units see it (default: the address of the "
                                     "interface that reaches the broadcast address)."),
                      QCoreApplication::translate("DiscoveryCli", "ADDRESS")),
      settingsCode(QStringLiteral("settings-code"),
                   QCoreApplication::translate("DiscoveryCli", "The six-digit code the units expect with new settings (default: $%1, else "
                                  "the factory code).")
                       .arg(QLatin1String(kSettingsCodeVariable)),
                   QCoreApplication::translate("DiscoveryCli", "CODE")) {}

void DiscoveryCli::addTo(QCommandLineParser& cli) const {
    // Must run before the parser parses, or read finds none of these options set.
    cli.addOptions({broadcast, udpPort, udpLocalPort, computerAddress, settingsCode});
}

// error is written without a null check, so callers pass a valid pointer; on success it is left
// untouched.
std::optional<Discovery::Options> DiscoveryCli::read(const QCommandLineParser& cli, QString* error) const {
    Discovery::Options o;
    if (cli.isSet(broadcast)) {
        const auto a = address(cli.value(broadcast));
        if (!a) {
            *error = QCoreApplication::translate("DiscoveryCli", "--broadcast needs a dotted address such as 255.255.255.255");
            return std::nullopt;
        }
        o.broadcast = *a;
    }
    if (cli.isSet(computerAddress)) {
        const auto a = address(cli.value(computerAddress));
        if (!a) {
            *error = QCoreApplication::translate("DiscoveryCli", "--computer-address needs a dotted address such as 192.168.1.5");
            return std::nullopt;
        }
        o.computerAddress = *a;
    }
    if (cli.isSet(udpPort)) {
        const auto p = port(cli.value(udpPort), false);
        if (!p) {
            *error = QCoreApplication::translate("DiscoveryCli", "--udp-port needs a number from 1 to 65535");
            return std::nullopt;
        }
        o.remotePort = *p;
    }
    if (cli.isSet(udpLocalPort)) {
        const auto p = port(cli.value(udpLocalPort), true);
        if (!p) {
            *error = QCoreApplication::translate("DiscoveryCli", "--udp-local-port needs a number from 0 to 65535");
            return std::nullopt;
        }
        o.localPort = *p;
    }
    // A --settings-code given as empty falls through to the environment variable; when both are
    // empty, o.code keeps its default.
    QString code = cli.value(settingsCode);
    if (code.isEmpty())
        code = QString::fromLocal8Bit(qgetenv(kSettingsCodeVariable));
    if (!code.isEmpty()) {
        const auto c = SettingsCode::parse(code.toStdString());
        if (!c) {
            *error = QCoreApplication::translate("DiscoveryCli", "the settings code must be six digits");
            return std::nullopt;
        }
        o.code = *c;
    }
    return o;
}

} // namespace qr
