/*
 * Checks DepartmentCatalogue, the logic behind the department form. clear proposes the lowest
 * unused id. save trims the name and takes a blank id as the proposal. If another desk used the
 * proposed id meanwhile, save moves on to the next free id. A typed existing id is renamed only
 * after a Yes, while the picked department is renamed without a question. Saving needs a name and
 * the section's save right, deletion is refused while a consultant or a visit refers to the
 * department, and both catalogues enable their buttons from the flags of section 11.
 */
#include "reception/DepartmentCatalogue.h"
#include "ReceptionTest.h"
#include "reception/ConsultantCatalogue.h"

#include <tuple>

namespace medvale::test {
namespace {

using reception::DepartmentCatalogue;

using Rows = std::vector<std::string>;

class DepartmentCatalogueTest : public ReceptionTest {
protected:
    // Rows of id and name in id order, the form in which every case states its expected table.
    Rows departments() { return rows("SELECT DepID, DepName FROM Departments ORDER BY DepID"); }
};

TEST_P(DepartmentCatalogueTest, ClearProposesTheLowestUnusedId) {
    DepartmentCatalogue catalogue(session());
    // An empty table proposes 1, and with 1, 2 and 4 used it proposes the gap, 3.
    EXPECT_EQ(catalogue.clear(), 1);
    for (int id : {1, 2, 4})
        addDepartment(id, QString("D%1").arg(id));
    EXPECT_EQ(catalogue.clear(), 3);
}

// How the id of a save is chosen, and when an existing department changes.
TEST_P(DepartmentCatalogueTest, SaveInsertsNewDepartmentsAndRenamesOnlyWhatWasPickedOrConfirmed) {
    // idText is what the form's id box holds, and shownId is the id the form should show
    // afterwards. answers are queued for the rename question, and expected is the whole table
    // after the save.
    struct Case {
        const char* what;
        QString idText;
        bool pickTwo;
        std::vector<bool> answers;
        OutcomeResult result;
        QString shownId;
        Rows expected;
    };
    const std::vector<Case> cases{
        {"the proposal",
         "3",
         false,
         {},
         OutcomeResult::Done,
         "3",
         {"1 | GENERAL", "2 | Surgery", "3 | St. Mary's Ward"}},
        {"the proposal, taken meanwhile by another desk",
         "3",
         false,
         {},
         OutcomeResult::Done,
         "4",
         {"1 | GENERAL", "2 | Surgery", "3 | Other desk", "4 | St. Mary's Ward"}},
        {"a blank id",
         "",
         false,
         {},
         OutcomeResult::Done,
         "3",
         {"1 | GENERAL", "2 | Surgery", "3 | St. Mary's Ward"}},
        {"an existing id typed, No",
         "2",
         false,
         {false},
         OutcomeResult::Declined,
         "2",
         {"1 | GENERAL", "2 | Surgery"}},
        {"an existing id typed, Yes",
         "2",
         false,
         {true},
         OutcomeResult::Done,
         "2",
         {"1 | GENERAL", "2 | St. Mary's Ward"}},
        {"the picked department",
         "2",
         true,
         {},
         OutcomeResult::Done,
         "2",
         {"1 | GENERAL", "2 | St. Mary's Ward"}},
    };
    // Every case restarts from departments 1 and 2, so the proposal is always 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session().Execute("DELETE FROM Departments");
        addDepartment(1, "GENERAL");
        addDepartment(2, "Surgery");
        DepartmentCatalogue catalogue(session());
        ASSERT_EQ(catalogue.clear(), 3);
        if (c.pickTwo)
            catalogue.pick(2);
        // A second workstation takes id 3 between the proposal and the save, so the save moves on
        // to 4 rather than overwrite the other desk's department.
        if (QString(c.what).contains("meanwhile"))
            openWorkstation("WS-2")->Execute(
                "INSERT INTO Departments (DepID, DepName) VALUES (3, 'Other desk')");
        ScriptedAsk ask(c.answers);
        // The spaces around the name are trimmed before it is stored, and the apostrophe is kept.
        const auto outcome = catalogue.save(c.idText, " St. Mary's Ward ", ask.ask());
        EXPECT_EQ(outcome.result, c.result);
        // When the save is not done, the form keeps the typed id, so the typed text is what it
        // shows.
        EXPECT_EQ(outcome.done() ? QString::number(outcome.value) : c.idText, c.shownId);
        EXPECT_EQ(departments(), c.expected);
        // Only the typed existing id asks; the picked department and new ids must not.
        if (!c.answers.empty()) {
            EXPECT_EQ(
                ask.asked,
                QStringList{"Department: Department ID 2 belongs to Surgery. Do you want to rename it?"});
        }
    }
}

TEST_P(DepartmentCatalogueTest, SaveWithoutANameOrWithoutTheRightWritesNothing) {
    DepartmentCatalogue catalogue(session());
    catalogue.clear();
    const QString id = "1";
    // A name made only of spaces counts as missing, and the focus goes back to the name.
    const auto unnamed = catalogue.save(id, "  ", ScriptedAsk().ask());
    EXPECT_EQ(unnamed.result, OutcomeResult::Refused);
    EXPECT_EQ(unnamed.notice.title, "Department");
    EXPECT_EQ(unnamed.notice.text, "Enter Departments Name Please.");
    EXPECT_EQ(unnamed.focus, DepartmentCatalogue::Field::Name);

    // Withdrawing section 11's save right refuses even a valid save.
    session().values().currentRights.set(S(11, Flag::RSav), false);
    const auto refused = catalogue.save(id, "Surgery", ScriptedAsk().ask());
    EXPECT_EQ(refused.notice.text, "Permission not granted.");
    EXPECT_TRUE(departments().empty());
}

// A department stays while a consultant or a visit refers to it.
TEST_P(DepartmentCatalogueTest, DeleteIsRefusedWhileReferredToAndAsksOtherwise) {
    addDepartment(1, "GENERAL");
    addDepartment(2, "Surgery");
    addDepartment(3, "Eye");
    // Department 1 is referred to by a consultant and department 2 by a visit, so only 3 can go.
    addConsultant(7, "DR ONE", 1);
    addVisit("202612-00001", clock().today(), 1, 2, 99);
    struct Case {
        qint64 id;
        std::vector<bool> answers;
        OutcomeResult result;
        Rows left;
    };
    const std::vector<Case> cases{
        {1, {}, OutcomeResult::Refused, {"1 | GENERAL", "2 | Surgery", "3 | Eye"}},
        {2, {}, OutcomeResult::Refused, {"1 | GENERAL", "2 | Surgery", "3 | Eye"}},
        {3, {false}, OutcomeResult::Declined, {"1 | GENERAL", "2 | Surgery", "3 | Eye"}},
        {3, {true}, OutcomeResult::Done, {"1 | GENERAL", "2 | Surgery"}},
    };
    DepartmentCatalogue catalogue(session());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ScriptedAsk ask(c.answers);
        // Refused cases must not ask, and asked cases show the confirmation and then delete only
        // on Yes.
        const auto outcome = catalogue.remove(c.id, ask.ask());
        EXPECT_EQ(outcome.result, c.result);
        if (c.result == OutcomeResult::Refused) {
            EXPECT_EQ(outcome.notice.title, "Records");
            EXPECT_EQ(outcome.notice.text,
                      "There are some records attached to this department. Cannot be deleted.");
        } else {
            EXPECT_EQ(ask.asked, QStringList{"Delete: Do you want to delete this record?"});
        }
        EXPECT_EQ(departments(), c.left);
    }
}

// The departments and the consultants follow the flags of one section, one button per flag.
TEST_P(DepartmentCatalogueTest, BothCataloguesEnableWhatTheirSectionGrants) {
    using enum Flag;
    // Each tuple holds the save, remove, update and print flags, in that order.
    struct Case {
        QList<Right> granted;
        std::tuple<bool, bool, bool, bool> saveRemoveUpdatePrint;
    };
    const Case cases[] = {
        {{}, {false, false, false, false}},
        {{S(11, RSav)}, {true, false, false, false}},
        {{S(11, Rdlt)}, {false, true, false, false}},
        {{S(11, REDT)}, {false, false, true, false}},
        {{S(11, RRPt)}, {false, false, false, true}},
        {{S(11, Rvw), S(10, RSav), S(12, Rdlt), S(1, REDT), S(2, RRPt)}, {false, false, false, false}},
    };
    DepartmentCatalogue departments(session());
    reception::ConsultantCatalogue consultants(session());
    for (const Case& c : cases) {
        RightsMatrix rights;
        for (const Right& right : c.granted)
            rights.set(right, true);
        // The rights are replaced whole for each case, so flags from earlier cases do not carry
        // over.
        session().values().currentRights = rights;
        // Both catalogues read the same section, so each case checks both.
        for (const reception::CatalogueControls& controls : {departments.controls(), consultants.controls()})
            EXPECT_EQ(std::tuple(controls.save, controls.remove, controls.update, controls.print),
                      c.saveRemoveUpdatePrint)
                << c.granted.size();
    }
}

// Runs the department tests on both database backends.
MEDVALE_ON_BOTH_BACKENDS(DepartmentCatalogueTest);

} // namespace
} // namespace medvale::test
