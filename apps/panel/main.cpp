#include "link/Discovery.h"
#include "store/DiscoveryCli.h"
#include "link/LinkSession.h"
#include "store/MemoryNames.h"
#include "link/PortEnumeration.h"
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"
#include "remote/RemoteEndpoint.h"
#include "store/UnitLock.h"
#include "ui/remote/RemotePage.h"
#include "ui/app/FrmMain.h"
#include "ui/editing/ParamOwner.h"
#include "ui/services/Language.h"
#include "ui/services/Notifier.h"

#include "apps/common/VectorState.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>

#include <cstdio>
#include <optional>
#include <string_view>

namespace {

// The options of the panel, parsed in the language the panel speaks.
struct PanelCli {
    QCommandLineParser parser;
    QCommandLineOption target{
        QStringLiteral("target"),
        QCoreApplication::translate("main", "Select TARGET and link at start-up: HOST[:PORT] (a dotted address; "
                                            "port 8233 by default) or a serial DEVICE."),
        QCoreApplication::translate("main", "TARGET")};
    QCommandLineOption serialDevice{
        QStringLiteral("serial-device"),
        QCoreApplication::translate("main", "Add a serial device (for example a pseudo-terminal) to the target "
                                            "list; may be given more than once."),
        QCoreApplication::translate("main", "PATH")};
    QCommandLineOption noPortScan{QStringLiteral("no-port-scan"),
                                  QCoreApplication::translate("main", "Do not list this computer's serial ports.")};
    QCommandLineOption languageOption{
        QStringLiteral("language"),
        QCoreApplication::translate("main", "Show the panel in LANGUAGE for this run: en (English) or zh (the "
                                            "unit's own texts, the default). Without it the panel speaks the "
                                            "language last chosen in its menu."),
        QCoreApplication::translate("main", "LANGUAGE")};
    QCommandLineOption remoteOption{
        QStringLiteral("remote"),
        QCoreApplication::translate("main", "Serve the remote page for a phone or tablet on ADDRESS:PORT, one "
                                            "address of this computer (for example 192.168.1.20:8530); the "
                                            "window shows its QR code and pairing code."),
        QCoreApplication::translate("main", "ADDRESS:PORT")};
    qr::DiscoveryCli discoveryCli;

    PanelCli() {
        parser.setApplicationDescription(
            QCoreApplication::translate("main", "Control panel for the QR5530 loudspeaker processor."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({target, serialDevice, noPortScan, languageOption, remoteOption});
        discoveryCli.addTo(parser);
    }
};

// Whether the arguments ask only for a text on the terminal (--help,
// --version), which must not need a display.
bool asksForTextOnly(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--")
            return false;
        if (a == "-h" || a == "-?" || a == "--help" || a == "--help-all" || a == "-v" || a == "--version")
            return true;
    }
    return false;
}

// Names the program and installs the language: --language for this run,
// else the one chosen in the menu. False (with a message) for a language
// the panel does not know.
bool prepare(QSettings& settings) {
    QCoreApplication::setApplicationName(QStringLiteral("qr5530-panel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QR_VERSION));
    bool languageGiven = false;
    QString language = qr::language::fromArguments(QCoreApplication::arguments(), &languageGiven);
    if (languageGiven && !qr::language::isKnown(language)) {
        std::fprintf(stderr, "qr5530-panel: %s\n",
                     qPrintable(QCoreApplication::translate("main", "--language takes en (English) or zh "
                                                                    "(the unit's own texts), not \"%1\"")
                                    .arg(language)));
        return false;
    }
    if (!languageGiven)
        language = qr::language::remembered(&settings);
    if (!qr::language::install(language))
        std::fprintf(stderr, "qr5530-panel: %s\n",
                     qPrintable(QCoreApplication::translate("main", "The %1 translation could not be loaded.")
                                    .arg(language)));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // The help and the version are printed before anything needs a window
    // system, so they work without a display.
    if (asksForTextOnly(argc, argv)) {
        QCoreApplication plain(argc, argv);
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("qr5530-panel"),
                           QStringLiteral("qr5530-panel"));
        if (!prepare(settings))
            return 2;
        PanelCli cli;
        cli.parser.process(plain); // prints and ends the program
        return 0;
    }

    QApplication app(argc, argv);
    qr::clearUpperVectorState();
    // No display name: the window system would append it to the captions.
    // ~/.config/qr5530-panel/qr5530-panel.ini: the language, the last
    // target, the window's place and the folders of the file dialogs.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("qr5530-panel"),
                       QStringLiteral("qr5530-panel"));
    // The language first, so that every text after it speaks it.
    if (!prepare(settings))
        return 2;
    PanelCli panelCli;
    QCommandLineParser& cli = panelCli.parser;
    const QCommandLineOption& target = panelCli.target;
    const QCommandLineOption& serialDevice = panelCli.serialDevice;
    const QCommandLineOption& noPortScan = panelCli.noPortScan;
    cli.process(app);
    QString error;
    const auto discoveryOptions = panelCli.discoveryCli.read(cli, &error);
    if (!discoveryOptions) {
        std::fprintf(stderr, "qr5530-panel: %s\n", qPrintable(error));
        return 2;
    }

    std::optional<qr::RemoteEndpoint> remote;
    if (cli.isSet(panelCli.remoteOption)) {
        remote = qr::RemoteEndpoint::parse(cli.value(panelCli.remoteOption), &error);
        if (!remote) {
            std::fprintf(stderr, "qr5530-panel: %s\n", qPrintable(error));
            return 2;
        }
    }

    // Start-up order: factory defaults (the owner of the parameters starts
    // with them), the serial ports, then the window.
    qr::LinkSession session;
    qr::ParamOwner owner(session);
    qr::PortTable ports;
    if (!cli.isSet(noPortScan))
        ports = qr::enumerateSerialPorts();
    ports << cli.values(serialDevice);

    qr::SerialTransport serial;
    qr::TcpTransport tcp;
    session.setSerialTransport(&serial);
    session.setTcpTransport(&tcp);

    qr::Discovery discovery(*discoveryOptions);

    qr::MessageBoxNotifier notifier;
    qr::FrmMain::Options options;
    options.ports = ports;
    options.target = cli.value(target);
    options.discovery = &discovery;
    options.settings = &settings;
    // ~/.config/qr5530-panel/memory-names.json, shared with qr5530ctl.
    qr::MemoryNames memoryNames;
    options.memoryNames = &memoryNames;
    // The linked unit is the panel's alone: qr5530ctl does not recall under it.
    options.lockFolder = qr::UnitLock::defaultFolder();
    qr::FrmMain window(owner, session, notifier, options);
    notifier.setParent(&window);
    window.show();
    if (remote) {
        if (!window.remotePage()->start(*remote, &error)) {
            std::fprintf(stderr, "qr5530-panel: %s\n", qPrintable(error));
            return 2;
        }
        // Its address, QR code and pairing code, for the phone.
        window.remotePage()->showDialog();
    }
    return QApplication::exec();
}
