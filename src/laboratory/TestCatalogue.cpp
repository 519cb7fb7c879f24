/*
 * Reads and writes the test master TMain and, for single line C or D tests, their one THeading row
 * and one TDes line. check validates an entry; saveSinglePage and saveSingleLine run it, ask
 * before overwriting where needed, then write inside one RunSave. writeTest updates or inserts the
 * TMain row by code. remove refuses a code still referenced elsewhere and checks this again inside
 * the save. The static ListQuery builders return SQL text with its bound values for the lists.
 */
#include "laboratory/TestCatalogue.h"

#include "core/QueryHelpers.h"
#include "core/Session.h"
#include "core/Transaction.h"

namespace medvale::laboratory {

namespace {

// Far above any test's price, well inside the amount columns.
constexpr Money HighestPrice = Money::fromWhole(999'999'999);

// The question asked by both save methods before an existing test is overwritten.
const QString ChangeTitle = "Change?";
const QString ChangeQuestion = "A test with this code is already exist. Do you want to change?";

// " AND <column> LIKE ?" with the pattern, or nothing for an empty text.
void AddLike(ListQuery& query, const QString& column, const QString& pattern, const QString& text) {
    // Blank text adds no condition. The pattern is bound as a value and '!' is its LIKE escape
    // character; only the column name is spliced in.
    if (text.trimmed().isEmpty())
        return;
    query.sql += " AND " + column + " LIKE ? ESCAPE '!'";
    query.values << pattern;
}

// The type is compared trimmed and exactly, so "C" matches only POP values equal to "C".
void AddType(ListQuery& query, const QString& column, const QString& type) {
    if (type.trimmed().isEmpty())
        return;
    query.sql += " AND " + column + " = ?";
    query.values << type.trimmed();
}

} // namespace

// Each item begins with its type letter, which TypeLetter takes: "C     Mixed Short Reults" gives
// "C".
const QStringList TestCatalogue::SinglePageTypes{"A     One Test on one page",
                                                 "B     Multi Tests on one page"};
const QStringList TestCatalogue::SingleLineTypes{"C     Mixed Short Reults", "D     Mixed Long Results"};

QString TestCatalogue::TypeLetter(const QString& item) {
    return item.trimmed().left(1);
}

bool TestCatalogue::IsSingleLine(const QString& type) {
    return type == "C" || type == "D";
}

TestCatalogue::TestCatalogue(Session& session)
    : session_(session) {}

CatalogueControls TestCatalogue::controls() const {
    return CatalogueControlsFor(session_.values().currentRights);
}

qint64 TestCatalogue::nextSerial() {
    // Shown for a new test only; writeTest draws the stored number itself through DrawNumber when
    // it inserts.
    return NextNumber(session_, "TMain", "SNO");
}

std::optional<CatalogueTest> TestCatalogue::find(const QString& code) {
    // The outer join still finds a test whose heading row is gone; its heading name then comes
    // back empty.
    Rows rows = session_.Run("SELECT TMain.SNO, TMain.Code, TMain.Name, TMain.Price, TMain.POP, TMain.HID,"
                             " TestRepHeading.HeadName FROM TMain"
                             " LEFT OUTER JOIN TestRepHeading ON TMain.HID = TestRepHeading.HID"
                             " WHERE TMain.Code = ?",
                             {code.trimmed()});
    if (!rows.next())
        return std::nullopt;
    CatalogueTest test;
    test.sno = rows.value(0).toLongLong();
    test.code = rows.value(1).toString();
    test.name = rows.value(2).toString();
    test.price = Money::fromSql(rows.value(3));
    test.type = rows.value(4).toString().trimmed();
    test.heading = rows.value(5).toLongLong();
    test.headingName = rows.value(6).toString();
    // Each result set is finished before the next query runs on the session.
    rows.finish();
    // Only C and D tests read their unit, initial result and range, taken from the first TDes line
    // by heading, position and number; other types keep the defaults.
    if (IsSingleLine(test.type)) {
        Rows line = session_.Run(
            "SELECT UNIT, RESULT, Range FROM TDes WHERE CODE = ? ORDER BY HSNO, DPNO, DSNO", {test.code});
        if (line.next()) {
            test.unit = line.value(0).toString();
            test.initialResult = line.value(1).toString();
            test.range = line.value(2).toString();
        }
    }
    return test;
}

std::optional<QString> TestCatalogue::typeOf(const QString& code) {
    // Callers use nullopt to mean no test with this code. The code is matched as given, so callers
    // pass it trimmed.
    Rows rows = session_.Run("SELECT POP FROM TMain WHERE Code = ?", {code});
    if (!rows.next())
        return std::nullopt;
    return rows.value(0).toString().trimmed();
}

Outcome<TestCatalogue::Field, qint64> TestCatalogue::check(const TestEntry& entry, const QStringList& types) {
    using Result = Outcome<Field, qint64>;
    // Checks run in a fixed order, and the first failure names the field to focus: rights, code,
    // name, an existing heading, a listed type, then price.
    if (!session_.values().currentRights.has(TestSaving))
        return Result::NotPermitted();
    if (entry.code.trimmed().isEmpty())
        return Result::Stop("Code", "Enter Test Code please.", Field::Code);
    if (entry.name.trimmed().isEmpty())
        return Result::Stop("Name", "Enter Test Name please.", Field::Name);
    if (entry.heading <= 0 || !RecordExists(session_, "TestRepHeading", "HID", "HID = ?", {entry.heading}))
        return Result::Stop("Head Name", "Enter Test heading please.", Field::Heading);
    bool knownType = false;
    // The entry's type must equal the leading letter of one listed item, so "C" checked against
    // SinglePageTypes stops on Type.
    for (const QString& item : types)
        knownType = knownType || TypeLetter(item) == entry.type;
    if (!knownType)
        return Result::Stop("Type", "Choose the report type please.", Field::Type);
    const QString price = entry.price.trimmed();
    // A blank price counts as 0. Text that does not parse, a negative amount, or one above
    // HighestPrice stops on Price; "12.50" passes and "-1" does not.
    const std::optional<Money> amount = price.isEmpty() ? Money() : Money::parse(price);
    if (!amount || *amount < Money() || *amount > HighestPrice)
        return Result::Stop("Price", "Enter a valid price please.", Field::Price);
    return Result::Done();
}

qint64 TestCatalogue::writeTest(const QString& code, const TestEntry& entry, const Money& price) {
    // The values are ordered to match both the UPDATE's SET list and the INSERT's column list;
    // Code, or Code and SNO, are appended last.
    const QVariantList values{entry.name.trimmed(), entry.heading, entry.type, price.toSql(), LabIncome};
    Rows existing = session_.Run("SELECT SNO FROM TMain WHERE Code = ?", {code});
    // An existing test keeps its SNO, and only a new one draws a fresh number.
    if (existing.next()) {
        const qint64 sno = existing.value(0).toLongLong();
        existing.finish();
        session_.Execute("UPDATE TMain SET Name = ?, HID = ?, POP = ?, Price = ?, AccTID = ? WHERE Code = ?",
                         values + QVariantList{code});
        return sno;
    }
    existing.finish();
    const qint64 sno = DrawNumber(session_, "TMain", "SNO");
    session_.Execute(
        "INSERT INTO TMain (Name, HID, POP, Price, AccTID, Code, SNO) VALUES (?, ?, ?, ?, ?, ?, ?)",
        values + QVariantList{code, sno});
    return sno;
}

Outcome<TestCatalogue::Field, qint64> TestCatalogue::saveSinglePage(const TestEntry& entry, const Ask& ask) {
    using Result = Outcome<Field, qint64>;
    const Result checked = check(entry, SinglePageTypes);
    if (!checked.done())
        return checked;
    const QString code = entry.code.trimmed();
    // Any existing test, whatever its type, is overwritten only after the user agrees.
    if (typeOf(code) && !ask(ChangeTitle, ChangeQuestion))
        return Result::Declined();
    // check has already accepted the price, so a non-blank price parses here.
    const Money price = entry.price.trimmed().isEmpty() ? Money() : *Money::parse(entry.price.trimmed());
    qint64 sno = 0;
    RunSave(session_, [&] { sno = writeTest(code, entry, price); });
    return Result::Done(sno);
}

Outcome<TestCatalogue::Field, qint64> TestCatalogue::saveSingleLine(const TestEntry& entry, const Ask& ask) {
    using Result = Outcome<Field, qint64>;
    const Result checked = check(entry, SingleLineTypes);
    if (!checked.done())
        return checked;
    const QString code = entry.code.trimmed();
    const std::optional<QString> existing = typeOf(code);
    // Only an existing A or B test is replaced and asked about; an existing C or D test is
    // overwritten without a question.
    const bool replacing = existing && !IsSingleLine(*existing);
    if (replacing && !ask(ChangeTitle, ChangeQuestion))
        return Result::Declined();
    const Money price = entry.price.trimmed().isEmpty() ? Money() : *Money::parse(entry.price.trimmed());
    qint64 sno = 0;
    // The TMain row and the single heading and line are written in one RunSave.
    RunSave(session_, [&] {
        sno = writeTest(code, entry, price);
        writeSingleLine(code, entry, replacing);
    });
    return Result::Done(sno);
}

void TestCatalogue::writeSingleLine(const QString& code, const TestEntry& entry, bool replacing) {
    // Replacing an A or B test first removes all its lines and headings, so only the single
    // heading and line remain.
    if (replacing) {
        session_.Execute("DELETE FROM TDes WHERE CODE = ?", {code});
        session_.Execute("DELETE FROM THeading WHERE Code = ?", {code});
    }
    const QString name = entry.name.trimmed();
    Rows heading = session_.Run("SELECT min(HSNO) FROM THeading WHERE Code = ?", {code});
    // The min aggregate always yields one row, which is NULL when the code has no heading.
    heading.next();
    qint64 hsno = heading.value(0).isNull() ? 0 : heading.value(0).toLongLong();
    heading.finish();
    // With no heading, heading 1 is created under the test's name; otherwise every heading row of
    // the code takes the name.
    if (hsno == 0) {
        hsno = 1;
        session_.Execute("INSERT INTO THeading (Code, HSNO, Heading, HPNO) VALUES (?, ?, ?, ?)",
                         {code, hsno, name, 1});
    } else {
        session_.Execute("UPDATE THeading SET Heading = ? WHERE Code = ?", {name, code});
    }
    // A blank range is stored as ".".
    const QString range = entry.range.trimmed().isEmpty() ? "." : entry.range;
    const QVariantList line{name, entry.unit.trimmed(), entry.initialResult.trimmed(), range};
    if (session_
            .Execute("UPDATE TDes SET DES = ?, UNIT = ?, RESULT = ?, Range = ? WHERE CODE = ?",
                     line + QVariantList{code})
            .numRowsAffected() == 0)
        session_.Execute("INSERT INTO TDes (DES, UNIT, RESULT, Range, CODE, HSNO, DSNO, DPNO)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                         line + QVariantList{code, hsno, 1, 1});
}

bool TestCatalogue::inUse(const QString& code) {
    // Any reference in these four tables counts; PAccount rows count only under the LabIncome
    // account.
    return QueryHasRows(session_, "SELECT 1 FROM LabTest WHERE Code = ?", {code}) ||
           QueryHasRows(session_, "SELECT 1 FROM PAccount WHERE ActNo = ? AND Code = ?", {LabIncome, code}) ||
           QueryHasRows(session_, "SELECT 1 FROM TestSpecimen WHERE Code = ?", {code}) ||
           QueryHasRows(session_, "SELECT 1 FROM TempLabAcc WHERE Code = ?", {code});
}

Outcome<> TestCatalogue::remove(const QString& typedCode, const Ask& ask) {
    if (!session_.values().currentRights.has(TestDeletion))
        return Outcome<>::NotPermitted();
    const QString code = typedCode.trimmed();
    if (!typeOf(code))
        return Outcome<>::Stop("Delete", "Select the test to delete.");
    const Outcome<> attached =
        Outcome<>::Stop("Delete", "Some records are attached to this test code. Cannot delete it.");
    if (inUse(code))
        return attached;
    if (!ask("Delete", "Do you want to delete this test record?"))
        return Outcome<>::Declined();
    bool usedMeanwhile = false;
    // Usage is checked again inside the save, since records can be attached between the first
    // check and the user's answer. Lines, headings and the main row are then deleted together.
    RunSave(session_, [&] {
        usedMeanwhile = inUse(code);
        if (usedMeanwhile)
            return;
        session_.Execute("DELETE FROM TDes WHERE CODE = ?", {code});
        session_.Execute("DELETE FROM THeading WHERE Code = ?", {code});
        session_.Execute("DELETE FROM TMain WHERE Code = ?", {code});
    });
    return usedMeanwhile ? attached : Outcome<>::Done();
}

Outcome<> TestCatalogue::swapPrintOrder(const QString& code, const QString& otherCode) {
    if (!session_.values().currentRights.has(TestEditing))
        return Outcome<>::NotPermitted();
    RunSave(session_, [&] {
        // Fewer or more than two rows, as with an unknown code or the same code twice, leave TMain
        // unchanged.
        Rows rows = session_.Run("SELECT Code, SNO FROM TMain WHERE Code = ? OR Code = ?", {code, otherCode});
        std::vector<std::pair<QString, QVariant>> tests;
        while (rows.next())
            tests.emplace_back(rows.value(0).toString(), rows.value(1));
        rows.finish();
        if (tests.size() != 2)
            return;
        session_.Execute("UPDATE TMain SET SNO = ? WHERE Code = ?", {tests[1].second, tests[0].first});
        session_.Execute("UPDATE TMain SET SNO = ? WHERE Code = ?", {tests[0].second, tests[1].first});
    });
    return Outcome<>::Done();
}

ListQuery TestCatalogue::TestList(TestSearch by, const QString& text, const QString& type) {
    // "1 = 1" lets AddLike and AddType always append " AND ..." conditions.
    ListQuery query{"SELECT SNO, Code, Name, POP, Price FROM TMain WHERE 1 = 1", {}};
    AddLike(query, by == TestSearch::Code ? "Code" : "Name", ContainsPattern(text.trimmed()), text);
    AddType(query, "POP", type);
    query.sql += " ORDER BY Name, Code";
    return query;
}

ListQuery TestCatalogue::TestLines(const QString& code) {
    return {"SELECT * FROM QTestGroup WHERE Code = ? ORDER BY Code, HPNO, Heading, DPNO, Des", {code}};
}

ListQuery TestCatalogue::SingleLineList(const QString& namePrefix) {
    // Only C and D tests whose heading exists are listed, filtered by a name prefix.
    ListQuery query{"SELECT TestRepHeading.HID, TestRepHeading.HeadName, TMain.SNO, TMain.Code, TMain.Name,"
                    " TMain.POP FROM TMain INNER JOIN TestRepHeading ON TMain.HID = TestRepHeading.HID"
                    " WHERE (TMain.POP = 'C' OR TMain.POP = 'D')",
                    {}};
    AddLike(query, "TMain.Name", StartsWithPattern(namePrefix.trimmed()), namePrefix);
    query.sql += " ORDER BY TestRepHeading.HID, TestRepHeading.HeadName, TMain.SNO, TMain.Code";
    return query;
}

ListQuery TestCatalogue::PrintOrder(const QString& nameText, const QString& type) {
    ListQuery query{"SELECT SNO, Code, Name, POP, Price FROM TMain WHERE 1 = 1", {}};
    AddLike(query, "Name", ContainsPattern(nameText.trimmed()), nameText);
    AddType(query, "POP", type);
    query.sql += " ORDER BY SNO, Name";
    return query;
}

ListQuery TestCatalogue::PriceList(const std::optional<QStringList>& types) {
    ListQuery query{
        "SELECT TestRepHeading.HeadName, TMain.POP AS TType, TMain.Code AS CODE, TMain.Name AS NAME,"
        " TMain.Price FROM TMain INNER JOIN TestRepHeading ON TMain.HID = TestRepHeading.HID",
        {}};
    // Without a list all types are shown. An empty list gives "WHERE 1 = 0" and no rows, and {"A",
    // "B"} gives "IN (?, ?)".
    if (types) {
        QStringList places;
        for (const QString& type : *types) {
            places << "?";
            query.values << type;
        }
        query.sql += places.isEmpty() ? " WHERE 1 = 0" : " WHERE TMain.POP IN (" + places.join(", ") + ")";
    }
    query.sql += " ORDER BY TestRepHeading.HeadName, TMain.Name";
    return query;
}

} // namespace medvale::laboratory
