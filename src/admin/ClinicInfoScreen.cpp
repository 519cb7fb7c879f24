/*
 * Builds the clinic information form, with a logo frame and a tab of heading switches. load
 * enables the editing controls only when ClinicInformation::mayChange allows it, then fills the
 * form from the stored details and the stored logo. Each heading box is written as soon as the
 * user clicks it and is flipped back if the write does not succeed. Save sends the whole form to
 * ClinicInformation and moves the focus to the field named by a refusal. Browse passes the chosen
 * file to ClinicLogo and shows the bytes it stored. The file chooser is held in chooseLogo_, so
 * setLogoChooser can replace the dialog.
 */
#include "admin/ClinicInfoScreen.h"

#include "admin/ClinicLogo.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace medvale::admin {

namespace {

// Both the fixed size of the logo frame and the size the picture is scaled to.
constexpr QSize LogoSize{160, 120};

QString ChooseLogoFile(QWidget* parent) {
    // Only .jpg files are offered; a cancelled dialog returns an empty path, which browseForLogo
    // ignores.
    return QFileDialog::getOpenFileName(parent, "Browse for logo...", {}, "Graphics Files (*.jpg)");
}

} // namespace

ClinicInfoScreen::ClinicInfoScreen(const ui::ScreenContext& context)
    : ui::Screen("frmInfo", context)
    , information_(context.session)
    , chooseLogo_(ChooseLogoFile) {
    setWindowTitle("CLINIC Information");
    build();
}

void ClinicInfoScreen::build() {
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);

    name_ = new QLineEdit;
    name_->setObjectName("ClinicName");
    name_->setAlignment(Qt::AlignCenter);
    QFont large = name_->font();
    large.setBold(true);
    // The font grows by 1.6 times, e.g. 10 pt becomes 16 pt.
    large.setPointSizeF(large.pointSizeF() * 1.6);
    name_->setFont(large);
    address_ = new QLineEdit;
    address_->setObjectName("Address");
    contact_ = new QLineEdit;
    contact_->setObjectName("ContactNumber");
    auto* form = new QFormLayout;
    form->addRow(ui::widgets::Caption("Clinic Name:", name_), name_);
    form->addRow(ui::widgets::Caption("Address:", address_), address_);
    form->addRow(ui::widgets::Caption("Contact Number:", contact_), contact_);

    logo_ = new QLabel;
    logo_->setObjectName("Logo");
    logo_->setFixedSize(LogoSize);
    logo_->setFrameShape(QFrame::Box);
    logo_->setAlignment(Qt::AlignCenter);
    logo_->setAccessibleName("Clinic Logo:");
    browse_ = ui::widgets::Button("Browse for logo...", "BrowseLogo");
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(logo_);
    logoRow->addWidget(browse_, 0, Qt::AlignBottom);
    logoRow->addStretch();
    form->addRow(new QLabel("Clinic Logo:"), logoRow);
    layout->addLayout(form);

    auto* tabs = new QTabWidget;
    tabs->addTab(buildChecks(), "Admin Checks");
    layout->addWidget(tabs);

    save_ = ui::widgets::Button("Save", "Save");
    auto* clearButton = ui::widgets::Button("Clear", "Clear");
    auto* close = ui::widgets::Button("Close", "Close");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {save_, clearButton, close})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    layout->addStretch();

    connect(save_, &QPushButton::clicked, this, &ClinicInfoScreen::save);
    connect(clearButton, &QPushButton::clicked, this, &ClinicInfoScreen::clear);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(browse_, &QPushButton::clicked, this, &ClinicInfoScreen::browseForLogo);
    setMainFrame(frame);
}

QWidget* ClinicInfoScreen::buildChecks() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // Each box's connection captures its own box and heading by value. clicked fires only on user
    // clicks, not on setChecked, so load and the revert in headingChanged do not write again.
    const auto check = [&](const QString& caption, const QString& name, ClinicInformation::Heading heading) {
        auto* box = new QCheckBox(caption);
        box->setObjectName(name);
        layout->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, box, heading] { headingChanged(box, heading); });
        return box;
    };
    using Heading = ClinicInformation::Heading;
    prescriptionHeading_ =
        check("Print Heading on Prescription", "PrintHeadingOnPrescription", Heading::Prescription);
    reportHeading_ =
        check("Print Heading on all Other Reports", "PrintHeadingOnOtherReports", Heading::OtherReports);
    doctorInHeading_ = check("Print Doctor Name and info  in Prescription Headings area",
                             "PrintDoctorInHeading", Heading::DoctorInPrescription);

    topMargin_ = new QSpinBox;
    topMargin_->setObjectName("TopMargin");
    topMargin_->setRange(0, 9999);
    // The top margin is always disabled, so it only shows the stored value; save still sends its
    // text.
    topMargin_->setEnabled(false);
    auto* margin = new QHBoxLayout;
    margin->addWidget(ui::widgets::Caption("Main Report Top Margins:", topMargin_));
    margin->addWidget(topMargin_);
    margin->addStretch();
    layout->addLayout(margin);
    return page;
}

void ClinicInfoScreen::load() {
    const bool permitted = information_.mayChange();
    // The name, address, contact and margin fields are not in this list; without permission only
    // the save, browse and heading controls are disabled.
    for (QWidget* control : std::initializer_list<QWidget*>{save_, browse_, prescriptionHeading_,
                                                            reportHeading_, doctorInHeading_})
        control->setEnabled(permitted);

    const ClinicDetails details = information_.load();
    name_->setText(details.name);
    address_->setText(details.address);
    contact_->setText(details.contact);
    prescriptionHeading_->setChecked(details.printPrescriptionHeading);
    reportHeading_->setChecked(details.printReportHeading);
    doctorInHeading_->setChecked(details.printDoctorInHeading);
    // Text that is not a number gives 0, and setValue keeps the value within 0..9999.
    topMargin_->setValue(details.topMargin.toInt());
    showLogo(ClinicLogo(session()).picture());
}

void ClinicInfoScreen::headingChanged(QCheckBox* box, ClinicInformation::Heading heading) {
    // The box already shows the new state when clicked fires.
    const bool on = box->isChecked();
    bool written = false;
    ui::RunGuarded(session(),
                   [&] { written = ui::widgets::ShowRefusal(information_.setHeading(heading, on)); });
    if (!written)
        box->setChecked(!on);
}

void ClinicInfoScreen::save() {
    ClinicDetails details;
    details.name = name_->text();
    details.address = address_->text();
    details.contact = contact_->text();
    details.printPrescriptionHeading = prescriptionHeading_->isChecked();
    details.printReportHeading = reportHeading_->isChecked();
    details.printDoctorInHeading = doctorInHeading_->isChecked();
    // The spin box text is what the stored setting's text becomes, with blank saved as the default
    // by ClinicInformation.
    details.topMargin = topMargin_->text();
    bool saved = false;
    ui::RunGuarded(
        session(),
        [&] {
            const auto outcome = information_.save(details);
            saved = ui::widgets::ShowRefusal(outcome);
            if (outcome.focus)
                focusField(*outcome.focus);
        },
        ui::AfterReconnect::ReportSave);
    if (saved)
        ui::CurrentMessages().inform("Information", "Information Seved");
}

void ClinicInfoScreen::focusField(ClinicInformation::Field field) {
    switch (field) {
    case ClinicInformation::Field::Name:
        name_->setFocus();
        break;
    case ClinicInformation::Field::Address:
        address_->setFocus();
        break;
    case ClinicInformation::Field::Contact:
        contact_->setFocus();
        break;
    }
}

// Only the screen is cleared; the stored details and logo stay until Save or Browse writes them,
// and the heading boxes are left as they are.
void ClinicInfoScreen::clear() {
    name_->clear();
    address_->clear();
    contact_->clear();
    logo_->clear();
}

void ClinicInfoScreen::browseForLogo() {
    const QString path = chooseLogo_(this);
    if (path.isEmpty())
        return;
    ClinicLogo logo(session());
    QByteArray stored;
    // `stored` stays empty when the store is refused, fails, or the file is empty, and the logo
    // shown is then left unchanged.
    ui::RunGuarded(session(), [&] {
        const auto outcome = logo.store(path);
        if (ui::widgets::ShowRefusal(outcome))
            stored = outcome.value;
    });
    if (!stored.isEmpty())
        showLogo(stored);
}

// A picture that does not load leaves the frame empty.
void ClinicInfoScreen::showLogo(const QByteArray& picture) {
    QPixmap pixmap;
    if (picture.isEmpty() || !pixmap.loadFromData(picture)) {
        logo_->clear();
        return;
    }
    // The aspect ratio is kept, e.g. a 320×120 picture is shown at 160×60.
    logo_->setPixmap(pixmap.scaled(LogoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace medvale::admin
