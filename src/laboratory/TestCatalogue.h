#pragma once

#include "core/Money.h"
#include "core/Outcome.h"
#include "laboratory/CatalogueRights.h"
#include "laboratory/ListQuery.h"

#include <QStringList>
#include <optional>

namespace medvale {
class Session;
}

namespace medvale::laboratory {

// A test of the catalogue as the entry tabs show it. The unit, initial result and range are those of
// a single-line (C/D) test's one line.
struct CatalogueTest {
    qint64 sno = 0;
    QString code;
    QString name;
    Money price;
    QString type;
    qint64 heading = 0;
    QString headingName;
    QString unit;
    QString initialResult;
    QString range;
};

// What an entry tab holds when "Save Test" is pressed. `type` is the report type letter, `heading`
// the report heading's number (0 for none). Unit, initial result and range belong to C/D tests.
struct TestEntry {
    QString code;
    QString name;
    QString price;
    QString type;
    qint64 heading = 0;
    QString unit;
    QString initialResult;
    QString range;
};

// How the test list searches.
enum class TestSearch { Code, Name };

// The laboratory's test catalogue (TMain): each test's code, name, price, report type and report
// heading. Tests of types A and B ("Single Page Test") have headings and result lines of their own
// (TestStructure); a C or D test ("Snigle Line Test") has exactly one heading and one line, both
// carrying its name. TMain.SNO numbers the tests and is their print order. Saving needs "Test
// Saving", changing the print order "Test Editing", deleting "Test Deletion".
class TestCatalogue {
public:
    // The account title of lab income that every test is charged to.
    static constexpr int LabIncome = 120;
    // The type boxes' items: the letter, five blanks and the description.
    static const QStringList SinglePageTypes;
    static const QStringList SingleLineTypes;
    // The letter of a type box item.
    static QString TypeLetter(const QString& item);
    // Whether a type letter is that of a single-line test (C or D).
    static bool IsSingleLine(const QString& type);

    // The fields of an entry a refusal names.
    enum class Field { Code, Name, Heading, Price, Type };

    explicit TestCatalogue(Session& session);

    CatalogueControls controls() const;
    // The number a new test would get: the highest SNO plus 1.
    qint64 nextSerial();
    // The test of that code, or nothing when it is new.
    std::optional<CatalogueTest> find(const QString& code);

    // "Save Test" of an A/B test. A code already in the catalogue asks before changing it; No
    // changes nothing. Done with the test's SNO.
    Outcome<Field, qint64> saveSinglePage(const TestEntry& entry, const Ask& ask);
    // "Save Test" of a C/D test: the test, its one heading and its one line. An empty range is
    // stored as "."; an existing C/D test is overwritten, an existing A/B test only after Yes to the
    // same question as above, and then loses its headings and lines. Done with the test's SNO.
    Outcome<Field, qint64> saveSingleLine(const TestEntry& entry, const Ask& ask);

    // "Delete": the test with its headings and lines, in one transaction; refused while a patient's
    // bill, account or a desk's booking uses the code.
    Outcome<> remove(const QString& code, const Ask& ask);
    bool inUse(const QString& code);

    // "Test Up"/"Test Down": the two tests swap their print order (SNO).
    Outcome<> swapPrintOrder(const QString& code, const QString& otherCode);

    // The "Test List" grid: SNO, Code, Name, POP, Price of the tests whose code or name contains the
    // text (taken literally), of one type or all, by name.
    static ListQuery TestList(TestSearch by, const QString& text, const QString& type);
    // The lines of a test with their headings (QTestGroup).
    static ListQuery TestLines(const QString& code);
    // The C/D tests whose name begins with the text: HID, HeadName, SNO, Code, Name, POP, by report
    // heading and print order.
    static ListQuery SingleLineList(const QString& namePrefix);
    // The "Test Print Order" grid: SNO, Code, Name, POP, Price in print order, of the tests whose
    // name contains the text, of one type or all.
    static ListQuery PrintOrder(const QString& nameText, const QString& type);
    // The price list rptTestPrice: HeadName, TType, CODE, NAME, Price by report heading and name, of
    // the tests of the given types (none given: no test), or of every test.
    static ListQuery PriceList(const std::optional<QStringList>& types);

private:
    Outcome<Field, qint64> check(const TestEntry& entry, const QStringList& types);
    // The test row: changed when the code exists, else added under the next SNO; its SNO.
    qint64 writeTest(const QString& code, const TestEntry& entry, const Money& price);
    void writeSingleLine(const QString& code, const TestEntry& entry, bool replacing);
    std::optional<QString> typeOf(const QString& code);

    Session& session_;
};

} // namespace medvale::laboratory
