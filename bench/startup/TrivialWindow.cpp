// The start-up benchmark's baseline (bench/start-up.sh): a Qt Widgets
// program that shows one window of the given size with a line of text and
// nothing else.
//
//     qr5530-trivialwindow WIDTH HEIGHT
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 640;
    const int height = argc > 2 ? std::atoi(argv[2]) : 480;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new QLabel(QStringLiteral("A trivial window"), &window));
    column->addStretch();
    window.resize(width, height);
    window.show();
    return QApplication::exec();
}
