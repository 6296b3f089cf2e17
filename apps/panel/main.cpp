#include "core/model/ParameterImage.h"
#include "link/LinkSession.h"
#include "ui/app/FrmMain.h"
#include "ui/app/Notifier.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qr5530-panel"));
    QApplication::setApplicationDisplayName(QStringLiteral("QR5530"));

    // Start-up order: factory defaults, the serial ports, then the window.
    qr::ParameterImage image;
    image.loadFactoryDefaults();
    qr::PortTable ports{};

    qr::LinkSession session;
    qr::MessageBoxNotifier notifier;
    qr::FrmMain window(image, session, notifier, {ports, {}});
    notifier.setParent(&window);
    window.show();
    return QApplication::exec();
}
