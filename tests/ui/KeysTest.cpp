/*
 * Checks the per-key filters that limit what a field accepts, and the helper that types a key
 * script into whichever widget has focus. A filter returns the key code when it lets the key
 * through and 0 when it drops it. Backspace and Enter pass every filter. InstallKeyFilter attaches
 * a filter to a QLineEdit, and that filter then shapes both typed text and inserted text. SendKeys
 * sends keys to the focused widget, so each test must set focus first.
 */
#include "ui/FlexGrid.h"
#include "ui/KeyFilters.h"
#include "ui/SendKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace medvale::test {
namespace {

using namespace medvale::ui;

// One filter with the characters it must pass and those it must drop; name labels the failure
// trace.
struct FilterCase {
    const char* name;
    KeyFilter filter;
    QString passes;
    QString drops;
};

TEST(KeyFilters, LetThroughOrDropEachKey) {
    const QString digits = "0123456789";
    const QString text = "aZ 9-(.é";
    const FilterCase cases[] = {
        {"DigitsOnlyKey", DigitsOnlyKey, digits, "a.-, '/"},
        {"DecimalKey", DecimalKey, digits + ".", "a-, '/"},
        {"SafeTextKey", SafeTextKey, text, "'*&;:\"/,"},
        {"NameTextKey", NameTextKey, text + "/", "'*&;:\","},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Backspace and Enter must pass every filter unchanged so that editing and submitting
        // always work.
        for (const int key : {BackspaceKey, EnterKey})
            EXPECT_EQ(c.filter(key), key);
        for (const QChar key : c.passes)
            EXPECT_EQ(c.filter(key.unicode()), key.unicode()) << QString(key).toStdString();
        for (const QChar key : c.drops)
            EXPECT_EQ(c.filter(key.unicode()), 0) << QString(key).toStdString();
    }
}

struct TypingCase {
    const char* name;
    KeyFilter filter;
    QString typed;
    QString kept;
};

TEST(KeyFilters, ShapeWhatIsTypedOrPastedIntoALineEdit) {
    // For example, DecimalKey turns "1.2.5x" into "1.25": the second point is refused because one
    // is already there, and x is not a digit. SafeText drops the apostrophe, the comma and the
    // slash from "O'Brien, Jr/s" but keeps the space.
    const TypingCase cases[] = {
        {"DigitsOnly", DigitsOnlyKey, "12a.3", "123"},
        {"DecimalKeepsOnePoint", DecimalKey, "1.2.5x", "1.25"},
        {"SafeText", SafeTextKey, "O'Brien, Jr/s", "OBrien Jrs"},
        {"NameTextLetsSlashThrough", NameTextKey, "s/o Ali; \"Khan\"", "s/o Ali Khan"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit edit;
        InstallKeyFilter(&edit, c.filter);
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.kept);
        // The filter keeps the text acceptable after typing, so the refused keys left no
        // half-valid input behind.
        EXPECT_TRUE(edit.hasAcceptableInput());

        // Inserting the whole typed string at once must be refused as a unit, leaving the text as
        // it was.
        edit.insert(c.typed);
        EXPECT_EQ(edit.text(), c.kept) << "a paste holding a refused character is refused";
    }
}

TEST(SendKeys, TypesIntoTheFocusedFieldAndTabMovesOn) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* name = new QLineEdit;
    auto* quantity = new QLineEdit;
    auto* remarks = new QLineEdit;
    auto* grid = new FlexGrid;
    // Only the quantity field is filtered, so the x in the script should vanish there and nowhere
    // else.
    InstallKeyFilter(quantity, DigitsOnlyKey);
    for (QWidget* field : {static_cast<QWidget*>(name), static_cast<QWidget*>(quantity),
                           static_cast<QWidget*>(remarks), static_cast<QWidget*>(grid)})
        layout->addWidget(field);
    window.show();
    window.activateWindow();
    // SendKeys goes to the focused widget, so the window must really be active before any keys are
    // sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    name->setFocus();

    // Both {TAB} and a literal tab move focus to the next field: "Ali" lands in name, "1x2"
    // becomes "12" in quantity and "ok" lands in remarks.
    SendKeys("Ali{TAB}1x2\tok");

    EXPECT_EQ(name->text(), "Ali");
    EXPECT_EQ(quantity->text(), "12");
    EXPECT_EQ(remarks->text(), "ok");
    EXPECT_EQ(QApplication::focusWidget(), remarks);

    grid->setRows(3);
    grid->setCols(4);
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    // Inside the grid, Tab moves to the next cell, from (1,1) to (1,2), and focus stays in the
    // grid instead of leaving the widget.
    SendKeys("{tab}");
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 2);
}

} // namespace
} // namespace medvale::test
