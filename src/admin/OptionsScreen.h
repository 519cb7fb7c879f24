#pragma once

#include "admin/ClinicOptions.h"
#include "ui/Screen.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;

namespace medvale::admin {

// frmOptions, "Options": per receipt or invoice whether it prints at once and in how many copies,
// and the laboratory report switches.
class OptionsScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit OptionsScreen(const ui::ScreenContext& context);

protected:
    void load() override;

private:
    // The controls of one print-directly option; the copies and their label follow the check box.
    struct PrintControls {
        QCheckBox* directly = nullptr;
        QLabel* caption = nullptr;
        QSpinBox* copies = nullptr;
    };

    void build();
    QWidget* buildLaboratory();
    void addPrintOption(QGridLayout* grid, DirectPrint kind);
    void fill(const ClinicOptionValues& options);
    void save();
    void combinedReportChanged();

    ClinicOptions options_;
    std::array<PrintControls, DirectPrintCount> print_{};
    QCheckBox* labReportHeading_ = nullptr;
    QCheckBox* combinedReport_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace medvale::admin
