#pragma once

#include "reception/DepartmentCatalogue.h"
#include "ui/Screen.h"

class QLineEdit;
class QPushButton;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::reception {

// frmDepartment, "Departments": the clinic's departments with a grid of all of them.
class DepartmentScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit DepartmentScreen(const ui::ScreenContext& context);

protected:
    void load() override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void clear();
    void refreshGrid();
    void save();
    void update();
    void remove();
    void print();
    // The id in the grid's current row, or 0 when no department row is current.
    qint64 selectedId() const;

    DepartmentCatalogue catalogue_;
    QLineEdit* id_ = nullptr;
    QLineEdit* name_ = nullptr;
    ui::FlexGrid* grid_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* update_ = nullptr;
};

} // namespace medvale::reception
