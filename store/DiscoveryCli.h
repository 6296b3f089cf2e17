#pragma once

#include "link/Discovery.h"

#include <QCommandLineOption>

#include <optional>

class QCommandLineParser;

namespace qr {

// The panel's command-line options for discovery: where the probe goes,
// the ports, the computer's address and the unit's settings code.
struct DiscoveryCli {
    QCommandLineOption broadcast;
    QCommandLineOption udpPort;
    QCommandLineOption udpLocalPort;
    QCommandLineOption computerAddress;
    QCommandLineOption settingsCode;

    DiscoveryCli();
    void addTo(QCommandLineParser& cli) const;
    // The options given, defaults for the rest; nullopt and *error for a
    // bad value. The settings code also comes from $QR5530_SETTINGS_CODE;
    // no message repeats it.
    std::optional<Discovery::Options> read(const QCommandLineParser& cli, QString* error) const;
};

// The address of the discovery options, read the same way by the panel and
// by qr5530ctl: a dotted IPv4 address, nothing else. Ports are read with
// parsePort (core/netconfig/Ipv4.h).
std::optional<QHostAddress> parseDiscoveryAddress(const QString& text);

inline constexpr const char* kSettingsCodeVariable = "QR5530_SETTINGS_CODE";

} // namespace qr
