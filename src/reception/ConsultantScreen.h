#pragma once

#include "reception/ConsultantCatalogue.h"
#include "ui/Screen.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::reception {

// frmConsultants, "Consultants": the clinic's doctors with their departments and fees.
class ConsultantScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit ConsultantScreen(const ui::ScreenContext& context);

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
    qint64 selectedId() const;

    ConsultantCatalogue catalogue_;
    QLineEdit* id_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* department_ = nullptr;
    QLineEdit* profTag_ = nullptr;
    QLineEdit* degree_ = nullptr;
    QLineEdit* pmdc_ = nullptr;
    QLineEdit* fee_ = nullptr;
    QCheckBox* active_ = nullptr;
    ui::FlexGrid* grid_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* update_ = nullptr;
};

} // namespace medvale::reception
