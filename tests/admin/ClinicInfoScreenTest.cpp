/*
 * Tests the clinic information screen frmInfo together with the ClinicInformation and ClinicLogo
 * services behind it. Opening the screen shows the stored cells, and Save checks blank fields in
 * order. Save then writes the settings, a header text file and the session values. The report
 * margin row gets the default "600" on older databases, and each heading checkbox writes its flag
 * at once. Without the right, every control that writes is disabled and the services refuse. A
 * chosen logo is stored byte for byte in the database and written out to the logo file, while
 * Clear only empties what the screen shows.
 */
#include "admin/ClinicInfoScreen.h"
#include "SettingsScreenTest.h"
#include "admin/ClinicInformation.h"
#include "admin/ClinicLogo.h"
#include "core/LocalFiles.h"
#include "core/QueryHelpers.h"
#include "database/Migrations.h"
#include "database/Tables.h"
#include "support/FileBytes.h"
#include "support/ScreenChecks.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace medvale::test {
namespace {

using admin::ClinicInformation;
using admin::ClinicInfoScreen;

// A real JPEG picture padded to exactly `size` bytes (readers stop at its end marker).
QByteArray LogoOfSize(qsizetype size) {
    // Encodes a 120x80 picture, then pads it with 0x5a bytes; the pad count is size minus the
    // encoded length, so size must be at least that length.
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(30, 110, 170));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    bytes.append(QByteArray(size - bytes.size(), '\x5a'));
    return bytes;
}

class ClinicInfoScreenTest : public SettingsScreenTest {
protected:
    ClinicInfoScreen* openInfo() { return open<ClinicInfoScreen>("frmInfo"); }
    void fill(QWidget* screen, const QString& name, const QString& address, const QString& contact) {
        Child<QLineEdit>(screen, "ClinicName")->setText(name);
        Child<QLineEdit>(screen, "Address")->setText(address);
        Child<QLineEdit>(screen, "ContactNumber")->setText(contact);
    }
    // The header and logo files live in the workstation's base folder, not in the database.
    QString headerFile() const { return baseFolder().file(LocalFiles::ClinicHeaderFile); }
    QString logoFile() const { return baseFolder().file(LocalFiles::LogoFile); }
    // A logo counts as shown when the Logo label holds a non-null pixmap.
    bool showsLogo(QWidget* screen) { return !Child<QLabel>(screen, "Logo")->pixmap().isNull(); }

    // Holds the picture files that the tests offer as if a file dialog had chosen them.
    QTemporaryDir chosen;
};

// Heading flags are stored for reports and doctor, not for prescriptions, so exactly one box stays
// unchecked.
TEST_P(ClinicInfoScreenTest, OpeningShowsTheStoredInformation) {
    const Settings settings(session());
    settings.write(cells::ClinicName, "St. Mary's Clinic");
    settings.write(cells::ClinicAddress, "12 Harbour Road");
    settings.write(cells::ClinicPhone, "0300-1234567");
    settings.writeFlag(cells::PrintReportHeading, true);
    settings.writeFlag(cells::PrintDoctorInHeading, true);

    ClinicInfoScreen* screen = openInfo();
    EXPECT_EQ(Child<QLineEdit>(screen, "ClinicName")->text(), "St. Mary's Clinic");
    EXPECT_EQ(Child<QLineEdit>(screen, "Address")->text(), "12 Harbour Road");
    EXPECT_EQ(Child<QLineEdit>(screen, "ContactNumber")->text(), "0300-1234567");
    EXPECT_FALSE(Child<QCheckBox>(screen, "PrintHeadingOnPrescription")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(screen, "PrintHeadingOnOtherReports")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(screen, "PrintDoctorInHeading")->isChecked());
    auto* margin = Child<QSpinBox>(screen, "TopMargin");
    // Shows the margin's default "600", in a spin box that cannot be edited.
    EXPECT_EQ(margin->text(), "600");
    EXPECT_FALSE(margin->isEnabled());
    EXPECT_FALSE(showsLogo(screen));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(UncaptionedInputs(*screen).isEmpty()) << UncaptionedInputs(*screen).join(", ").toStdString();
}

TEST_P(ClinicInfoScreenTest, SaveRefusesABlankFieldInOrderAndWritesNothing) {
    struct Case {
        QString name, address, contact;
        QString message;
        QString focused;
    };
    // Whitespace-only text such as "  " or " \t" counts as blank. The first blank field in the
    // order name, address, contact decides the message and the focus.
    const std::vector<Case> cases{
        {"  ", "", "", "Enter Clinic Name Please", "ClinicName"},
        {"St. Mary's Clinic", "", "0300-1234567", "Enter Clinic Address Please", "Address"},
        {"St. Mary's Clinic", "12 Harbour Road", " \t", "Enter Clinic Contacts Please", "ContactNumber"},
    };
    ClinicInfoScreen* screen = openInfo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        messages.clear();
        fill(screen, c.name, c.address, c.contact);
        click(screen, "Save");
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].title, "Information");
        EXPECT_EQ(messages.shown()[0].text, c.message);
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Stop);
        EXPECT_EQ(screen->window()->focusWidget(), Child(screen, c.focused));
        // Nothing is written on a refusal: the cells stay empty and no header file appears.
        EXPECT_EQ(cell(cells::ClinicName).toString(), "");
        EXPECT_EQ(cell(cells::ClinicAddress).toString(), "");
        EXPECT_FALSE(QFile::exists(headerFile()));
    }
}

// The margin has a row of its own: saving leaves the date of the last daily maintenance alone, so the
// next login does not run the maintenance again.
TEST_P(ClinicInfoScreenTest, SaveWritesTheSettingsTheHeaderFileAndTheSessionValues) {
    // Stores today as the last maintenance date, so the check below shows that Save kept it.
    Settings(session()).write(cells::LastMaintenanceDate, clock().today().toString(Qt::ISODate));
    ClinicInfoScreen* screen = openInfo();
    // Blanks around each field are trimmed, while the inner quotes in the name are kept.
    fill(screen, "  St. Mary's \"Care\" Clinic ", " 12 Harbour Road ", "0300-1234567 ");
    Child<QCheckBox>(screen, "PrintHeadingOnPrescription")->setChecked(true);
    click(screen, "Save");

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Information");
    EXPECT_EQ(messages.shown()[0].text, "Information Seved");
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Information);
    EXPECT_EQ(cell(cells::ClinicName).toString(), "St. Mary's \"Care\" Clinic");
    EXPECT_EQ(cell(cells::ClinicAddress).toString(), "12 Harbour Road");
    EXPECT_EQ(cell(cells::ClinicPhone).toString(), "0300-1234567");
    EXPECT_TRUE(Settings(session()).flag(cells::PrintPrescriptionHeading));
    EXPECT_EQ(cell(cells::ReportTopMargin).toString(), "600");
    EXPECT_EQ(Settings(session()).date(cells::LastMaintenanceDate), clock().today());

    QFile header(headerFile());
    ASSERT_TRUE(header.open(QIODevice::ReadOnly | QIODevice::Text));
    // The header file holds three lines, the trimmed name, address and phone, each ending in a
    // newline.
    EXPECT_EQ(QString::fromUtf8(header.readAll()),
              "St. Mary's \"Care\" Clinic\n12 Harbour Road\n0300-1234567\n");
    const SessionValues& values = session().values();
    EXPECT_EQ(values.clinicName, "St. Mary's \"Care\" Clinic");
    EXPECT_EQ(values.clinicAddress, "12 Harbour Road");
    EXPECT_EQ(values.clinicPhone, "0300-1234567");
    EXPECT_TRUE(values.printPrescriptionHeading);

    // Saving through the service with a blank margin " " keeps the stored "600" instead of writing
    // the blank.
    admin::ClinicDetails blankMargin = ClinicInformation(session()).load();
    blankMargin.topMargin = " ";
    ClinicInformation(session()).save(blankMargin);
    EXPECT_EQ(cell(cells::ReportTopMargin).toString(), "600");
}

TEST_P(ClinicInfoScreenTest, AnOlderDatabaseGetsTheMarginRowWithItsDefault) {
    // Deletes the margin row and every version row above 0, keeping the marker that the program
    // made the database; the migrations then run again and add the row back with "600".
    session().Execute("DELETE FROM Info WHERE SNO = ?", {cells::ReportTopMargin.sno});
    session().Execute("DELETE FROM " + schema::SchemaVersionTable + " WHERE Version > 0");
    schema::ApplyMigrations(session());
    EXPECT_EQ(cell(cells::ReportTopMargin).toString(), "600");
    EXPECT_EQ(ClinicInformation(session()).load().topMargin, "600");
}

TEST_P(ClinicInfoScreenTest, HeadingSwitchesAreWrittenAsTheyChange) {
    struct Case {
        const char* box;
        SettingCell cell;
        // Points at the session flag that follows the box, or is nullptr where the box has no
        // session value.
        bool SessionValues::*value;
    };
    const std::vector<Case> cases{
        {"PrintHeadingOnPrescription", cells::PrintPrescriptionHeading,
         &SessionValues::printPrescriptionHeading},
        {"PrintHeadingOnOtherReports", cells::PrintReportHeading, &SessionValues::printReportHeading},
        {"PrintDoctorInHeading", cells::PrintDoctorInHeading, nullptr},
    };
    ClinicInfoScreen* screen = openInfo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Each click toggles the box, on first and then off, and the setting and session value
        // follow each click without Save.
        for (bool on : {true, false}) {
            click(screen, c.box);
            EXPECT_EQ(Settings(session()).flag(c.cell), on);
            if (c.value != nullptr) {
                EXPECT_EQ(session().values().*c.value, on);
            }
        }
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_P(ClinicInfoScreenTest, WithoutTheRightNothingChanges) {
    // An empty rights matrix gives the session no rights at all.
    session().values().currentRights = RightsMatrix();
    ClinicInfoScreen* screen = openInfo();
    for (const char* name : {"Save", "BrowseLogo", "PrintHeadingOnPrescription", "PrintHeadingOnOtherReports",
                             "PrintDoctorInHeading"})
        EXPECT_FALSE(Child(screen, name)->isEnabled()) << name;

    const QString picture = chosen.filePath("logo.jpg");
    WriteAll(picture, LogoOfSize(2000));
    // Calling the services directly, without the screen, is refused as well.
    EXPECT_TRUE(
        ClinicInformation(session()).save({"Clinic", "Road", "0300", false, false, false, "600"}).refused());
    EXPECT_TRUE(
        ClinicInformation(session()).setHeading(ClinicInformation::Heading::Prescription, true).refused());
    EXPECT_TRUE(admin::ClinicLogo(session()).store(picture).refused());
    // None of the refused calls wrote anything: the name is empty, the flag is off and the logo is
    // null.
    EXPECT_EQ(cell(cells::ClinicName).toString(), "");
    EXPECT_FALSE(Settings(session()).flag(cells::PrintPrescriptionHeading));
    EXPECT_TRUE(cell(cells::Logo).isNull());
}

// The chosen file's bytes are stored whole and written back to the workstation's logo file from the
// database; other pictures in that folder stay as they are.
TEST_P(ClinicInfoScreenTest, ALogoRoundTripsByteIdenticalFromFileToDatabaseToTheLogoFile) {
    const QByteArray logo = LogoOfSize(20000);
    const QString picture = chosen.filePath("mylogo.jpg");
    WriteAll(picture, logo);
    // A second picture in the same folder, to show that storing a logo writes only its own file.
    ASSERT_TRUE(baseFolder().ensureFolder("Kestra"));
    WriteAll(baseFolder().file("Kestra/letterhead.jpg"), "older picture");

    ClinicInfoScreen* screen = openInfo();
    // Replaces the file dialog with one that returns a fixed path.
    screen->setLogoChooser([&](QWidget*) { return picture; });
    click(screen, "BrowseLogo");

    EXPECT_TRUE(messages.shown().empty());
    // The database holds the exact bytes and their count, 20000, and the Info row with SNO 1 is
    // described as "Logo".
    EXPECT_EQ(cell(cells::Logo).toByteArray(), logo);
    EXPECT_EQ(cell(cells::LogoLength).toInt(), 20000);
    EXPECT_EQ(LookupValue(session(), "Info", "DES", "SNO = ?", {1}).toString(), "Logo");
    EXPECT_EQ(ReadAll(logoFile()), logo);
    EXPECT_EQ(ReadAll(baseFolder().file("Kestra/letterhead.jpg")), "older picture");
    // Sorted without regard to case, the folder holds the older picture plus exactly one new file.
    QStringList kestra = QDir(baseFolder().file("Kestra")).entryList(QDir::Files);
    kestra.sort(Qt::CaseInsensitive);
    EXPECT_EQ(kestra, QStringList({"letterhead.jpg", "Vantora.jpg"}));
    EXPECT_TRUE(showsLogo(screen));

    // Reopening reads the logo back from the database.
    closeScreen("frmInfo");
    EXPECT_TRUE(showsLogo(openInfo()));
}

TEST_P(ClinicInfoScreenTest, ALogoIsStoredEvenWhenItsSettingsRowIsMissing) {
    // Deletes the Info row with SNO 1, which the test above shows to be the logo's row; storing
    // must still succeed and write the file.
    session().Execute("DELETE FROM Info WHERE SNO = ?", {1});
    const QByteArray logo = LogoOfSize(15000);
    WriteAll(chosen.filePath("logo.jpg"), logo);
    EXPECT_EQ(admin::ClinicLogo(session()).store(chosen.filePath("logo.jpg")).value, logo);
    EXPECT_EQ(cell(cells::Logo).toByteArray(), logo);
    EXPECT_EQ(ReadAll(logoFile()), logo);
}

TEST_P(ClinicInfoScreenTest, CancellingOrAnEmptyFileLeavesTheLogoAlone) {
    WriteAll(chosen.filePath("empty.jpg"), {});
    ClinicInfoScreen* screen = openInfo();
    // An empty path stands for a cancelled dialog; it and an empty file both leave the logo cell
    // null, write no file and show no message.
    for (const QString& path : {QString(), chosen.filePath("empty.jpg")}) {
        screen->setLogoChooser([&](QWidget*) { return path; });
        click(screen, "BrowseLogo");
    }
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(cell(cells::Logo).isNull());
    EXPECT_FALSE(QFile::exists(logoFile()));
}

TEST_P(ClinicInfoScreenTest, ClearEmptiesTheFieldsAndThePictureWithoutWriting) {
    Settings(session()).write(cells::ClinicName, "St. Mary's Clinic");
    WriteAll(chosen.filePath("logo.jpg"), LogoOfSize(3000));
    admin::ClinicLogo(session()).store(chosen.filePath("logo.jpg"));
    ClinicInfoScreen* screen = openInfo();
    ASSERT_TRUE(showsLogo(screen));

    // Clear acts only on the screen: the database keeps the clinic name and the stored logo.
    click(screen, "Clear");
    for (const char* field : {"ClinicName", "Address", "ContactNumber"})
        EXPECT_TRUE(Child<QLineEdit>(screen, field)->text().isEmpty()) << field;
    EXPECT_FALSE(showsLogo(screen));
    EXPECT_EQ(cell(cells::ClinicName).toString(), "St. Mary's Clinic");
    EXPECT_FALSE(cell(cells::Logo).isNull());
}

// Registers the parameterised fixture so every test runs once on each backend.
MEDVALE_ON_BOTH_BACKENDS(ClinicInfoScreenTest);

} // namespace
} // namespace medvale::test
