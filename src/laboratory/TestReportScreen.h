#pragma once

#include "laboratory/TestReports.h"
#include "ui/Screen.h"

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::laboratory {

class PatientSearchPanel;

// frmTestRep, "Test Report": the tests of one lab invoice and their reports, by the selected test's
// report type or combined. Result entry's "Report" hands it the lab number ({"LabNo": n}); the
// doctor's page hands it an MR number ({"PRNo": m, "ReadOnly": true}) to look at, not reorder.
class TestReportScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit TestReportScreen(const ui::ScreenContext& context);

protected:
    void load() override;
    void loadHandOff(const ui::HandOff& values) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildButtons();
    void applyControls();

    void loadNumber(qint64 labNo);
    void loadMrNumber();
    void showInvoice();
    void move(Outcome<> (TestReports::*step)());
    void reorder(Outcome<> (TestReports::*step)(const std::vector<ReportedTest>&, int));
    void setCombined(bool combined);
    void print();

    TestReports reports_;
    std::vector<ReportedTest> tests_;
    bool readOnly_ = false;

    QLineEdit* labNo_ = nullptr;
    QLineEdit* mrNo_ = nullptr;
    QLabel* patient_ = nullptr;
    QLabel* contact_ = nullptr;
    QLabel* doctor_ = nullptr;
    QLabel* savingDate_ = nullptr;
    QLabel* reportDate_ = nullptr;
    QLabel* testsRequired_ = nullptr;
    QLabel* reportTypes_ = nullptr;
    QRadioButton* showAll_ = nullptr;
    QRadioButton* showNew_ = nullptr;
    QCheckBox* combined_ = nullptr;
    ui::FlexGrid* grid_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* search_ = nullptr;
    QPushButton* testUp_ = nullptr;
    QPushButton* testDown_ = nullptr;
    QPushButton* report_ = nullptr;
    QTimer* timer_ = nullptr;
    PatientSearchPanel* searchPanel_ = nullptr;
};

} // namespace medvale::laboratory
