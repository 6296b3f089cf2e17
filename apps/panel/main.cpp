#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "link/Discovery.h"
#include "link/DiscoveryCli.h"
#include "link/LinkSession.h"
#include "link/MemoryNames.h"
#include "link/PortEnumeration.h"
#include "link/SerialTransport.h"
#include "link/TcpTransport.h"
#include "ui/app/FrmMain.h"
#include "ui/services/Notifier.h"

#include "ui/app/VectorState.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    qr::clearUpperVectorState();
    QApplication::setApplicationName(QStringLiteral("qr5530-panel"));
    // No display name: the window system would append it to the captions.

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Control panel for the QR5530 loudspeaker processor."));
    cli.addHelpOption();
    const QCommandLineOption target(
        QStringLiteral("target"),
        QStringLiteral("Select TARGET and link at start-up: HOST[:PORT] (a dotted address; port 8233 "
                       "by default) or a serial DEVICE."),
        QStringLiteral("TARGET"));
    const QCommandLineOption serialDevice(
        QStringLiteral("serial-device"),
        QStringLiteral("Add a serial device (for example a pseudo-terminal) to the target list; "
                       "may be given more than once."),
        QStringLiteral("PATH"));
    const QCommandLineOption noPortScan(QStringLiteral("no-port-scan"),
                                        QStringLiteral("Do not list this computer's serial ports."));
    cli.addOptions({target, serialDevice, noPortScan});
    const qr::DiscoveryCli discoveryCli;
    discoveryCli.addTo(cli);
    cli.process(app);
    QString error;
    const auto discoveryOptions = discoveryCli.read(cli, &error);
    if (!discoveryOptions) {
        std::fprintf(stderr, "qr5530-panel: %s\n", qPrintable(error));
        return 2;
    }

    // Start-up order: factory defaults, the serial ports, then the window.
    qr::ParameterImage image;
    image.loadFactoryDefaults();
    qr::EqBypass bypass;
    qr::PortTable ports;
    if (!cli.isSet(noPortScan))
        ports = qr::enumerateSerialPorts();
    ports << cli.values(serialDevice);

    qr::SerialTransport serial;
    qr::TcpTransport tcp;
    qr::LinkSession session;
    session.attach(&image, &bypass);
    session.setSerialTransport(&serial);
    session.setTcpTransport(&tcp);

    qr::Discovery discovery(*discoveryOptions);
    discovery.attach(&image);

    qr::MessageBoxNotifier notifier;
    qr::FrmMain::Options options;
    options.ports = ports;
    options.target = cli.value(target);
    options.bypass = &bypass;
    options.discovery = &discovery;
    // ~/.config/qr5530-panel/qr5530-panel.ini: the last target, the window's
    // place and the folders of the file dialogs.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("qr5530-panel"),
                       QStringLiteral("qr5530-panel"));
    options.settings = &settings;
    // ~/.config/qr5530-panel/memory-names.json, shared with qr5530ctl.
    qr::MemoryNames memoryNames;
    options.memoryNames = &memoryNames;
    qr::FrmMain window(image, session, notifier, options);
    notifier.setParent(&window);
    window.show();
    return QApplication::exec();
}
