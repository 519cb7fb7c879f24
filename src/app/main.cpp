#include "shell/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Medvale");
    QApplication::setApplicationVersion(MEDVALE_VERSION);
    medvale::shell::MainWindow window;
    window.showMaximized();
    return QApplication::exec();
}
