#pragma once

#include "reception/DetailReport.h"
#include "ui/Screen.h"

class QLabel;
class QTextEdit;

namespace medvale::reception {

// frmDetailRep, "Detail report": the free-text description of one charge of a visit and its
// printout on the patient slip. It takes a hand-off of {"PRNo": MR number, "RNDT": the charge's
// token, "SPLD": its description}.
class DetailReportScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit DetailReportScreen(const ui::ScreenContext& context);

protected:
    void loadHandOff(const ui::HandOff& values) override;

private:
    QWidget* buildHeader();
    QWidget* buildDetails();
    QWidget* buildButtons();
    void showHeader();
    void save();
    void report();

    DetailReport report_;
    QLabel* patientId_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* mrNumber_ = nullptr;
    QLabel* contact_ = nullptr;
    QLabel* consultant_ = nullptr;
    QLabel* dated_ = nullptr;
    QLabel* processName_ = nullptr;
    QLabel* token_ = nullptr;
    QLabel* consultantId_ = nullptr;
    QTextEdit* details_ = nullptr;
};

} // namespace medvale::reception
