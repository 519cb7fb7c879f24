/*
 * Exercises the special diagnostics desk of a charge visit against the database: jobs are looked
 * up in the catalogue, added to the desk's lines with scripted answers to its questions,
 * discounted, saved as group 7 account rows and removed again. The fixture's helpers find jobs and
 * lines by their text, render lines as pipe-joined rows and open a second workstation session. The
 * tests compare the desk's lines with the PAccount rows read back through account() and rows(). A
 * desk is loaded with a visit before any of its lines, adds or saves are used.
 */
#include "reception/SpecialDiagnostics.h"
#include "ChargeTabsTest.h"

namespace medvale::test {
namespace {

using reception::DiagnosticItem;
using reception::DiagnosticLine;
using reception::SpecialDiagnostics;
using Rows = std::vector<std::string>;

// Account columns read back for group 7 rows; every expected account row below lists its values in
// this order.
const QStringList Written{"ActNo",    "Code",   "Details", "Amount", "Disc",
                          "Amountin", "AmtRec", "RefNo",   "SNO2",   "DID"};

// The lookup helpers mark the test failed when a name is missing and return a default value, so
// the checks after them still run instead of stopping the test.
class SpecialDiagnosticsTest : public ChargeTabsTest {
protected:
    // The catalogue job of that name.
    static DiagnosticItem job(SpecialDiagnostics& desk, const QString& name) {
        // The catalogue filtered by a text can hold several entries, as "x-ray" gives two, so the
        // entry whose name matches exactly is picked.
        for (const DiagnosticItem& item : desk.catalogue(name))
            if (item.name == name)
                return item;
        ADD_FAILURE() << "No job " << name.toStdString();
        return {};
    }

    // Adds a catalogue job by name, feeding the answers in order to any question the add asks; the
    // outcome is ignored, so callers check the lines instead.
    static void add(SpecialDiagnostics& desk, const QString& name, std::vector<bool> answers = {}) {
        ScriptedAsk ask(answers);
        desk.add(job(desk, name), ask.ask());
    }

    // Returns the first line with these details in lines() order, so with two lines of one job it
    // always finds the earlier one.
    static DiagnosticLine line(SpecialDiagnostics& desk, const QString& details) {
        for (const DiagnosticLine& line : desk.lines())
            if (line.details == details)
                return line;
        ADD_FAILURE() << "No line " << details.toStdString();
        return {};
    }

    static void remove(SpecialDiagnostics& desk, const QString& details) {
        // Removal asks for confirmation; the single scripted Yes accepts it, and the removal must
        // report done.
        ScriptedAsk yes({true});
        EXPECT_TRUE(desk.remove(line(desk, details), yes.ask()).done());
    }

    // Each line becomes serial, title, details, price, discount and net in whole units, the format
    // the expected Rows use.
    static Rows shown(SpecialDiagnostics& desk) {
        Rows result;
        for (const DiagnosticLine& l : desk.lines())
            result.push_back(QString("%1 | %2 | %3 | %4 | %5 | %6")
                                 .arg(l.sno)
                                 .arg(l.title, l.details, l.price.toWholeString(), l.discount.toWholeString(),
                                      l.net.toWholeString())
                                 .toStdString());
        return result;
    }

    // A second session on another workstation name, with user id 0 and every right, so its desk
    // may add and save like the first.
    std::unique_ptr<Session> otherDesk(const QString& name) {
        std::unique_ptr<Session> other = openWorkstation(name);
        other->values().currentUserId = 0;
        other->values().currentRights = RightsMatrix::all();
        return other;
    }
};

// Two jobs with a discount on one are saved as group 7 rows under one visit token; the lines are
// read back with their account rows. A deleted line loses its row at the next save, the remaining row
// keeps its number, and deleting the last line and saving leaves no group 7 row.
TEST_P(SpecialDiagnosticsTest, LinesBecomeAccountRowsAndDeletedLinesLeave) {
    SpecialDiagnostics desk(session());
    desk.load(visit());
    EXPECT_EQ(desk.catalogue("x-ray").size(), 2u);
    add(desk, "CHEST X-RAY");
    add(desk, "ECHO");
    // A discount of 100 on the 900 job nets 800, so the total is 800 + 2500 = 3300.
    EXPECT_TRUE(desk.setDiscount(line(desk, "CHEST X-RAY"), Money::fromWhole(100)).done());
    EXPECT_EQ(shown(desk), (Rows{"1 | X-Ray | CHEST X-RAY | 900 | 100 | 800",
                                 "2 | Special Diagnostics | ECHO | 2500 | 0 | 2500"}));
    EXPECT_EQ(desk.total(), Money::fromWhole(3300));
    // A savedSno of -1 marks a line that has no account row yet.
    EXPECT_EQ(line(desk, "ECHO").savedSno, -1);

    ASSERT_TRUE(desk.save().done());
    EXPECT_EQ(account(7, Written),
              (Rows{"1 | X-Ray | CHEST X-RAY | 900 | 100 | 800 | 800 | 1 | 1 | 1",
                    "2 | Special Diagnostics | ECHO | 2500 | 0 | 2500 | 2500 | 1 | 1 | 1"}));
    // Both rows share one RNDT but each has its own TmpRNDT, every TmpRNDT at least 15 characters
    // long.
    EXPECT_EQ(rows("SELECT count(DISTINCT RNDT), count(DISTINCT TmpRNDT), min(length(TmpRNDT)) FROM PAccount"
                   " WHERE LOC = 7"),
              (Rows{"1 | 2 | 15"}));
    const Rows accountNumbers = rows("SELECT SNO FROM PAccount WHERE LOC = 7 ORDER BY SNO");
    // After the save a line carries the SNO of its account row; ECHO's row is the second in SNO
    // order.
    EXPECT_EQ(std::to_string(line(desk, "ECHO").savedSno), accountNumbers[1]);

    remove(desk, "CHEST X-RAY");
    ASSERT_TRUE(desk.save().done());
    // Only ECHO's row is left, still under the SNO it was given at the first save.
    EXPECT_EQ(rows("SELECT SNO FROM PAccount WHERE LOC = 7"), (Rows{accountNumbers[1]}));

    remove(desk, "ECHO");
    // With no lines left, save stays enabled because the removed line's row still has to be
    // deleted from the account.
    EXPECT_TRUE(desk.controls().save) << "the deleted line's row is still on the account";
    ASSERT_TRUE(desk.save().done());
    EXPECT_TRUE(account(7, Written).empty());
}

// A job the visit has already asks, with the text of a loaded or a just-saved visit; Yes adds a
// second line, No leaves the first one as it was.
TEST_P(SpecialDiagnosticsTest, DuplicateJobAsksAndNoChangesNothing) {
    // Each case loads a fresh desk, adds the job, discounts it by 50 and then adds the same job
    // again with one scripted answer.
    struct Case {
        bool loaded;
        bool answer;
        QString question;
        Rows lines;
    };
    // The two question texts are compared character for character; a loaded visit is asked the
    // first, a visit not loaded the second.
    const QString loadedText =
        "Duplicate: The Diognostic process already exist. Do you want to add another one?";
    const QString savedText =
        "Duplicate: The Diaognastic process already exists. Do you want to add another one?";
    const std::vector<Case> cases{
        {true, false, loadedText, {"1 | X-Ray | CHEST X-RAY | 900 | 50 | 850"}},
        {false, false, savedText, {"1 | X-Ray | CHEST X-RAY | 900 | 50 | 850"}},
        {true,
         true,
         loadedText,
         {"1 | X-Ray | CHEST X-RAY | 900 | 50 | 850", "2 | X-Ray | CHEST X-RAY | 900 | 0 | 900"}},
    };
    for (const Case& c : cases) {
        SpecialDiagnostics desk(session());
        reception::ChargeVisit shownVisit = visit();
        shownVisit.loaded = c.loaded;
        desk.load(shownVisit);
        add(desk, "CHEST X-RAY");
        ASSERT_TRUE(desk.setDiscount(line(desk, "CHEST X-RAY"), Money::fromWhole(50)).done());
        // The first line's token is kept to check that the second add, answered either way, leaves
        // it unchanged.
        const QString token = desk.lines().front().token;
        ScriptedAsk ask({c.answer});
        desk.add(job(desk, "CHEST X-RAY"), ask.ask());
        EXPECT_EQ(ask.asked, QStringList{c.question});
        EXPECT_EQ(shown(desk), c.lines);
        EXPECT_EQ(desk.lines().front().token, token);
    }
}

// Refusals: no job chosen, a discount above the price, a line of an earlier accounts session, a visit
// not saved or read-only, a user without the rights.
TEST_P(SpecialDiagnosticsTest, RefusalsLeaveTheLinesAsTheyWere) {
    SpecialDiagnostics desk(session());
    desk.load(visit());
    ScriptedAsk none;
    // Passing no job is refused with a notice before anything is asked.
    const auto noJob = desk.add(std::nullopt, none.ask());
    EXPECT_EQ(noJob.notice.text, "There is no job to add.");
    EXPECT_EQ(noJob.notice.title, "No Job");

    add(desk, "KNEE X-RAY");
    // 601 is more than the KNEE X-RAY price of 600, so the discount is refused and the line keeps
    // 0.
    const auto tooLarge = desk.setDiscount(line(desk, "KNEE X-RAY"), Money::fromWhole(601));
    EXPECT_EQ(tooLarge.notice.text, "Extra Large Discount.");
    EXPECT_EQ(tooLarge.notice.title, "Extra Large Discount");
    EXPECT_EQ(shown(desk), (Rows{"1 | X-Ray | KNEE X-RAY | 600 | 0 | 600"}));
    ASSERT_TRUE(desk.save().done());

    SpecialDiagnostics later(session());
    // Loaded through visit(2), the KNEE X-RAY line saved above is of an earlier accounts session:
    // it is not editable, a discount is declined and removal is refused with a notice.
    later.load(visit(2));
    const DiagnosticLine earlier = line(later, "KNEE X-RAY");
    EXPECT_FALSE(later.editable(earlier));
    EXPECT_EQ(later.setDiscount(earlier, Money::fromWhole(10)).result, OutcomeResult::Declined);
    const auto previous = later.remove(earlier, none.ask());
    EXPECT_EQ(previous.notice.text, "Cannot delete record of previous session.");
    EXPECT_EQ(previous.notice.title, "Delete");

    // Neither of these visits may be changed: every add and save is refused and every control is
    // off.
    for (const reception::ChargeVisit& locked : {reception::ChargeVisit{MrNumber, 1, false, false, false},
                                                 reception::ChargeVisit{MrNumber, 1, true, true, true}}) {
        SpecialDiagnostics desk2(session());
        desk2.load(locked);
        EXPECT_TRUE(desk2.add(job(desk2, "ECHO"), none.ask()).refused());
        EXPECT_TRUE(desk2.save().refused());
        const auto controls = desk2.controls();
        EXPECT_FALSE(controls.add || controls.save || controls.remove || controls.addDetails);
    }
    // Nothing the locked desks tried reached the account; only the saved KNEE X-RAY row is there.
    EXPECT_EQ(account(7, {"Details"}), (Rows{"KNEE X-RAY"}));

    // An empty RightsMatrix withholds every right, so the desk loaded after it refuses save and
    // add and no line is editable.
    session().values().currentRights = RightsMatrix();
    SpecialDiagnostics withoutRights(session());
    withoutRights.load(visit());
    EXPECT_TRUE(withoutRights.save().refused());
    EXPECT_TRUE(withoutRights.add(job(withoutRights, "ECHO"), none.ask()).refused());
    EXPECT_FALSE(withoutRights.editable(line(withoutRights, "KNEE X-RAY")));
}

// Two desks on one visit: each save writes its own lines and removes only rows it read and deleted,
// never the other desk's new ones.
TEST_P(SpecialDiagnosticsTest, TwoDesksKeepEachOthersLines) {
    SpecialDiagnostics first(session());
    first.load(visit());
    add(first, "CHEST X-RAY");
    ASSERT_TRUE(first.save().done());

    // The second desk works on the same visit from workstation WS-2.
    std::unique_ptr<Session> other = otherDesk("WS-2");
    SpecialDiagnostics second(*other);
    second.load(visit());
    add(second, "ECHO");
    ASSERT_TRUE(second.save().done());

    // The first desk read CHEST X-RAY at its own save; deleting it and saving removes only that
    // row, while ECHO, written by the second desk afterwards, stays.
    remove(first, "CHEST X-RAY");
    add(first, "KNEE X-RAY");
    ASSERT_TRUE(first.save().done());
    // CompN holds the workstation each row was written from.
    EXPECT_EQ(account(7, {"Details", "CompN"}), (Rows{"ECHO | WS-2", "KNEE X-RAY | WS-1"}));
    // After its save the first desk shows every row of the visit, the other desk's ECHO included,
    // with serials 1 and 2.
    EXPECT_EQ(shown(first), (Rows{"1 | Special Diagnostics | ECHO | 2500 | 0 | 2500",
                                  "2 | X-Ray | KNEE X-RAY | 600 | 0 | 600"}));
}

// A job renamed or taken off the catalogue stays on the visit with its saved description, and a
// later save keeps it.
TEST_P(SpecialDiagnosticsTest, LinesOutliveCatalogueChanges) {
    SpecialDiagnostics desk(session());
    desk.load(visit());
    add(desk, "CHEST X-RAY");
    add(desk, "ECHO");
    ASSERT_TRUE(desk.save().done());
    // One job is taken off SubAccounts and the other is renamed after both lines were saved.
    session().Execute("DELETE FROM SubAccounts WHERE ACCTID = 1 AND SNO = 1");
    session().Execute("UPDATE SubAccounts SET ExpName = 'ECHO CARDIOGRAPHY' WHERE ACCTID = 2 AND SNO = 1");

    // Reloading reads the lines from the account rows, so they keep their saved details and
    // prices.
    desk.load(visit());
    EXPECT_EQ(shown(desk), (Rows{"1 | X-Ray | CHEST X-RAY | 900 | 0 | 900",
                                 "2 | Special Diagnostics | ECHO | 2500 | 0 | 2500"}));
    ASSERT_TRUE(desk.save().done());
    EXPECT_EQ(account(7, {"Details"}), (Rows{"CHEST X-RAY", "ECHO"}));
}

MEDVALE_ON_BOTH_BACKENDS(SpecialDiagnosticsTest);

} // namespace
} // namespace medvale::test
