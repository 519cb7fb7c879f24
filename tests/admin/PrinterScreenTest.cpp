/*
 * Drives the printer screen, which lists the printers `RecordingPrinters` reports as installed and
 * this workstation's DefaultPrinter queue of SNO, name and Def. The tests add, remove and set the
 * current printer. Afterwards they compare the table rows of this and another workstation, the
 * grid, the session's `printerSlot` and `defaultPrinterName`, the titles the fixture records, and
 * the printer a print job actually goes to. They also cover a failing statement and a user without
 * the right.
 */
#include "SettingsScreenTest.h"
#include "admin/PrinterQueue.h"
#include "support/RecordingPrinters.h"
#include "support/ScreenChecks.h"
#include "ui/FlexGrid.h"
#include "ui/report/DrawnDocument.h"
#include "ui/report/PrintService.h"

#include <QListWidget>
#include <QSqlRecord>

namespace medvale::test {
namespace {

using Rows = std::vector<std::string>;

// A name with an apostrophe, used as one of the installed printers throughout.
const QString OneilsLaser = "Dr. O'Neil's Laser";

class PrinterScreenTest : public SettingsScreenTest {
protected:
    QWidget* openPrinters() { return open("frmPrinter"); }

    // Rows of a workstation as "SNO | PrinterName | Def".
    Rows queue(const QString& workstation = "WS-1") {
        Rows rows;
        QSqlQuery query = session().Execute(
            "SELECT SNO, PrinterName, Def FROM DefaultPrinter WHERE CompN = ? ORDER BY SNO", {workstation});
        while (query.next())
            rows.push_back(
                QString("%1 | %2 | %3")
                    .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString())
                    .toStdString());
        return rows;
    }
    // Writes a queue row directly, bypassing the screen, for a test's starting state.
    void addRow(int sno, const QString& name, int def, const QString& workstation = "WS-1") {
        session().Execute("INSERT INTO DefaultPrinter (SNO, PrinterName, CompN, Def) VALUES (?, ?, ?, ?)",
                          {sno, name, workstation, def});
    }
    // The queue grid's rows as the screen shows them, "SNO | PrinterName".
    Rows grid(const QWidget* screen) {
        // Header rows are skipped; column 1 holds SNO and column 2 the printer's name.
        auto* flex = Child<ui::FlexGrid>(screen, "PrinterQueue");
        Rows rows;
        for (int row = flex->FixedRows(); row < flex->Rows(); ++row)
            rows.push_back((flex->TextMatrix(row, 1) + " | " + flex->TextMatrix(row, 2)).toStdString());
        return rows;
    }
    void chooseInstalled(const QWidget* screen, const QString& name) {
        auto* list = Child<QListWidget>(screen, "InstalledPrinters");
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
        // The name must match exactly one listed printer.
        ASSERT_EQ(items.size(), 1);
        list->setCurrentItem(items.front());
    }
    void chooseQueued(const QWidget* screen, int sno) {
        auto* flex = Child<ui::FlexGrid>(screen, "PrinterQueue");
        // Rows are matched by the SNO in column 1; if none matches, the test fails.
        for (int row = flex->FixedRows(); row < flex->Rows(); ++row)
            if (flex->CellValue(row, 1).toInt() == sno)
                return flex->setRow(row);
        FAIL() << "no queue row " << sno;
    }
    // The printer a print job goes to now.
    QString printedOn() {
        // A blank one-page receipt printed with no printer named, so the recorded job shows where
        // the service sends it.
        const ui::report::DrawnDocument receipt("Receipt", QPageLayout(), 1,
                                                [](ui::report::PrintCanvas&, int) {});
        ui::report::PrintService(session(), printers).print(receipt);
        return printers.jobs().back().printer;
    }

    // The machine's printers, with a whitespace-only name among them, and "Front Desk" as the
    // system default.
    RecordingPrinters printers{{"Front Desk", "  ", OneilsLaser, "Lab Labels"}, "Front Desk"};
};

TEST_P(PrinterScreenTest, OpeningListsThisMachinesPrintersAndThisWorkstationsQueue) {
    addRow(1, "Lab Labels", 1);
    addRow(1, "Front Desk", 1, "WS-2");
    addRow(2, OneilsLaser, 0, "WS-2");
    QWidget* screen = openPrinters();

    QStringList installed;
    auto* list = Child<QListWidget>(screen, "InstalledPrinters");
    for (int row = 0; row < list->count(); ++row)
        installed << list->item(row)->text();
    // The whitespace-only name is not listed.
    EXPECT_EQ(installed, QStringList({"Front Desk", OneilsLaser, "Lab Labels"}));
    // Rows of WS-2 are not shown.
    EXPECT_EQ(grid(screen), Rows({"1 | Lab Labels"}));
    auto* flex = Child<ui::FlexGrid>(screen, "PrinterQueue");
    // Column 0 is hidden, with width 0.
    EXPECT_EQ(flex->ColWidth(0), 0);
    EXPECT_EQ(flex->ColWidth(2), 3000);
    EXPECT_TRUE(UncaptionedInputs(*screen).isEmpty()) << UncaptionedInputs(*screen).join(", ").toStdString();
}

// The first printer of a workstation is its number 1, whatever other workstations hold; a printer
// is queued once per workstation, and the same name may be queued on another.
TEST_P(PrinterScreenTest, AddQueuesAPrinterOncePerWorkstation) {
    // WS-2 is given three rows before WS-1 has any, so WS-1's numbering must begin at 1
    // regardless.
    for (int sno : {1, 2, 3})
        addRow(sno, sno == 2 ? OneilsLaser : QString("Ward %1").arg(sno), sno == 1, "WS-2");
    QWidget* screen = openPrinters();
    chooseInstalled(screen, OneilsLaser);
    click(screen, "Add");
    chooseInstalled(screen, "Front Desk");
    click(screen, "Add");
    EXPECT_TRUE(messages.shown().empty());

    chooseInstalled(screen, OneilsLaser);
    click(screen, "Add");
    // Adding a name already queued on this workstation shows one Stop message and adds nothing.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Printer exist");
    EXPECT_EQ(messages.shown()[0].text, "Selected printer already exist. Cannot add again");
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Stop);

    EXPECT_EQ(queue(), Rows({"1 | " + OneilsLaser.toStdString() + " | 0", "2 | Front Desk | 0"}));
    EXPECT_EQ(grid(screen), Rows({"1 | " + OneilsLaser.toStdString(), "2 | Front Desk"}));
    EXPECT_EQ(queue("WS-2"),
              Rows({"1 | Ward 1 | 1", "2 | " + OneilsLaser.toStdString() + " | 0", "3 | Ward 3 | 0"}));
    // Adding a printer does not change the current one, so no title is recorded.
    EXPECT_TRUE(titles.isEmpty());
}

TEST_P(PrinterScreenTest, RemoveNumbersTheRestAgainAndKeepsACurrentPrinter) {
    struct Case {
        const char* what;
        int current;
        int removed;
        Rows left;
        QString currentName;
    };
    // The remaining rows are numbered 1..n in their old order, so removing row 2 of three moves
    // "Lab Labels" to 2. When the current printer is removed, the first remaining row becomes
    // current, which leaves slot 1 current in every case.
    const std::vector<Case> cases{
        {"row 2 of 3", 1, 2, {"1 | A4 Office | 1", "2 | Lab Labels | 0"}, "A4 Office"},
        {"the current printer, first row", 1, 1, {"1 | Front Desk | 1", "2 | Lab Labels | 0"}, "Front Desk"},
        {"the current printer, middle row", 2, 2, {"1 | A4 Office | 1", "2 | Lab Labels | 0"}, "A4 Office"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty table and no titles.
        session().Execute("DELETE FROM DefaultPrinter");
        titles.clear();
        addRow(1, "A4 Office", c.current == 1);
        addRow(2, "Front Desk", c.current == 2);
        addRow(3, "Lab Labels", 0);
        // A WS-2 row with the same SNO and name must come through every removal unchanged.
        addRow(2, "Front Desk", 1, "WS-2");
        QWidget* screen = openPrinters();
        chooseQueued(screen, c.removed);
        click(screen, "Remove");

        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(queue(), c.left);
        EXPECT_EQ(grid(screen).size(), c.left.size());
        EXPECT_EQ(session().values().printerSlot, 1);
        EXPECT_EQ(session().values().defaultPrinterName, c.currentName);
        EXPECT_EQ(titles, QStringList({c.currentName}));
        EXPECT_EQ(queue("WS-2"), Rows({"2 | Front Desk | 1"}));
        // Closing the screen lets the next case open it afresh on its own rows.
        closeScreen("frmPrinter");
    }
}

TEST_P(PrinterScreenTest, RemovingTheLastPrinterPrintsOnTheSystemDefault) {
    addRow(1, OneilsLaser, 1);
    session().values().printerSlot = 1;
    session().values().defaultPrinterName = OneilsLaser;
    ASSERT_EQ(printedOn(), OneilsLaser);

    QWidget* screen = openPrinters();
    chooseQueued(screen, 1);
    click(screen, "Remove");
    EXPECT_TRUE(queue().empty());
    // With the queue empty, slot 0 and an empty name mean no queued printer, and jobs go to the
    // system default.
    EXPECT_EQ(session().values().printerSlot, 0);
    EXPECT_EQ(session().values().defaultPrinterName, "");
    EXPECT_EQ(titles, QStringList({""}));
    EXPECT_EQ(printedOn(), "Front Desk");
}

TEST_P(PrinterScreenTest, SetSelectedAsDefaultMakesTheRowTheCurrentPrinter) {
    addRow(1, "Front Desk", 1);
    addRow(2, OneilsLaser, 0);
    addRow(1, OneilsLaser, 0, "WS-2");
    addRow(2, "Front Desk", 1, "WS-2");
    QWidget* screen = openPrinters();
    chooseQueued(screen, 2);
    click(screen, "SetSelectedAsDefault");

    EXPECT_TRUE(messages.shown().empty());
    // Def moves to the chosen row on this workstation only; WS-2 keeps its own current printer.
    EXPECT_EQ(queue(), Rows({"1 | Front Desk | 0", "2 | " + OneilsLaser.toStdString() + " | 1"}));
    EXPECT_EQ(queue("WS-2"), Rows({"1 | " + OneilsLaser.toStdString() + " | 0", "2 | Front Desk | 1"}));
    EXPECT_EQ(session().values().printerSlot, 2);
    EXPECT_EQ(session().values().defaultPrinterName, OneilsLaser);
    EXPECT_EQ(titles, QStringList({OneilsLaser}));
    EXPECT_EQ(printedOn(), OneilsLaser);
}

TEST_P(PrinterScreenTest, AFailingButtonShowsItsErrorAndLeavesTheScreenOpen) {
    addRow(1, "Front Desk", 1);
    QWidget* screen = openPrinters();
    chooseInstalled(screen, OneilsLaser);
    chooseQueued(screen, 1);
    // Renaming the table makes every statement behind the buttons fail, after both lists have been
    // loaded and chosen from.
    session().Execute("ALTER TABLE DefaultPrinter RENAME TO DefaultPrinterGone");
    for (const char* button : {"Add", "Remove", "SetSelectedAsDefault"}) {
        SCOPED_TRACE(button);
        messages.clear();
        // Each failure is caught and shown as one Stop message titled "Error", and the screen
        // stays open.
        EXPECT_NO_THROW(click(screen, button));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].title, "Error");
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Stop);
    }
    EXPECT_NE(screens->find("frmPrinter"), nullptr);
    EXPECT_TRUE(titles.isEmpty());
}

TEST_P(PrinterScreenTest, WithoutTheRightTheQueueStaysAsItIs) {
    session().values().currentRights = RightsMatrix();
    addRow(1, "Front Desk", 1);
    QWidget* screen = openPrinters();
    for (const char* button : {"Add", "Remove", "SetSelectedAsDefault"})
        EXPECT_FALSE(Child(screen, button)->isEnabled()) << button;
    // The service itself refuses each change when called directly, and the queue row stays as it
    // was.
    admin::PrinterQueue service(session(), printers);
    EXPECT_TRUE(service.add(OneilsLaser).refused());
    EXPECT_TRUE(service.remove(1).refused());
    EXPECT_TRUE(service.setCurrent(1).refused());
    EXPECT_EQ(queue(), Rows({"1 | Front Desk | 1"}));
}

// Runs each TEST_P of this fixture on both database backends.
MEDVALE_ON_BOTH_BACKENDS(PrinterScreenTest);

} // namespace
} // namespace medvale::test
