#include "ui/widgets/WidgetServices.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Widgets and sockets need an application object; tests run offscreen.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    // What the tests and the programs they start keep in the user's
    // configuration folder (memory names) goes to a folder of their own.
    QTemporaryDir config;
    if (config.isValid())
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    // As the window registers them for the program's own widgets.
    qr::installWidgetServices();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
