#pragma once

#include "laboratory/TestCatalogue.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::laboratory {

// The "Test List" tab of frmTestEntry: the tests found by code or name and type, the lines of the
// chosen test, and "Delete".
class TestListTab : public QWidget {
    Q_OBJECT
public:
    TestListTab(TestCatalogue& catalogue, Session& session, QWidget* parent = nullptr);

    void refresh();
    void applyControls(const CatalogueControls& controls);

signals:
    // A double click on a test.
    void testChosen(const QString& code);
    void deleted();

private:
    void showLines(int row);
    void remove();

    TestCatalogue& catalogue_;
    Session& session_;
    QRadioButton* byCode_ = nullptr;
    QLineEdit* search_ = nullptr;
    QComboBox* type_ = nullptr;
    ui::FlexGrid* tests_ = nullptr;
    ui::FlexGrid* lines_ = nullptr;
    QPushButton* delete_ = nullptr;
};

} // namespace medvale::laboratory
