// Gallopex: horse race betting analyser.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Gallopex"));
    window.setWindowTitle(QStringLiteral("Gallopex"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(640, 480);
    window.show();
    return application.exec();
}
