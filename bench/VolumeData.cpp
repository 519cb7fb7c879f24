/*
 * Builds benchmark databases: a target on embedded SQLite or on a PostgreSQL server named by
 * MEDVALE_BENCH_PG, a per-process database created and dropped on that server, and two data
 * generators. GenerateVisits writes ten years of visits with their account rows, lab bills and
 * expenses, spread over days by weekday weight. GeneratePatients writes randomised patients and
 * visits in multi-row batches. Both fill inside one transaction with explicit identity values,
 * seed MonthCounters from the visits, and move the server's sequences past those values.
 * PlainStatement wraps a prepared QSqlQuery and turns any prepare or execution failure into a
 * DatabaseError.
 */
#include "VolumeData.h"

#include "core/Transaction.h"
#include "database/NewDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QUrl>

#include <array>
#include <iostream>
#include <random>

namespace medvale::bench {

namespace {

// Consultants have DIDs 1 to 10, and visits are handed to them in rotation.
constexpr int Doctors = 10;
constexpr int CatalogueTests = 40;
constexpr int LinesPerTest = 3;
constexpr int Years = 10;
// One expense row is written after every sixth visit.
constexpr int VisitsPerExpense = 6;
// Expense UIDs cycle through 1 to 5: expense 1 gets UID 2, expense 5 gets UID 1.
constexpr int ExpenseUsers = 5;
// Visits of a weekday relative to the others, Monday first; the clinic is closed on Sundays.
constexpr std::array<double, 7> WeekdayWeights{1.3, 1.1, 1.0, 1.0, 0.9, 0.7, 0.0};

// The number of visits of each day of the ten years, adding up to `visits`.
std::vector<int> VisitsPerDay(const QDate& first, int days, int visits) {
    // The sum of every day's weight, the denominator of each day's share.
    double total = 0;
    for (int d = 0; d < days; ++d)
        total += WeekdayWeights[first.addDays(d).dayOfWeek() - 1];
    std::vector<int> perDay(days);
    double reached = 0;
    int given = 0;
    for (int d = 0; d < days; ++d) {
        reached += WeekdayWeights[first.addDays(d).dayOfWeek() - 1];
        // Rounding the running share, not each day's share, keeps the errors from adding up, and
        // the last day reaches exactly `visits`: 10 visits over three equal days give totals 3, 7,
        // 10, so 3, 4, 3 per day. A Sunday adds no weight, so it repeats the previous total and
        // gets 0.
        const int upTo = static_cast<int>(visits * reached / total + 0.5);
        perDay[d] = upTo - given;
        given = upTo;
    }
    return perDay;
}

// The identity columns filled with explicit numbers continue above them.
void ContinueIdentities(Session& session) {
    // Only PostgreSQL sequences need moving; SQLite needs nothing here.
    if (session.dialect().isSqlite())
        return;
    // setval with false makes the next generated value max + 1, or 1 on an empty table; names are
    // lowercased because PostgreSQL folds unquoted identifiers to lower case.
    for (const auto& [table, column] : {std::pair{"Patients", "PID"}, std::pair{"PHistory", "SNO"}})
        session.Execute(QString("SELECT setval(pg_get_serial_sequence('%1', '%2'),"
                                " (SELECT COALESCE(max(%2), 0) + 1 FROM %1), false)")
                            .arg(QString(table).toLower(), QString(column).toLower()));
}

void InsertCatalogue(Session& session) {
    PlainStatement test(
        session,
        "INSERT INTO TMain (SNO, Code, Name, Price, POP, HID, AccTID) VALUES (?, ?, ?, ?, ?, 1, 120)");
    PlainStatement heading(session, "INSERT INTO THeading (Code, HSNO, Heading, HPNO) VALUES (?, 1, ?, 1)");
    PlainStatement line(
        session,
        "INSERT INTO TDes (CODE, HSNO, DSNO, DES, UNIT, Range, DPNO) VALUES (?, 1, ?, ?, 'mg/dl', '1-9', ?)");
    session.Execute("INSERT INTO TestRepHeading (HID, HeadName) VALUES (1, 'Pathology')");
    // The POP column takes one of these four letters by t % 4: test 1 gets 'B', test 4 gets 'A'.
    const char* kinds = "ABCD";
    for (int t = 1; t <= CatalogueTests; ++t) {
        // Codes run T001 to T040; each test gets one heading and three lines.
        const QString code = QString("T%1").arg(t, 3, 10, QChar('0'));
        test.run({t, code, "Test " + code, "250.00", QString(kinds[t % 4])});
        heading.run({code, "Heading " + code});
        for (int l = 1; l <= LinesPerTest; ++l)
            line.run({code, l, QString("Line %1").arg(l), l});
    }
}

void InsertDoctors(Session& session) {
    // One department and one expense head, which every generated visit and expense points to.
    session.Execute("INSERT INTO Departments (DepID, DepName) VALUES (1, 'Medicine')");
    session.Execute("INSERT INTO ExpHead (EHd, HName) VALUES (1, 'Utilities')");
    for (int d = 1; d <= Doctors; ++d)
        session.Execute("INSERT INTO Consultants (DID, DName, Fee, DepID, Act) VALUES (?, ?, ?, 1, 1)",
                        {d, QString("Doctor %1").arg(d), "500.00"});
}

} // namespace

// The query is tied to the session's connection and prepared once; a prepare failure throws with
// the driver's text.
PlainStatement::PlainStatement(Session& session, const QString& sql)
    : query_(session.database()) {
    if (!query_.prepare(sql))
        throw DatabaseError(DatabaseError::Kind::Statement, query_.lastError().text());
}

// Values are bound by position and the same prepared query is executed again; a failed execution
// throws.
void PlainStatement::run(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        query_.bindValue(i, values[i]);
    if (!query_.exec())
        throw DatabaseError(DatabaseError::Kind::Statement, query_.lastError().text());
}

// A file MedvaleData.sqlite in the given folder, created if it does not exist yet.
ConnectionSpec EmbeddedTarget(const QString& folder) {
    ConnectionSpec target;
    target.sqlitePath = QDir(folder).filePath("MedvaleData.sqlite");
    target.createIfMissing = true;
    return target;
}

ConnectionSpec BenchTarget(const QString& folder) {
    const QUrl server(qEnvironmentVariable("MEDVALE_BENCH_PG"));
    // An unset or unparseable variable gives an empty host and falls back to the embedded
    // database.
    if (server.host().isEmpty())
        return EmbeddedTarget(folder);
    ConnectionSpec target;
    target.backend = Backend::Postgres;
    target.host = server.host();
    // 5432, PostgreSQL's default port, when the URL names none.
    target.port = server.port(5432);
    target.user = server.userName();
    target.password = server.password();
    // The process id in the name keeps concurrent benchmark processes on separate databases.
    target.database = QString("medvale_bench_%1").arg(QCoreApplication::applicationPid());
    return target;
}

namespace {

// Runs one statement on the server's maintenance database.
void OnServer(const ConnectionSpec& target, const QString& sql) {
    // CREATE DATABASE runs before the target exists, and a database cannot be dropped over its own
    // connection, so both go through the "postgres" database.
    ConnectionSpec maintenance = target;
    maintenance.database = "postgres";
    Session server("BENCH", BaseFolder(QDir::tempPath()));
    server.open(maintenance);
    server.Execute(sql);
}

} // namespace

void OpenNewDatabase(Session& session, const ConnectionSpec& target) {
    if (target.backend == Backend::Postgres)
        OnServer(target, "CREATE DATABASE " + target.database);
    session.open(target);
    schema::CreateNewDatabase(session);
}

void DropBenchDatabase(const ConnectionSpec& target) {
    if (target.backend == Backend::Postgres)
        OnServer(target, "DROP DATABASE IF EXISTS " + target.database + " WITH (FORCE)");
}

int BenchVisits(int fallback) {
    bool ok = false;
    const int visits = qEnvironmentVariableIntValue("MEDVALE_BENCH_VISITS", &ok);
    // The fallback applies unless the variable is set to a positive integer.
    return ok && visits > 0 ? visits : fallback;
}

void GenerateVisits(Session& session, int visits) {
    // The whole fill, identity moves included, commits once at the end.
    Transaction fill(session);
    InsertCatalogue(session);
    InsertDoctors(session);
    PlainStatement patient(session,
                           "INSERT INTO Patients (PID, PName, Gender, Address, PContactNo, CNIC, Rdate)"
                           " VALUES (?, ?, 'Male', 'Street', ?, ?, ?)");
    PlainStatement visit(
        session, "INSERT INTO PHistory (SNO, PID, PRNo, Mont, MSNO, RgDate, RTime, DID, DepID, DSNo, Age)"
                 " VALUES (?, ?, ?, ?, ?, ?, '09:30:00', ?, 1, ?, '30')");
    PlainStatement account(
        session,
        "INSERT INTO PAccount (LOC, PRNo, RefNo, ActNo, Details, Code, Dat, DID, Amount, AmtRec, LabNo,"
        " SNO2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    PlainStatement bill(
        session,
        "INSERT INTO Lab (InvNo, PRNo, Dat, Specimen, DID, BillT, Rec, Bal) VALUES (?, ?, ?, 'Blood', ?, "
        "'250.00', '250.00', '0.00')");
    PlainStatement labLine(session,
                           "INSERT INTO LabTest (RnSNO, SNO, InvNo, TSNO, Code, HSNO, DSNO, Result, PRT)"
                           " VALUES (?, 1, ?, ?, ?, 1, ?, '5', 'Y')");
    PlainStatement specimen(session,
                            "INSERT INTO TestSpecimen (InvNo, Code, Specimen) VALUES (?, ?, 'Blood')");

    PlainStatement expense(session, "INSERT INTO Exp (SNO, Dat, EHd, HName, Details, Amount, UID)"
                                    " VALUES (?, ?, 1, 'Utilities', 'Bill', '1200.00', ?)");

    // Days run from ten years back up to the day before BenchToday; BenchToday itself gets no
    // visits here.
    const QDate first = BenchToday.addYears(-Years);
    const std::vector<int> perDay = VisitsPerDay(first, static_cast<int>(first.daysTo(BenchToday)), visits);
    int sno = 0, monthSerial = 0, pid = 0, invoice = 0, expenses = 0;
    int reported = 0;
    for (size_t d = 0; d < perDay.size(); ++d) {
        const QDate day = first.addDays(static_cast<qint64>(d));
        // The month serial restarts on the first of each month; with the year and month in front,
        // the 7th visit of a month gets an MR number ending in -00007.
        if (day.day() == 1)
            monthSerial = 0;
        for (int ofDay = 0; ofDay < perDay[d]; ++ofDay) {
            ++sno;
            const QString prno =
                day.toString("yyyyMM") + QString("-%1").arg(++monthSerial, 5, 10, QChar('0'));
            // A new patient is registered only when sno is divisible by neither 3 nor 5; sno 1, 2
            // and 4 register patients, while sno 3 reuses patient 2 as a return visit.
            if (sno % 5 != 0 && sno % 3 != 0)
                patient.run({++pid, QString("Patient %1").arg(pid),
                             QString("0300%1").arg(pid, 7, 10, QChar('0')),
                             QString("35202-%1-1").arg(pid, 7, 10, QChar('0')), day});
            // Doctors rotate by position within the day, and DSNo numbers the day's visits 1, 2, 3
            // and so on, across all doctors.
            const int doctor = ofDay % Doctors + 1;
            visit.run(
                {sno, qMax(pid, 1), prno, day.toString("MMM-yyyy"), monthSerial, day, doctor, ofDay + 1});
            const QString visitRef = QString::number(sno);
            // Every visit gets two account rows: head 113 for the 500 fee with SNO2 0, and head 3
            // for the 50 file charge with SNO2 1, both with the visit's SNO as RefNo and no LabNo.
            account.run({4, prno, visitRef, 113, "Doctor Fee", "OPD", day, doctor, "500.00", "500.00",
                         QVariant(), 0});
            account.run(
                {4, prno, visitRef, 3, "File charges", "OPD", day, doctor, "50.00", "50.00", QVariant(), 1});
            // Every fourth visit also gets a lab bill: sno 4 gives test 4/4 % 40 + 1 = 2, code
            // "T002", a new invoice number, three result lines, one specimen and an account row
            // under head 120 that carries the invoice as LabNo.
            if (sno % 4 == 0) {
                const int test = sno / 4 % CatalogueTests + 1;
                const QString code = QString("T%1").arg(test, 3, 10, QChar('0'));
                bill.run({++invoice, prno, day, doctor});
                for (int l = 1; l <= LinesPerTest; ++l)
                    labLine.run({l, invoice, test, code, l});
                specimen.run({invoice, code});
                account.run({3, prno, "1", 120, "Test " + code, code, day, doctor, "250.00", "250.00",
                             invoice, QVariant()});
            }
            // Expense numbers run on from 1, and every sixth visit adds one.
            if (sno % VisitsPerExpense == 0)
                expense.run({++expenses, day, expenses % ExpenseUsers + 1});
        }
        // Progress is printed at each twentieth of the total, checked once per day, so a day that
        // crosses several steps prints once; 20LL keeps sno × 20 from overflowing int.
        if (sno * 20LL / visits > reported) {
            reported = static_cast<int>(sno * 20LL / visits);
            std::cerr << "generated " << sno << " of " << visits << " visits (" << day.year() << ")"
                      << std::endl;
        }
    }
    // MonthCounters starts at each month's highest serial, so later saves continue each month's
    // numbering.
    session.Execute("INSERT INTO MonthCounters (Mont, LastNo) SELECT Mont, max(MSNO) FROM PHistory"
                    " GROUP BY Mont");
    // Sequences are moved inside the transaction, after all rows with explicit ids are written.
    ContinueIdentities(session);
    fill.commit();
    // A server's autovacuum analyses what was loaded; the embedded database stays never analysed, as
    // a clinic's older database may be.
    if (!session.dialect().isSqlite())
        session.Execute("ANALYZE");
}

namespace {

const QStringList FirstNames{"MUHAMMAD", "ALI",    "AHMED", "HASSAN", "USMAN",  "BILAL",  "ZAINAB", "FATIMA",
                             "AYESHA",   "SANA",   "HINA",  "IMRAN",  "KASHIF", "NADIA",  "SAIMA",  "TARIQ",
                             "ASIF",     "SHAHID", "RABIA", "MARIAM", "HAMZA",  "FAHAD",  "SADIA",  "AMNA",
                             "OMAR",     "YASIR",  "NOOR",  "IQRA",   "ZUBAIR", "SALMAN", "KHALID", "ASMA"};
const QStringList LastNames{"KHAN",   "AHMED",  "IQBAL", "QURESHI", "BUTT",   "CHAUDHRY",
                            "MALIK",  "SHEIKH", "RAZA",  "HUSSAIN", "MIRZA",  "SIDDIQUI",
                            "AWAN",   "JAVED",  "ANWAR", "BAIG",    "HASHMI", "NAQVI",
                            "ABBASI", "GILL",   "RANA",  "BHATTI",  "ZAIDI",  "O'BRIEN"};
const QStringList Areas{"MODEL TOWN", "GULBERG", "JOHAR TOWN", "DHA PHASE 5", "SAMANABAD", "IQBAL TOWN",
                        "CANTT",      "SHADMAN", "WAPDA TOWN", "BAHRIA TOWN", "TOWNSHIP",  "FAISAL TOWN"};
const QStringList Cities{"LAHORE", "KARACHI", "ISLAMABAD", "MULTAN", "FAISALABAD", "PESHAWAR"};

// Writes rows in batches of `batch` rows per prepared INSERT.
class BatchInsert {
public:
    // The full-batch statement is prepared once, with columns × batch placeholders: 7 × 400 =
    // 2,800 for patients.
    BatchInsert(Session& session, const QString& head, int columns, int batch)
        : session_(session)
        , head_(head)
        , columns_(columns)
        , batch_(batch)
        , full_(session, statement(batch)) {}

    // Rows are appended flat; once the buffer holds a full batch, it is written and emptied.
    void add(const QVariantList& row) {
        pending_ += row;
        if (pending_.size() == columns_ * batch_) {
            full_.run(pending_);
            pending_.clear();
        }
    }
    // Must be called before the transaction commits: the leftover rows are written by a statement
    // sized to them, e.g. 1,300 visits in batches of 400 leave 100 rows for a last 100-row
    // statement.
    void finish() {
        if (!pending_.isEmpty())
            PlainStatement(session_, statement(static_cast<int>(pending_.size()) / columns_)).run(pending_);
        pending_.clear();
    }

private:
    // With 2 columns and 3 rows this gives head + " VALUES (?, ?), (?, ?), (?, ?)".
    QString statement(int rows) const {
        QStringList marks(columns_, "?");
        const QString row = '(' + marks.join(", ") + ')';
        return head_ + " VALUES " + QStringList(rows, row).join(", ");
    }

    Session& session_;
    QString head_;
    int columns_;
    int batch_;
    PlainStatement full_;
    QVariantList pending_;
};

} // namespace

void GeneratePatients(Session& session, int patients) {
    Transaction fill(session);
    InsertDoctors(session);
    constexpr int Batch = 400;
    BatchInsert patient(
        session, "INSERT INTO Patients (PID, PName, Gender, Address, PContactNo, CNIC, Rdate)", 7, Batch);
    BatchInsert visit(
        session, "INSERT INTO PHistory (SNO, PID, PRNo, Mont, MSNO, RgDate, RTime, DID, DepID, DSNo, Age)",
        11, Batch);
    // A fixed seed generates the same patients and visits on every run.
    std::mt19937 random(20261201);
    const auto pick = [&random](const QStringList& list) {
        return list[static_cast<int>(random() % static_cast<unsigned>(list.size()))];
    };
    // 1.3 visits per patient: 1,000,000 patients give 1,300,000 visits.
    const int visits = patients + patients * 3 / 10;
    constexpr int TodaysVisits = 150;
    const QDate first = BenchToday.addYears(-Years);
    const qint64 days = first.daysTo(BenchToday);
    int registered = 0, monthSerial = 0, reported = 0;
    QDate lastDay;
    for (int sno = 1; sno <= visits; ++sno) {
        const int left = visits - sno;
        // The last 150 visits fall on BenchToday; earlier ones are spread evenly over the ten
        // years, and since sno stays below visits - 149 there, they land before BenchToday.
        const QDate day = left < TodaysVisits
                              ? BenchToday
                              : first.addDays(static_cast<qint64>(sno) * days / (visits - TodaysVisits + 1));
        // lastDay starts invalid, so its month is 0; days never go backwards, so a change of month
        // or year starts a new serial.
        if (day.month() != lastDay.month() || day.year() != lastDay.year())
            monthSerial = 0;
        lastDay = day;
        // New patients come with the first visits, and each of the rest returns at random.
        const bool newPatient =
            registered < patients && (sno % 10 < 8 || visits - sno < patients - registered);
        int pid = 0;
        // While patients remain, sno ending in 0 to 7 registers one; once the visits left barely
        // cover the patients left to register, every visit registers, so all `patients` exist at
        // the end.
        if (newPatient) {
            pid = ++registered;
            const QString name = pick(FirstNames) + ' ' + pick(LastNames) +
                                 (random() % 3 == 0 ? ' ' + pick(LastNames) : QString());
            const QString address = QString("HOUSE %1 STREET %2 %3 %4")
                                        .arg(random() % 900 + 1)
                                        .arg(random() % 60 + 1)
                                        .arg(pick(Areas), pick(Cities));
            // Contact numbers are "03" and nine digits; the CNIC is a five-digit number from 35200
            // to 35249, seven digits and one digit, joined by dashes.
            patient.add({pid, name, random() % 2 ? "Male" : "Female", address,
                         QString("03%1").arg(random() % 1000000000u, 9, 10, QChar('0')),
                         QString("%1-%2-%3")
                             .arg(35200 + random() % 50)
                             .arg(random() % 10000000u, 7, 10, QChar('0'))
                             .arg(random() % 10),
                         day});
        } else {
            // A return visit goes to any registered patient, chosen uniformly; at least one
            // exists, since sno 1 always registers.
            pid = static_cast<int>(random() % static_cast<unsigned>(registered)) + 1;
        }
        // DID rotates as sno % 10 + 1, while DepID and DSNo are always 1.
        visit.add({sno, pid, day.toString("yyyyMM") + QString("-%1").arg(++monthSerial, 5, 10, QChar('0')),
                   day.toString("MMM-yyyy"), monthSerial, day, "10:15:00", sno % Doctors + 1, 1, 1, "30"});
        if (sno * 20LL / visits > reported) {
            reported = static_cast<int>(sno * 20LL / visits);
            std::cerr << "generated " << registered << " patients, " << sno << " visits" << std::endl;
        }
    }
    // Leftover rows are flushed before the MonthCounters query reads PHistory.
    patient.finish();
    visit.finish();
    session.Execute(
        "INSERT INTO MonthCounters (Mont, LastNo) SELECT Mont, max(MSNO) FROM PHistory GROUP BY Mont");
    ContinueIdentities(session);
    fill.commit();
    // Only a server is analysed; the embedded database is left never analysed, as in
    // GenerateVisits.
    if (!session.dialect().isSqlite())
        session.Execute("ANALYZE");
}

} // namespace medvale::bench
