#include "reception/DoctorPage.h"
#include "DoctorsDayTest.h"

#include <tuple>

namespace medvale::test {
namespace {

using reception::DoctorPage;
using reception::DoctorPageControls;
using reception::DoctorPageQuery;
using reception::VisitNotes;
using Rows = std::vector<std::string>;
using enum Flag;

class DoctorPageTest : public DoctorsDayTest {
protected:
    // The MR numbers the page's patient list shows, in its order.
    Rows listed(DoctorPage& page, const QString& mrNumber, const QDate& date) {
        const DoctorPageQuery query = page.patientList(mrNumber, date);
        Rows numbers;
        QSqlQuery list = session().Execute(query.sql, query.values);
        while (list.next())
            numbers.push_back(list.value("MRNO").toString().toStdString());
        return numbers;
    }
    // A page opened as the screen opens it, with the visit chosen.
    std::unique_ptr<DoctorPage> pageOn(const QString& mrNumber, const QDate& date) {
        auto page = std::make_unique<DoctorPage>(session());
        page->clear();
        page->patientList("0", date);
        EXPECT_TRUE(page->choose(mrNumber).has_value());
        return page;
    }
};

// The list shows the visits of the consultant the user's text names, read as a whole number; a
// blank text or "None" shows nothing, "All" every consultant's.
TEST_P(DoctorPageTest, PatientListFollowsTheConsultantTheUserSees) {
    const QDate today = clock().today();
    struct Case {
        QVariant seePat;
        Rows expected;
        qint64 searchConsultant;
    };
    const std::vector<Case> cases{
        {"1234      Dr. Baig", {AliToday.toStdString()}, 1234},
        {"1      Dr. Amin", {ZaraToday.toStdString()}, 1},
        {"0      All", {AliToday.toStdString(), ZaraToday.toStdString()}, 0},
        {"-1     None", {}, -1},
        {"", {}, -1},
        {QVariant(), {}, -1},
    };
    for (const Case& c : cases) {
        seePatientsOf(c.seePat);
        DoctorPage page(session());
        page.clear();
        EXPECT_EQ(page.doctorName(), c.seePat.toString());
        EXPECT_EQ(listed(page, "0", today), c.expected) << c.seePat.toString().toStdString();
        EXPECT_EQ(page.searchConsultant(), c.searchConsultant) << c.seePat.toString().toStdString();
    }

    // An MR number from the search lists that visit whatever its day, still only the user's own.
    seePatientsOf("1      Dr. Amin");
    DoctorPage page(session());
    page.clear();
    EXPECT_EQ(listed(page, ZaraYesterday, today.addDays(-1)), Rows({ZaraYesterday.toStdString()}));
    EXPECT_EQ(page.date(), today.addDays(-1));
    EXPECT_EQ(listed(page, AliToday, today), Rows());
    EXPECT_FALSE(page.choose(AliToday).has_value());
}

// Texts open only for a visit of today and with their own rights; yesterday's visit is read-only
// whatever the rights, while printing and the lab record stay open.
TEST_P(DoctorPageTest, ControlsFollowTheRightsAndOnlyTodayIsEditable) {
    session().Execute("INSERT INTO Lab (InvNo, PRNo) VALUES (?, ?)", {1, ZaraToday});
    const QDate today = clock().today();
    const QList<Flag> all{RSav, RRPt, rA, RB, RC, RD};
    struct Case {
        QString mrNumber;
        QDate date;
        QList<Flag> granted;
        DoctorPageControls expected;
    };
    const std::vector<Case> cases{
        {ZaraToday, today, all, {true, true, true, true, true, true, true, true}},
        {ZaraToday, today, {rA}, {.history = true}},
        {ZaraToday, today, {RB}, {.tests = true}},
        {ZaraToday, today, {RD}, {.prescription = true}},
        {ZaraToday, today, {RSav}, {.save = true}},
        {ZaraToday, today, {RRPt}, {.print = true}},
        {ZaraToday, today, {RC}, {.labTests = true, .diagnostics = true}},
        {ZaraYesterday, today.addDays(-1), all, {.print = true, .diagnostics = true}},
    };
    for (const Case& c : cases) {
        grant(c.granted);
        const auto page = pageOn(c.mrNumber, c.date);
        const DoctorPageControls got = page->controls();
        const auto tie = [](const DoctorPageControls& x) {
            return std::tuple(x.history, x.tests, x.prescription, x.save, x.print, x.labTests, x.diagnostics);
        };
        EXPECT_EQ(tie(got), tie(c.expected)) << c.mrNumber.toStdString() << " " << c.granted.size();
    }

    grant(all);
    const auto yesterday = pageOn(ZaraYesterday, today.addDays(-1));
    EXPECT_TRUE(yesterday->save({"Late note", "CBC", "PANADOL", "Rest"}).refused());
    EXPECT_FALSE(yesterday->appendLine("...", "PANADOL").done());
    EXPECT_EQ(notes(ZaraYesterday), Rows({" |  |  | "}));
}

// Appended lines replace a lone "...", each on its own line; the patient list stays disabled from
// the first appended line until the save.
TEST_P(DoctorPageTest, AppendedLinesKeepThePatientListDisabledUntilSave) {
    const auto page = pageOn(ZaraToday, clock().today());
    EXPECT_EQ(page->chosen()->notes.medicine, "...");
    EXPECT_TRUE(page->controls().patientList);

    auto first = page->appendLine(page->chosen()->notes.medicine, "PANADOL 500MG");
    ASSERT_TRUE(first.done());
    auto second = page->appendLine(first.value, "BRUFEN SYRUP");
    ASSERT_TRUE(second.done());
    EXPECT_EQ(second.value, "PANADOL 500MG\nBRUFEN SYRUP\n");
    EXPECT_EQ(page->appendLine("", "Drink water").value, "Drink water\n");
    EXPECT_FALSE(page->appendLine(second.value, "  ").done());
    EXPECT_FALSE(page->controls().patientList);

    ASSERT_TRUE(page->save({"Cough", "", second.value, "Drink water\n"}).done());
    EXPECT_TRUE(page->controls().patientList);
    EXPECT_EQ(notes(ZaraToday), Rows({"Cough |  | PANADOL 500MG\nBRUFEN SYRUP | Drink water"}));
}

// Texts are stored as typed, apostrophes included; empty advice and lab proposals keep what is
// stored; a text the user has no right to change is not written.
TEST_P(DoctorPageTest, SaveWritesTheTextsTheUserMayChange) {
    session().Execute("UPDATE PHistory SET History = ?, Tests = ?, Medicine = ?, Advice = ? WHERE PRNo = ?",
                      {"Old", "LFT", "ASPIRIN", "Rest", ZaraToday});
    struct Case {
        QList<Flag> granted;
        VisitNotes typed;
        std::string stored;
    };
    const std::vector<Case> cases{
        {{RSav, rA, RB, RD},
         {" O'Brien's cough ", "  ", "Dr.'s mix\n", ""},
         "O'Brien's cough | LFT | Dr.'s mix | Rest"},
        {{RSav, rA, RB, RD},
         {"Cough", "CBC; 'urgent'", "", "Bed rest"},
         "Cough | CBC; 'urgent' |  | Bed rest"},
        {{RSav, RD}, {"Not mine", "Not mine", "PANADOL", "Walk"}, "Cough | CBC; 'urgent' | PANADOL | Walk"},
    };
    for (const Case& c : cases) {
        grant(c.granted);
        const auto page = pageOn(ZaraToday, clock().today());
        ASSERT_TRUE(page->save(c.typed).done());
        EXPECT_EQ(notes(ZaraToday), Rows({c.stored}));
    }
    EXPECT_EQ(notes(AliToday), Rows({" |  |  | "}));

    grant({rA, RB, RD});
    EXPECT_FALSE(pageOn(ZaraToday, clock().today())->save({"x", "x", "x", "x"}).done());
}

// Reloading the list drops the chosen visit: a save then writes nothing over any visit.
TEST_P(DoctorPageTest, ReloadDropsTheChosenVisit) {
    const auto page = pageOn(ZaraToday, clock().today());
    page->patientList("0", clock().today());
    EXPECT_FALSE(page->chosen().has_value());
    EXPECT_TRUE(page->chosenLine().isEmpty());
    const auto saved = page->save({"", "", "", ""});
    EXPECT_FALSE(saved.done());
    EXPECT_FALSE(saved.refused());
    EXPECT_EQ(rows("SELECT PRNo FROM PHistory WHERE History IS NOT NULL OR Medicine IS NOT NULL"), Rows());
}

// Choosing a visit and reading the previous visits show "..." for missing texts and write nothing.
TEST_P(DoctorPageTest, ChoosingAndPreviousVisitsWriteNothing) {
    session().Execute("UPDATE PHistory SET History = ? WHERE PRNo = ?", {"Fever", ZaraYesterday});
    const auto page = pageOn(ZaraToday, clock().today());
    EXPECT_EQ(page->chosenLine(), "MRNO : 202612-00002    Patient Name : ZARA O'BRIEN   OPD : MEDICINE");

    const DoctorPageQuery visits = page->previousVisits();
    EXPECT_EQ(rows(visits.sql, visits.values),
              Rows({"2 | MEDICINE | 1 | Dr. Amin | 2026-12-13 | 202612-00002",
                    "1 | MEDICINE | 1 | Dr. Amin | 2026-12-12 | 202612-00001"}));
    const VisitNotes earlier = page->previousNotes(ZaraYesterday);
    EXPECT_EQ(std::tuple(earlier.history, earlier.tests, earlier.medicine, earlier.advice),
              std::tuple(QString("Fever"), QString("..."), QString("..."), QString("...")));
    // Another patient's visit is not read through this patient's record.
    EXPECT_TRUE(page->previousNotes(AliToday).history.isEmpty());
    EXPECT_EQ(
        rows("SELECT count(*) FROM PHistory WHERE Tests IS NULL AND Medicine IS NULL AND Advice IS NULL"),
        Rows({"3"}));
}

// The medicine search binds the typed text and takes % and _ literally.
TEST_P(DoctorPageTest, MedicineSearchTakesTheTypedTextLiterally) {
    session().Execute("INSERT INTO Company (ID, Name) VALUES (?, ?), (?, ?)",
                      {1, "Hale & Sons", 2, "O'Neil Labs"});
    session().Execute(
        "INSERT INTO Stock (Code, Name, CMP) VALUES (?, ?, ?), (?, ?, ?), (?, ?, ?), (?, ?, ?)",
        {"P1", "PANADOL", 1, "B2", "BRUFEN", 2, "C3", "100% ZINC CREAM", 1, "C4", "1000 MG VIT C", 2});
    struct Case {
        QString typed;
        Rows expected;
    };
    const std::vector<Case> cases{
        {"pan", {"P1 | PANADOL | Hale & Sons"}},
        {"b2", {"B2 | BRUFEN | O'Neil Labs"}},
        {"100%", {"C3 | 100% ZINC CREAM | Hale & Sons"}},
        {"1_0", {}},
        {"O'N", {}},
    };
    for (const Case& c : cases) {
        const DoctorPageQuery query = DoctorPage::medicineSearch(c.typed);
        Rows found;
        for (const std::string& row : rows(query.sql, query.values))
            found.push_back(row.substr(row.find(" | ") + 3));
        EXPECT_EQ(found, c.expected) << c.typed.toStdString();
    }
}

// The history print lists every visit of the patient under its own date, each with its texts.
TEST_P(DoctorPageTest, PreviousRecordShowsEachVisitWithItsOwnDate) {
    session().Execute("UPDATE PHistory SET History = ? WHERE PRNo = ?", {"Fever", ZaraYesterday});
    const auto page = pageOn(ZaraToday, clock().today());
    const auto report = page->previousRecord();
    ASSERT_TRUE(report.done());
    EXPECT_EQ(report.value.labels.front().text, QString::number(zara) + " - ZARA O'BRIEN");
    EXPECT_EQ(rows(report.value.visitsSql, report.value.values),
              Rows({"202612-00001 | 2026-12-12 | MEDICINE | Dr. Amin | 1",
                    "202612-00002 | 2026-12-13 | MEDICINE | Dr. Amin | 2"}));
    EXPECT_EQ(rows(report.value.notesSql + " ORDER BY PRNo", report.value.values),
              Rows({"Fever | ... | ... | ... | 202612-00001", "... | ... | ... | ... | 202612-00002"}));

    grant({RSav, rA});
    EXPECT_FALSE(page->previousRecord().done());
    EXPECT_FALSE(page->prescription().done());
}

} // namespace

MEDVALE_ON_BOTH_BACKENDS(DoctorPageTest);

} // namespace medvale::test
