/*
 * Checks the demo clinic filler against a new database on each backend. One test fills the
 * database and then checks, table by table, that the data agrees with itself: reception fees and
 * price lists, laboratory test structure, supplier ledgers replayed row by row, stock batches, and
 * the demo users' logins and rights. The other tests check three things: settings a new database
 * may already hold do not stop the fill, each kind of existing data makes the filler refuse, and a
 * second run is refused without changing any table's row count. The helpers below run SQL through
 * the fixture's Session, and `ExpectRefused` holds the shape a refusal must take.
 */
#include "admin/DemoClinic.h"
#include "core/Money.h"
#include "core/Passwords.h"
#include "core/Transaction.h"
#include "database/Tables.h"
#include "support/DatabaseTest.h"

#include <QSqlRecord>
#include <gmock/gmock.h>
#include <map>
#include <ostream>
#include <set>

namespace medvale {
// Amounts in failure messages as "1234.50".
void PrintTo(const Money& money, std::ostream* out) {
    *out << money.toString().toStdString();
}
} // namespace medvale

namespace medvale::test {
namespace {

using admin::DemoUsers;
using admin::FillDemoClinic;

// Returns the first column of the first row, or a null QVariant when the query yields no row;
// `Count` turns that into an int, so an empty result or a NULL aggregate reads as 0.
QVariant ValueOf(Session& session, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query = session.Execute(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

int Count(Session& session, const QString& sql, const QVariantList& values = {}) {
    return ValueOf(session, sql, values).toInt();
}

// Every row, read before the next statement runs.
std::vector<QSqlRecord> Rows(Session& session, const QString& sql, const QVariantList& values = {}) {
    std::vector<QSqlRecord> rows;
    QSqlQuery query = session.Execute(sql, values);
    // Collecting every row first lets callers run further statements per row, as the supplier loop
    // does with its ledger rows and card lines.
    while (query.next())
        rows.push_back(query.record());
    return rows;
}

// The first column of every row, for queries that list what is wrong.
std::string Listed(Session& session, const QString& sql) {
    QStringList found;
    QSqlQuery query = session.Execute(sql);
    while (query.next())
        found << query.value(0).toString();
    // Joining with ", " makes a query that finds nothing compare equal to "", and a failure prints
    // the offending codes, e.g. "C12, D3".
    return found.join(", ").toStdString();
}

// The total of a purchase card's lines.
Money SumOfLines(Session& session, const QVariant& card) {
    Money total;
    // The card arrives as the RefNo of a ledger row; the total starts from `Money()`, which the
    // tests also use as the zero to compare against.
    QSqlQuery lines = session.Execute("SELECT Net FROM Purchase WHERE Crd = ?", {card.toLongLong()});
    while (lines.next())
        total += Money::fromSql(lines.value(0));
    return total;
}

// Maps every schema table to its row count, so comparing two such maps catches a refused run that
// added or removed rows in any table.
std::map<QString, int> RowCounts(Session& session) {
    std::map<QString, int> counts;
    for (const schema::Table& table : schema::SchemaTables())
        counts[table.name] = Count(session, "SELECT count(*) FROM " + table.name);
    return counts;
}

// The demo refuses to fill the database because of what it already holds.
void ExpectRefused(Session& session, const char* holding) {
    // The fill must throw; if it returns, `ADD_FAILURE` records the failure and the test goes on.
    // An exception of any other type than DatabaseError leaves the test.
    try {
        FillDemoClinic(session);
        ADD_FAILURE() << "the demo was filled into a database holding " << holding;
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), DatabaseError::Kind::Statement);
        EXPECT_THAT(error.description().toStdString(), ::testing::HasSubstr("already holds data"));
    }
}

class DemoClinicTest : public DatabaseTest {};

TEST_P(DemoClinicTest, FillsANewDatabaseWithAConsistentClinic) {
    FillDemoClinic(session());

    // Reception: active doctors of existing departments with fees, and a price list in every title,
    // with charges that every new visit gets.
    EXPECT_GT(Count(session(), "SELECT count(*) FROM Consultants c JOIN Departments d ON d.DepID = c.DepID"
                               " WHERE c.Act = 1 AND c.Fee > 0"),
              0);
    // In each of the three titles, items must be numbered 1..count without gaps: SNOs 1, 2, 4 give
    // max 4 and count 3, so `max - count` is 1 and the check fails.
    for (int title : {1, 2, 3}) {
        EXPECT_GT(
            Count(session(), "SELECT count(*) FROM SubAccounts WHERE ACCTID = ? AND Amount > 0", {title}), 0)
            << "title " << title;
        EXPECT_EQ(Count(session(), "SELECT min(SNO) FROM SubAccounts WHERE ACCTID = ?", {title}), 1)
            << "items are numbered within their title " << title;
        EXPECT_EQ(Count(session(), "SELECT max(SNO) - count(*) FROM SubAccounts WHERE ACCTID = ?", {title}),
                  0)
            << title;
    }
    EXPECT_GT(Count(session(), "SELECT count(*) FROM SubAccounts WHERE ACCTID = 3 AND LDef = 1"), 0);

    // Laboratory: every report type, every test with a report heading, headings and lines; a C or D
    // test is one heading and one line, both named as the test.
    for (const char* type : {"A", "B", "C", "D"})
        EXPECT_GT(Count(session(), "SELECT count(*) FROM TMain WHERE POP = ?", {type}), 0) << type;
    // Lists every test whose AccTID is not the one this query expects, whose HID has no report
    // heading, or that has no THeading row.
    EXPECT_EQ(Listed(session(), "SELECT Code FROM TMain t WHERE AccTID <> 120"
                                " OR NOT EXISTS (SELECT 1 FROM TestRepHeading r WHERE r.HID = t.HID)"
                                " OR NOT EXISTS (SELECT 1 FROM THeading h WHERE h.Code = t.Code)"),
              "");
    EXPECT_EQ(Listed(session(), "SELECT Code FROM THeading h WHERE NOT EXISTS"
                                " (SELECT 1 FROM TDes d WHERE d.CODE = h.Code AND d.HSNO = h.HSNO)"),
              "");
    // For C and D tests, exactly one heading and one description line, and both texts must equal
    // the test's name.
    EXPECT_EQ(Listed(session(), "SELECT Code FROM TMain t WHERE POP IN ('C', 'D') AND ("
                                " (SELECT count(*) FROM TDes d WHERE d.CODE = t.Code) <> 1"
                                " OR (SELECT count(*) FROM THeading h WHERE h.Code = t.Code) <> 1"
                                " OR NOT EXISTS (SELECT 1 FROM THeading h JOIN TDes d"
                                " ON d.CODE = h.Code AND d.HSNO = h.HSNO"
                                " WHERE h.Code = t.Code AND h.Heading = t.Name AND d.DES = t.Name))"),
              "");

    // Suppliers: every ledger row's balance and the supplier's balance follow the ledger's rule, and a
    // purchase row's bill is the total of its card's lines.
    int owedTo = 0;
    // Each supplier's ledger is replayed in the order Dat, Entry, SNO, and the running total must
    // match the stored balance after every row and at the end.
    for (const QSqlRecord& supplier : Rows(session(), "SELECT SID, Balance FROM Supplier")) {
        const qint64 sid = supplier.value(0).toLongLong();
        Money balance;
        for (const QSqlRecord& row :
             Rows(session(),
                  "SELECT BillTot, LOC, Ret, Credit, debit, Balance, RefNo FROM SuppAcc"
                  " WHERE SID = ? ORDER BY Dat, Entry, SNO",
                  {sid})) {
            const Money bill = Money::fromSql(row.value(0));
            // Three cases. A row with a bill and LOC 2 subtracts Ret. Any other row with a bill
            // adds the bill minus Credit. A row without a bill adds debit minus Credit. For
            // example, a bill of 500 with credit 200 gives 300, and then a row with no bill, debit
            // 0 and credit 100 leaves 200.
            if (bill > Money() && row.value(1).toInt() == 2)
                balance -= Money::fromSql(row.value(2));
            else if (bill > Money())
                balance += bill - Money::fromSql(row.value(3));
            else
                balance += Money::fromSql(row.value(4)) - Money::fromSql(row.value(3));
            EXPECT_EQ(Money::fromSql(row.value(5)), balance) << "supplier " << sid;
            // For rows with LOC 1, RefNo names a purchase card, and the bill must equal the sum of
            // that card's Purchase.Net lines.
            if (row.value(1).toInt() == 1) {
                EXPECT_EQ(SumOfLines(session(), row.value(6)), bill)
                    << "card " << row.value(6).toString().toStdString();
            }
        }
        EXPECT_EQ(Money::fromSql(supplier.value(1)), balance) << "supplier " << sid;
        // Counts suppliers left with a positive balance; the demo must have at least one.
        owedTo += balance > Money() ? 1 : 0;
    }
    EXPECT_GT(owedTo, 0);
    EXPECT_GT(Count(session(), "SELECT count(*) FROM SuppAcc WHERE LOC = 1"), 0);

    // Stock: each batch holds its opening packs plus what was bought of it, each item the sum of
    // its batches; some batches run out within the alert's 30 days, others later, and the expiry
    // list sees them.
    EXPECT_EQ(Listed(session(), "SELECT b.Code FROM BatchExpiry b JOIN Stock s ON s.Code = b.Code"
                                " WHERE (b.Qty - b.OpQty) * s.Pack + b.Units - b.OpUnits <> s.Pack *"
                                " (SELECT COALESCE(sum(p.Qty + p.Bon), 0) FROM Purchase p"
                                " WHERE p.Code = b.Code AND p.Batch = b.Batch)"),
              "");
    // Quantities are compared in units, packs times Pack plus Units. With Pack 10, an item holding
    // 3 packs and 4 units is 34 units, which must equal its batches' 2 packs plus 1 pack and 4
    // units. The batch query above likewise requires a batch's growth over its opening to equal
    // Pack times the bought Qty plus Bon.
    EXPECT_EQ(Listed(session(), "SELECT s.Code FROM Stock s WHERE s.Qty * s.Pack + s.Units <>"
                                " (SELECT COALESCE(sum(b.Qty * s.Pack + b.Units), 0) FROM BatchExpiry b"
                                " WHERE b.Code = s.Code)"
                                " OR s.OpQty * s.Pack + s.OpUnits <>"
                                " (SELECT COALESCE(sum(b.OpQty * s.Pack + b.OpUnits), 0) FROM BatchExpiry b"
                                " WHERE b.Code = s.Code)"),
              "");
    // Dates come from the fixture's clock, so the 30-day window is fixed relative to the test's
    // today.
    const QDate today = clock().today();
    // Both ends of the window are inclusive, and only rows with Qty above 0 count.
    EXPECT_GT(Count(session(),
                    "SELECT count(*) FROM QExpiryM WHERE ExpDate >= ? AND ExpDate <= ? AND Qty > 0",
                    {today, today.addDays(30)}),
              0);
    EXPECT_GT(Count(session(), "SELECT count(*) FROM BatchExpiry WHERE ExpDate > ?", {today.addDays(30)}), 0);

    // Users: each demo login works and has its twelve rights sections holding exactly its rights.
    std::set<int> sections;
    for (const admin::DemoUser& user : DemoUsers()) {
        SCOPED_TRACE(user.name.toStdString());
        const QVariant stored = ValueOf(
            session(), "SELECT PW FROM Users WHERE UID = ? AND Name = ? AND Act = 1", {user.id, user.name});
        // The stored PW must be a hash, and the plain demo password must match it.
        EXPECT_TRUE(IsPasswordHash(stored.toString()));
        EXPECT_TRUE(CheckPassword(stored, user.password, LegacyForm::PlainText).matches);
        // A demo user has exactly one UsrRight row per section.
        EXPECT_EQ(Count(session(), "SELECT count(*) FROM UsrRight WHERE UID = ?", {user.id}), SectionCount);
        const RightsMatrix rights = UserRights(session(), user.id);
        // Every flag of every section is counted, so a right granted beyond the demo's list raises
        // `granted` above the list's size; with the check of each listed right below, the stored
        // rights are exactly the list, provided the list has no duplicates.
        size_t granted = 0;
        for (int section = 1; section <= SectionCount; ++section)
            for (int flag = 0; flag < FlagCount; ++flag)
                granted += rights.has(S(section, static_cast<Flag>(flag))) ? 1 : 0;
        EXPECT_EQ(granted, user.rights.size());
        for (const Right& right : user.rights) {
            EXPECT_TRUE(rights.has(right)) << RightName(right).toStdString();
            // Sections where a user holds Rvw are gathered across all demo users.
            if (right.flag == Flag::Rvw)
                sections.insert(right.section);
        }
    }
    EXPECT_THAT(sections, ::testing::IsSupersetOf({2, 5, 7})) << "reception, laboratory and pharmacy staff";
}

TEST_P(DemoClinicTest, SettingsOfTheNewDatabaseDoNotCountAsData) {
    // A clinic name and a printer row for this workstation are set before filling; the fill must
    // go ahead and keep the name.
    session().Execute("UPDATE Info SET Valu = ? WHERE SNO = 1", {"St. Mary's Clinic"});
    session().Execute("INSERT INTO DefaultPrinter (SNO, PrinterName, CompN, Def) VALUES (1, ?, ?, 1)",
                      {"Reception printer", session().workstation()});

    FillDemoClinic(session());

    EXPECT_EQ(ValueOf(session(), "SELECT Valu FROM Info WHERE SNO = 1").toString(), "St. Mary's Clinic")
        << "the clinic's own name is kept";
    EXPECT_FALSE(ValueOf(session(), "SELECT Valu FROM Info WHERE SNO = 2").toString().isEmpty())
        << "a blank address gets the demo's";
    EXPECT_GT(Count(session(), "SELECT count(*) FROM Departments"), 0);
}

TEST_P(DemoClinicTest, IsRefusedOnADatabaseThatHoldsData) {
    struct Existing {
        const char* what;
        QString sql;
        QVariantList values;
    };
    // Each statement adds one kind of data the filler must treat as existing; the descriptions say
    // the new database already holds an administrator, a general supplier and a first accounts
    // session, so each insert goes one beyond those.
    const Existing cases[] = {
        {"a department", "INSERT INTO Departments (DepID, DepName) VALUES (?, ?)", {9, "Casualty"}},
        {"a patient", "INSERT INTO Patients (PName, Rdate) VALUES (?, ?)", {"Ali Raza", QDate(2026, 12, 1)}},
        {"a user besides the administrator", "INSERT INTO Users (Name, Act) VALUES (?, 1)", {"clerk"}},
        {"a supplier besides the general one",
         "INSERT INTO Supplier (SID, Name, Balance) VALUES (?, ?, 0)",
         {7, "City Traders"}},
        {"a second accounts session",
         "INSERT INTO AccSessions (SNID, SecID, Act, UID) VALUES (2, 1, 1, 0)",
         {}},
        {"lines typed at reception",
         "INSERT INTO TempAcc (PRNO, CompN, UID) VALUES (?, ?, 0)",
         {"202612-00001", "WS-1"}},
    };
    for (const Existing& existing : cases) {
        SCOPED_TRACE(existing.what);
        // Each case on its own: everything it writes is rolled back.
        Transaction scratch(session());
        session().Execute(existing.sql, existing.values);
        // The refusal is checked inside the transaction, so the filler sees the row just inserted,
        // and the rollback removes it before the next case.
        ExpectRefused(session(), existing.what);
    }
}

TEST_P(DemoClinicTest, ASecondRunIsRefusedAndChangesNothing) {
    FillDemoClinic(session());
    // Row counts after a successful fill are the baseline the refused second run must leave
    // untouched.
    const std::map<QString, int> filled = RowCounts(session());

    ExpectRefused(session(), "the demo clinic");

    EXPECT_EQ(RowCounts(session()), filled);
}

// Runs each TEST_P of this fixture on both database backends.
MEDVALE_ON_BOTH_BACKENDS(DemoClinicTest);

} // namespace
} // namespace medvale::test
