#pragma once

#include "laboratory/TestCatalogue.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::laboratory {

// The "Test Print Order" tab of frmTestEntry: the tests in print order, "Test Up" and "Test Down"
// to move the chosen one, and "Report" for the full price list.
class PrintOrderTab : public QWidget {
    Q_OBJECT
public:
    PrintOrderTab(TestCatalogue& catalogue, Session& session, QWidget* parent = nullptr);

    void refresh();
    void applyControls(const CatalogueControls& controls);

signals:
    void priceListRequested();

private:
    void move(int step);

    TestCatalogue& catalogue_;
    Session& session_;
    QLineEdit* search_ = nullptr;
    QComboBox* type_ = nullptr;
    ui::FlexGrid* grid_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
};

} // namespace medvale::laboratory
