/*
 * Drives the Laboratory Extra screen through its widgets, on the visits LabExtraTest seeds plus a
 * lab invoice and an ECG write-up for Zara's second visit. One test hands the screen off from the
 * registry and works through it: searching for the visit, saving a write-up, adding and viewing a
 * picture, and printing it to PDF. The other test opens the screen as a modal dialog and checks
 * that only printing stays enabled. The picture file and the PDF are written to the fixture's
 * temporary folder.
 */
#include "laboratory/LabExtraScreen.h"
#include "LabExtraTest.h"
#include "laboratory/LaboratoryScreens.h"
#include "support/PdfText.h"
#include "support/ScreenTestOf.h"
#include "ui/FlexGrid.h"
#include "ui/report/ReportPreview.h"

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace medvale::test {
namespace {

using laboratory::LabExtraScreen;

class LabExtraScreenTest : public ScreenTestOf<LabExtraTest> {
protected:
    void SetUp() override {
        ScreenTestOf<LabExtraTest>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Invoice 1 is for Zara's second visit; the ECG text set next is what both tests expect in
        // txtECG once the visit is loaded.
        session().Execute("INSERT INTO Lab (InvNo, PRNo) VALUES (1, ?)", {ZaraSecond});
        session().Execute("UPDATE PHistory SET ECG = 'Sinus rhythm' WHERE PRNo = ?", {ZaraSecond});
    }
    void registerScreens(ui::ScreenRegistry& registry) override {
        laboratory::RegisterLaboratoryScreens(registry);
    }

    // True when the named child accepts input; the tests use it for buttons that rights, a missing
    // visit or read-only mode switch off.
    static bool enabled(const QWidget* screen, const char* name) {
        return Child<QWidget>(screen, name)->isEnabled();
    }

    QTemporaryDir folder;
};

// From the menu: a visit chosen in the search frame, its X-ray write-up saved, a picture added,
// shown in its proportions and printed under the visit's MR number.
TEST_P(LabExtraScreenTest, SaveAWriteUpAddAPictureSeeItAndPrintIt) {
    ui::Screen* screen = screens->handOff("frmLabExtra", {{"Tab", 1}});
    EXPECT_EQ(screen->windowTitle(), "Laboratory Extra");
    EXPECT_EQ(Child<QTabWidget>(screen, "Tabs")->currentIndex(), 1);
    EXPECT_FALSE(enabled(screen, "cmdSave")) << "no visit chosen";

    click(screen, "cmdSearch");
    QTest::keyClicks(Child<QLineEdit>(screen, "txtSearch"), "zar");
    auto* found = Child<ui::FlexGrid>(screen, "SearchGrid");
    // Row 0 is the grid's heading row, so two rows means exactly one match, which is picked by
    // moving to row 1 and pressing Return.
    ASSERT_EQ(found->Rows(), 2);
    found->setRow(1);
    QTest::keyClick(found, Qt::Key_Return);
    EXPECT_EQ(Child<QLineEdit>(screen, "txtMRNo")->text(), ZaraSecond);
    EXPECT_TRUE(Child<QLabel>(screen, "lblHeader")->text().startsWith("Name: ZARA O'BRIEN"));
    EXPECT_EQ(Child<QPlainTextEdit>(screen, "txtECG")->toPlainText(), "Sinus rhythm");

    Child<QPlainTextEdit>(screen, "txtXray")->setPlainText("Clear lungs");
    click(screen, "cmdSave");
    // Exactly one message is shown, the save confirmation. PHistory then holds '.' for the empty
    // ultrasound write-up, the new X-ray text and the ECG text it already had.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title + ": " + messages.shown()[0].text, "Save: Record Saved.");
    EXPECT_EQ(rows("SELECT Ultrasound, Xray, ECG FROM PHistory WHERE PRNo = ?", {ZaraSecond}),
              std::vector<std::string>{". | Clear lungs | Sinus rhythm"});

    const QString path = folder.filePath("sheet.jpg");
    QImage sheet(300, 150, QImage::Format_RGB32);
    sheet.fill(Qt::darkCyan);
    ASSERT_TRUE(sheet.save(path, "JPG"));
    // The chooser stands in for the file dialog, so cmdAddImage reads the JPEG written above.
    static_cast<LabExtraScreen*>(screen)->setPictureChooser([&](QWidget*) { return path; });
    Child<QTabWidget>(screen, "Tabs")->setCurrentIndex(laboratory::TestImagesTab);
    QTest::keyClicks(Child<QLineEdit>(screen, "txtDetails"), "CBC sheet");
    click(screen, "cmdAddImage");
    const auto* list = Child<ui::FlexGrid>(screen, "PictureList");
    ASSERT_EQ(list->Rows(), 2);
    EXPECT_EQ(list->TextMatrix(1, 4), "CBC sheet");
    // The picture took serial 1, so txtSNO now proposes 2.
    EXPECT_EQ(Child<QLineEdit>(screen, "txtSNO")->text(), "2");
    const auto* frame = Child<QLabel>(screen, "PictureFrame");
    EXPECT_TRUE(frame->isVisibleTo(screen));
    // The 300 by 150 picture is drawn at 400 by 200, which keeps its 2:1 ratio.
    EXPECT_EQ(frame->size(), QSize(400, 200)) << "in its proportions, within the tab";

    click(screen, "cmdPrintImage");
    // Printing opens the report in the work area, and that sub-window must be the active one.
    auto* preview = qobject_cast<ui::report::ReportPreview*>(workArea.activeSubWindow()->widget());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->objectName(), "rptTestImage");
    const QString pdf = folder.filePath("image.pdf");
    ASSERT_TRUE(preview->saveAsPdf(pdf));
    EXPECT_TRUE(PdfTextLines(pdf).join("\n").contains(ZaraSecond));
}

// From the doctor's page: modal on one tab, the visit set, nothing to change or search.
TEST_P(LabExtraScreenTest, OpensModalReadOnlyOnOneTab) {
    // Opened on tab 2 for Zara's second visit, with the flag passed as true and the work area as
    // parent.
    QDialog* dialog = LabExtraScreen::OpenModal({session(), *screens}, 2, ZaraSecond, true, &workArea);
    ASSERT_TRUE(dialog->isModal());
    const auto* screen = Child<QWidget>(dialog, "frmLabExtra");
    EXPECT_EQ(Child<QTabWidget>(screen, "Tabs")->currentIndex(), 2);
    EXPECT_EQ(Child<QLineEdit>(screen, "txtMRNo")->text(), ZaraSecond);
    EXPECT_TRUE(Child<QLineEdit>(screen, "txtMRNo")->isReadOnly());
    EXPECT_EQ(Child<QPlainTextEdit>(screen, "txtECG")->toPlainText(), "Sinus rhythm");
    EXPECT_TRUE(Child<QPlainTextEdit>(screen, "txtECG")->isReadOnly());
    // Searching, saving, clearing and changing pictures are all off; only printing the picture
    // stays on.
    for (const char* button : {"cmdSearch", "cmdSave", "cmdClear", "cmdAddImage", "cmdDeleteImage"})
        EXPECT_FALSE(enabled(screen, button)) << button;
    EXPECT_TRUE(enabled(screen, "cmdPrintImage"));
    click(screen, "Close");
    EXPECT_FALSE(dialog->isVisible());
}

// Instantiates the parameterized tests above.
MEDVALE_ON_BOTH_BACKENDS(LabExtraScreenTest);

} // namespace
} // namespace medvale::test
