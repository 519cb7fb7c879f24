/*
 * Tests the reception visit registration screen: clearing proposes an MR number and a doctor
 * number, saving asks a question through ScriptedAsk and writes Patients and PHistory rows, and
 * the visit's date, rights and charges decide what the screen may change. Each test seeds its
 * department, consultant and visits directly, sets the clock where dates matter, then compares
 * table rows with expected pipe-joined text. A record comes from clear(), load(), previous(),
 * next() or enterPatientId() and is passed back to save() or remove() on the same registration.
 * VisitDeleteTest seeds a visit's dependent rows and counts what a delete leaves behind.
 */
#include "reception/VisitRegistration.h"
#include "ReceptionTest.h"
#include "reception/VisitNumbers.h"

#include <functional>

namespace medvale::test {
namespace {

using reception::Direction;
using reception::VisitRecord;
using reception::VisitRegistration;

using Rows = std::vector<std::string>;

class VisitRegistrationTest : public ReceptionTest {
protected:
    // Returns early when the base SetUp skipped or failed, so no data is added to an unusable
    // database.
    void SetUp() override {
        ReceptionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addDepartment(1, "GENERAL");
        addConsultant(1, "DR ONE", 1);
    }

    // A cleared screen with a patient typed, department and consultant chosen.
    static VisitRecord Typed(VisitRecord record, const QString& name = "ALI O'BRIEN") {
        record.name = name;
        record.departmentId = 1;
        record.consultantId = 1;
        return record;
    }

    // Saves the record, answering Yes when asked.
    Outcome<VisitRegistration::Field> saveYes(VisitRegistration& registration, VisitRecord& record) {
        ScriptedAsk ask({registration.isNew()});
        return registration.save(record, ask.ask());
    }

    // Visits in SNO order, so the row saved last is always back().
    Rows visits() { return rows("SELECT PRNo, Mont, MSNO, RgDate, DSNo, PID FROM PHistory ORDER BY SNO"); }
    int count(const QString& table) { return CountRecords(session(), table, {}); }
};

// The MR number: this month's prefix, the counter of the visit date's month, and when that number is
// taken already the next free one, with MSNO the counter used.
TEST_P(VisitRegistrationTest, MrNumberCases) {
    struct Case {
        const char* what;
        QDate today;
        QDate visitDate;
        // Existing visits: MR number and the visit's date.
        std::vector<std::pair<QString, QDate>> existing;
        // Saved by another desk between Clear and Save.
        QString meanwhile;
        // proposed is the MR number shown once the date is set; saved is the expected start of the
        // new PHistory row: MR number, month text, MSNO and date.
        QString proposed;
        std::string saved;
    };
    const QDate dec13(2026, 12, 13), nov20(2026, 11, 20), dec3(2026, 12, 3);
    std::vector<std::pair<QString, QDate>> fortyOne;
    // Forty-one numbers of this month, with dates spread over its first three days, so the next
    // counter is 42.
    for (int i = 1; i <= 41; ++i)
        fortyOne.push_back({reception::MrNumber(dec3, i), QDate(2026, 12, 1 + i % 3)});
    // For a date in the previous month that month's counter after its two visits is 3, yet the
    // prefix stays today's month while Mont holds the visit's month. In the back-dated case the
    // counter would be 2, but 00002 and 00003 are held by visits dated the month before, so the
    // next free number, 00004, is proposed and saved with MSNO 4.
    const std::vector<Case> cases{
        {"the first visit of a month",
         dec13,
         dec13,
         {{"202611-00007", nov20}},
         {},
         "202612-00001",
         "202612-00001 | Dec-2026 | 1 | 2026-12-13"},
        {"the 42nd visit of December",
         dec3,
         dec3,
         fortyOne,
         {},
         "202612-00042",
         "202612-00042 | Dec-2026 | 42 | 2026-12-03"},
        {"a date in the previous month",
         dec13,
         nov20,
         {{"202611-00001", nov20}, {"202611-00002", nov20}, {"202612-00001", dec13}},
         {},
         "202612-00003",
         "202612-00003 | Nov-2026 | 3 | 2026-11-20"},
        {"numbers taken by back-dated visits",
         dec13,
         dec13,
         {{"202612-00001", dec13}, {"202612-00002", nov20}, {"202612-00003", nov20}, {"202612-00005", nov20}},
         {},
         "202612-00004",
         "202612-00004 | Dec-2026 | 4 | 2026-12-13"},
        {"a number taken by another desk after Clear",
         dec13,
         dec13,
         {{"202612-00001", dec13}, {"202612-00003", nov20}},
         "202612-00002",
         "202612-00002",
         "202612-00004 | Dec-2026 | 4 | 2026-12-13"},
    };
    // Each case starts from empty PHistory and MonthCounters and its own today.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session().Execute("DELETE FROM PHistory");
        session().Execute("DELETE FROM MonthCounters");
        clock().setDate(c.today);
        for (const auto& [prNo, date] : c.existing)
            addVisit(prNo, date, 0);
        const Rows before = visits();

        VisitRegistration registration(session());
        VisitRecord record = Typed(registration.clear());
        record.date = c.visitDate;
        // dateChanged returns what the screen shows for the new date; its mrNumber is the
        // proposal.
        EXPECT_EQ(registration.dateChanged(c.visitDate)->mrNumber, c.proposed);
        // The other desk takes the proposed 00002 before Save, so the save steps past it and past
        // 00003 to 00004.
        if (!c.meanwhile.isEmpty())
            addVisit(c.meanwhile, c.today, 0);
        ASSERT_TRUE(saveYes(registration, record).done());

        EXPECT_EQ(record.mrNumber, registration.mrNumber());
        Rows after = visits();
        // The other desk's visit adds a second new row.
        ASSERT_EQ(after.size(), before.size() + (c.meanwhile.isEmpty() ? 1u : 2u));
        // The rows from before must be an unchanged prefix of the rows after, so no earlier visit
        // is renumbered or altered.
        EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << "no visit changed";
        EXPECT_EQ(after.back().substr(0, c.saved.size()), c.saved);
        // The first 12 characters of saved are the MR number, and the record on the screen is
        // updated to the number written.
        EXPECT_EQ(record.mrNumber.toStdString(), c.saved.substr(0, 12));
    }
}

// A slip may be printed already for a visit that is then deleted: its MR number, the last of the
// month, is never handed to the next patient.
TEST_P(VisitRegistrationTest, ADeletedVisitsNumberIsNeverHandedOutAgain) {
    VisitRegistration registration(session());
    for (const char* name : {"FIRST", "SECOND"}) {
        VisitRecord record = Typed(registration.clear(), name);
        ASSERT_TRUE(saveYes(registration, record).done());
    }
    const QDate today = clock().today();
    // The second visit's number is the last of the month when it is deleted.
    ASSERT_EQ(registration.mrNumber(), reception::MrNumber(today, 2));
    ScriptedAsk yes({true});
    ASSERT_TRUE(registration.remove(yes.ask()).done());

    VisitRecord next = Typed(registration.clear(), "THIRD");
    // Counter 3 rather than the freed 2, on this screen and on a fresh registration alike.
    EXPECT_EQ(next.mrNumber, reception::MrNumber(today, 3)) << "proposed";
    VisitRegistration otherDesk(session());
    EXPECT_EQ(otherDesk.clear().mrNumber, reception::MrNumber(today, 3)) << "proposed at another desk";
    ASSERT_TRUE(saveYes(registration, next).done());
    EXPECT_EQ(next.mrNumber, reception::MrNumber(today, 3));
    const std::string saved =
        (reception::MrNumber(today, 3) + " | " + reception::MonthText(today)).toStdString();
    EXPECT_EQ(visits().back().substr(0, saved.size()), saved);
}

// The Doctor # is the first number of the day that no visit has, shared by all consultants.
TEST_P(VisitRegistrationTest, DoctorNumberIsTheFirstFreeOfTheDay) {
    const QDate today = clock().today();
    // Today's tokens 1, 2 and 4 leave 3 as the first free; the visit of the day before also holds
    // 3.
    for (int token : {1, 2, 4})
        addVisit(QString("202612-0000%1").arg(token), today, token);
    addVisit("202612-00009", today.addDays(-1), 3);
    VisitRegistration registration(session());
    VisitRecord record = Typed(registration.clear());
    EXPECT_EQ(record.doctorNo, 3) << "yesterday's 3 does not count today";
    // doctorNoFrom starts at the given number and moves up past numbers taken that day: 4 is taken
    // today, so 5.
    EXPECT_EQ(registration.doctorNoFrom(4, today), 5) << "stepping to a used number moves on";
    // The day before only 3 is taken, so 1 is free.
    EXPECT_EQ(registration.doctorNoFrom(1, today.addDays(-1)), 1);
    EXPECT_EQ(registration.dateChanged(today.addDays(-1))->doctorNo, 1) << "the chosen day's first free";
    EXPECT_EQ(registration.dateChanged(today)->doctorNo, 3);

    // Another desk gives 3 before this one saves: the save takes the next free number and shows it.
    addVisit("202612-00010", today, 3);
    ASSERT_TRUE(saveYes(registration, record).done());
    // With 3 taken in the meantime, the next free number from 3 is 5 because 4 is taken too.
    EXPECT_EQ(record.doctorNo, 5);
    EXPECT_EQ(rows("SELECT DSNo FROM PHistory WHERE PRNo = ?", {record.mrNumber}), Rows{"5"});
}

// Fields left empty are written with the placeholders the expected rows show: ".." for text, "000"
// for contact numbers, a space for the blood group, a zero CNIC pattern, Male for both genders and
// 0 for Admitted.
TEST_P(VisitRegistrationTest, EmptyOptionalFieldsAreSavedWithTheirDefaults) {
    VisitRegistration registration(session());
    VisitRecord record = Typed(registration.clear());
    record.gender.clear();
    record.attendantGender.clear();
    ASSERT_TRUE(saveYes(registration, record).done());
    EXPECT_EQ(rows("SELECT PName, Gender, Address, PContactNo, BloodGroup, Remarks, CNIC FROM Patients"),
              Rows{"ALI O'BRIEN | Male | .. | 000 |   | .. | 00000-0000000-0"});
    EXPECT_EQ(rows("SELECT Age, PWeight, Remarks, Refby, BP, AttendantName, AttGender, AttAge, AttContactNo,"
                   " AttRelation, Admitted FROM PHistory"),
              Rows{".. | .. | .. | .. | .. | .. | Male | .. | 000 | .. | 0"});
    EXPECT_EQ(record.cnic, "00000-0000000-0") << "the screen shows what was written";
}

// A name of one space counts as missing. Only the first missing field is reported, with its notice
// and the field to focus; a complete record reaches the save question, where No gives Declined
// with no notice.
TEST_P(VisitRegistrationTest, MissingNameDepartmentOrConsultantOrNoToTheQuestionWritesNothing) {
    struct Case {
        const char* name;
        QVariant department;
        QVariant consultant;
        std::vector<bool> answers;
        OutcomeResult result;
        QString title;
        QString text;
        std::optional<VisitRegistration::Field> focus;
    };
    const std::vector<Case> cases{
        {" ",
         1,
         1,
         {},
         OutcomeResult::Refused,
         "Name",
         "Enter Patient Name Please.",
         VisitRegistration::Field::Name},
        {"ALI",
         {},
         1,
         {},
         OutcomeResult::Refused,
         "Department",
         "Select a department please.",
         VisitRegistration::Field::Department},
        {"ALI",
         1,
         {},
         {},
         OutcomeResult::Refused,
         "Consulantt",
         "Select a consultant please.",
         VisitRegistration::Field::Consultant},
        {"ALI", 1, 1, {false}, OutcomeResult::Declined, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        VisitRegistration registration(session());
        VisitRecord record = registration.clear();
        record.name = c.name;
        // An empty QVariant means no department was chosen.
        record.departmentId = c.department;
        record.consultantId = c.consultant;
        ScriptedAsk ask(c.answers);
        const auto outcome = registration.save(record, ask.ask());
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.notice.title, c.title);
        EXPECT_EQ(outcome.notice.text, c.text);
        EXPECT_EQ(outcome.focus, c.focus);
        // The question is asked only once every field check has passed.
        if (!c.answers.empty()) {
            EXPECT_EQ(ask.asked, QStringList{"Save OPD: Do you want to save this record?"});
        }
        // No case writes anything to either table.
        EXPECT_EQ(count("Patients"), 0);
        EXPECT_EQ(count("PHistory"), 0);
    }
}

// Digits are fed one at a time as if typed; the hyphen appears as soon as the fifth or the twelfth
// digit is in, so steps[4] already ends with "-".
TEST(CnicGrouping, HyphensFollowTheFifthAndTwelfthDigitWhileTyping) {
    QString typed;
    QStringList steps;
    // Fourteen digits and an x; the fourteenth digit and the x are dropped, leaving thirteen
    // digits.
    for (const QChar digit : QString("12345678901234x")) {
        typed = reception::GroupCnic(typed + digit, true);
        steps << typed;
    }
    EXPECT_EQ(steps[4], "12345-");
    EXPECT_EQ(steps[11], "12345-6789012-");
    EXPECT_EQ(typed, "12345-6789012-3") << "thirteen digits at most";
    // When not typing, a hyphen after exactly five digits is not added back, but seven digits
    // still get one after the fifth.
    EXPECT_EQ(reception::GroupCnic("12345", false), "12345") << "a deleted hyphen stays deleted";
    EXPECT_EQ(reception::GroupCnic("1234567", false), "12345-67");
}

// A saved visit can change on its day while it is the latest day's; any other visit is only shown.
TEST_P(VisitRegistrationTest, YesterdaysVisitIsReadOnly) {
    const QDate today = clock().today();
    struct Case {
        QDate visit;
        QDate last;
        bool readOnly;
    };
    // The visit before today stays read-only both with a later visit today and when its own day is
    // the latest; only the visit dated today may change.
    for (const Case& c : {Case{today.addDays(-1), today, true}, Case{today, today, false},
                          Case{today.addDays(-1), today.addDays(-1), true}}) {
        SCOPED_TRACE((c.visit.toString(Qt::ISODate) + " " + c.last.toString(Qt::ISODate)).toStdString());
        session().Execute("DELETE FROM PHistory");
        addVisit("202612-00001", c.visit, 1);
        addVisit("202612-00002", c.last, 2);
        VisitRegistration registration(session());
        registration.clear();
        // Two steps back from a cleared screen reach the older visit, 00001.
        ASSERT_TRUE(registration.previous());
        ASSERT_TRUE(registration.previous());
        EXPECT_EQ(registration.mrNumber(), "202612-00001");
        EXPECT_EQ(registration.isReadOnly(), c.readOnly);
        // With every right held, save and delete follow the read-only state alone.
        EXPECT_EQ(registration.controls().save, !c.readOnly) << "every right is held";
        EXPECT_EQ(registration.controls().remove, !c.readOnly);
    }
}

// Save and the department and consultant lists need "Save General Record", Delete "Delete Record"; the
// lists of a loaded visit also need its OPD charges to be of the open accounts session.
TEST_P(VisitRegistrationTest, ControlsFollowTheReceptionRightsAndTheChargesSession) {
    // One visit today, so clear proposes 00002 and previous() loads 00001.
    addVisit("202612-00001", clock().today(), 1);
    struct Case {
        const char* what;
        std::optional<Flag> withheld;
        int chargesSession;
        bool save;
        bool lists;
        bool remove;
    };
    const std::vector<Case> cases{
        {"every right", {}, 0, true, true, true},
        {"without Save General Record", Flag::RSav, 0, false, false, true},
        {"without Delete Record", Flag::Rdlt, 0, true, true, false},
        {"charges of an earlier session", {}, 5, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session().values().currentRights = RightsMatrix::all();
        // Withholds one flag from an otherwise full rights matrix.
        if (c.withheld)
            session().values().currentRights.set(S(2, *c.withheld), false);
        session().Execute("DELETE FROM PAccount");
        // A non-zero session gives the visit a fee row under that SnId, so its OPD charges are not
        // of the open session.
        if (c.chargesSession != 0)
            session().Execute("INSERT INTO PAccount (LOC, PRNo, RefNo, ActNo, Amount, SnId)"
                              " SELECT 4, PRNo, CAST(SNO AS TEXT), 113, 500, ? FROM PHistory",
                              {c.chargesSession});
        VisitRegistration registration(session());
        EXPECT_EQ(registration.clear().mrNumber, "202612-00002");
        // On a cleared screen save already follows the Save right.
        EXPECT_EQ(registration.controls().save, c.save);
        ASSERT_TRUE(registration.previous());
        const reception::VisitControls controls = registration.controls();
        EXPECT_EQ(controls.save, c.save);
        EXPECT_EQ(controls.departmentAndConsultant, c.lists);
        EXPECT_EQ(controls.remove, c.remove);
        // The doctor number control is off on a loaded visit in every case.
        EXPECT_FALSE(controls.doctorNo);
    }
}

TEST_P(VisitRegistrationTest, AnExistingPatientIdCopiesTheMasterDataAndKeepsAFreshMrNumber) {
    // The patient's earlier visit is three days old; entering its id copies the master data but
    // proposes the month's next MR number, 00002.
    const qint64 pid = addVisit("202612-00001", clock().today().addDays(-3), 1, 1, 1, "SARA D'SOUZA");
    session().Execute("UPDATE Patients SET Address = ?, CNIC = ?, BloodGroup = ? WHERE PID = ?",
                      {"12 Elm St", "12345-1234567-1", "B+ive", pid});
    VisitRegistration registration(session());
    // A blank id loads nothing.
    ASSERT_FALSE(registration.enterPatientId("  "));
    std::optional<VisitRecord> entered = registration.enterPatientId(QString::number(pid));
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->name, "SARA D'SOUZA");
    EXPECT_EQ(entered->address, "12 Elm St");
    EXPECT_EQ(entered->cnic, "12345-1234567-1");
    EXPECT_EQ(entered->bloodGroup, "B+ive");
    EXPECT_EQ(entered->mrNumber, "202612-00002");

    // The name is changed before saving; the existing patient row is updated rather than a new one
    // added, and the new visit points to the same PID.
    VisitRecord record = Typed(*entered, "SARA D'SOUZA KHAN");
    ASSERT_TRUE(saveYes(registration, record).done());
    EXPECT_EQ(record.patientId, QString::number(pid));
    EXPECT_EQ(rows("SELECT PID, PName FROM Patients"),
              Rows{QString("%1 | SARA D'SOUZA KHAN").arg(pid).toStdString()});
    EXPECT_EQ(rows("SELECT PRNo, PID FROM PHistory WHERE PRNo = ?", {"202612-00002"}),
              Rows{QString("202612-00002 | %1").arg(pid).toStdString()});
}

// A Patient ID typed over the one shown, without Enter, never names the visit's patient: the save is
// refused and writes nothing, on a cleared screen, after an entered patient and on a loaded visit. An
// unknown id entered with Enter gives a new patient with the database's id.
TEST_P(VisitRegistrationTest, APatientIdTypedWithoutEnterIsRefused) {
    const qint64 pid = addVisit("202612-00001", clock().today(), 1, 1, 1, "SARA");
    const qint64 other = addVisit("202612-00002", clock().today(), 2, 1, 1, "OMAR");
    VisitRegistration registration(session());
    // Three screens on which the wrong id is typed: cleared, with OMAR entered, and with visit 2
    // loaded.
    const std::vector<std::pair<const char*, std::function<VisitRecord()>>> shown{
        {"cleared",
         [&] {
             return registration.clear();
         }},
        {"entered",
         [&] {
             return *registration.enterPatientId(QString::number(other));
         }},
        {"loaded",
         [&] {
             return *registration.load(2, Direction::Backward);
         }},
    };
    const Rows visitsBefore = visits();
    for (const auto& [how, show] : shown) {
        SCOPED_TRACE(how);
        VisitRecord record = Typed(show());
        // The padded id names SARA, whom none of the three screens holds, so the save is refused
        // with focus on the id.
        record.patientId = QString(" %1 ").arg(pid);
        const auto outcome = saveYes(registration, record);
        ASSERT_TRUE(outcome.refused());
        EXPECT_EQ(outcome.notice.title, "Patient ID");
        EXPECT_EQ(outcome.notice.text,
                  QString("Patient ID %1 is not loaded. Press Enter after the Patient ID to"
                          " load the patient, then save.")
                      .arg(pid));
        EXPECT_EQ(outcome.focus, VisitRegistration::Field::PatientId);
    }
    // The three refusals leave PHistory and Patients as they were seeded.
    EXPECT_EQ(visits(), visitsBefore);
    EXPECT_EQ(
        rows("SELECT PID, PName FROM Patients ORDER BY PID"),
        (Rows{QString("%1 | SARA").arg(pid).toStdString(), QString("%1 | OMAR").arg(other).toStdString()}));

    // The unknown id 999 entered with Enter gives a new patient whose id the database assigns, so
    // it differs from 999.
    VisitRecord entered = Typed(*registration.enterPatientId("999"));
    ASSERT_TRUE(saveYes(registration, entered).done());
    EXPECT_NE(entered.patientId, "999");
    VisitRecord blank = Typed(registration.clear());
    blank.patientId = " ";
    ASSERT_TRUE(saveYes(registration, blank).done()) << "a blank id is a new patient";
    // SARA, OMAR, the patient entered as 999 and the blank-id patient make four.
    EXPECT_EQ(count("Patients"), 4);
}

TEST_P(VisitRegistrationTest, ASavedVisitOfTodaySavesAgainWithoutAskingAndKeepsItsNumbers) {
    VisitRegistration registration(session());
    VisitRecord record = Typed(registration.clear());
    ASSERT_TRUE(saveYes(registration, record).done());
    // The numbers and times are kept from before 600 seconds pass; the save after that must leave
    // them and the visit date as they were, even with the record's date moved back five days.
    const Rows saved = rows("SELECT PRNo, Mont, MSNO, RgDate, RTime FROM PHistory");
    clock().advanceSeconds(600);

    VisitRegistration later(session());
    later.clear();
    std::optional<VisitRecord> loaded = later.previous();
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(later.isReadOnly());
    loaded->age = "40";
    loaded->date = clock().today().addDays(-5);
    // ScriptedAsk has no answers here, since a saved visit of today is saved again without a
    // question.
    ASSERT_TRUE(later.save(*loaded, ScriptedAsk().ask()).done());
    EXPECT_EQ(rows("SELECT PRNo, Mont, MSNO, RgDate, RTime FROM PHistory"), saved);
    EXPECT_EQ(rows("SELECT Age FROM PHistory"), Rows{"40"});
    // The patient row is updated in place, not added again.
    EXPECT_EQ(count("Patients"), 1);
}

// Previous and next step over deleted and admitted visits and stop at the ends.
TEST_P(VisitRegistrationTest, NavigationSkipsMissingSerials) {
    // Five visits; 3 is deleted and 4 marked admitted, leaving 1, 2 and 5 to step through.
    for (int i = 1; i <= 5; ++i)
        addVisit(QString("202612-0000%1").arg(i), clock().today(), i);
    session().Execute("DELETE FROM PHistory WHERE PRNo = ?", {"202612-00003"});
    session().Execute("UPDATE PHistory SET Admitted = 1 WHERE PRNo = ?", {"202612-00004"});
    VisitRegistration registration(session());
    registration.clear();
    QStringList path;
    const auto step = [&](bool back) {
        const std::optional<VisitRecord> shown = back ? registration.previous() : registration.next();
        path << (shown ? shown->mrNumber.right(1) : "-");
    };
    // Five steps back then four forward: back gives 5, 2, 1, then nothing twice; forward from 1
    // gives 2, 5, then nothing twice.
    for (bool back : {true, true, true, true, true, false, false, false, false})
        step(back);
    EXPECT_EQ(path.join(" "), "5 2 1 - - 2 5 - -");
    // At the last visit next is disabled while previous stays enabled.
    EXPECT_FALSE(registration.controls().next);
    EXPECT_TRUE(registration.controls().previous);
}

class VisitDeleteTest : public VisitRegistrationTest {
protected:
    // A visit's account rows, a lab invoice with a line, specimen and alert, a described charge and an
    // image.
    void addBelongings(const QString& prNo, int invoice) {
        // Two account rows per visit, so PAccount counts 2 among the belongings.
        session().Execute("INSERT INTO PAccount (LOC, PRNo, Amount) VALUES (1, ?, ?), (3, ?, ?)",
                          {prNo, "500", prNo, "800"});
        session().Execute("INSERT INTO Lab (InvNo, PRNo) VALUES (?, ?)", {invoice, prNo});
        session().Execute("INSERT INTO LabTest (RnSNO, InvNo, Code) VALUES (1, ?, ?)", {invoice, "CBC"});
        session().Execute("INSERT INTO TestSpecimen (InvNo, Code, Specimen) VALUES (?, ?, ?)",
                          {invoice, "CBC", "Blood"});
        session().Execute("INSERT INTO TestAlert (InvNo, PRNO, Code) VALUES (?, ?, ?)",
                          {invoice, prNo, "CBC"});
        session().Execute("INSERT INTO SPlDetails (PRNO, TmpRNDT, Details) VALUES (?, ?, ?)",
                          {prNo, "T1", "x"});
        session().Execute("INSERT INTO TestImages (SNO, PID, PRNo) VALUES (?, 1, ?)", {invoice, prNo});
    }
    // How many rows of each kind belong to the visit.
    std::string belongingsOf(const QString& prNo, int invoice) {
        QStringList counts;
        // Tables holding PRNo are counted by MR number and the lab detail tables by invoice, in
        // the order of the expected count strings.
        for (const char* table : {"PHistory", "PAccount", "Lab", "SPlDetails", "TestImages"})
            counts << QString::number(CountRecords(session(), table, "PRNo = ?", {prNo}));
        for (const char* table : {"LabTest", "TestSpecimen", "TestAlert"})
            counts << QString::number(CountRecords(session(), table, "InvNo = ?", {invoice}));
        return counts.join(" ").toStdString();
    }
};

TEST_P(VisitDeleteTest, DeleteRemovesTheVisitWithEverythingOfItAndALonePatient) {
    session().Execute("INSERT INTO TMain (Code, Name) VALUES ('CBC', 'Blood count')");
    struct Case {
        const char* what;
        bool anotherVisitOfThePatient;
        int opdEmerg;
        std::vector<bool> answers;
        OutcomeResult result;
        int patientsLeft;
    };
    const std::vector<Case> cases{
        {"a patient's only visit", false, 0, {true}, OutcomeResult::Done, 1},
        {"one of two visits", true, 0, {true}, OutcomeResult::Done, 2},
        {"No to the question", false, 0, {false}, OutcomeResult::Declined, 2},
        {"an admitted patient", false, 1, {}, OutcomeResult::Refused, 2},
    };
    // The counts of a visit that keeps everything: one PHistory row, two PAccount rows and one row
    // of each other kind.
    const std::string all = "1 2 1 1 1 1 1 1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from empty tables.
        for (const char* table : {"TestAlert", "TestSpecimen", "LabTest", "Lab", "PAccount", "SPlDetails",
                                  "TestImages", "PHistory", "Patients"})
            session().Execute(QString("DELETE FROM %1").arg(table));
        addVisit("202612-00001", clock().today(), 1, 1, 1, "OTHER");
        addBelongings("202612-00001", 1);
        // In the two-visit case LEAVING first gets an older visit 00003, and 00002 is added to the
        // same patient; otherwise 00002 creates LEAVING as a patient with that one visit.
        const qint64 pid = c.anotherVisitOfThePatient
                               ? addVisit("202612-00003", clock().today().addDays(-1), 3, 1, 1, "LEAVING")
                               : 0;
        if (pid != 0)
            addVisitOf(pid, "202612-00002", clock().today(), 2);
        else
            addVisit("202612-00002", clock().today(), 2, 1, 1, "LEAVING");
        addBelongings("202612-00002", 2);
        // With OPDEmerg 1 the delete is refused with the admitted-patient notice before any
        // question, so no answers are scripted.
        session().Execute("UPDATE PHistory SET OPDEmerg = ? WHERE PRNo = ?", {c.opdEmerg, "202612-00002"});

        VisitRegistration registration(session());
        registration.clear();
        ASSERT_TRUE(registration.previous());
        ASSERT_EQ(registration.mrNumber(), "202612-00002");
        ASSERT_TRUE(registration.controls().remove);
        ScriptedAsk ask(c.answers);
        const auto outcome = registration.remove(ask.ask());
        EXPECT_EQ(outcome.result, c.result);
        if (c.result == OutcomeResult::Refused) {
            EXPECT_EQ(outcome.notice.title, "Admitted Patient");
            EXPECT_EQ(outcome.notice.text, "Admission Section patient cannot be deleted in this section.");
        } else {
            EXPECT_EQ(ask.asked, QStringList{"Delete: Do you want to delete this record?"});
        }
        // Done removes every belonging of 00002; Declined and Refused leave all of them.
        EXPECT_EQ(belongingsOf("202612-00002", 2), c.result == OutcomeResult::Done ? "0 0 0 0 0 0 0 0" : all);
        EXPECT_EQ(belongingsOf("202612-00001", 1), all) << "another visit keeps its rows";
        // OTHER always stays; LEAVING goes only when 00002 was its only visit and was deleted, so
        // 1 remains in that case and 2 in every other.
        EXPECT_EQ(count("Patients"), c.patientsLeft);
        EXPECT_EQ(CountRecords(session(), "PHistory", "PRNo = ?", {"202612-00003"}),
                  c.anotherVisitOfThePatient ? 1 : 0);
    }
}

MEDVALE_ON_BOTH_BACKENDS(VisitRegistrationTest);
MEDVALE_ON_BOTH_BACKENDS(VisitDeleteTest);

} // namespace
} // namespace medvale::test
