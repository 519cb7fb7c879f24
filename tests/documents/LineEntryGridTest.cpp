#include "documents/LineEntryGrid.h"
#include "DocumentLinesTestSupport.h"
#include "support/ScriptedMessages.h"
#include "support/SignedInTest.h"
#include "ui/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace medvale::test {
namespace {

using documents::DocumentLines;
using documents::EnterStep;
using documents::LineEntryGrid;
using Texts = std::vector<std::string>;
namespace P = documents::PurchaseColumn;
namespace S = documents::SaleColumn;

// A line entry in a window of its own, as a screen holds it.
class LineEntryGridTest : public SignedInTest {
protected:
    void open(documents::LineLayout (*layout)()) {
        window = std::make_unique<QWidget>();
        window->resize(1366, 600);
        lines = std::make_unique<DocumentLines>(session(), layout());
        entry = new LineEntryGrid(session(), *lines, window.get());
        entry->resize(window->size());
        // The screen fills the item's name when Enter is pressed in Code.
        entry->setEnterHandler(lines->layout().codeColumn, [this] {
            entry->setFieldText(lines->layout().column("Item Name"), "Item " + entry->fieldText(1));
            return EnterStep::Next();
        });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        entry->focusField(lines->layout().codeColumn);
    }
    void crash() {
        window.reset();
        lines.reset();
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // Types into the focused box (over its selected text) and presses Enter.
    void type(const QString& text) {
        QWidget* box = focused();
        ASSERT_NE(box, nullptr);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focused(), key, modifiers);
    }
    void expectFocusOn(const QString& name) {
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->objectName(), name);
    }
    // The grid's filled rows from the top, as "serial code batch packs".
    Texts gridRows(int packsColumn) const {
        Texts rows;
        const ui::FlexGrid* grid = entry->grid();
        for (int row = 1; row < grid->Rows() && !grid->TextMatrix(row, 0).isEmpty(); ++row)
            rows.push_back(QStringList{grid->TextMatrix(row, 0), grid->TextMatrix(row, 1),
                                       grid->TextMatrix(row, 3), grid->TextMatrix(row, packsColumn)}
                               .join(' ')
                               .toStdString());
        return rows;
    }
    void clickRow(int row) {
        ui::FlexGrid* grid = entry->grid();
        grid->setCurrentCell(row, 1);
        grid->setFocus();
    }
    void doubleClickRow(int row) {
        ui::FlexGrid* grid = entry->grid();
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    Texts autosaveRows() {
        Texts rows = AutosaveRows(session(), lines->layout(), 0, "WS-1");
        std::reverse(rows.begin(), rows.end());
        return rows;
    }

    ScriptedMessages messages;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<DocumentLines> lines;
    LineEntryGrid* entry = nullptr;
};

// Three purchase lines typed with Enter through every box, the second corrected, the first deleted,
// and all of them back after the program died.
TEST_P(LineEntryGridTest, TypeCorrectDeleteAndRestorePurchaseLines) {
    open(documents::PurchaseLineLayout);
    const std::vector<std::pair<QString, QString>> typed{{"A1", "3"}, {"B2", "4"}, {"C3", "5"}};
    for (const auto& [code, qty] : typed) {
        expectFocusOn("txtCode");
        type(code);
        expectFocusOn("txtBatch");
        type("LOT 1");
        expectFocusOn("txtExpDate");
        type("Dec-2029");
        expectFocusOn("txtRetail");
        type("12");
        type("");
        expectFocusOn("txtTP");
        type("10");
        expectFocusOn("txtQty");
        type(qty);
        type("1");
        expectFocusOn("txtDisc");
        type("");
    }
    expectFocusOn("txtCode");
    EXPECT_EQ(entry->fieldText(P::Serial), "4");
    EXPECT_EQ(gridRows(P::Qty), Texts({"3 C3 LOT1 5", "2 B2 LOT1 4", "1 A1 LOT1 3"}));
    EXPECT_EQ(entry->grid()->TextMatrix(1, P::Net), "50.00");
    EXPECT_EQ(entry->grid()->TextMatrix(1, P::Cost), "8.33");
    EXPECT_EQ(autosaveRows(), gridRows(P::Qty));

    doubleClickRow(2);
    expectFocusOn("txtRetail");
    EXPECT_EQ(entry->fieldText(P::Serial), "2");
    EXPECT_EQ(entry->fieldText(P::Code), "B2");
    type("");
    type("");
    type("");
    expectFocusOn("txtQty");
    type("7");
    type("");
    type("");
    EXPECT_EQ(gridRows(P::Qty), Texts({"3 C3 LOT1 5", "2 B2 LOT1 7", "1 A1 LOT1 3"}));
    EXPECT_EQ(autosaveRows(), gridRows(P::Qty));
    EXPECT_EQ(entry->fieldText(P::Serial), "4");

    clickRow(3);
    messages.answer({true});
    key(Qt::Key_Delete);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Do you want to delete this item?");
    EXPECT_EQ(messages.shown()[0].preselected, ui::DefaultAnswer::No);
    EXPECT_EQ(gridRows(P::Qty), Texts({"2 C3 LOT1 5", "1 B2 LOT1 7"}));
    EXPECT_EQ(autosaveRows(), gridRows(P::Qty));
    EXPECT_EQ(entry->fieldText(P::Serial), "3");

    crash();
    open(documents::PurchaseLineLayout);
    EXPECT_EQ(gridRows(P::Qty), Texts{});
    ASSERT_TRUE(entry->restoreUnsaved());
    EXPECT_EQ(gridRows(P::Qty), Texts({"2 C3 LOT1 5", "1 B2 LOT1 7"}));
    EXPECT_EQ(entry->fieldText(P::Serial), "3");
    expectFocusOn("txtCode");
}

// The keys of the code box and the serial, the arrow moves, a refusal's focus and the screen's own
// Enter handling, on the sale lines.
TEST_P(LineEntryGridTest, KeysOfTheSaleEntryRow) {
    open(documents::SaleLineLayout);
    QSignalSpy header(entry, &LineEntryGrid::headerRequested);
    const auto sell = [this](const QString& code, const QString& packs) {
        type(code);
        expectFocusOn("txtQty");
        entry->setFieldText(S::Batch, "LOT");
        entry->setFieldText(S::STP, "12");
        entry->setFieldText(S::Cost, "11");
        entry->setFieldText(S::Pack, "10");
        type(packs);
        expectFocusOn("txtUnits");
        type("");
        type("");
    };
    sell("A1", "1");
    sell("B2", "2");
    sell("C3", "3");
    EXPECT_EQ(gridRows(S::Qty), Texts({"3 C3 LOT 3", "2 B2 LOT 2", "1 A1 LOT 1"}));
    EXPECT_EQ(entry->grid()->Rows(), 16);
    // The screen's cells without a box went with each line: a profit of 1.00 a pack.
    EXPECT_EQ(lines->lines().back().text(S::Profit), "1.00");
    EXPECT_EQ(entry->grid()->TextMatrix(1, S::Profit), "3.00");

    // A duplicate is refused and the focus goes to its box.
    type("a1");
    entry->setFieldText(S::Batch, "lot");
    type("1");
    type("");
    type("");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Double");
    expectFocusOn("txtBatch");
    key(Qt::Key_Left);
    expectFocusOn("txtCode");

    // Left in Code unlocks S.No: a serial and Enter open that line.
    key(Qt::Key_Left);
    expectFocusOn("txtSno");
    EXPECT_FALSE(entry->field(S::Serial)->isReadOnly());
    type("2");
    expectFocusOn("txtSTP");
    EXPECT_TRUE(entry->field(S::Serial)->isReadOnly());
    EXPECT_EQ(entry->fieldText(S::Code), "B2");
    type("");
    type("5");
    type("");
    type("");
    EXPECT_EQ(gridRows(S::Qty), Texts({"3 C3 LOT 3", "2 B2 LOT 5", "1 A1 LOT 1"}));

    // Ctrl+F opens the line with the code; Ctrl+Del removes it after asking.
    QTest::keyClicks(focused(), "c3");
    key(Qt::Key_F, Qt::ControlModifier);
    expectFocusOn("txtSTP");
    EXPECT_EQ(entry->fieldText(S::Serial), "3");
    entry->clearEntry();
    QTest::keyClicks(focused(), "A1");
    messages.answer({false, true});
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(gridRows(S::Qty).size(), 3u);
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(messages.shown().back().text, "Do you want to delete this item from the invoice?");
    EXPECT_EQ(gridRows(S::Qty), Texts({"2 C3 LOT 3", "1 B2 LOT 5"}));
    EXPECT_EQ(autosaveRows(), gridRows(S::Qty));

    // Up in Code asks for the header; the screen's handler can keep the focus or move it.
    key(Qt::Key_Up);
    EXPECT_EQ(header.count(), 1);
    entry->setEnterHandler(S::Code, [] { return EnterStep::Stay(); });
    type("Z9");
    expectFocusOn("txtCode");
    entry->setEnterHandler(S::Code, [] { return EnterStep::Focus(S::Batch); });
    type("");
    expectFocusOn("txtBatch");
}

// At 1366x768 every shown column fits beside the others and the grid shows its first lines.
TEST_P(LineEntryGridTest, FitsTheSmallestScreen) {
    for (auto layout : {documents::PurchaseLineLayout, documents::SaleLineLayout}) {
        open(layout);
        window->resize(1366, 500);
        entry->resize(window->size());
        EXPECT_LE(entry->sizeHint().width(), 1366);
        EXPECT_FALSE(entry->grid()->horizontalScrollBar()->isVisible());
        // The header row and five lines.
        EXPECT_GE(entry->grid()->viewport()->height(), 6 * entry->grid()->rowHeight(1));
    }
}

} // namespace

MEDVALE_ON_BOTH_BACKENDS(LineEntryGridTest);

} // namespace medvale::test
