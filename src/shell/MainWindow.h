#pragma once

#include <QMainWindow>

class QMdiArea;

namespace medvale::shell {

// frmMD: the program's main window; every screen opens as a child window of its work area.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    QMdiArea* workArea() const { return workArea_; }

private:
    QMdiArea* workArea_;
};

} // namespace medvale::shell
