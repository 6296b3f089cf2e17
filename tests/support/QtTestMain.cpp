#include "ui/widgets/WidgetServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Widgets and sockets need an application object; tests run offscreen.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    // What the tests and the programs they start keep in the user's
    // configuration folder (memory names), state folder (put-back files) and
    // runtime folder (the units' locks) goes to folders of their own.
    QTemporaryDir home;
    if (home.isValid()) {
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = home.filePath(QString::fromLatin1(var).toLower());
            // The runtime folder is the user's alone, as the system makes it.
            QDir().mkpath(path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(var, QFile::encodeName(path));
        }
    }
    QApplication app(argc, argv);
    // As the window registers them for the program's own widgets.
    qr::installWidgetServices();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
