// The yardstick for the program's start-up: a bare Qt Widgets window, as large as the main
// window, that shows and ends when it is closed.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(620, 410);
    window.show();
    return application.exec();
}
