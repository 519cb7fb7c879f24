#pragma once

#include "reception/DoctorPage.h"
#include "ui/Screen.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::reception {

class DoctorPageScreen;

// The kinds of special diagnostics whose write-ups the doctor's page opens.
enum class DiagnosticKind { Ultrasound, Xray, Ecg, CtScan, Mri };

// Where the doctor's page hands work to dialogs of their own, set by the code that registers it; a
// button whose hook is not set stays disabled.
struct DoctorPageHooks {
    // "Search": the patient search in doctor mode, modal, for the visits of `consultantId` alone (0:
    // any consultant, -1: none). It loads the chosen visit through page.loadPatientList.
    std::function<void(DoctorPageScreen& page, qint64 consultantId)> search;
    // A special diagnostics button: the write-ups of that kind for the MR number, modal and read-only.
    std::function<void(DoctorPageScreen& page, DiagnosticKind kind, const QString& mrNumber)> diagnostics;
};

// frmConsultant, "Doctor's Page": the consultant's desk. The visits of a day for the consultant the
// user sees; for the chosen visit the history, lab proposals, medicines and advice, the patient's
// previous visits and lab record, and the prints.
class DoctorPageScreen : public ui::Screen {
    Q_OBJECT
public:
    DoctorPageScreen(const ui::ScreenContext& context, DoctorPageHooks hooks);

    // Lists the visit with that MR number (its day becomes the date), or with "0" the visits of the
    // date, and chooses the first one listed.
    void loadPatientList(const QString& mrNumber, const QDate& date);

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTop();
    QWidget* buildList();
    QTabWidget* buildTabs();
    QWidget* buildPrescription();
    QWidget* buildLabRecord();
    QWidget* buildPreviousRecord();
    QWidget* buildButtons();

    void clear();
    void chooseRow(int row);
    void showNotes(const VisitNotes& notes);
    void applyControls();
    void showPreviousVisit(int row);

    void searchMedicines();
    void chooseMedicine(int row);
    void appendManualMedicine();
    void appendAdvice();
    void appendTo(QPlainTextEdit* text, const QString& line);

    void save();
    void print();
    void printPreviousRecord();
    void openLabTests();
    void openDiagnostics(DiagnosticKind kind);

    DoctorPage page_;
    DoctorPageHooks hooks_;

    QComboBox* doctor_ = nullptr;
    QDateEdit* date_ = nullptr;
    QPushButton* search_ = nullptr;
    ui::FlexGrid* list_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* chosenLine_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QPlainTextEdit* history_ = nullptr;
    QPlainTextEdit* tests_ = nullptr;
    QLineEdit* medicineSearch_ = nullptr;
    ui::FlexGrid* medicines_ = nullptr;
    QLineEdit* manualMedicine_ = nullptr;
    QPlainTextEdit* medicine_ = nullptr;
    QComboBox* adviceEntry_ = nullptr;
    QPlainTextEdit* advice_ = nullptr;
    QPushButton* labTests_ = nullptr;
    std::vector<std::pair<QPushButton*, DiagnosticKind>> diagnostics_;
    ui::FlexGrid* visits_ = nullptr;
    QPlainTextEdit* previousHistory_ = nullptr;
    QPlainTextEdit* previousTests_ = nullptr;
    QPlainTextEdit* previousAdvice_ = nullptr;
    QPlainTextEdit* previousMedicine_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* printPrevious_ = nullptr;
};

} // namespace medvale::reception
