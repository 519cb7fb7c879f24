#pragma once

#include "laboratory/CatalogueRights.h"
#include "laboratory/ReportHeadings.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::laboratory {

// The "Test Headings" tab of frmTestEntry: the report headings with their numbers, and the frame
// "Add Test to Heading" that moves a test under a heading.
class ReportHeadingsTab : public QWidget {
    Q_OBJECT
public:
    ReportHeadingsTab(ReportHeadings& headings, Session& session, QWidget* parent = nullptr);

    void refresh();
    // The new-heading action: an empty name and the first free number.
    void proposeNew();
    void applyControls(const CatalogueControls& controls);

signals:
    // A double click on a test under the chosen heading.
    void testChosen(const QString& code);
    // A heading was saved or deleted, or a test moved.
    void changed();

private:
    void refreshTests();
    void save();
    void remove();
    void addTest();

    ReportHeadings& headings_;
    Session& session_;
    CatalogueControls controls_;
    QLineEdit* number_ = nullptr;
    QLineEdit* name_ = nullptr;
    ui::FlexGrid* grid_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* delete_ = nullptr;
    QComboBox* testHeading_ = nullptr;
    QLineEdit* searchIn_ = nullptr;
    QLineEdit* searchOut_ = nullptr;
    ui::FlexGrid* testsIn_ = nullptr;
    ui::FlexGrid* testsOut_ = nullptr;
    QPushButton* add_ = nullptr;
};

} // namespace medvale::laboratory
