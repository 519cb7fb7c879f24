/*
 * Drives PatientSearch against a seeded database: each test writes patients and PHistory visits
 * through the fixture's helpers or bulk SQL, builds a search for a mode and an optional
 * consultant, and compares what find returns with the expected visits. find takes the search
 * fields and, for later pages, the SNO of the last visit already listed, and returns the visits
 * below it, newest first. MrNumbers cuts a result down to the last two digits of each MR number,
 * so an expectation reads as a short list. The fixture dates every visit in December 2026 with the
 * 13th as today, which is what separates the NewVisit and Editing modes. choose takes one SNO and
 * refuses it when the consultant restriction or the lookup fails.
 */
#include "reception/PatientSearch.h"
#include "ReceptionTest.h"
#include "core/Transaction.h"

#include <functional>

namespace medvale::test {
namespace {

using reception::FoundVisit;
using reception::PatientSearch;
using reception::SearchChoice;
using reception::SearchFields;
using reception::SearchMode;

// Adds one department and consultants 7 and 9, both in department 1, so cases can filter by
// consultant.
class PatientSearchTest : public ReceptionTest {
protected:
    void SetUp() override {
        ReceptionTest::SetUp();
        // Stops when the base set-up skipped the test or failed fatally, so no rows are written
        // without a usable session.
        if (IsSkipped() || HasFatalFailure())
            return;
        addDepartment(1, "GENERAL");
        addConsultant(7, "DR SEVEN", 1);
        addConsultant(9, "DR NINE", 1);
    }

    // Inserts a patient with only the columns the search reads and returns the PID the database
    // assigned. The defaults keep contact, address and CNIC non-empty but unlike any part the
    // cases search for.
    qint64 addPatient(const QString& name, const QString& contact = "000", const QString& address = "..",
                      const QString& cnic = "00000-0000000-0") {
        QSqlQuery patient =
            session().Execute("INSERT INTO Patients (PName, Gender, Address, PContactNo, CNIC)"
                              " VALUES (?, ?, ?, ?, ?) RETURNING PID",
                              {name, "Male", address, contact, cnic});
        // next moves onto the single row that RETURNING yields; value(0) cannot be read before it.
        patient.next();
        return patient.value(0).toLongLong();
    }
    // A visit numbered 202612-000nn on the 1st to 13th of December 2026 (today).
    void visit(qint64 pid, int serial, int day, qint64 consultant) {
        // The serial is padded to five digits, so serial 3 becomes 202612-00003. It is also passed
        // as the doctor number, and the department is always 1. The expectations rely on a later
        // call getting a higher SNO, which the search lists first.
        addVisitOf(pid, QString("202612-%1").arg(serial, 5, 10, QChar('0')), QDate(2026, 12, day), serial, 1,
                   consultant);
    }

    // Keeps the last two characters of each MR number, in the order found: 202612-00099 gives 99.
    static std::vector<std::string> MrNumbers(const std::vector<FoundVisit>& found) {
        std::vector<std::string> numbers;
        for (const FoundVisit& visit : found)
            numbers.push_back(visit.prNo.right(2).toStdString());
        return numbers;
    }
};

// Each field finds any part of its column (1 or 2 characters: the start), literally and without
// regard to case, within the visits of the mode, newest first.
TEST_P(PatientSearchTest, FieldsAndModes) {
    // There are ten visits over the 10th to the 13th. Serials 2, 4 and 8 are today's and the rest
    // are earlier. Consultant 9 has serials 2, 5 and 7, and consultant 7 has the others. ALI KHAN
    // has two visits, 1 and 8.
    const qint64 ali = addPatient("ALI KHAN", "03001234567", "MAIN STREET", "35202-1234567-1");
    const qint64 sher = addPatient("SHER ALI", "0321555", "MODEL TOWN");
    const qint64 obrien = addPatient("O'BRIEN");
    const qint64 pure = addPatient("100% PURE");
    const qint64 underscore = addPatient("A_B TEST");
    const qint64 axb = addPatient("AXB TEST");
    const qint64 balil = addPatient("BALIL");
    const qint64 zoya = addPatient("ZOYA");
    // U+206F shares the low bits of its code with "o".
    const qint64 lookAlike = addPatient(QString("Z") + QChar(0x206F) + "YA");
    visit(ali, 1, 10, 7);
    visit(sher, 2, 13, 9);
    visit(obrien, 3, 12, 7);
    visit(pure, 4, 13, 7);
    visit(underscore, 5, 12, 9);
    visit(axb, 6, 12, 7);
    visit(balil, 7, 11, 9);
    visit(ali, 8, 13, 7);
    visit(zoya, 9, 11, 7);
    visit(lookAlike, 10, 11, 7);

    struct Case {
        const char* what;
        SearchMode mode;
        qint64 consultant;
        SearchFields fields;
        std::vector<std::string> found;
    };
    // Doctor mode with consultant 0 lists every consultant's visits, so it serves the cases that
    // test fields alone.
    const auto any = SearchMode::Doctor;
    // The order follows SNO, not the date: for consultant 9, serial 7 (the 11th) comes before
    // serial 5 (the 12th). ALI matches ALI KHAN, SHER ALI and BALIL. New visit drops today's 08
    // and 02, and editing keeps only those. A part of two characters or fewer must open the field,
    // so al skips SHER ALI and BALIL, and 12 finds no MR number because all start 202612. The
    // padded O'BRIEN still matches, so surrounding spaces are ignored.
    const std::vector<Case> cases{
        {"new visit: earlier days only", SearchMode::NewVisit, 0, {.name = "ali"}, {"07", "01"}},
        {"editing: today only", SearchMode::Editing, 0, {.name = "ALI"}, {"08", "02"}},
        {"doctor, any consultant", any, 0, {.name = "ALI"}, {"08", "07", "02", "01"}},
        {"doctor 7 sees only his visits", any, 7, {.name = "ALI"}, {"08", "01"}},
        {"doctor 9, blank fields", any, 9, {}, {"07", "05", "02"}},
        {"an apostrophe", any, 0, {.name = " O'BRIEN "}, {"03"}},
        {"a percent sign is literal", any, 0, {.name = "0% P"}, {"04"}},
        {"one percent sign: the start", any, 0, {.name = "%"}, {}},
        {"an underscore is literal", any, 0, {.name = "A_B"}, {"05"}},
        {"two characters: the start", any, 0, {.name = "al"}, {"08", "01"}},
        {"one character: the start", any, 0, {.name = "B"}, {"07"}},
        {"contact, any part", any, 0, {.contactNo = "1234"}, {"08", "01"}},
        {"contact, the start", any, 0, {.contactNo = "03"}, {"08", "02", "01"}},
        {"address", any, 0, {.address = "town"}, {"02"}},
        {"MR number, any part", any, 0, {.mrNo = "-00003"}, {"03"}},
        {"MR number, the start", any, 0, {.mrNo = "12"}, {}},
        {"CNIC", any, 0, {.cnic = "1234567-1"}, {"08", "01"}},
        {"fields together", any, 0, {.name = "ALI", .address = "MODEL"}, {"02"}},
        {"a character is told from one with a like code", any, 0, {.name = "zoy"}, {"09"}},
    };
    // Mode and consultant go to the constructor, so each case builds its own search.
    for (const Case& c : cases) {
        PatientSearch search(session(), c.mode, c.consultant);
        // The case's description names the failing case in the report.
        EXPECT_EQ(MrNumbers(search.find(c.fields)), c.found) << c.what;
    }
}

// Without a name the list holds the 50 newest visits of the mode and no more; with a name every
// match comes, page by page, each visit once.
TEST_P(PatientSearchTest, BlankFieldsShowFiftyAndANameHasNoLimit) {
    // Serial n falls on day 1 + n % 12, between the 1st and the 12th and always before today;
    // serial 60 lands on the 1st. Every one of these names contains ALI.
    for (int serial = 1; serial <= 60; ++serial)
        visit(addPatient(QString("PATIENT ALI %1").arg(serial)), serial, 1 + serial % 12, 7);
    // Three visits today under a name without ALI, which only the editing mode sees.
    for (int serial = 61; serial <= 63; ++serial)
        visit(addPatient("TODAY"), serial, 13, 7);

    PatientSearch newVisit(session(), SearchMode::NewVisit);
    const std::vector<FoundVisit> blank = newVisit.find({});
    ASSERT_EQ(blank.size(), 50u);
    // Serial 60 has the highest SNO among earlier days, so it comes first even though its date is
    // the 1st.
    EXPECT_EQ(blank.front().prNo, "202612-00060");
    // Blank fields stop at one page: asking below the fiftieth visit gives nothing, although ten
    // earlier visits remain.
    EXPECT_TRUE(newVisit.find({}, blank.back().sno).empty());
    EXPECT_EQ(PatientSearch(session(), SearchMode::Editing).find({}).size(), 3u);

    const SearchFields ali{.name = "ALI"};
    const std::vector<FoundVisit> first = newVisit.find(ali);
    ASSERT_EQ(first.size(), 50u);
    // Passing the last SNO shown asks for the visits below it, which are the remaining ten,
    // serials 10 down to 1.
    const std::vector<FoundVisit> second = newVisit.find(ali, first.back().sno);
    ASSERT_EQ(second.size(), 10u);
    EXPECT_EQ(second.front().prNo, "202612-00010");
    EXPECT_EQ(second.back().prNo, "202612-00001");
    // A short page is the last one, and asking beyond it returns nothing.
    EXPECT_TRUE(newVisit.find(ali, second.back().sno).empty());
}

// Parts that match thousands of patients are checked on the newest visits: the same rows as through
// the indexes, each character literal, newest first, the next page below the last.
TEST_P(PatientSearchTest, PartsOfManyPatients) {
    // Writes 12000 patients with PIDs 101 to 12100. Even i get COMMON A%B and odd i get COMMON
    // AXB, so a % read as a wildcard would also match the AXB half. Addresses cycle from STREET 0
    // to STREET 6, and each contact is 0300 followed by i.
    session().Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000)"
                      " INSERT INTO Patients (PID, PName, Address, PContactNo) SELECT i + 100,"
                      " CASE WHEN i % 2 = 0 THEN 'COMMON A%B ' ELSE 'COMMON AXB ' END || i,"
                      " 'STREET ' || (i % 7), '0300' || i FROM n");
    // One visit per patient on 2 November, before today, all under consultant 7. The expectations
    // take the visit of PID 12100 (i = 12000) as the newest.
    session().Execute("INSERT INTO PHistory (PID, PRNo, Mont, MSNO, RgDate, RTime, DSNo, DepID, DID)"
                      " SELECT PID, 'X-' || PID, 'Nov-2026', PID, ?, '09:00:00', 1, 1, 7 FROM Patients",
                      {QDate(2026, 11, 2)});
    // True only for a full page of PageSize rows in which every row's given column contains the
    // part and the SNOs strictly fall.
    const auto newestFirstAndAll = [](const std::vector<FoundVisit>& found, const QString& part,
                                      QString FoundVisit::*column) {
        bool ok = found.size() == PatientSearch::PageSize;
        for (size_t i = 0; ok && i < found.size(); ++i)
            ok = (found[i].*column).contains(part) && (i == 0 || found[i].sno < found[i - 1].sno);
        return ok;
    };
    PatientSearch newVisit(session(), SearchMode::NewVisit);
    const std::vector<FoundVisit> first = newVisit.find({.name = "A%B"});
    EXPECT_TRUE(newestFirstAndAll(first, "A%B", &FoundVisit::name));
    EXPECT_EQ(first.front().name, "COMMON A%B 12000");
    const std::vector<FoundVisit> second = newVisit.find({.name = "A%B"}, first.back().sno);
    EXPECT_TRUE(newestFirstAndAll(second, "A%B", &FoundVisit::name));
    // The first page holds the fifty even values of i from 12000 down to 11902, so the next page
    // starts at 11900.
    EXPECT_EQ(second.front().name, "COMMON A%B 11900");
    // co has two characters, so it must open the name, and every name opens with COMMON.
    EXPECT_TRUE(newestFirstAndAll(newVisit.find({.name = "co"}), "COMMON", &FoundVisit::name));
    EXPECT_EQ(newVisit.find({.name = "co"}).front().name, "COMMON A%B 12000");
    PatientSearch doctor(session(), SearchMode::Doctor, 7);
    // Both fields must match, and only consultant 7's visits are searched; here all of them are
    // his.
    EXPECT_TRUE(newestFirstAndAll(doctor.find({.name = "COMMON", .address = "STREET 3"}), "STREET 3",
                                  &FoundVisit::address));
}

// Matches among the newest visits come first and the older ones follow in the same order, page by
// page and across thousands of visits without a match, whether the part is common or rare, and
// whether or not it spans a space.
TEST_P(PatientSearchTest, RareMatchesBeyondTheNewestVisits) {
    // Writes patients 1 to 11000, each with one visit whose SNO equals its PID. RARE goes to
    // multiples of 5 up to 300 and to the last three, QASIM to 7 and 10995, FARE2 to 400, and
    // PATIENT i to the rest. The bound values fill the placeholders in order: Visits, Visits,
    // Visits - 5.
    constexpr int Visits = 11000;
    session().Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                      " INSERT INTO Patients (PID, PName) SELECT i, CASE"
                      " WHEN (i % 5 = 0 AND i <= 300) OR i > ? - 3 THEN 'RARE ' || i"
                      " WHEN i IN (7, ?) THEN 'QASIM ' || i WHEN i = 400 THEN 'FARE2'"
                      " ELSE 'PATIENT ' || i END FROM n",
                      {Visits, Visits, Visits - 5});
    // Odd visits belong to consultant 7 and even ones to consultant 9.
    session().Execute("INSERT INTO PHistory (SNO, PID, PRNo, Mont, MSNO, RgDate, RTime, DSNo, DepID, DID)"
                      " SELECT PID, PID, 'X-' || PID, 'Nov-2026', PID, ?, '09:00:00', 1, 1,"
                      " CASE WHEN PID % 2 = 1 THEN 7 ELSE 9 END FROM Patients",
                      {QDate(2026, 11, 2)});
    // Serial 5, a rare one, is today's.
    session().Execute("UPDATE PHistory SET RgDate = ? WHERE SNO = 5", {QDate(2026, 12, 13)});

    // These lambdas repeat the SQL's naming rules in C++, so each case's expected SNOs come from
    // scanning 11000 down to 1. rare holds for 63 visits: 60 multiples of 5 plus 10998 to 11000.
    const auto rare = [](int i) {
        return (i % 5 == 0 && i <= 300) || i > Visits - 3;
    };
    const auto startsWith = [](int i, char digit) {
        return QString::number(i).startsWith(QChar(digit));
    };
    // Returns a predicate for rare visits whose number begins with the digit. For 2 that is 20, 25
    // and 200 to 295 in steps of 5; for 3 it is 30, 35 and 300.
    const auto rareStarting = [&](char digit) {
        return [&, digit](int i) {
            return rare(i) && startsWith(i, digit);
        };
    };
    // True for the visits named PATIENT i, which are neither rare nor QASIM nor FARE2.
    const auto plain = [&](int i) {
        return !rare(i) && i != 7 && i != 400 && i != Visits - 5;
    };
    struct Case {
        const char* what;
        SearchMode mode;
        qint64 consultant;
        SearchFields fields;
        std::function<bool(int)> matches;
    };
    const auto any = SearchMode::Doctor;
    // For RARE, the newest three, 11000 to 10998, come first, and then 300 downward after 10697
    // visits without a match. RE 2 spans the space in RARE 2.., which FARE2 lacks. E 3 is three
    // characters long, so it is not tied to the start of the name. TIENT 2 matches thousands of
    // visits and fills every page.
    const std::vector<Case> cases{
        {"a rare part", any, 0, {.name = "RARE"}, rare},
        {"earlier days",
         SearchMode::NewVisit,
         0,
         {.name = "rare"},
         [&](int i) {
             // Serial 5 is dated today, so new visit leaves it out.
             return rare(i) && i != 5;
         }},
        {"one doctor's",
         any,
         7,
         {.name = "RARE"},
         [&](int i) {
             // Consultant 7 has the odd SNOs.
             return rare(i) && i % 2 == 1;
         }},
        {"a rare start",
         any,
         0,
         {.name = "qa"},
         [](int i) {
             return i == 7 || i == Visits - 5;
         }},
        {"across a space (not FARE2)", any, 0, {.name = "RE 2"}, rareStarting('2')},
        {"two letters or digits", any, 0, {.name = "E 3"}, rareStarting('3')},
        {"a common part",
         SearchMode::NewVisit,
         0,
         {.name = "TIENT 2"},
         [&](int i) {
             return plain(i) && startsWith(i, '2');
         }},
    };
    for (const Case& c : cases) {
        std::vector<qint64> expected;
        // Expected SNOs, newest first.
        for (int i = Visits; i >= 1; --i)
            if (c.matches(i))
                expected.push_back(i);
        std::vector<qint64> listed;
        PatientSearch search(session(), c.mode, c.consultant);
        // Fetches at most four pages. The first call passes 0 and each later call passes the last
        // SNO listed.
        for (int page = 0; page < 4; ++page) {
            const std::vector<FoundVisit> found = search.find(c.fields, listed.empty() ? 0 : listed.back());
            for (const FoundVisit& visit : found)
                listed.push_back(visit.sno);
            // A page shorter than PageSize is the last one.
            if (found.size() < PatientSearch::PageSize)
                break;
        }
        // Cut to the four pages fetched: with pages of 50, that is the first 200 of the thousands
        // TIENT 2 matches.
        expected.resize(std::min<size_t>(expected.size(), 4 * PatientSearch::PageSize));
        EXPECT_EQ(listed, expected) << c.what;
    }
}

// The search follows the patients' changes: a new name is found, the old one and a deleted
// patient's are not; a visit written before its patient is found by the patient's name.
TEST_P(PatientSearchTest, FollowsChangedAndDeletedPatients) {
    // ZAINAB BIBI is renamed and moved below, so the search must see the new name and address and
    // lose the old ones.
    const qint64 renamed = addPatient("ZAINAB BIBI", "0333", "OLD TOWN");
    visit(renamed, 1, 10, 7);
    const qint64 removed = addPatient("FARHAN QURESHI");
    visit(removed, 2, 10, 7);
    session().Execute("UPDATE Patients SET PName = ?, Address = ? WHERE PID = ?",
                      {"ZAINAB NOOR", "NEW TOWN", renamed});
    // The removed patient's visit is deleted first, then the patient. Its PID is reused below for
    // SALMAN with visit 3.
    session().Execute("DELETE FROM PHistory WHERE PID = ?", {removed});
    session().Execute("DELETE FROM Patients WHERE PID = ?", {removed});
    // A new patient under the deleted one's id.
    session().Execute("INSERT INTO Patients (PID, PName) VALUES (?, ?)", {removed, "SALMAN"});
    visit(removed, 3, 11, 7);
    // A visit written before its patient, in the same transaction.
    {
        // Visit 4 names PID 500 before any patient holds it; the commit writes both.
        Transaction save(session());
        visit(500, 4, 12, 7);
        session().Execute("INSERT INTO Patients (PID, PName) VALUES (?, ?)", {500, "KAMRAN AKMAL"});
        save.commit();
    }

    PatientSearch search(session(), SearchMode::Doctor);
    EXPECT_EQ(MrNumbers(search.find({.name = "NOOR"})), std::vector<std::string>{"01"});
    EXPECT_EQ(MrNumbers(search.find({.address = "NEW TOWN"})), std::vector<std::string>{"01"});
    // Neither the old name nor the old address matches any more.
    EXPECT_TRUE(search.find({.name = "BIBI"}).empty());
    EXPECT_TRUE(search.find({.address = "OLD TOWN"}).empty());
    // The deleted patient's name is gone, even though SALMAN now holds its PID.
    EXPECT_TRUE(search.find({.name = "QURESHI"}).empty());
    EXPECT_EQ(MrNumbers(search.find({.name = "SALMAN"})), std::vector<std::string>{"03"});
    // AKMAL finds visit 4 even though its visit row was written first.
    EXPECT_EQ(MrNumbers(search.find({.name = "AKMAL"})), std::vector<std::string>{"04"});
}

// The search follows changes of the visits themselves: a new MR number and consultant are found, the
// old ones and a deleted visit are not.
TEST_P(PatientSearchTest, FollowsChangedAndDeletedVisits) {
    // Three visits of one patient, serials 1 to 3, all under consultant 7.
    const qint64 pid = addPatient("RABIA MALIK");
    visit(pid, 1, 10, 7);
    visit(pid, 2, 11, 7);
    visit(pid, 3, 12, 7);
    // Serial 1 becomes MR 202612-00099 under consultant 9 and keeps its SNO; serial 3 is then
    // deleted.
    session().Execute("UPDATE PHistory SET PRNo = ?, DID = ? WHERE PRNo = ?",
                      {"202612-00099", 9, "202612-00001"});
    session().Execute("DELETE FROM PHistory WHERE PRNo = ?", {"202612-00003"});

    struct Case {
        const char* what;
        qint64 consultant;
        SearchFields fields;
        std::vector<std::string> found;
    };
    // MALIK lists 02 before 99 because the renumbered visit keeps its older SNO.
    const std::vector<Case> cases{
        {"the new MR number", 0, {.mrNo = "-00099"}, {"99"}},
        {"not the old one", 0, {.mrNo = "-00001"}, {}},
        {"not a deleted visit", 0, {.name = "MALIK"}, {"02", "99"}},
        {"the new consultant's", 9, {.name = "MALIK"}, {"99"}},
        {"no longer the old consultant's", 7, {.name = "MALIK"}, {"02"}},
    };
    for (const Case& c : cases) {
        PatientSearch search(session(), SearchMode::Doctor, c.consultant);
        EXPECT_EQ(MrNumbers(search.find(c.fields)), c.found) << c.what;
    }
}

// A doctor restricted to consultant 7 cannot open a visit of consultant 9; an unrestricted one can.
TEST_P(PatientSearchTest, ChoosingChecksTheDoctorsRestriction) {
    const qint64 pid = addPatient("ALI KHAN");
    visit(pid, 1, 10, 7);
    visit(pid, 2, 11, 9);
    // Looks up a visit's SNO from its MR number, since choose takes an SNO.
    const auto sno = [&](const QString& prNo) {
        return LookupValue(session(), "PHistory", "SNO", "PRNo = ?", {prNo}).toLongLong();
    };

    PatientSearch restricted(session(), SearchMode::Doctor, 7);
    // Visit 2 belongs to consultant 9, outside the restriction to consultant 7.
    const Outcome<NoField, SearchChoice> refused = restricted.choose(sno("202612-00002"));
    ASSERT_TRUE(refused.refused());
    EXPECT_EQ(refused.notice.title, "Rights?");
    EXPECT_EQ(refused.notice.text, "User rights restriction to see patients.");
    EXPECT_EQ(refused.notice.icon, MessageIcon::Stop);

    const Outcome<NoField, SearchChoice> own = restricted.choose(sno("202612-00001"));
    ASSERT_TRUE(own.done());
    EXPECT_EQ(own.value.pid, pid);
    EXPECT_EQ(own.value.prNo, "202612-00001");
    EXPECT_EQ(own.value.date, QDate(2026, 12, 10));

    // Consultant 0 lifts the restriction.
    EXPECT_TRUE(PatientSearch(session(), SearchMode::Doctor, 0).choose(sno("202612-00002")).done());
    // An SNO with no visit is refused as well.
    EXPECT_TRUE(restricted.choose(999).refused());
}

// TEST_P tests do not run until the fixture is instantiated.
MEDVALE_ON_BOTH_BACKENDS(PatientSearchTest);

} // namespace
} // namespace medvale::test
