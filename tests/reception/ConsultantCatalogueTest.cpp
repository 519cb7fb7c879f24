/*
 * Checks ConsultantCatalogue, the logic behind the consultant form, against a database holding
 * department 12345. The ids it proposes must skip both used ids and the ids kept in
 * RetiredConsultants, and deleting a consultant adds the deleted id there. Saving checks the
 * fields in the form's order and writes defaults for blank fields. Typing an existing id that was
 * not picked asks before overwriting that consultant. Deleting is refused while a visit refers to
 * the consultant. The tests also cover the pick that loads a stored consultant, the version 2
 * migration that retires ids still named by users, and the active list the reception offers per
 * department.
 */
#include "reception/ConsultantCatalogue.h"
#include "database/Migrations.h"

#include "ReceptionTest.h"
#include <algorithm>
#include <tuple>

namespace medvale::test {
namespace {

using reception::ConsultantCatalogue;
using reception::ConsultantEntry;

using Rows = std::vector<std::string>;

// Every test has department 12345, so saves pass the department check unless an entry leaves it
// empty.
class ConsultantCatalogueTest : public ReceptionTest {
protected:
    void SetUp() override {
        ReceptionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addDepartment(12345, "Cardiology");
    }

    // Fee is cast to an integer so rows compare the same on both backends.
    Rows consultants() {
        return rows(
            "SELECT DID, DName, DepID, profTag, Degree, PMDC, CAST(Fee AS INTEGER), Act FROM Consultants"
            " ORDER BY DID");
    }

    // A valid entry whose blank degree, blank PMDC and empty fee are written with their defaults:
    // ".." for both texts and 0 for the fee.
    static ConsultantEntry Entry(const QString& id) {
        return {id, "DR O'NEIL", 12345, "Cardiologist", "", " ", "", false};
    }
};

// Ids 1, 2 and 4 are used and 3 is retired, so the lowest id never given out is 5.
TEST_P(ConsultantCatalogueTest, ClearProposesTheLowestIdNeverGivenToAConsultant) {
    for (int id : {1, 2, 4})
        addConsultant(id, QString("DR %1").arg(id), 12345);
    session().Execute("INSERT INTO RetiredConsultants (DID) VALUES (3)");
    ConsultantCatalogue catalogue(session());
    EXPECT_EQ(catalogue.clear(), 5);

    // The queued Yes answers the delete confirmation.
    ScriptedAsk yes({true});
    ASSERT_TRUE(catalogue.remove(1, yes.ask()).done());
    EXPECT_EQ(catalogue.clear(), 5) << "the deleted consultant's id stays retired";
    // Id 1 was deleted and retired, so a save that types it gets the next free id instead.
    const auto saved = catalogue.save(Entry("1"), ScriptedAsk().ask());
    ASSERT_TRUE(saved.done());
    EXPECT_EQ(saved.value.id, "5") << "a typed retired id is not given out again";
}

// An older database may have doctor-users set to see the patients of consultants deleted before.
TEST_P(ConsultantCatalogueTest, UpgradeRetiresTheIdsThatDoctorUsersStillName) {
    // The SeePat values start with a consultant id: 2 names no consultant, 1 names an existing
    // one, and -1 and 0 name none.
    addConsultant(1, "DR ONE", 12345);
    session().Execute("INSERT INTO Users (Name, SeePat) VALUES (?, ?), (?, ?), (?, ?), (?, ?)",
                      {"Doctor", "2      DR GONE", "Clerk", "-1     None", "Chief", "0      All", "Other",
                       "1      DR ONE"});
    // Only the version 2 migration is applied, run directly on the already built schema.
    const auto retire = std::find_if(schema::SchemaMigrations().begin(), schema::SchemaMigrations().end(),
                                     [](const schema::Migration& m) { return m.version == 2; });
    ASSERT_NE(retire, schema::SchemaMigrations().end());
    retire->apply(session());
    // Only 2 is retired, which leaves 1 used and 2 retired, so 3 is the lowest free id.
    EXPECT_EQ(rows("SELECT DID FROM RetiredConsultants"), Rows{"2"});
    EXPECT_EQ(ConsultantCatalogue(session()).clear(), 3);
}

// The checks run in the dialog's order; the first that fails is shown and nothing is written.
TEST_P(ConsultantCatalogueTest, SaveChecksInOrderThenWritesDefaultsForBlankFields) {
    // The expected notice, and the field to focus or none, for each failed check.
    struct Case {
        ConsultantEntry entry;
        MessageIcon icon;
        QString title;
        QString text;
        std::optional<ConsultantCatalogue::Field> focus;
    };
    // The cases are built so that each fails exactly one check and passes the ones before it: a
    // name of spaces, then a missing department, then a blank professional tag.
    const std::vector<Case> cases{
        {{"1", " ", {}, "", "", "", "", true},
         MessageIcon::Stop,
         "Consultant",
         "Enter Consultant Name Please.",
         ConsultantCatalogue::Field::Name},
        {{"1", "DR A", {}, "", "", "", "", true},
         MessageIcon::Information,
         "Deparments ??",
         "Enter deprtments first and then try to add consultant.",
         std::nullopt},
        {{"1", "DR A", 12345, " ", "", "", "", true},
         MessageIcon::Stop,
         "Prof Tag",
         "Enter Professional Tag Name Please.",
         ConsultantCatalogue::Field::ProfTag},
    };
    ConsultantCatalogue catalogue(session());
    catalogue.clear();
    for (Case c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const auto outcome = catalogue.save(c.entry, ScriptedAsk().ask());
        // Refused outcomes must write nothing, which is checked once after the loop.
        EXPECT_EQ(outcome.result, OutcomeResult::Refused);
        EXPECT_EQ(outcome.notice.icon, c.icon);
        EXPECT_EQ(outcome.notice.title, c.title);
        EXPECT_EQ(outcome.notice.text, c.text);
        EXPECT_EQ(outcome.focus, c.focus);
    }
    EXPECT_TRUE(consultants().empty());

    const auto saved = catalogue.save(Entry("1"), ScriptedAsk().ask());
    ASSERT_TRUE(saved.done());
    // The blank degree and PMDC are stored as "..", the empty fee as 0, and the unchecked active
    // flag as 0.
    EXPECT_EQ(consultants(), Rows{"1 | DR O'NEIL | 12345 | Cardiologist | .. | .. | 0 | 0"});
    // The outcome returns the entry as saved, defaults included, and it is saved again below.
    ConsultantEntry entry = saved.value;
    EXPECT_EQ(entry.degree, "..");
    EXPECT_EQ(entry.fee, "0");

    entry.fee = "1500";
    entry.active = true;
    // No answers are queued, so a question would fail the save; resaving the consultant just saved
    // must not ask.
    ASSERT_TRUE(catalogue.save(entry, ScriptedAsk().ask()).done())
        << "the saved consultant changes without a question";
    EXPECT_EQ(consultants(), Rows{"1 | DR O'NEIL | 12345 | Cardiologist | .. | .. | 1500 | 1"});
}

TEST_P(ConsultantCatalogueTest, ATypedExistingIdAsksBeforeChangingThatConsultant) {
    addConsultant(2, "DR TWO", 12345);
    ConsultantCatalogue catalogue(session());
    catalogue.clear();
    // No leaves consultant 2 as it was; Yes overwrites it with the entry's name.
    for (bool answer : {false, true}) {
        ScriptedAsk ask({answer});
        ConsultantEntry entry = Entry("2");
        EXPECT_EQ(catalogue.save(entry, ask.ask()).done(), answer);
        EXPECT_EQ(ask.asked,
                  QStringList{"Consultant: ID 2 belongs to DR TWO. Do you want to change that consultant?"});
        // Only the id and name are compared.
        EXPECT_EQ(consultants().front().substr(0, 13), answer ? "2 | DR O'NEIL" : "2 | DR TWO | ");
    }
}

TEST_P(ConsultantCatalogueTest, DeleteIsRefusedWhileAVisitRefersToTheConsultant) {
    addConsultant(1, "DR ONE", 12345);
    addConsultant(2, "DR TWO", 12345);
    // The visit refers to consultant 1, so only consultant 2 can be deleted.
    addVisit("202612-00001", clock().today(), 1, 12345, 1);
    ConsultantCatalogue catalogue(session());
    const auto refused = catalogue.remove(1, ScriptedAsk().ask());
    EXPECT_EQ(refused.result, OutcomeResult::Refused);
    EXPECT_EQ(refused.notice.title, "Records");
    // The refusal reuses the department catalogue's wording.
    EXPECT_EQ(refused.notice.text, "There are some records attached to this department. Cannot be deleted.");

    ScriptedAsk no({false});
    EXPECT_EQ(catalogue.remove(2, no.ask()).result, OutcomeResult::Declined);
    EXPECT_EQ(no.asked, QStringList{"Delete: Do you want to delete this record?"});
    ScriptedAsk yes({true});
    EXPECT_TRUE(catalogue.remove(2, yes.ask()).done());
    EXPECT_EQ(rows("SELECT DID FROM Consultants"), Rows{"1"});
    // The deleted id moves to RetiredConsultants so it is not proposed again.
    EXPECT_EQ(rows("SELECT DID FROM RetiredConsultants"), Rows{"2"});
}

// Update loads the consultant as saved, his flags and fee as values, whatever the grid shows; a
// consultant another desk deleted meanwhile gives nothing and stays unpicked.
TEST_P(ConsultantCatalogueTest, PickLoadsTheSavedEntry) {
    addConsultant(1, "DR RESTING", 12345, 300, false);
    // A NULL degree loads as an empty string, and on save it is written as "..".
    session().Execute("UPDATE Consultants SET Degree = NULL, PMDC = 'PM-7' WHERE DID = 1");
    ConsultantCatalogue catalogue(session());
    const std::optional<ConsultantEntry> picked = catalogue.pick(1);
    ASSERT_TRUE(picked);
    // The fee comes back as text and the active flag as false, read from the stored row.
    EXPECT_EQ(std::tuple(picked->id, picked->name, picked->departmentId.toLongLong(), picked->profTag,
                         picked->degree, picked->pmdc, picked->fee, picked->active),
              std::tuple(QString("1"), QString("DR RESTING"), 12345LL, QString("Physician"), QString(),
                         QString("PM-7"), QString("300"), false));

    ConsultantEntry renamed = *picked;
    renamed.name = "DR AWAKE";
    ASSERT_TRUE(catalogue.save(renamed, ScriptedAsk().ask()).done());
    EXPECT_EQ(consultants(), Rows({"1 | DR AWAKE | 12345 | Physician | .. | PM-7 | 300 | 0"}))
        << "the picked consultant changes in place";

    // An id with no consultant gives no entry.
    EXPECT_FALSE(catalogue.pick(9));
}

// The reception's list offers a department's active consultants by name; each item carries its fee
// as an amount besides showing it.
TEST_P(ConsultantCatalogueTest, TheReceptionListCarriesEachFee) {
    addDepartment(7, "Skin");
    addConsultant(1, "DR ZED", 12345, 750);
    addConsultant(2, "DR ABLE", 12345, 0);
    // Inactive and other-department consultants are left out; the rest are ordered by name, so DR
    // ABLE comes before DR ZED.
    addConsultant(3, "DR GONE", 12345, 900, false);
    addConsultant(4, "DR ELSEWHERE", 7, 100);
    Rows shown;
    for (const reception::ConsultantChoice& choice :
         ConsultantCatalogue::ActiveOfDepartment(session(), 12345))
        shown.push_back(
            QString("%1 | %2 | %3").arg(choice.id).arg(choice.item, choice.fee.toString()).toStdString());
    // Each item's text joins id, name and fee, while the fee also travels as an amount shown with
    // two decimals.
    EXPECT_EQ(shown, Rows({"2 | 2      DR ABLE      0 | 0.00", "1 | 1      DR ZED      750 | 750.00"}));
}

// Runs the catalogue tests on both database backends.
MEDVALE_ON_BOTH_BACKENDS(ConsultantCatalogueTest);

} // namespace
} // namespace medvale::test
