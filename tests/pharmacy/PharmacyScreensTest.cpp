/*
 * Drives the pharmacy screens through their Qt widgets as a user would: typing into named line
 * edits, pressing Return, clicking buttons and switching tabs. It then checks the messages shown,
 * the database rows and a printed report. The fixture registers the pharmacy screens with the
 * screen registry. messageTexts drains the collected messages, so each check sees only those
 * raised since the previous one.
 */
#include "pharmacy/PharmacyScreens.h"
#include "PharmacyTest.h"
#include "core/Settings.h"
#include "support/PdfText.h"
#include "support/ScreenTestOf.h"
#include "ui/FlexGrid.h"
#include "ui/report/ReportPreview.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace medvale::test {
namespace {

using Rows = std::vector<std::string>;

class PharmacyScreensTest : public ScreenTestOf<PharmacyTest> {
protected:
    void registerScreens(ui::ScreenRegistry& registry) override {
        pharmacy::RegisterPharmacyScreens(registry);
    }

    // The edit gets focus before the key clicks, so the keys reach it as they would for a user.
    void type(const QWidget* screen, const QString& field, const QString& text) {
        auto* edit = Child<QLineEdit>(screen, field);
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    void enter(const QWidget* screen, const QString& field) {
        QTest::keyClick(Child<QLineEdit>(screen, field), Qt::Key_Return);
    }
    // Each message is rendered as "title: text", and the list is cleared after reading.
    std::vector<std::string> messageTexts() {
        std::vector<std::string> texts;
        for (const ShownMessage& message : messages.shown())
            texts.push_back((message.title + ": " + message.text).toStdString());
        messages.clear();
        return texts;
    }
};

TEST_P(PharmacyScreensTest, AddACompanyASupplierAndAnItemThenPrintTheCompanyList) {
    session().values().clinicName = "Riverside Clinic";
    ui::Screen* particulars = screens->open("frmAdd");
    EXPECT_EQ(particulars->windowTitle(), "Additin Section");
    // A fresh database offers company code 1.
    EXPECT_EQ(Child<QLineEdit>(particulars, "txtCompanyCode")->text(), "1");
    type(particulars, "txtCompanyName", "Hale Sons");
    type(particulars, "txtShortName", "HALES");
    type(particulars, "txtCompanyAddress", "4 Dock Street");
    click(particulars, "cmdSave");
    EXPECT_EQ(messageTexts(), Rows({"Saved: Record Saved "}));
    // The grid holds two rows after one save, with the new company on row 1.
    auto* companies = Child<ui::FlexGrid>(particulars, "CompanyList");
    ASSERT_EQ(companies->Rows(), 2);
    EXPECT_EQ(companies->TextMatrix(1, 1), "Hale Sons");

    // Tab 1 is the supplier page, where the same Save button saves a supplier.
    Child<QTabWidget>(particulars, "SSTab1")->setCurrentIndex(1);
    EXPECT_EQ(Child<QLineEdit>(particulars, "txtSupplierCode")->text(), "1");
    type(particulars, "txtSupplierName", "Dock Traders");
    click(particulars, "cmdSave");
    // Without an address the save is refused, with the field as the title.
    EXPECT_EQ(messageTexts(), Rows({"Address: Supplier Address is invalid"}));
    type(particulars, "txtSupplierAddress", "Wharf 2");
    click(particulars, "cmdSave");
    EXPECT_EQ(messageTexts(), Rows({"Saved: Record Saved "}));
    EXPECT_EQ(rows("SELECT SID, Name, Address, Contact FROM Supplier ORDER BY SID"),
              Rows({"0 | General | Local | 000", "1 | Dock Traders | Wharf 2 |  "}));

    ui::Screen* card = screens->open("frmStockCard");
    // The company combo shows the code, padded, then the name; the new company is chosen.
    EXPECT_EQ(Child<QComboBox>(card, "cmbCompany")->currentText(), "1      Hale Sons");
    EXPECT_EQ(Child<QLineEdit>(card, "txtCode")->text(), "1");
    Child<QLineEdit>(card, "txtCode")->clear();
    type(card, "txtCode", "PARA 500");
    // Return on the code field drops the blank from "PARA 500".
    enter(card, "txtCode");
    EXPECT_EQ(Child<QLineEdit>(card, "txtCode")->text(), "PARA500") << "blanks are dropped";
    type(card, "txtName", "Paracetamol");
    type(card, "txtRetail", "100");
    type(card, "txtCompDisc", "15");
    // Return after the company discount fills the trade price, 100 less 15% = 85.000, which is
    // also used as the pack price.
    enter(card, "txtCompDisc");
    EXPECT_EQ(Child<QLineEdit>(card, "txtTP")->text(), "85.000");
    EXPECT_EQ(Child<QLineEdit>(card, "txtPackPrice")->text(), "85.000");
    type(card, "txtExtraDisc", "10");
    // Return after the extra discount fills the cost, 85.000 less 10% = 76.500.
    enter(card, "txtExtraDisc");
    EXPECT_EQ(Child<QLineEdit>(card, "txtCost")->text(), "76.500");
    click(card, "cmdSave");
    EXPECT_EQ(messageTexts(), Rows({"Saved: Record Saved"}));
    // The saved item takes company 1 from the combo, packing 1x1, pack 1 and no stock.
    EXPECT_EQ(rows("SELECT Code, Name, Packing, Pack, CMP, CmpSNO, Qty, Units FROM Stock"),
              Rows({"PARA500 | Paracetamol | 1x1 | 1 | 1 | 1 | 0 | 0"}));

    // The test keeps its earlier pointer, so reopening frmAdd is expected to give back the same
    // screen.
    screens->open("frmAdd");
    Child<QTabWidget>(particulars, "SSTab1")->setCurrentIndex(0);
    click(particulars, "cmdPrint");
    auto* preview = qobject_cast<ui::report::ReportPreview*>(workArea.activeSubWindow()->widget());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->objectName(), "rptCompany");
    QTemporaryDir folder;
    // The preview is saved as a PDF and read back as text lines; the company row shows the default
    // contact "00" and the short name cut to "HAL".
    ASSERT_TRUE(preview->saveAsPdf(folder.filePath("companies.pdf")));
    const QStringList lines = PdfTextLines(folder.filePath("companies.pdf"));
    EXPECT_TRUE(lines.contains("Riverside Clinic")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("Company List")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("1 Hale Sons 4 Dock Street 00 HAL")) << lines.join("\n").toStdString();
}

MEDVALE_ON_BOTH_BACKENDS(PharmacyScreensTest);

} // namespace
} // namespace medvale::test
