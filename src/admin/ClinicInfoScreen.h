#pragma once

#include "admin/ClinicInformation.h"
#include "ui/Screen.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace medvale::admin {

// frmInfo, "CLINIC Information": the clinic's name, address, contact number and logo, and the
// heading switches on the tab "Admin Checks".
class ClinicInfoScreen : public ui::Screen {
    Q_OBJECT
public:
    // Asks for the logo file; an empty path when the user cancels.
    using FileChooser = std::function<QString(QWidget* parent)>;

    explicit ClinicInfoScreen(const ui::ScreenContext& context);

    // Replaces the open-file dialog of "Browse for logo...".
    void setLogoChooser(FileChooser chooser) { chooseLogo_ = std::move(chooser); }

protected:
    void load() override;

private:
    void build();
    QWidget* buildChecks();
    void save();
    void clear();
    void browseForLogo();
    void headingChanged(QCheckBox* box, ClinicInformation::Heading heading);
    void showLogo(const QByteArray& picture);
    void focusField(ClinicInformation::Field field);

    ClinicInformation information_;
    FileChooser chooseLogo_;
    QLineEdit* name_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* contact_ = nullptr;
    QLabel* logo_ = nullptr;
    QCheckBox* prescriptionHeading_ = nullptr;
    QCheckBox* reportHeading_ = nullptr;
    QCheckBox* doctorInHeading_ = nullptr;
    QSpinBox* topMargin_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* browse_ = nullptr;
};

} // namespace medvale::admin
