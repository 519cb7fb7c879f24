#pragma once

#include "laboratory/NewTestAlerts.h"
#include "laboratory/ResultEntry.h"
#include "ui/Screen.h"

#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::laboratory {

class PatientSearchPanel;
class PopupList;

// frmTestLabMain, "Result Entry": one lab invoice at a time with its tests and their result lines;
// the technician types each line's result and saves it with Ctrl+S, keeps a remark per test and marks
// lines that shall not print. The "New: " alert polls the waiting tests at the interval the service
// gives.
class ResultEntryScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit ResultEntryScreen(const ui::ScreenContext& context);

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildGrids();
    QWidget* buildEditors();
    void applyControls();

    void loadNumber(qint64 labNo);
    void showInvoice();
    void showTest(int row);
    void selectLine(int index);
    void fillLines();
    void move(Outcome<> (ResultEntry::*step)());

    void saveResult();
    void saveRemarks();
    void togglePrint(int row);
    void pollAlerts();
    void showAlerts();
    void showPatientInvoices();
    void openReport();
    void hidePopups();

    ResultEntry entry_;
    NewTestAlerts alerts_;
    QTimer* timer_ = nullptr;
    bool blink_ = false;
    std::vector<ResultLine> lines_;
    int currentLine_ = -1;

    QLineEdit* labNo_ = nullptr;
    QLabel* mrNo_ = nullptr;
    QLabel* contact_ = nullptr;
    QLabel* savingDate_ = nullptr;
    QLabel* patient_ = nullptr;
    QLabel* doctor_ = nullptr;
    QLabel* reportDate_ = nullptr;
    QLabel* testsRequired_ = nullptr;
    QPushButton* newTest_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* otherInvoices_ = nullptr;
    QPushButton* search_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* report_ = nullptr;
    QPushButton* saveResult_ = nullptr;
    QPushButton* saveRemarks_ = nullptr;
    ui::FlexGrid* tests_ = nullptr;
    ui::FlexGrid* lineGrid_ = nullptr;
    ui::FlexGrid* selected_ = nullptr;
    QPlainTextEdit* result_ = nullptr;
    QPlainTextEdit* remarks_ = nullptr;
    PopupList* alertList_ = nullptr;
    PopupList* invoiceList_ = nullptr;
    PatientSearchPanel* searchPanel_ = nullptr;
};

} // namespace medvale::laboratory
