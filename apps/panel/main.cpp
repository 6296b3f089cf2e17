#include "link/Discovery.h"
#include "store/DiscoveryCli.h"
#include "link/LinkSession.h"
#include "store/MemoryNames.h"
#include "link/PortEnumeration.h"
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"
#include "ui/app/FrmMain.h"
#include "ui/editing/ParamOwner.h"
#include "ui/services/Language.h"
#include "ui/services/Notifier.h"

#include "apps/common/VectorState.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    qr::clearUpperVectorState();
    QApplication::setApplicationName(QStringLiteral("qr5530-panel"));
    // No display name: the window system would append it to the captions.

    // ~/.config/qr5530-panel/qr5530-panel.ini: the language, the last
    // target, the window's place and the folders of the file dialogs.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("qr5530-panel"),
                       QStringLiteral("qr5530-panel"));
    // The language first, so that --help and every text after it speak it:
    // --language for this run, else the one chosen in the menu.
    bool languageGiven = false;
    QString language = qr::language::fromArguments(QCoreApplication::arguments(), &languageGiven);
    if (languageGiven && !qr::language::isKnown(language)) {
        std::fprintf(stderr, "qr5530-panel: %s\n",
                     qPrintable(QCoreApplication::translate("main", "--language takes en (English) or zh "
                                                                    "(the unit's own texts), not \"%1\"")
                                    .arg(language)));
        return 2;
    }
    if (!languageGiven)
        language = qr::language::remembered(&settings);
    if (!qr::language::install(language))
        std::fprintf(stderr, "qr5530-panel: %s\n",
                     qPrintable(QCoreApplication::translate("main", "The %1 translation could not be loaded.")
                                    .arg(language)));

    QCommandLineParser cli;
    cli.setApplicationDescription(
        QCoreApplication::translate("main", "Control panel for the QR5530 loudspeaker processor."));
    cli.addHelpOption();
    const QCommandLineOption target(
        QStringLiteral("target"),
        QCoreApplication::translate("main", "Select TARGET and link at start-up: HOST[:PORT] (a dotted address; "
                                            "port 8233 by default) or a serial DEVICE."),
        QCoreApplication::translate("main", "TARGET"));
    const QCommandLineOption serialDevice(
        QStringLiteral("serial-device"),
        QCoreApplication::translate("main", "Add a serial device (for example a pseudo-terminal) to the target "
                                            "list; may be given more than once."),
        QCoreApplication::translate("main", "PATH"));
    const QCommandLineOption noPortScan(
        QStringLiteral("no-port-scan"), QCoreApplication::translate("main", "Do not list this computer's serial ports."));
    const QCommandLineOption languageOption(
        QStringLiteral("language"),
        QCoreApplication::translate("main", "Show the panel in LANGUAGE for this run: en (English) or zh (the "
                                            "unit's own texts, the default). Without it the panel speaks the "
                                            "language last chosen in its menu."),
        QCoreApplication::translate("main", "LANGUAGE"));
    cli.addOptions({target, serialDevice, noPortScan, languageOption});
    const qr::DiscoveryCli discoveryCli;
    discoveryCli.addTo(cli);
    cli.process(app);
    QString error;
    const auto discoveryOptions = discoveryCli.read(cli, &error);
    if (!discoveryOptions) {
        std::fprintf(stderr, "qr5530-panel: %s\n", qPrintable(error));
        return 2;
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
    qr::FrmMain window(owner, session, notifier, options);
    notifier.setParent(&window);
    window.show();
    return QApplication::exec();
}
