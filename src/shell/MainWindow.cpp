#include "shell/MainWindow.h"

#include <QMdiArea>

namespace medvale::shell {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , workArea_(new QMdiArea(this)) {
    setObjectName("frmMD");
    setWindowTitle("Medvale");
    setCentralWidget(workArea_);
    resize(1024, 700);
}

} // namespace medvale::shell
