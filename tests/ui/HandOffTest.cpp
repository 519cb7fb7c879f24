/*
 * Checks that a screen handed values by another screen loads them exactly as if the user had typed
 * them and pressed Enter. VisitListScreen calls handTo with the MR number under "PRNo" and the
 * token under "RNDT". The test expects frmVisit to be opened or found by name and shown in front,
 * with its loadHandOff override receiving those values. VisitScreen routes both that path and
 * Enter through one loadVisit query. The fixture creates a TestVisits table with two rows and
 * registers both screens by name, so they must be registered before any hand-off.
 */
#include "UiDatabaseTest.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QtTest/QTest>

namespace medvale::test {
namespace {

// A visit screen: Enter in the MR number field loads the visit of that MR number and token, and so
// does a hand-off.
class VisitScreen : public ui::Screen {
public:
    // Builds the form in a frame given to setMainFrame, and names the fields Text1, Text2 and
    // Label5. Enter in the MR number field runs loadVisit inside runGuarded, so a query failure
    // goes to the screen's guarded handling instead of escaping the slot.
    explicit VisitScreen(const ui::ScreenContext& context)
        : Screen("frmVisit", context)
        , prNo(new QLineEdit)
        , token(new QLineEdit)
        , patient(new QLabel) {
        auto* frame = new QWidget;
        auto* form = new QFormLayout(frame);
        prNo->setObjectName("Text1");
        token->setObjectName("Text2");
        patient->setObjectName("Label5");
        form->addRow("Token:", token);
        form->addRow("MR No:", prNo);
        form->addRow("Patient:", patient);
        setMainFrame(frame);
        connect(prNo, &QLineEdit::returnPressed, this, [this] { runGuarded([this] { loadVisit(); }); });
    }

    // Public so the tests can type into the fields and read the loaded patient name.
    QLineEdit* prNo;
    QLineEdit* token;
    QLabel* patient;

protected:
    // Fills both fields before loading, because loadVisit reads the MR number and token from the
    // fields rather than from the hand-off, just as the Enter path does.
    void loadHandOff(const ui::HandOff& values) override {
        prNo->setText(values.value("PRNo").toString());
        token->setText(values.value("RNDT").toString());
        loadVisit();
    }

private:
    // Shows the first matching row's name, or clears the label when no visit matches both the MR
    // number and the token.
    void loadVisit() {
        QSqlQuery visit = session().Execute("SELECT PName FROM TestVisits WHERE PRNo = ? AND RNDT = ?",
                                            {prNo->text(), token->text()});
        patient->setText(visit.next() ? visit.value(0).toString() : QString());
    }
};

// A list of visits that hands the chosen one to the visit screen.
class VisitListScreen : public ui::Screen {
public:
    explicit VisitListScreen(const ui::ScreenContext& context)
        : Screen("frmVisitList", context) {}

    void showVisit(const QString& prNo, const QString& token) {
        handTo("frmVisit", {{"PRNo", prNo}, {"RNDT", token}});
    }
};

class HandOffTest : public UiDatabaseTest {
protected:
    // Builds the table only when the base setup ran; a skipped backend or a fatal failure leaves
    // nothing to query.
    void SetUp() override {
        UiDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        session().Execute("CREATE TABLE TestVisits (PRNo VARCHAR(12), RNDT VARCHAR(20), PName VARCHAR(40))");
        // Inserts both visits in one statement, binding six values in order as two rows of MR
        // number, token and name.
        session().Execute("INSERT INTO TestVisits VALUES (?, ?, ?), (?, ?, ?)",
                          {"202612-00001", "AK3J9", "Amna Bibi", "202612-00002", "Q7Z1X", "D'Souza"});
        // Registers the factories by name, so that open, find and a hand-off to "frmVisit" can
        // create the screens.
        screens().add("frmVisit", [](const ui::ScreenContext& context) { return new VisitScreen(context); });
        screens().add("frmVisitList",
                      [](const ui::ScreenContext& context) { return new VisitListScreen(context); });
    }
};

TEST_P(HandOffTest, HandedValuesLoadAsEnterWould) {
    // Only the list is opened here; the visit screen must come into being through the hand-off
    // itself.
    auto* list = static_cast<VisitListScreen*>(screens().open("frmVisitList"));
    list->showVisit("202612-00002", "Q7Z1X");
    auto* visit = static_cast<VisitScreen*>(screens().find("frmVisit"));
    ASSERT_NE(visit, nullptr);
    EXPECT_EQ(visit->prNo->text(), "202612-00002");
    EXPECT_EQ(visit->patient->text(), "D'Souza");
    // The hand-off must also bring the visit screen's window to the front.
    EXPECT_EQ(screens().workArea().activeSubWindow()->widget(), visit);

    list->showVisit("202612-00001", "AK3J9");
    // A second hand-off reuses the open visit screen instead of creating another one.
    EXPECT_EQ(screens().find("frmVisit"), visit);
    // Two windows: the list and the single visit screen.
    EXPECT_EQ(screens().workArea().subWindowList().size(), 2);
    EXPECT_EQ(visit->patient->text(), "Amna Bibi");

    // The token is set before Enter because loadVisit matches on both fields, not on the MR number
    // alone.
    visit->token->setText("Q7Z1X");
    visit->prNo->setText("202612-00002");
    QTest::keyClick(visit->prNo, Qt::Key_Return);
    EXPECT_EQ(visit->patient->text(), "D'Souza");
    // No messages were shown, so neither guarded load hit an error.
    EXPECT_TRUE(messages().shown().empty());
}

TEST_P(HandOffTest, HandOffAfterALostConnectionReconnectsAndLoads) {
    auto* list = static_cast<VisitListScreen*>(screens().open("frmVisitList"));
    // The connection is dropped before the hand-off, and the expected name shows the load
    // reconnected by itself with no error message.
    loseConnection();
    list->showVisit("202612-00001", "AK3J9");
    EXPECT_EQ(static_cast<VisitScreen*>(screens().find("frmVisit"))->patient->text(), "Amna Bibi");
    EXPECT_TRUE(messages().shown().empty());
}

MEDVALE_ON_BOTH_BACKENDS(HandOffTest);

} // namespace
} // namespace medvale::test
