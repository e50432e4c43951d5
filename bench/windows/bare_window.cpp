// The yardstick for the program's start-up: a bare Qt Widgets window, as large as the main
// window, that shows and ends when it is closed.
//   bare_window                 an empty window
//   bare_window --menu-and-text the same with a menu bar and a line of text, the least a
//                               window of the program has (fonts, the menu bar's style)
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include <cstring>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    if (argc > 1 && std::strcmp(argv[1], "--menu-and-text") == 0) {
        window.menuBar()->addMenu(QStringLiteral("&File"));
        window.setCentralWidget(new QLabel(QStringLiteral("Horse Race Betting Analyser")));
    }
    window.resize(620, 410);
    window.show();
    return application.exec();
}
